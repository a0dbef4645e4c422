/*
 * Places items left to right and wraps them onto a new line when the next one would pass the right
 * edge. All placement goes through place(): setGeometry runs it to move the items, and
 * heightForWidth runs it on a zero-height rectangle only to learn the height a width needs.
 * sizeHint asks for everything on one line, and minimumSize asks only for the largest single item.
 * The layout owns its items and deletes them when it is destroyed.
 */
#include "components/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int hSpacing, int vSpacing)
    : QLayout(parent), m_h(hSpacing), m_v(vSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt(0) removes each item from the list before it is deleted, and it returns null once the
    // list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    // An index out of range returns null rather than failing, as QLayout expects.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    // Any item may end up alone on a line, so the least room is the largest width and the largest
    // height among the items' minimums, each taken separately.
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One line of everything, as wide as it wants to be.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint();
        width += (width > 0 ? m_h : 0) + s.width();
        height = std::max(height, s.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

int FlowLayout::place(const QRect &rect, bool apply) const
{
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // An item wider than the line is cut to the line's width and laid out narrower, so it
        // never runs past the right edge.
        QSize s = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        // Wraps only when the item is not first on its line, so an item that does not fit even
        // alone still takes a line instead of looping. The edge is exclusive: in an area at x 0
        // and 100 wide (right() is 99), an item 40 wide at x 60 ends at 100 and still fits.
        if (x > area.x() && x + s.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + m_v;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + m_h;
        lineHeight = std::max(lineHeight, s.height());
    }
    // The height used, measured from the rectangle's top down to the bottom of the last line, plus
    // the bottom margin; with no shown items it is just the two margins.
    return y + lineHeight - rect.y() + m.bottom();
}
