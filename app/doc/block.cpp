#include "doc/block.h"

#include "doc/text.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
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
    // A text is kept once it is asked for a second time while still among the last few seen:
    // the figures, names and dates that recur stay at hand, and the one-off texts of a long
    // report (its bill numbers) neither pile up nor slow down every later look-up. Both sets
    // start afresh when full.
    constexpr qsizetype kKept = 4096;
    constexpr qsizetype kRecent = 256;
    Lines &lines = m_oneLine[face(style).id];
    if (const auto kept = lines.kept.find(text); kept != lines.kept.end())
        return kept.value();
    const auto seen = lines.recent.find(text);
    if (seen == lines.recent.end()) {
        if (lines.recent.size() >= kRecent)
            lines.recent.clear();
        return lines.recent[text];
    }
    std::shared_ptr<const Shaped> shaped = std::move(seen.value());
    lines.recent.erase(seen);
    if (lines.kept.size() >= kKept)
        lines.kept.clear();
    std::shared_ptr<const Shaped> &slot = lines.kept[text];
    slot = std::move(shaped);
    return slot;
}

namespace {

class Cut final : public Block {
public:
    Cut(Ptr inner, double height) : m_inner(std::move(inner)), m_height(height) {}

    double naturalWidth(const Context &ctx) const override { return m_inner->naturalWidth(ctx); }
    double minWidth(const Context &ctx) const override { return m_inner->minWidth(ctx); }
    double height(const Context &ctx, double width) const override
    {
        return std::min(m_height, m_inner->height(ctx, width));
    }
    void paint(QPainter &p, const Context &ctx, const QRectF &rect) const override
    {
        const double whole = m_inner->height(ctx, rect.width());
        const bool cut = whole > rect.height() + 1e-6;
        // The mark's line at the foot stays clear of what is cut off.
        const Ptr mark = text(QStringLiteral("…"), Style().withSize(10).withBold(), Qt::AlignRight);
        const double markH = cut ? mark->height(ctx, rect.width()) : 0;
        const QRectF shown(rect.topLeft(), QSizeF(rect.width(), rect.height() - markH));
        p.save();
        p.setClipRect(shown, Qt::IntersectClip);
        const std::optional<QRectF> outer = ctx.visible();
        ctx.setVisible(outer ? outer->intersected(shown) : shown);
        m_inner->paint(p, ctx, QRectF(rect.topLeft(), QSizeF(rect.width(), whole)));
        ctx.setVisible(outer);
        p.restore();
        if (cut)
            mark->paint(p, ctx, QRectF(shown.bottomLeft(), QSizeF(rect.width(), markH)));
    }

private:
    Ptr m_inner;
    double m_height;
};

} // namespace

Ptr cutAt(Ptr block, double height)
{
    return std::make_shared<Cut>(std::move(block), height);
}

Split Block::cutOff(const Context &, double, double room, const Ptr &self) const
{
    return {cutAt(self, room), nullptr};
}

} // namespace doc
