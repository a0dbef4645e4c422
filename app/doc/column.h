#pragma once
// Blocks one under the other. Children that grow share the height the column is given beyond
// what its children need.

#include "doc/block.h"

#include <vector>

namespace doc {

class Column final : public Block {
public:
    enum class Align { Stretch, Left, Center, Right };

    struct Item {
        Ptr block;
        Align align = Align::Stretch;
    };

    Column(std::vector<Item> items, double gap = 0);
    // All children stretched to the column's width.
    explicit Column(std::vector<Ptr> blocks, double gap = 0);

    double naturalWidth(const Context &ctx) const override;
    double minWidth(const Context &ctx) const override;
    double height(const Context &ctx, double width) const override;
    void paint(QPainter &p, const Context &ctx, const QRectF &rect) const override;
    double grow() const override;

    bool empty() const { return m_items.empty(); }

private:
    double childWidth(const Context &ctx, const Item &item, double width) const;

    std::vector<Item> m_items;
    double m_gap;
};

Ptr column(std::vector<Ptr> blocks, double gap = 0);
Ptr column(std::vector<Column::Item> items, double gap = 0);

} // namespace doc
