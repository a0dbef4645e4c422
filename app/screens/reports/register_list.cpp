/*
 * Shows report rows as a scrolling list of register lines, each of which can open in place to show
 * its other keys. RegisterList takes ownership of the RegisterModel it is given. A click, Return,
 * Enter or Space asks the model to toggle a line, and any reset or data change of the model refits
 * the list. RegisterDelegate paints each line from the model's roles and supplies the heights of
 * closed and open lines. The list uses those heights to total its content without reading closed
 * rows, and fixes its own height to the smaller of that total and a maximum, scrolling only beyond
 * it. The hovered row lives in the delegate and is written by the list's mouse events.
 */
#include "screens/reports/register_list.h"

#include "components/icons.h"
#include "screens/reports/data/register_model.h"
#include "ui/theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <limits>

using reports::RegisterModel;

namespace {

// Every closed line has this height whatever its text; sizeHint and contentHeight both rely on it.
constexpr int closedHeight = 58;
constexpr int pad = 14;
// Room at the right for the 18 px chevron and its gap.
constexpr int arrowRoom = 26;
// The height of one key-value row in an open line's box.
constexpr int extraLine = 26;
constexpr int boxPad = 8;

// Draws one line of text vertically centred in r, cut with an ellipsis when it is wider than r, so
// a long title or value never runs into its neighbour.
void drawText(QPainter *p, const QRect &r, const QFont &font, const QColor &color,
              const QString &text, Qt::Alignment align)
{
    p->setFont(font);
    p->setPen(color);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, r.width());
    p->drawText(r, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

} // namespace

RegisterDelegate::RegisterDelegate(QObject *parent) : QStyledItemDelegate(parent)
{
}

int RegisterDelegate::lineHeight()
{
    return closedHeight;
}

int RegisterDelegate::openHeight(int extras)
{
    // For 3 extras: 58 + 16 + 78 + 10 = 162 px, where the last 10 leaves a gap under the box.
    return closedHeight + 2 * boxPad + extras * extraLine + 10;
}

QSize RegisterDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Closed lines all have one height, so laying out thousands of them reads no row at all.
    if (!index.data(RegisterModel::ExpandedRole).toBool())
        return {option.rect.width(), closedHeight};
    return {option.rect.width(),
            openHeight(int(index.data(RegisterModel::ExtraNamesRole).toStringList().size()))};
}

void RegisterDelegate::paint(QPainter *p, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    const bool expanded = index.data(RegisterModel::ExpandedRole).toBool();
    const bool expandable = index.data(RegisterModel::ExpandableRole).toBool();
    // Only expandable lines show hover, matching the pointing cursor that mouseMoveEvent sets.
    const bool hovered = index.row() == hoverRow && expandable;
    p->fillRect(r, hovered ? QColor(theme::rowHover) : QColor(Qt::white));

    // The closed part of the line; an open line draws its box below it.
    const QRect line(r.left(), r.top(), r.width(), closedHeight);
    int right = line.right() - pad;
    if (expandable) {
        const QRectF arrow(right - 18, line.center().y() - 9, 18, 18);
        p->save();
        // Rotating 180° about the arrow's centre turns the down chevron upward on an open line.
        if (expanded) {
            p->translate(arrow.center());
            p->rotate(180);
            p->translate(-arrow.center());
        }
        icons::paint(*p, QStringLiteral("chevron_down"), arrow, QColor(theme::muted));
        p->restore();
        right -= arrowRoom;
    }
    const QString amount = index.data(RegisterModel::AmountRole).toString();
    const QFont amountFont = theme::font(theme::Text::BodyStrong);
    int amountWidth = 0;
    if (!amount.isEmpty()) {
        amountWidth = QFontMetrics(amountFont).horizontalAdvance(amount);
        const QColor c = index.data(RegisterModel::NegativeRole).toBool() ? QColor(theme::red)
                                                                          : QColor(theme::ink);
        drawText(p, QRect(right - amountWidth, line.top(), amountWidth, line.height()), amountFont,
                 c, amount, Qt::AlignRight);
        // A 12 px gap between the title text and the amount.
        amountWidth += 12;
    }
    // Example: left 0, width 400, expandable, amount 80 px: right = 399 − 14 − 26 = 359, so the
    // text width is 359 − 92 − 14 = 253.
    const QRect text(line.left() + pad, line.top(), right - amountWidth - line.left() - pad,
                     line.height());
    const QString title = index.data(RegisterModel::TitleRole).toString();
    const QString sub = index.data(RegisterModel::SubRole).toString();
    // With no sub line the title is centred in the full 58 px; otherwise the title and the sub
    // line stack at offsets 9 and 30.
    if (sub.isEmpty()) {
        drawText(p, text, theme::font(theme::Text::BodyStrong), QColor(theme::ink), title,
                 Qt::AlignLeft);
    } else {
        drawText(p, QRect(text.left(), text.top() + 9, text.width(), 21),
                 theme::font(theme::Text::BodyStrong), QColor(theme::ink), title, Qt::AlignLeft);
        drawText(p, QRect(text.left(), text.top() + 30, text.width(), 18),
                 theme::font(theme::Text::Caption), QColor(theme::muted), sub, Qt::AlignLeft);
    }

    if (expanded) {
        const QStringList names = index.data(RegisterModel::ExtraNamesRole).toStringList();
        const QStringList texts = index.data(RegisterModel::ExtraTextsRole).toStringList();
        // The box starts just below the closed part and takes the height openHeight allowed, less
        // the 10 px gap.
        const QRect box(r.left() + pad, line.bottom() + 1, r.width() - 2 * pad,
                        2 * boxPad + int(names.size()) * extraLine);
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(theme::page));
        p->drawRoundedRect(box, theme::radius, theme::radius);
        const QFont nameFont = theme::font(theme::Text::Detail);
        const QFont valueFont = theme::font(theme::Text::DetailStrong);
        for (int i = 0; i < names.size(); ++i) {
            const QRect row(box.left() + 12, box.top() + boxPad + i * extraLine, box.width() - 24,
                            extraLine);
            // Names take the left half less 6 px, and values take the right half, aligned right;
            // texts.value(i) gives "" when there are fewer texts than names.
            const int half = row.width() / 2;
            drawText(p, QRect(row.left(), row.top(), half - 6, row.height()), nameFont,
                     QColor(theme::muted), names[i], Qt::AlignLeft);
            drawText(p, QRect(row.left() + half, row.top(), row.width() - half, row.height()),
                     valueFont, QColor(theme::ink), texts.value(i), Qt::AlignRight);
        }
    }

    // A rule between lines; the focus ring round the cursor's line.
    if (index.row() + 1 < index.model()->rowCount())
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QColor(theme::border));
    if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Active)) {
        p->setPen(QPen(QColor(theme::focus), 2));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
    }
    p->restore();
}

// Selection is off, so the current index serves only as the keyboard cursor. Item sizes are not
// uniform because open lines are taller.
RegisterList::RegisterList(RegisterModel *model, int maxHeight, QWidget *parent)
    : QListView(parent), m_model(model), m_delegate(new RegisterDelegate(this)),
      m_maxHeight(maxHeight)
{
    setObjectName(QStringLiteral("registerList"));
    model->setParent(this);
    setModel(model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(false);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The height is fixed because fit sets it from the content.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    verticalScrollBar()->setSingleStep(24);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &i) { toggle(i.row()); });
    // A reset or a data change can change the content height.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { fit(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { fit(); });
    fit();
}

// When the model reports no change, nothing is laid out again.
void RegisterList::toggle(int row)
{
    if (!m_model->toggle(row))
        return;
    // The opened line grows: lay the lines out again and keep it in sight.
    scheduleDelayedItemsLayout();
    // The layout runs now so that scrollTo measures the line's new height, not the old one.
    executeDelayedItemsLayout();
    scrollTo(m_model->index(row));
}

// Example: 1000 rows with one open line of 3 extras give 58000 + (162 − 58) = 58104. The sum is
// kept in 64 bits and clamped to the int range.
int RegisterList::contentHeight() const
{
    // Closed lines all have one height: only the open ones are asked for theirs.
    qint64 h = qint64(m_model->rowCount()) * RegisterDelegate::lineHeight();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int source : m_model->expandedRows()) {
        // expandedRows holds source rows; a source row with no shown row (negative) adds nothing.
        const int row = m_model->shownRow(source);
        if (row >= 0)
            h += m_delegate->sizeHint(option, m_model->index(row)).height() -
                 RegisterDelegate::lineHeight();
    }
    return int(std::min<qint64>(h, std::numeric_limits<int>::max()));
}

void RegisterList::setMaxHeight(int px)
{
    if (px == m_maxHeight)
        return;
    m_maxHeight = px;
    fit();
}

void RegisterList::fit()
{
    const int content = contentHeight();
    // The height never goes below 0, and the scroll bar appears only when the content is taller
    // than the maximum.
    setFixedHeight(std::max(0, std::min(content, m_maxHeight)));
    setVerticalScrollBarPolicy(content > m_maxHeight ? Qt::ScrollBarAsNeeded
                                                     : Qt::ScrollBarAlwaysOff);
}

void RegisterList::keyPressEvent(QKeyEvent *e)
{
    // Return, Enter and Space toggle the current line; every other key keeps the list's own
    // handling.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) &&
        currentIndex().isValid()) {
        toggle(currentIndex().row());
        e->accept();
        return;
    }
    QListView::keyPressEvent(e);
}

void RegisterList::mouseMoveEvent(QMouseEvent *e)
{
    // The row is −1 when the pointer is over no line. Repaints and cursor changes happen only when
    // the row changes.
    const int row = indexAt(e->position().toPoint()).row();
    if (row != m_delegate->hoverRow) {
        m_delegate->hoverRow = row;
        viewport()->update();
        viewport()->setCursor(row >= 0 && m_model->line(row).expandable() ? Qt::PointingHandCursor
                                                                          : Qt::ArrowCursor);
    }
    QListView::mouseMoveEvent(e);
}

void RegisterList::leaveEvent(QEvent *e)
{
    // Leaving the list clears the hover, so no line stays highlighted.
    m_delegate->hoverRow = -1;
    viewport()->update();
    QListView::leaveEvent(e);
}

void RegisterList::focusInEvent(QFocusEvent *e)
{
    // The keyboard cursor starts on the first line.
    if (!currentIndex().isValid() && m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0));
    QListView::focusInEvent(e);
}
