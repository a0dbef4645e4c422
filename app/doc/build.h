#pragma once
// Small blocks made by free functions: space, rules, growing and clipped blocks, blocks drawn
// by a function, blocks stacked on one another and blocks that wrap onto further lines.

#include "doc/block.h"

#include <functional>
#include <vector>

namespace doc {

// Empty space of a natural width and a height.
Ptr space(double width, double height);
inline Ptr gap(double height)
{
    return space(0, height);
}
// A horizontal rule across the width it is given (or of a fixed length, placed by the parent).
Ptr rule(double thickness, const QColor &color, double length = -1);
// A block that takes a share of the spare height of its column.
Ptr expand(Ptr child, double share = 1);
// A block of a fixed size; the child is painted into it.
Ptr sized(Ptr child, double width, double height);
// A block of a fixed natural width and the child's height at that width.
Ptr fixedWidth(Ptr child, double width);
// A block of a natural width of `width`, or wider where the child cannot be narrower.
Ptr atLeast(Ptr child, double width);
// The child, no wider than `width` where nothing limits it: a long text wraps there rather than
// take the whole of its row from the blocks beside it.
Ptr atMost(Ptr child, double width);
// Blocks painted on top of one another in the same rectangle (the first at the back).
Ptr layers(std::vector<Ptr> blocks);
// A block whose painting is cut at its rectangle.
Ptr clip(Ptr child);
// A block drawn by a function.
using PaintFn = std::function<void(QPainter &, const Context &, const QRectF &)>;
Ptr custom(double height, PaintFn paint, double naturalWidth = 0);
// Blocks of their natural widths placed left to right and wrapped onto further lines.
Ptr wrap(std::vector<Ptr> blocks, double gapX, double gapY);

} // namespace doc
