/*
 * Places an image inside a fixed-size box at the largest scale that keeps its aspect ratio,
 * aligned as asked.
 */
#include "doc/picture.h"

#include <QPainter>

namespace doc {

Picture::Picture(QImage image, double width, double height, Qt::Alignment align)
    : m_image(std::move(image)), m_w(width), m_h(height), m_align(align)
{
}

QRectF Picture::fitted(const QSizeF &image, const QRectF &box, Qt::Alignment align)
{
    // An empty image or box gives a null rectangle, before any division by a side.
    if (image.isEmpty() || box.isEmpty())
        return {};
    const double s = std::min(box.width() / image.width(), box.height() / image.height());
    const QSizeF size(image.width() * s, image.height() * s);
    // The image is centred by default; a horizontal or vertical flag moves only that axis to the
    // edge. A 200×100 image in a 100×100 box scales by 0.5 to 100×50 and is centred at top + 25.
    double x = box.left() + (box.width() - size.width()) / 2;
    double y = box.top() + (box.height() - size.height()) / 2;
    if (align & Qt::AlignLeft)
        x = box.left();
    else if (align & Qt::AlignRight)
        x = box.right() - size.width();
    if (align & Qt::AlignTop)
        y = box.top();
    else if (align & Qt::AlignBottom)
        y = box.bottom() - size.height();
    return QRectF(QPointF(x, y), size);
}

void Picture::paint(QPainter &p, const Context &, const QRectF &rect) const
{
    if (m_image.isNull())
        return;
    // The box is at most m_w wide and always m_h tall, from the rectangle's top-left.
    const QRectF box(rect.topLeft(), QSizeF(std::min(m_w, rect.width()), m_h));
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(fitted(m_image.size(), box, m_align), m_image);
    p.restore();
}

Ptr picture(const QImage &image, double width, double height, Qt::Alignment align)
{
    return std::make_shared<Picture>(image, width, height, align);
}

} // namespace doc
