#include "doc/block.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <cmath>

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

const Context::Face &Context::face(const Style &style) const
{
    // Sizes and spacings in hundredths of a point.
    const quint64 key = quint64(std::llround(style.size * 100)) << 33 |
                        quint64(std::llround(style.spacing * 100) & 0xFFFFFFFF) << 1 |
                        (style.bold ? 1 : 0);
    auto it = m_faceCache.find(key);
    if (it != m_faceCache.end())
        return *it;
    Face f;
    f.id = int(m_faceCache.size());
    f.font = QFont(style.bold ? m_faces.bold : m_faces.regular);
    f.font.setPointSizeF(style.size);
    f.font.setBold(style.bold);
    f.font.setKerning(true);
    if (style.spacing != 0)
        f.font.setLetterSpacing(QFont::AbsoluteSpacing, style.spacing * m_scale / m_spacingUnit);
    f.metrics.emplace(f.font, m_device);
    const QFontMetricsF &fm = *f.metrics;
    f.line = fm.height() / m_scale;
    f.ascent = fm.ascent() / m_scale;
    return *m_faceCache.insert(key, f);
}

QFont Context::font(const Style &style) const
{
    return face(style).font;
}

double Context::lineHeight(const Style &style) const
{
    return face(style).line;
}

double Context::ascent(const Style &style) const
{
    return face(style).ascent;
}

double Context::advance(const Style &style, const QString &text) const
{
    return face(style).metrics->horizontalAdvance(text) / m_scale;
}

QRawFont Context::inPoints(const QRawFont &deviceFont) const
{
    auto it = m_pointFonts.constFind(deviceFont);
    if (it != m_pointFonts.constEnd())
        return *it;
    QRawFont points = deviceFont;
    points.setPixelSize(deviceFont.pixelSize() / m_scale);
    m_pointFonts.insert(deviceFont, points);
    return points;
}

std::shared_ptr<const Shaped> &Context::oneLine(const Style &style, const QString &text) const
{
    // Looked up by the text itself, with no key to build: a long table asks for every cell.
    return m_oneLine[face(style).id][text];
}

} // namespace doc
