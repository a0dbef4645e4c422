#include "components/table_header.h"

#include "components/cell_delegate.h"
#include "ui/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

QFont titleFont(const QFont &base)
{
    QFont f = base;
    f.setPixelSize(theme::look(theme::Text::Tag).px);
    f.setWeight(QFont::Weight(theme::look(theme::Text::Tag).weight));
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return f;
}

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
    setSortIndicatorClearable(true);
    setFocusPolicy(Qt::NoFocus);
    setMinimumSectionSize(40);
    setCursor(Qt::PointingHandCursor);
}

QSize TableHeader::sizeHint() const
{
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

void TableHeader::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    // The strip sits inside the table's 1-pixel frame, whose top corners are rounded by 8.
    const QRectF strip = QRectF(viewport()->rect());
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
        const QRect rect(sectionViewportPosition(logical), 0, sectionSize(logical),
                         stripHeight - 1);
        if (rect.right() < 0 || rect.left() > viewport()->width())
            continue;
        p.save();
        paintSection(&p, rect, logical);
        p.restore();
    }
}

void TableHeader::paintSection(QPainter *p, const QRect &rect, int logicalIndex) const
{
    if (!model())
        return;
    int left = CellDelegate::padding;
    int right = CellDelegate::padding;
    if (logicalIndex == firstShown(this))
        left += CellDelegate::edge;
    if (logicalIndex == lastShown(this))
        right += CellDelegate::edge;
    QRect inner = rect.adjusted(left, 0, -right, 0);
    const Qt::Alignment align =
        Qt::Alignment(
            model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).toInt()) &
        Qt::AlignHorizontal_Mask;

    const bool sorted = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
    const QFont f = titleFont(font());
    const QFontMetrics fm(f);
    const int room = std::max(0, inner.width() - (sorted ? arrow + gap : 0));
    const QString shown = fm.elidedText(titleOf(logicalIndex), Qt::ElideRight, room);
    const int textW = std::min(room, fm.horizontalAdvance(shown));
    const int w = textW + (sorted ? arrow + gap : 0);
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
