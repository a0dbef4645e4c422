/*
 * Lays children out left to right: widths() turns the available width into one width per child,
 * and both height() and paint() use it, so measuring and drawing agree.
 */
#include "doc/row.h"

#include <algorithm>

namespace doc {

Row::Row(std::vector<Item> items, Cross cross, double gap)
    : m_items(std::move(items)), m_cross(cross), m_gap(gap)
{
    // Items without a block are dropped here, so every other method can dereference each item's
    // block.
    std::erase_if(m_items, [](const Item &i) { return !i.block; });
}

std::vector<double> Row::widths(const Context &ctx, double width) const
{
    std::vector<double> out(m_items.size(), 0);
    // Gaps come off first, then Fixed widths (which can make left negative), then Natural widths
    // in item order, each clamped to what is left; Flex shares split the rest. For width 300, gap
    // 10, Fixed 100, Natural 80 and Flex 1, left goes 280, then 180, then 100, and the Flex item
    // gets 100.
    double left = width - m_gap * std::max<double>(0, double(m_items.size()) - 1);
    double shares = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].size == Size::Fixed) {
            out[i] = m_items[i].value;
            left -= out[i];
        } else if (m_items[i].size == Size::Flex) {
            shares += m_items[i].value;
        }
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].size == Size::Natural) {
            out[i] = std::clamp(m_items[i].block->naturalWidth(ctx), 0.0, std::max(0.0, left));
            left -= out[i];
        }
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        // With no Flex shares, the remaining width goes unused.
        if (m_items[i].size == Size::Flex && shares > 0)
            out[i] = std::max(0.0, left) * m_items[i].value / shares;
    }
    return out;
}

double Row::naturalWidth(const Context &ctx) const
{
    // Flex items count at their block's natural width here, not at a share.
    double w = m_gap * std::max<double>(0, double(m_items.size()) - 1);
    for (const Item &i : m_items)
        w += i.size == Size::Fixed ? i.value : i.block->naturalWidth(ctx);
    return w;
}

double Row::minWidth(const Context &ctx) const
{
    double w = m_gap * std::max<double>(0, double(m_items.size()) - 1);
    for (const Item &i : m_items)
        w += i.size == Size::Fixed ? i.value : i.block->minWidth(ctx);
    return w;
}

double Row::height(const Context &ctx, double width) const
{
    const std::vector<double> w = widths(ctx, width);
    double h = 0;
    for (size_t i = 0; i < m_items.size(); ++i)
        h = std::max(h, m_items[i].block->height(ctx, w[i]));
    return h;
}

double Row::grow() const
{
    double g = 0;
    for (const Item &i : m_items)
        g = std::max(g, i.block->grow());
    return g;
}

void Row::paint(QPainter &p, const Context &ctx, const QRectF &rect) const
{
    const std::vector<double> w = widths(ctx, rect.width());
    double x = rect.left();
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Block &b = *m_items[i].block;
        double h = rect.height();
        double y = rect.top();
        // Under Stretch, or for a child that grows, the child takes the row's full height. Others
        // get their own height, placed by the cross alignment; Top leaves them at the top.
        if (m_cross != Cross::Stretch && b.grow() <= 0) {
            h = b.height(ctx, w[i]);
            if (m_cross == Cross::Center)
                y += (rect.height() - h) / 2;
            else if (m_cross == Cross::Bottom)
                y += rect.height() - h;
        }
        b.paint(p, ctx, QRectF(x, y, w[i], h));
        x += w[i] + m_gap;
    }
}

Ptr row(std::vector<Row::Item> items, Row::Cross cross, double gap)
{
    return std::make_shared<Row>(std::move(items), cross, gap);
}

} // namespace doc
