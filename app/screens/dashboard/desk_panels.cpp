/*
 * Building blocks for the dashboard's panels. Tag draws a small tinted pill and shrinks its font
 * to fit. Kpi is a figure card: an icon square, a label, a value and an optional change line whose
 * arrow and colour follow the sign of the change text. MiniTable shows a few records in a
 * fixed-height table with no cursor, sorting or scrolling, or a centred line of text when there
 * are none. RecentRow summarises one bill as a card that runs its tap callback on click or key
 * press, reading each bill field from the first key present. The deskdash helpers build the "View
 * All" link button and tags for these panels.
 */
#include "screens/dashboard/desk_panels.h"

#include "base/format.h"
#include "base/record_model.h"
#include "components/cell_delegate.h"
#include "components/desk_table.h"
#include "components/elided_label.h"
#include "components/icons.h"
#include "components/table_header.h"
#include "components/table_view.h"
#include "components/ui.h"
#include "screens/sales/data/sale_columns.h"
#include "screens/sales/links.h"
#include "ui/desktop.h"
#include "ui/keyboard.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A text style's font at a smaller pixel size, for texts that shrink to fit.
QFont fontOf(int px, theme::Text style)
{
    QFont f = theme::font(style);
    f.setPixelSize(px);
    return f;
}

} // namespace

// ---- Tag ----

Tag::Tag(QString text, QRgb colour, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_colour(colour)
{
    setObjectName(QStringLiteral("tag"));
    // Maximum width lets a layout squeeze the tag below its hint but never stretch it. The fixed
    // 20 px height matches both size hints.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFixedHeight(20);
}

QSize Tag::sizeHint() const
{
    // Natural width is the text at full tag size plus 14 px of padding, 7 px on each side.
    return {QFontMetrics(theme::font(theme::Text::Tag)).horizontalAdvance(m_text) + 14, 20};
}

QSize Tag::minimumSizeHint() const
{
    // Layouts may squeeze the tag down to 16 px. paintEvent then shrinks the font and elides the
    // text to cope.
    return {16, 20};
}

void Tag::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int full = theme::look(theme::Text::Tag).px;
    int px = full;
    QFont f = theme::font(theme::Text::Tag);
    // Steps the pixel size down one at a time until the text plus 8 px fits, stopping at 7 px.
    // Example: full size 11, width 40, text 45 px wide: the loop tries 10, 9 and so on until the
    // text is 32 px or narrower.
    while (px > 7 && QFontMetrics(f).horizontalAdvance(m_text) + 8 > width())
        f = fontOf(--px, theme::Text::Tag);
    // At full size the pill keeps the 14 px padding; once shrunk it keeps 8 px. It is capped at
    // the widget's width and hugs the text from the left edge, so it does not fill a wider widget.
    const int w =
        std::min(width(), QFontMetrics(f).horizontalAdvance(m_text) + (px == full ? 14 : 8));
    const QRectF box(0, 0, w, height());
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(m_colour, 0.12));
    p.drawRoundedRect(box, 5, 5);
    p.setFont(f);
    p.setPen(QColor::fromRgb(m_colour));
    // Eliding covers the case where even 7 px is too wide. The 4 px margin keeps the text off the
    // rounded ends.
    p.drawText(box, Qt::AlignCenter, QFontMetrics(f).elidedText(m_text, Qt::ElideRight, w - 4));
}

// ---- Kpi ----

Kpi::Kpi(const QString &label, const QString &value, const QString &icon, QRgb colour,
         std::optional<QString> change, bool neutral, QWidget *parent)
    : Surface(parent), m_label(label), m_neutral(neutral)
{
    setObjectName(QStringLiteral("kpi"));
    // The label is also exposed as a dynamic property, so the card can be found by its label.
    setProperty("label", label);
    setFill(ui::withAlpha(colour, 0.06))->setBorder(ui::withAlpha(colour, 0.22))->setRadius(10);
    setFixedHeight(92);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto *square = new Surface(this);
    square->setFill(ui::withAlpha(colour, 0.14))->setRadius(9);
    square->setFixedSize(42, 42);
    auto *squareRow = new QHBoxLayout(square);
    squareRow->setContentsMargins(0, 0, 0, 0);
    squareRow->addWidget(ui::iconLabel(icon, 22, QColor::fromRgb(colour), square), 0,
                         Qt::AlignCenter);
    row->addWidget(square, 0, Qt::AlignVCenter);
    auto *column = new QVBoxLayout();
    column->setSpacing(2);
    auto *title = new ElidedLabel(label, this);
    title->setObjectName(QStringLiteral("kpiLabel"));
    title->setLook(theme::Text::CaptionStrong, QColor(theme::slateMuted));
    column->addWidget(title);
    m_value = new FitLabel(value, theme::Text::Figure, QColor(theme::inkStrong), this);
    m_value->setObjectName(QStringLiteral("kpiValue"));
    column->addWidget(m_value);
    m_changeRow = new QWidget(this);
    auto *changeRow = new QHBoxLayout(m_changeRow);
    changeRow->setContentsMargins(0, 0, 0, 0);
    changeRow->setSpacing(3);
    m_changeIcon = new QLabel(m_changeRow);
    m_changeIcon->setFixedSize(13, 13);
    m_change = new QLabel(m_changeRow);
    m_change->setObjectName(QStringLiteral("kpiChange"));
    changeRow->addWidget(m_changeIcon);
    changeRow->addWidget(m_change);
    changeRow->addStretch(1);
    column->addWidget(m_changeRow);
    row->addLayout(column, 1);
    // Runs last because it shows, hides and styles the change row and icon built above.
    setChange(std::move(change));
}

void Kpi::setValue(const QString &value)
{
    m_value->setText(value);
}

QString Kpi::value() const
{
    return m_value->text();
}

QString Kpi::changeText() const
{
    // A hidden row reports no text, so a change set earlier and then cleared is not returned.
    return m_changeRow->isHidden() ? QString() : m_change->text();
}

void Kpi::setChange(std::optional<QString> change)
{
    // No change to show: the whole line is hidden and the arrow is cleared.
    if (!change) {
        m_changeRow->hide();
        m_arrow.clear();
        return;
    }
    m_changeRow->show();
    m_change->setText(*change);
    // Neutral cards show the change in plain ink with no arrow, whatever its sign.
    if (m_neutral) {
        m_arrow.clear();
        m_changeColour = QColor(theme::inkStrong);
        m_changeIcon->hide();
    } else {
        // The direction depends only on a leading '-'. "-3.2%" gives down and red; "+3.2%" and
        // "0%" both give up and green.
        const bool down = change->startsWith(u'-');
        m_arrow = down ? QStringLiteral("down") : QStringLiteral("up");
        m_changeColour = QColor::fromRgb(down ? theme::red : theme::green);
        m_changeIcon->show();
        m_changeIcon->setPixmap(
            icons::pixmap(down ? QStringLiteral("arrow_down") : QStringLiteral("arrow_up"), 13,
                          m_changeColour, devicePixelRatioF()));
    }
    // The style is applied after either branch has chosen the colour.
    theme::text(m_change, theme::Text::CaptionStrong, m_changeColour);
}

// ---- MiniTable ----

MiniTable::MiniTable(const table::Columns &columns, QList<table::Record> rows,
                     const QString &emptyText, QWidget *parent)
    : QWidget(parent), m_empty(emptyText), m_model(new table::RecordModel(columns, this))
{
    setObjectName(QStringLiteral("miniTable"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The count is taken before the rows are moved into the model.
    const int count = int(rows.size());
    m_model->setRecords(std::move(rows));
    // With no rows, no DeskTable is made: only the wrapped empty text appears, at least 70 px
    // tall.
    if (count == 0) {
        auto *empty = ui::label(emptyText, theme::Text::Detail, QColor(theme::slateMuted), this);
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        empty->setMinimumHeight(70);
        column->addWidget(empty);
        column->addStretch(1);
        return;
    }
    m_table = new DeskTable(m_model, this);
    TableView *view = m_table->view();
    // A glance, not a list to work through: no cursor, no sorting, nothing to scroll.
    view->setFocusPolicy(Qt::NoFocus);
    m_table->setFocusPolicy(Qt::NoFocus);
    view->setSortingEnabled(false);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->header()->setTitlesAsWritten(true);
    m_table->header()->setSectionsClickable(false);
    // Each column keeps its share whatever its cells hold; they shrink to fit it.
    QList<int> shares;
    bool wraps = false;
    for (const table::Column &c : columns) {
        shares << c.flex;
        // A single Wrap column gives every row the two-line height.
        wraps = wraps || c.kind == table::Kind::Wrap;
    }
    view->setColumnShares(shares, {});
    const int rowHeight = wraps ? CellDelegate::twoLineHeight : CellDelegate::oneLineHeight;
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The table is sized to hold exactly its rows, since scrolling is off. Example: 3 rows at
    // one-line height h gives stripHeight + 3h + 6.
    m_table->setFixedHeight(TableHeader::stripHeight + count * rowHeight + 4 + 2);
    column->addWidget(m_table);
    column->addStretch(1);
}

int MiniTable::rowCount() const
{
    // Read from the model, so it is 0 for an empty table as well.
    return m_model->rowCount();
}

QString MiniTable::cellText(int row, int column) const
{
    // Out-of-range cells give an empty string rather than reaching the model.
    if (row < 0 || row >= m_model->rowCount() || column < 0 ||
        column >= int(m_model->columns().size()))
        return {};
    return m_model->shownText(row, column);
}

// ---- RecentRow ----

QString RecentRow::billNoOf(const json::object &bill)
{
    // invoice_no wins when present. Otherwise the id is prefixed with '#', so id 42 gives "#42".
    if (const json::value *no = json::first(bill, {"invoice_no"}))
        return common::str(*no);
    return QStringLiteral("#") + common::str(bill, "id");
}

QString RecentRow::detailOf(const json::object &bill)
{
    QString status = common::str(bill, "status");
    // A missing status reads as "Completed". Any other status has only its first letter raised, so
    // "pending" becomes "Pending".
    if (status.isEmpty())
        status = QStringLiteral("Completed");
    else
        status[0] = status.at(0).toUpper();
    // The date comes from invoice_date, or from date when that key is absent.
    return common::niceDate(common::str(json::first(bill, {"invoice_date", "date"}))) +
           QStringLiteral(" · ") + status;
}

RecentRow::RecentRow(const json::object &bill, std::function<void()> onTap, QWidget *parent)
    : Surface(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("recentBill"));
    setFill(Qt::white)->setBorder(QColor(theme::borderWide))->setRadius(8);
    setHoverFill(QColor(theme::panel));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // Keyboard activation runs the same tap as a mouse click.
    keyboard::markPressable(this, [this] { tap(); });
    m_billNo = billNoOf(bill);
    m_customer = sales::customerOf(bill).toUpper();
    m_detail = detailOf(bill);
    // The total comes from total, falling back to grand_total. It is read as a string, then turned
    // into a number and formatted as money.
    m_amount =
        common::money(common::numOf(common::str(json::first(bill, {"total", "grand_total"}))));
    const double due = common::numOf(common::str(json::first(bill, {"due", "balance_due"})));
    // Only a due amount above zero makes the tag "Due", shown in orange below. Zero or a missing
    // due shows "Paid" in green.
    m_tag = common::aboveZero(due) ? QStringLiteral("Due") : QStringLiteral("Paid");

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    auto *square = new Surface(this);
    square->setFill(ui::withAlpha(theme::green, 0.12))->setRadius(7);
    square->setFixedSize(34, 34);
    auto *squareRow = new QHBoxLayout(square);
    squareRow->setContentsMargins(0, 0, 0, 0);
    squareRow->addWidget(ui::iconLabel(QStringLiteral("receipt"), 18, QColor(theme::green), square),
                         0, Qt::AlignCenter);
    row->addWidget(square);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(1);
    auto *no = new ElidedLabel(m_billNo, this);
    no->setObjectName(QStringLiteral("billNo"));
    no->setLook(theme::Text::DetailStrong, QColor(theme::inkStrong));
    auto *who = new ElidedLabel(m_customer, this);
    who->setObjectName(QStringLiteral("customer"));
    who->setLook(theme::Text::Tag, QColor(theme::slateMuted));
    auto *when = new ElidedLabel(m_detail, this);
    when->setObjectName(QStringLiteral("detail"));
    when->setLook(theme::Text::Fine, QColor(theme::slateMuted));
    texts->addWidget(no);
    texts->addWidget(who);
    texts->addWidget(when);
    row->addLayout(texts, 1);
    auto *right = new QVBoxLayout();
    right->setSpacing(3);
    auto *amount = ui::label(m_amount, theme::Text::DetailStrong, QColor(theme::inkStrong), this);
    amount->setObjectName(QStringLiteral("amount"));
    amount->setAlignment(Qt::AlignRight);
    right->addWidget(amount, 0, Qt::AlignRight);
    right->addWidget(
        deskdash::tag(m_tag, common::aboveZero(due) ? theme::orangeAccent : theme::green, this), 0,
        Qt::AlignRight);
    row->addLayout(right);
}

void RecentRow::tap()
{
    if (m_onTap)
        m_onTap();
}

void RecentRow::mouseReleaseEvent(QMouseEvent *e)
{
    // The tap runs only when the left button is released inside the card, so dragging off it
    // cancels the tap.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        tap();
}

void RecentRow::focusInEvent(QFocusEvent *e)
{
    // Focus is shown as a 2 px action-blue border. Focus out restores the 1 px default.
    setBorder(QColor(theme::blueAction), 2);
    Surface::focusInEvent(e);
}

void RecentRow::focusOutEvent(QFocusEvent *e)
{
    setBorder(QColor(theme::borderWide), 1);
    Surface::focusOutEvent(e);
}

// ---- helpers ----

namespace deskdash {

QWidget *viewAll(std::function<void()> onTap, QWidget *parent)
{
    auto *b = new QPushButton(QStringLiteral("View All"), parent);
    b->setObjectName(QStringLiteral("viewAll"));
    b->setProperty("flat", true);
    b->setCursor(Qt::PointingHandCursor);
    // Right-to-left direction puts the arrow icon after the text.
    b->setLayoutDirection(Qt::RightToLeft);
    b->setIcon(icons::icon(QStringLiteral("arrow_forward"), QColor(theme::blueAction)));
    b->setIconSize(QSize(14, 14));
    theme::text(b, theme::Text::CaptionStrong);
    theme::mark(b, "link");
    // The button is the connection's context, so the lambda goes away with the button. A null
    // onTap is ignored.
    QObject::connect(b, &QPushButton::clicked, b, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return b;
}

Tag *tag(const QString &text, QRgb colour, QWidget *parent)
{
    return new Tag(text, colour, parent);
}

} // namespace deskdash
