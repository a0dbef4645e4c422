#pragma once
// Blocks side by side. Each child has a fixed width, its natural width, or a share of what is
// left; siblings can be stretched to the height of the tallest.

#include "doc/block.h"

#include <vector>

namespace doc {

class Row final : public Block {
public:
    enum class Size { Fixed, Natural, Flex };
    enum class Cross { Top, Center, Bottom, Stretch };

    struct Item {
        Ptr block;
        Size size = Size::Flex;
        double value = 1; // the width (Fixed) or the share (Flex)
    };
    static Item fixed(Ptr block, double width) { return {std::move(block), Size::Fixed, width}; }
    static Item natural(Ptr block) { return {std::move(block), Size::Natural, 0}; }
    static Item flex(Ptr block, double share = 1) { return {std::move(block), Size::Flex, share}; }

    explicit Row(std::vector<Item> items, Cross cross = Cross::Top, double gap = 0);

    double naturalWidth(const Context &ctx) const override;
    double minWidth(const Context &ctx) const override;
    double height(const Context &ctx, double width) const override;
    void paint(QPainter &p, const Context &ctx, const QRectF &rect) const override;
    double grow() const override;

    std::vector<double> widths(const Context &ctx, double width) const;

private:
    std::vector<Item> m_items;
    Cross m_cross;
    double m_gap;
};

Ptr row(std::vector<Row::Item> items, Row::Cross cross = Row::Cross::Top, double gap = 0);

} // namespace doc
