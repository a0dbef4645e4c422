#pragma once
// An image fitted into a box of a fixed size, keeping its aspect ratio.

#include "doc/block.h"

#include <QImage>

namespace doc {

class Picture final : public Block {
public:
    Picture(QImage image, double width, double height, Qt::Alignment align = Qt::AlignCenter);

    double naturalWidth(const Context &) const override { return m_w; }
    double height(const Context &, double) const override { return m_h; }
    void paint(QPainter &p, const Context &ctx, const QRectF &rect) const override;

    // Where an image of this size lands inside a box, scaled to fit and aligned.
    static QRectF fitted(const QSizeF &image, const QRectF &box, Qt::Alignment align);

private:
    QImage m_image;
    double m_w, m_h;
    Qt::Alignment m_align;
};

Ptr picture(const QImage &image, double width, double height,
            Qt::Alignment align = Qt::AlignCenter);

} // namespace doc
