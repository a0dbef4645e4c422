/*
 * Builds what is shown of one loaded ExpenseData in one of two layouts: WidthView asks wantsWide
 * which kind fits, and build makes it. The wide layout puts the total and category panels in a
 * scrolling side column of fixed width beside a DeskTable over a RecordModel that is made from the
 * rows on first use; the narrow one stacks the same panels and one ExpenseRow per entry in a
 * single scroll area. Presses leave only through the Actions callbacks, each checked for being set
 * before it is called. build clears m_table and totalPanel reassigns the labels, so the accessors
 * report the current layout.
 */
#include "screens/expenses/expenses_view.h"

#include "base/format.h"
#include "base/record_model.h"
#include "components/desk_table.h"
#include "components/elided_label.h"
#include "components/panels.h"
#include "components/surface.h"
#include "components/table_view.h"
#include "components/ui.h"
#include "screens/expenses/data/expense_record.h"
#include "screens/expenses/expense_parts.h"
#include "session/meta.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A one-pixel line put between the lines of a panel, marked with the "divider" property for
// styling.
QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setProperty("divider", true);
    line->setFixedHeight(1);
    return line;
}

// The summary column beside the table, which needs the room more when the shell's menus
// narrow the page; never narrower than its panels, which would cut their figures.
int sideWidth(int viewWidth, const QWidget *content)
{
    const int least = content ? content->minimumSizeHint().width() : 0;
    // Three tenths of the view, kept within 280 to 340, then raised to the content's least width:
    // a view 1000 wide gives 300, one 1400 wide gives 420 and so 340, and content needing 360
    // gives 360.
    return std::max(std::clamp(viewWidth * 3 / 10, 280, 340), least);
}

} // namespace

ExpensesView::ExpensesView(ExpenseData data, std::optional<QString> filter, Actions actions,
                           int bottomRoom, QWidget *parent)
    : WidthView(parent), m_data(std::move(data)), m_filter(std::move(filter)),
      m_actions(std::move(actions)), m_bottomRoom(bottomRoom)
{
    setObjectName(QStringLiteral("expensesView"));
    // Until it is laid out, the view may take the width of the frame it is shown in.
    const QWidget *context = parent ? parent : this;
    // Before the view has a size of its own, the same wide check and wideFrom threshold are
    // applied to the frame of the parent, or of the view itself without one.
    layOut(common::isWide(context) && common::frameWidth(context) >= wideFrom);
}

bool ExpensesView::wantsWide() const
{
    if (!common::isWide(this) || width() < wideFrom)
        return false;
    // The table beside the summary must hold its entries whole (long names and large amounts
    // need more than the usual room); where it cannot, the view stacks like a narrow one.
    const int page = 16 + 16 + 16; // the margins and the gap between the two columns
    const int frame = 2 * 3;       // the table's frame and its room for the focus ring
    // m_sideLeast is 0 until a wide build has measured the side column. For example, a width of
    // 1000 gives a side of 300, and a table needing 500 gives 500 + 6 + 48 + 300 = 854, which
    // fits, so the view is wide.
    const int side = std::max(sideWidth(width(), nullptr), m_sideLeast);
    return tableLeast() + frame + page + side <= width();
}

int ExpensesView::tableLeast() const
{
    // -1 means not yet measured; 0 is stored before measuring, so a view without entries also
    // keeps its answer.
    if (m_tableLeast >= 0)
        return m_tableLeast;
    m_tableLeast = 0;
    if (m_data.rows.empty())
        return 0;
    // Measured once on a table of its own: the entries and the look do not change with the
    // width.
    DeskTable probe(model());
    probe.ensurePolished();
    m_tableLeast = probe.view()->leastWidth();
    return m_tableLeast;
}

table::RecordModel *ExpensesView::model() const
{
    if (!m_model) {
        // model() is const but the model is made on demand and parented to the view, so it lives
        // as long as the view and is shared by the probe and the wide table.
        auto *self = const_cast<ExpensesView *>(this);
        m_model = new table::RecordModel(expenses::listColumns(), self);
        QList<table::Record> records;
        // Rows that are not objects are left out of the table's records.
        for (const json::value &r : m_data.rows)
            if (r.is_object())
                records.append(r.get_object());
        m_model->setRecords(std::move(records));
    }
    return m_model;
}

void ExpensesView::resizeEvent(QResizeEvent *e)
{
    // The layout kind is read before and after the base class handles the resize.
    const bool wasWide = isWideLayout();
    WidthView::resizeEvent(e);
    // When the layout kind changed, the early return skips the refit. Otherwise the side column,
    // found by the object name it has only in the wide layout, is refitted to the new width.
    if (isWideLayout() != wasWide)
        return;
    if (auto *side = findChild<QScrollArea *>(QStringLiteral("summaryColumn")))
        side->setFixedWidth(sideWidth(width(), side->widget()));
}

QWidget *ExpensesView::focusTarget() const
{
    if (m_table)
        return m_table;
    const QList<ExpenseRow *> r = rows();
    return r.isEmpty() ? nullptr : r.first();
}

void ExpensesView::build(QWidget *body, bool wide)
{
    // Cleared first so that a narrow build, or a wide one without entries, leaves table() and
    // focusTarget without a table.
    m_table = nullptr;
    if (wide) {
        auto *row = new QHBoxLayout(body);
        row->setContentsMargins(16, 12, 16, 0);
        row->setSpacing(16);
        auto *left = new QWidget();
        auto *column = new QVBoxLayout(left);
        column->setContentsMargins(0, 0, 0, 12);
        column->setSpacing(0);
        column->addWidget(totalPanel());
        if (!m_data.categories.empty()) {
            column->addWidget(panels::sectionLabel(QStringLiteral("By category")));
            column->addWidget(categoryPanel());
        }
        column->addStretch(1);
        QScrollArea *side = scrolling(left, body);
        side->setObjectName(QStringLiteral("summaryColumn"));
        side->setFixedWidth(sideWidth(width(), left));
        // Measured after the panels are in place; wantsWide keeps at least this width for the side
        // column when it decides whether the table still fits.
        m_sideLeast = left->minimumSizeHint().width();
        row->addWidget(side);

        auto *right = new QVBoxLayout();
        right->setContentsMargins(0, 0, 0, 0);
        right->setSpacing(0);
        right->addWidget(panels::sectionLabel(QStringLiteral("Entries")));
        right->addWidget(entriesPanel(true), 1);
        row->addLayout(right, 1);
    } else {
        auto *content = new QWidget();
        auto *column = new QVBoxLayout(content);
        // The extra bottom margin lets the last entry scroll clear of the floating add button.
        column->setContentsMargins(12, 12, 12, 12 + m_bottomRoom);
        column->setSpacing(0);
        column->addWidget(totalPanel());
        if (!m_data.categories.empty()) {
            column->addWidget(panels::sectionLabel(QStringLiteral("By category")));
            column->addWidget(categoryPanel());
        }
        column->addWidget(panels::sectionLabel(QStringLiteral("Entries")));
        column->addWidget(entriesPanel(false));
        column->addStretch(1);
        auto *outer = new QVBoxLayout(body);
        outer->setContentsMargins(0, 0, 0, 0);
        QScrollArea *scroll = scrolling(content, body);
        scroll->setObjectName(QStringLiteral("expensesScroll"));
        outer->addWidget(scroll);
    }
}

QWidget *ExpensesView::totalPanel()
{
    Surface *panel = panels::plain();
    panel->setObjectName(QStringLiteral("totalPanel"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    row->addWidget(ui::iconTile(QStringLiteral("receipt"), QColor(theme::red), 44, 24, panel), 0,
                   Qt::AlignVCenter);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    // With a filter, the caption names its category by its label from Meta, in capitals.
    const QString caption = m_filter
                                ? QStringLiteral("TOTAL · ") +
                                      Meta::label(Meta::expenseCategories(), *m_filter).toUpper()
                                : QStringLiteral("TOTAL EXPENSES");
    // A long category name may be cut here; the figure under it never is.
    m_caption = new ElidedLabel(caption, panel);
    m_caption->setLook(theme::Text::CaptionStrong, QColor(theme::slateMuted));
    m_caption->setMinimumWidth(60);
    // The tooltip keeps the full caption readable when the label is elided.
    m_caption->setToolTip(caption);
    m_caption->setObjectName(QStringLiteral("totalCaption"));
    texts->addWidget(m_caption);
    m_total = ui::label(common::money(m_data.total), theme::Text::FigureLarge,
                        QColor(theme::inkStrong), panel);
    m_total->setObjectName(QStringLiteral("totalAmount"));
    texts->addWidget(m_total);
    row->addLayout(texts, 1);

    m_count = ui::label(QString::number(m_data.rows.size()) + QStringLiteral(" entries"),
                        theme::Text::DetailStrong, QColor(theme::slate), panel);
    m_count->setObjectName(QStringLiteral("entryCount"));
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    return panel;
}

QWidget *ExpensesView::categoryPanel()
{
    Surface *panel = panels::plain();
    panel->setObjectName(QStringLiteral("categoryPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(1, 4, 1, 4);
    column->setSpacing(0);
    // One scale, taken from all the category totals, is given to every line.
    const double scale = expenses::totalScale(m_data.categories);
    bool first = true;
    for (const json::value &v : m_data.categories) {
        const json::object *total = v.if_object();
        // Entries that are not objects are skipped, and `first` puts dividers only between the
        // lines actually added.
        if (!total)
            continue;
        if (!first)
            column->addWidget(divider(panel));
        first = false;
        // A line is marked selected when the filter equals its "category" string.
        const bool selected = m_filter && *m_filter == common::str(json::at(*total, "category"));
        const json::object entry = *total;
        // The callback and the entry are captured by value, so each line's lambda holds its own
        // copy of both.
        auto toggle = m_actions.toggle;
        column->addWidget(new CategoryLine(
            entry, scale, selected,
            [toggle, entry] {
                if (toggle)
                    toggle(entry);
            },
            panel));
    }
    return panel;
}

QWidget *ExpensesView::emptyEntries()
{
    Surface *panel = panels::plain();
    panel->setObjectName(QStringLiteral("entriesPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 28, 16, 28);
    auto *empty = ui::label(QStringLiteral("No expenses in this period"), theme::Text::Body,
                            QColor(theme::muted), panel);
    empty->setObjectName(QStringLiteral("emptyText"));
    empty->setAlignment(Qt::AlignCenter);
    column->addWidget(empty);
    return panel;
}

QWidget *ExpensesView::entriesPanel(bool wide)
{
    // Without entries the wide layout wraps the empty notice with a stretch below it, so the
    // notice stays at the top of the right column, with the same 12-pixel bottom margin as the
    // left column.
    if (m_data.rows.empty()) {
        QWidget *empty = emptyEntries();
        if (!wide)
            return empty;
        auto *holder = new QWidget();
        auto *column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 12);
        column->addWidget(empty);
        column->addStretch(1);
        return holder;
    }
    auto open = m_actions.open;
    if (wide) {
        table::RecordModel *entries = model();
        m_table = new DeskTable(entries);
        m_table->setObjectName(QStringLiteral("expenseTable"));
        connect(m_table, &DeskTable::rowOpened, this, [open, entries](int row) {
            // The row is checked against the model's current row count before its record is passed
            // to open.
            if (open && row >= 0 && row < entries->rowCount())
                open(entries->record(row));
        });
        return m_table;
    }
    Surface *panel = panels::plain();
    panel->setObjectName(QStringLiteral("entriesPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    bool first = true;
    for (const json::value &v : m_data.rows) {
        const json::object expense = v.as_object();
        if (!first)
            column->addWidget(divider(panel));
        first = false;
        column->addWidget(new ExpenseRow(
            expense,
            [open, expense] {
                if (open)
                    open(expense);
            },
            panel));
    }
    return panel;
}

QList<ExpenseRow *> ExpensesView::rows() const
{
    // Before the body exists, the search yields an empty list; afterwards it finds whatever rows
    // the current layout made.
    return body() ? body()->findChildren<ExpenseRow *>() : QList<ExpenseRow *>{};
}

QList<CategoryLine *> ExpensesView::categoryLines() const
{
    return body() ? body()->findChildren<CategoryLine *>() : QList<CategoryLine *>{};
}

QString ExpensesView::caption() const
{
    // These return empty text until a build has made the labels.
    return m_caption ? m_caption->text() : QString();
}

QString ExpensesView::totalText() const
{
    return m_total ? m_total->text() : QString();
}

QString ExpensesView::countText() const
{
    return m_count ? m_count->text() : QString();
}
