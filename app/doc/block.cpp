#include "doc/block.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace doc {

Context::Context(QPaintDevice *device, Faces faces) : m_device(device), m_faces(std::move(faces))
{
    m_scale = device->logicalDpiX() / 72.0;
    // Letter spacing is given in points, but QFont counts it in units whose size depends on the
    // device; measure one unit here once instead of trusting a conversion.
    QFont probe(m_faces.regular);
    probe.setPointSizeF(10);
    const QString sample(20, u'H');
    const double plain = QFontMetricsF(probe, device).horizontalAdvance(sample);
    probe.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    const double spaced = QFontMetricsF(probe, device).horizontalAdvance(sample);
    const double unit = (spaced - plain) / (10.0 * sample.size());
    m_spacingUnit = unit > 0 ? unit : 1;
}

QFont Context::font(const Style &style) const
{
    QFont f(style.bold ? m_faces.bold : m_faces.regular);
    f.setPointSizeF(style.size);
    f.setBold(style.bold);
    f.setKerning(true);
    if (style.spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, style.spacing * m_scale / m_spacingUnit);
    return f;
}

void Context::draw(QPainter &p, const QTextLayout &layout, const QPointF &topLeft) const
{
    // Text is laid out in device units at its real size; undo the points-to-device scale so
    // that glyphs are not scaled twice.
    p.save();
    p.scale(1 / m_scale, 1 / m_scale);
    layout.draw(&p, topLeft * m_scale);
    p.restore();
}

} // namespace doc
