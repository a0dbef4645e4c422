/*
 * Stacks child blocks one under another, with a fixed gap between neighbours. Widths and heights
 * go through childWidth: a stretched child gets the full width, and an aligned one gets its
 * natural width capped at the column's. Paint measures the same way, then hands any spare height
 * to the children by their grow share. The column's own grow is the largest of its children's.
 */
#include "doc/column.h"

#include <algorithm>

namespace doc {

Column::Column(std::vector<Item> items, double gap) : m_items(std::move(items)), m_gap(gap)
{
    // Null blocks are dropped here, so every later loop can call through i.block without checking
    // it.
    std::erase_if(m_items, [](const Item &i) { return !i.block; });
}

Column::Column(std::vector<Ptr> blocks, double gap) : m_gap(gap)
{
    for (Ptr &b : blocks)
        if (b)
            m_items.push_back({std::move(b), Align::Stretch});
}

double Column::childWidth(const Context &ctx, const Item &item, double width) const
{
    if (item.align == Align::Stretch)
        return width;
    return std::min(width, item.block->naturalWidth(ctx));
}

double Column::naturalWidth(const Context &ctx) const
{
    double w = 0;
    for (const Item &i : m_items)
        w = std::max(w, i.block->naturalWidth(ctx));
    return w;
}

double Column::minWidth(const Context &ctx) const
{
    double w = 0;
    for (const Item &i : m_items)
        w = std::max(w, i.block->minWidth(ctx));
    return w;
}

double Column::height(const Context &ctx, double width) const
{
    // Gaps fall only between items: three items with a gap of 4 add 8, and no items add 0 rather
    // than -4.
    double h = m_gap * std::max<double>(0, double(m_items.size()) - 1);
    for (const Item &i : m_items)
        h += i.block->height(ctx, childWidth(ctx, i, width));
    return h;
}

double Column::grow() const
{
    double g = 0;
    for (const Item &i : m_items)
        g = std::max(g, i.block->grow());
    return g;
}

void Column::paint(QPainter &p, const Context &ctx, const QRectF &rect) const
{
    std::vector<double> heights;
    double used = m_gap * std::max<double>(0, double(m_items.size()) - 1);
    double shares = 0;
    for (const Item &i : m_items) {
        heights.push_back(i.block->height(ctx, childWidth(ctx, i, rect.width())));
        used += heights.back();
        shares += i.block->grow();
    }
    const double spare = rect.height() - used;
    // Spare height is split by grow share: 30 points spare with grows 1 and 2 add 10 and 20. With
    // no spare or no growing child, each child keeps its measured height.
    if (spare > 0 && shares > 0) {
        for (size_t k = 0; k < m_items.size(); ++k)
            heights[k] += spare * m_items[k].block->grow() / shares;
    }
    double y = rect.top();
    for (size_t k = 0; k < m_items.size(); ++k) {
        const Item &i = m_items[k];
        const double w = childWidth(ctx, i, rect.width());
        double x = rect.left();
        if (i.align == Align::Center)
            x += (rect.width() - w) / 2;
        else if (i.align == Align::Right)
            x += rect.width() - w;
        i.block->paint(p, ctx, QRectF(x, y, w, heights[k]));
        y += heights[k] + m_gap;
    }
}

Ptr column(std::vector<Ptr> blocks, double gap)
{
    return std::make_shared<Column>(std::move(blocks), gap);
}

Ptr column(std::vector<Column::Item> items, double gap)
{
    return std::make_shared<Column>(std::move(items), gap);
}

} // namespace doc
