/*
 * Paints a horizontal header by hand on its viewport: the rounded strip, a bottom rule, and each
 * visible section through paintSection, which places the title, elides it to fit and adds a sort
 * arrow. When a kept width is set and the header is scrolled, paintEvent paints the first shown
 * section again over the strip's left end. The mouse handlers shift any event landing there, so
 * the base header treats it as falling on that first section. titleOf and titleWidth use the same
 * font and case as painting, so sizing a section from titleWidth matches what painting needs.
 */
#include "components/table_header.h"

#include "components/cell_delegate.h"
#include "ui/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

QFont titleFont(const QFont &base)
{
    // Takes the header's own font family with the Tag text look's pixel size and weight, and
    // spaces the letters 0.6 px apart.
    QFont f = base;
    f.setPixelSize(theme::look(theme::Text::Tag).px);
    f.setWeight(QFont::Weight(theme::look(theme::Text::Tag).weight));
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return f;
}

// The width of the sort arrow and the gap between it and the title, in pixels.
constexpr int arrow = 7;
constexpr int gap = 4;

} // namespace

TableHeader::TableHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_fill(QColor::fromRgb(theme::headerFill))
{
    setObjectName(QStringLiteral("tableHeader"));
    setFixedHeight(stripHeight);
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    // With clickable sections and a clearable indicator, a further click on the sorted section can
    // clear the sort instead of only reversing it.
    setSortIndicatorClearable(true);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSectionSize(40);
    setCursor(Qt::PointingHandCursor);
}

QSize TableHeader::sizeHint() const
{
    // The height is always the fixed strip; only the width comes from the base header.
    return {QHeaderView::sizeHint().width(), stripHeight};
}

QString TableHeader::titleOf(int logicalIndex) const
{
    if (!model())
        return {};
    const QString title = model()->headerData(logicalIndex, orientation()).toString();
    return m_asWritten ? title : title.toUpper();
}

int TableHeader::titleWidth(int logicalIndex) const
{
    // Rounded up, so that a title given exactly this room is never elided.
    return int(std::ceil(
               QFontMetricsF(titleFont(font())).horizontalAdvance(titleOf(logicalIndex)))) +
           arrow + gap + 1;
}

int TableHeader::firstShown(const QHeaderView *header)
{
    // Walks the sections in visual order, so a moved section counts by where it shows, and returns
    // its logical index. A header with no sections, or with all of them hidden, gives -1.
    for (int v = 0; v < header->count(); ++v)
        if (!header->isSectionHidden(header->logicalIndex(v)))
            return header->logicalIndex(v);
    return -1;
}

int TableHeader::lastShown(const QHeaderView *header)
{
    for (int v = header->count() - 1; v >= 0; --v)
        if (!header->isSectionHidden(header->logicalIndex(v)))
            return header->logicalIndex(v);
    return -1;
}

void TableHeader::setTitlesAsWritten(bool on)
{
    m_asWritten = on;
    viewport()->update();
}

void TableHeader::setFill(const QColor &fill)
{
    m_fill = fill;
    viewport()->update();
}

void TableHeader::setKeptWidth(int px)
{
    m_kept = std::max(0, px);
    viewport()->update();
}

bool TableHeader::onKept(const QPoint &pos) const
{
    // True only while the header is scrolled right and a kept width is set; before any scrolling,
    // the first section already sits where it shows.
    return m_kept > 0 && offset() > 0 && pos.x() < m_kept;
}

QMouseEvent TableHeader::toKept(const QMouseEvent *e) const
{
    // The header finds a section by adding its offset to x, so taking the offset off first sends
    // the point to the content x where the first section lies. At offset 120, a click at x 30
    // becomes -90, which the header reads as 30, inside the first section.
    const QPointF shift(-offset(), 0);
    return QMouseEvent(e->type(), e->position() + shift, e->scenePosition() + shift,
                       e->globalPosition() + shift, e->button(), e->buttons(), e->modifiers(),
                       e->pointingDevice());
}

void TableHeader::forward(QMouseEvent *e, const std::function<void(QMouseEvent *)> &handler)
{
    if (!onKept(e->position().toPoint()))
        return handler(e);
    QMouseEvent kept = toKept(e);
    handler(&kept);
}

void TableHeader::mousePressEvent(QMouseEvent *e)
{
    forward(e, [this](QMouseEvent *m) { QHeaderView::mousePressEvent(m); });
}

void TableHeader::mouseReleaseEvent(QMouseEvent *e)
{
    forward(e, [this](QMouseEvent *m) { QHeaderView::mouseReleaseEvent(m); });
}

void TableHeader::mouseMoveEvent(QMouseEvent *e)
{
    forward(e, [this](QMouseEvent *m) { QHeaderView::mouseMoveEvent(m); });
}

void TableHeader::mouseDoubleClickEvent(QMouseEvent *e)
{
    forward(e, [this](QMouseEvent *m) { QHeaderView::mouseDoubleClickEvent(m); });
}

void TableHeader::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    // The strip sits inside the table's 1-pixel frame, whose top corners are rounded by 8.
    const QRectF strip = QRectF(viewport()->rect());
    // The top corners are rounded by 7 and the bottom edge stays square; the path is filled in the
    // strip colour, and a 1 px rule is drawn along the bottom.
    QPainterPath path;
    const double r = 7;
    path.moveTo(strip.left(), strip.bottom() + 1);
    path.lineTo(strip.left(), strip.top() + r);
    path.arcTo(QRectF(strip.left(), strip.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(strip.right() + 1 - r, strip.top());
    path.arcTo(QRectF(strip.right() + 1 - 2 * r, strip.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(strip.right() + 1, strip.bottom() + 1);
    path.closeSubpath();
    p.fillPath(path, m_fill);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, viewport()->height() - 1, viewport()->width(), 1),
               QColor::fromRgb(theme::borderWide));
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical))
            continue;
        // Each shown section's rect in viewport coordinates, one pixel short of the strip's height
        // so the bottom rule stays visible. Sections lying wholly off to the left or right are
        // skipped.
        const QRect rect(sectionViewportPosition(logical), 0, sectionSize(logical),
                         stripHeight - 1);
        if (rect.right() < 0 || rect.left() > viewport()->width())
            continue;
        // Scrolled sideways, a title shows only while its column is wholly in view, beside the
        // kept first title.
        const bool scrolled = m_kept > 0 && offset() > 0;
        // This check applies only when the columns are wider than the viewport. A section must
        // then fit between the kept width (while scrolled) and the right edge, so with 150 px
        // kept, a section starting at 140 is skipped.
        if (length() > viewport()->width() &&
            !wholeInView(rect.left(), rect.width(), scrolled ? m_kept : 0, viewport()->width()))
            continue;
        p.save();
        paintSection(&p, rect, logical);
        p.restore();
    }
    const int lead = firstShown(this);
    // The overlay needs a kept width, a sideways scroll and at least one shown section; otherwise
    // the first title has simply scrolled with the rest.
    if (m_kept <= 0 || offset() <= 0 || lead < 0)
        return;
    // The first title over the rows kept in view, on the strip's own fill.
    QPainterPath keptPath;
    keptPath.moveTo(0, strip.bottom() + 1);
    keptPath.lineTo(0, strip.top() + r);
    keptPath.arcTo(QRectF(0, strip.top(), 2 * r, 2 * r), 180, -90);
    keptPath.lineTo(m_kept, strip.top());
    keptPath.lineTo(m_kept, strip.bottom() + 1);
    keptPath.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(keptPath, m_fill);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, viewport()->height() - 1, m_kept, 1), QColor::fromRgb(theme::borderWide));
    p.fillRect(QRect(m_kept - 1, 0, 1, viewport()->height()), QColor::fromRgb(theme::borderWide));
    p.save();
    // The first section's title is painted within the kept width rather than its own section size,
    // so it elides to that room.
    paintSection(&p, QRect(0, 0, m_kept, stripHeight - 1), lead);
    p.restore();
}

void TableHeader::paintSection(QPainter *p, const QRect &rect, int logicalIndex) const
{
    if (!model())
        return;
    // Uses CellDelegate::padding on both sides, and adds CellDelegate::edge on the outer side of
    // the first and last shown sections.
    int left = CellDelegate::padding;
    int right = CellDelegate::padding;
    if (logicalIndex == firstShown(this))
        left += CellDelegate::edge;
    if (logicalIndex == lastShown(this))
        right += CellDelegate::edge;
    QRect inner = rect.adjusted(left, 0, -right, 0);
    // Only the horizontal part of the model's alignment counts. Missing alignment data reads as 0,
    // which places the title at the left.
    const Qt::Alignment align =
        Qt::Alignment(
            model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).toInt()) &
        Qt::AlignHorizontal_Mask;

    const bool sorted = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
    const QFont f = titleFont(font());
    const QFontMetrics fm(f);
    // The arrow and its gap come off the room first, and the text width is capped at the room even
    // when the elided text measures wider.
    const int room = std::max(0, inner.width() - (sorted ? arrow + gap : 0));
    const QString shown = fm.elidedText(titleOf(logicalIndex), Qt::ElideRight, room);
    const int textW = std::min(room, fm.horizontalAdvance(shown));
    const int w = textW + (sorted ? arrow + gap : 0);
    // Right alignment ends the block at inner's right edge, and centring splits the spare room.
    // With inner starting at 10 and 100 wide, and a block 60 wide, right alignment gives x 50 and
    // centring gives x 30.
    int x = inner.left();
    if (align & Qt::AlignRight)
        x = inner.right() + 1 - w;
    else if (align & Qt::AlignHCenter)
        x = inner.left() + (inner.width() - w) / 2;
    const QColor ink = QColor::fromRgb(sorted ? theme::ink : theme::slate);
    p->setRenderHint(QPainter::TextAntialiasing);
    p->setFont(f);
    p->setPen(ink);
    // A right-aligned title keeps its arrow on the left, so that the text stays at the edge.
    const bool arrowFirst = sorted && (align & Qt::AlignRight);
    const int textX = arrowFirst ? x + arrow + gap : x;
    p->drawText(QRect(textX, rect.top(), textW + 1, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (!sorted)
        return;
    const int ax = arrowFirst ? x : x + textW + gap;
    const double cy = rect.center().y() + 0.5;
    QPainterPath tri;
    // Ascending points the triangle up, with its tip 2.5 px above the centre line and its base 2
    // px below; descending mirrors it.
    if (sortIndicatorOrder() == Qt::AscendingOrder) {
        tri.moveTo(ax, cy + 2);
        tri.lineTo(ax + arrow, cy + 2);
        tri.lineTo(ax + arrow / 2.0, cy - 2.5);
    } else {
        tri.moveTo(ax, cy - 2);
        tri.lineTo(ax + arrow, cy - 2);
        tri.lineTo(ax + arrow / 2.0, cy + 2.5);
    }
    tri.closeSubpath();
    p->setRenderHint(QPainter::Antialiasing);
    p->fillPath(tri, ink);
}
