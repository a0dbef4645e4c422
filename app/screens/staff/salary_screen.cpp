/*
 * Shows one month's salary sheet. SalaryScreen holds the month bar with its previous and next
 * buttons, and a Loader that runs GET /salary for the month and builds a SalaryView from the
 * reply. SalaryView chooses its layout by width: a table with the current member's panel beside it
 * or under it, or a list of panels built as they scroll into view. Pay and delete clicks in any
 * panel reach the screen through Actions that hold a QPointer to it. _pay opens the pay sheet, and
 * _delete confirms and then deletes through the screen's runner. Each reloads the loader after
 * success, and changing the month replaces the loader.
 */
#include "screens/staff/salary_screen.h"

#include "base/format.h"
#include "base/record_model.h"
#include "components/card_list.h"
#include "components/desk_table.h"
#include "components/elided_label.h"
#include "components/icons.h"
#include "components/panels.h"
#include "components/surface.h"
#include "components/table_view.h"
#include "components/tap.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/loader.h"
#include "net/api.h"
#include "screens/staff/data/salary_sheet.h"
#include "screens/staff/data/staff_record.h"
#include "screens/staff/pay_sheet.h"
#include "screens/staff/salary_row.h"
#include "screens/staff/staff_list_screen.h"
#include "screens/staff/staff_parts.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/save_runner.h"
#include "ui/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A delete whose answer did not come may have been carried out: the sheet, read again, tells.
const QString kDeleteUnknown =
    QStringLiteral("No answer from the server. The entry may be removed already: refresh the "
                   "sheet to see whether it is still there.");
// Given to the runner as its gateway-outcome text for deletes.
const QString kSalaryDeleteGateway =
    QStringLiteral("The server may have removed the entry already: refresh the sheet to see "
                   "whether it is still there.");

// The sheet's table of eight columns needs about 830 pixels: beside the member's panel (400)
// from this width of the area the sheet is given, over it from the next; below that the
// members show as panels one under another, as on a phone.
constexpr int kSideBySideWidth = 1240;
// From 760 up to 1239 pixels the table sits over the member's panel; below 760 the members show as
// panels.
constexpr int kTableWidth = 760;

// An icon-only 38×38 button whose tooltip is also its accessible name.
QPushButton *chevron(const QString &name, const QString &icon, const QString &tip)
{
    auto *b = new Tap();
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setProperty("iconButton", true);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(icons::icon(icon, QColor(theme::navy)));
    b->setIconSize(QSize(22, 22));
    b->setFixedSize(38, 38);
    return b;
}

} // namespace

// ---- SalaryView ----

SalaryView::SalaryView(QList<json::object> rows, Actions actions, QWidget *parent)
    : WidthView(parent), m_rows(std::move(rows)), m_totals(salary::totalsOf(m_rows)),
      m_actions(std::move(actions))
{
    // The totals were computed once, in the initializer list, from the rows this view keeps for
    // its whole life.
    setObjectName(QStringLiteral("salaryView"));
    // Wideness is judged on the parent when one is given, otherwise on the view itself.
    layOut(common::isWide(parent ? parent : this));
}

DeskTable *SalaryView::table() const
{
    return m_table;
}

QWidget *SalaryView::totals()
{
    const salary::Totals &t = m_totals;
    return staff::summaryPanel(
        {StaffListScreen::_cell(QStringLiteral("Payable"), common::money(t.payable)),
         StaffListScreen::_cell(QStringLiteral("Paid"), common::money(t.paid),
                                QColor(theme::green)),
         StaffListScreen::_cell(QStringLiteral("Balance"), common::money(t.balance),
                                QColor(common::aboveZero(t.balance) ? theme::red : theme::navy))});
}

// Narrow always gives Cards. Wide chooses by frame width: 1300 gives Side, 1000 gives Stacked, 700
// gives Cards.
SalaryView::Arrangement SalaryView::arrangementFor(bool wide) const
{
    if (!wide)
        return Arrangement::Cards;
    const int width = common::frameWidth(this);
    return width >= kSideBySideWidth ? Arrangement::Side
           : width >= kTableWidth    ? Arrangement::Stacked
                                     : Arrangement::Cards;
}

// Integer form of arrangementFor; build casts laidOutAs() back to Arrangement.
int SalaryView::arrangement(bool wide) const
{
    return int(arrangementFor(wide));
}

void SalaryView::resizeEvent(QResizeEvent *e)
{
    WidthView::resizeEvent(e);
    // Resizing refits the stacked member panel, whose cap depends on the view's height.
    fitSide();
}

void SalaryView::build(QWidget *body, bool wide)
{
    // Pointers into an earlier layout are cleared first, so nothing later reaches widgets of a
    // layout that has been replaced.
    m_table = nullptr;
    m_current = nullptr;
    m_currentRow = -1;
    m_list = nullptr;
    m_sideScroll = nullptr;
    const auto arranged = Arrangement(laidOutAs());

    auto *column = new QVBoxLayout();
    column->setSpacing(0);
    column->addWidget(totals());
    column->addWidget(
        staff::_label(QStringLiteral("Staff (") + QString::number(m_rows.size()) + u')'));

    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    // With no rows the empty notice joins the column; since the table branch needs rows, the
    // scroll branch below then shows it.
    if (m_rows.isEmpty()) {
        Surface *empty = panels::plain();
        empty->setObjectName(QStringLiteral("emptyPanel"));
        auto *l = new QVBoxLayout(empty);
        l->setContentsMargins(16, 28, 16, 28);
        auto *text =
            ui::label(QStringLiteral("No staff for this month. Add staff from the Staff screen."),
                      theme::Text::Body, QColor(theme::muted), empty);
        text->setObjectName(QStringLiteral("emptyText"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        l->addWidget(text);
        column->addWidget(empty);
    }

    if (arranged != Arrangement::Cards && !m_rows.isEmpty()) {
        column->setContentsMargins(16, 12, 16, 0);
        // The model is made once per view and filled once, because the rows never change after
        // construction; later builds reuse it.
        if (!m_model) {
            m_model = new table::RecordModel(salary::sheetColumns(), this);
            m_model->setRecords(m_rows);
        }
        const bool beside = arranged == Arrangement::Side;
        auto *row = new QBoxLayout(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        row->setSpacing(beside ? 16 : 8);
        row->setContentsMargins(0, 0, 0, 0);
        m_table = new DeskTable(m_model);
        m_table->setObjectName(QStringLiteral("salaryTable"));
        row->addWidget(m_table, 1);

        auto *sideContent = new QWidget();
        auto *side = new QVBoxLayout(sideContent);
        side->setContentsMargins(0, 0, 0, 12);
        side->setSpacing(0);
        side->addStretch(1);
        m_side = side;
        QScrollArea *sideScroll = scrolling(sideContent, body);
        sideScroll->setObjectName(QStringLiteral("currentColumn"));
        // Beside the table the column has a fixed width of 400. Under it, fitSide sets its height
        // instead.
        if (beside)
            sideScroll->setFixedWidth(400);
        else
            m_sideScroll = sideScroll; // as tall as the member's panel, see fitSide()
        row->addWidget(sideScroll);
        column->addLayout(row, 1);
        outer->addLayout(column);

        // A copy of the table pointer is captured so that a signal from a table of an earlier
        // build is ignored once m_table points elsewhere.
        DeskTable *tablePtr = m_table;
        connect(m_table->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, tablePtr](const QModelIndex &current) {
                    if (tablePtr == m_table && current.isValid())
                        showCurrent(m_table->modelRow(current.row()));
                });
        // Opening a row shows that member and moves the focus to its Pay button.
        connect(m_table, &DeskTable::rowOpened, this, [this](int modelRow) {
            showCurrent(modelRow);
            if (m_current)
                m_current->payButton()->setFocus(Qt::TabFocusReason);
        });
        // The first row is made current and shown directly; if the selection signal already showed
        // it, showCurrent returns early.
        m_table->setCurrentRow(0);
        showCurrent(0);
    } else if (m_rows.isEmpty()) {
        auto *content = new QWidget();
        column->setContentsMargins(wide ? 16 : 12, 12, wide ? 16 : 12, 16);
        content->setLayout(column);
        column->addStretch(1);
        QScrollArea *scroll = scrolling(content, body);
        scroll->setObjectName(QStringLiteral("salaryScroll"));
        outer->addWidget(scroll);
    } else {
        // One panel per member, built only while in view: a payroll of thousands scrolls as
        // one of ten.
        const int side = wide ? 16 : 12;
        auto *list = new CardList(body);
        list->setObjectName(QStringLiteral("salaryScroll"));
        auto *top = new QWidget();
        column->setContentsMargins(side, 12, side, 0);
        top->setLayout(column);
        list->setHeader(top);
        list->setSpacing(6);
        list->setRowMargins(QMargins(side, 0, side, 6 + 16));
        QPointer<SalaryView> self = this;
        // Builds the panel for row i on demand; an index out of range, or a destroyed view, gives
        // nullptr.
        list->setBuilder([self](int i) -> QWidget * {
            if (!self || i < 0 || i >= self->m_rows.size())
                return nullptr;
            return new SalaryRowPanel(self->m_rows.at(i),
                                      {self->m_actions.pay, self->m_actions.remove});
        });
        list->setCount(int(m_rows.size()));
        m_list = list;
        outer->addWidget(list);
    }
}

void SalaryView::showCurrent(int modelRow)
{
    // Ignored when there is no side column, as in card mode, or when the row is out of range.
    if (!m_side || modelRow < 0 || modelRow >= m_rows.size())
        return;
    // Choosing the same row again keeps its panel instead of rebuilding it.
    if (m_current && m_currentRow == modelRow)
        return;
    // The old panel is taken out of the layout and hidden now, and deleted later; panels() skips
    // hidden panels, so it is not listed in the meantime.
    if (m_current) {
        m_side->removeWidget(m_current);
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = new SalaryRowPanel(m_rows.at(modelRow), {m_actions.pay, m_actions.remove});
    m_currentRow = modelRow;
    // Inserted at index 0, above the stretch added in build, so the panel sits at the top of the
    // column.
    m_side->insertWidget(0, m_current);
    // Shown with the column now, not on a later turn of the event loop.
    m_current->show();
    fitSide();
}

void SalaryView::fitSide()
{
    // Under the table the member's panel takes the height it needs, up to half the view: the
    // table keeps room for its rows, and a member with many entries scrolls them.
    if (!m_sideScroll || !m_sideScroll->widget())
        return;
    // Example: with a view 500 pixels high the cap is max(180, 250) = 250, so a panel wanting 400
    // gets 250 and scrolls; with a view 300 pixels high the cap stays at 180.
    const int wanted = m_sideScroll->widget()->sizeHint().height();
    m_sideScroll->setFixedHeight(std::min(wanted, std::max(180, height() / 2)));
}

QList<SalaryRowPanel *> SalaryView::panels() const
{
    QList<SalaryRowPanel *> out;
    if (!body())
        return out;
    // In card mode only the panels built so far are listed, as the list reports them.
    if (m_list) {
        for (QWidget *w : m_list->madeRows())
            if (auto *p = qobject_cast<SalaryRowPanel *>(w))
                out << p;
        return out;
    }
    for (SalaryRowPanel *p : body()->findChildren<SalaryRowPanel *>()) {
        if (!p->isHidden())
            out << p;
    }
    return out;
}

QWidget *SalaryView::focusTarget() const
{
    // The table gets the focus first; otherwise it goes to the first built panel's Pay button, and
    // to nullptr when there is none.
    if (m_table)
        return m_table;
    const QList<SalaryRowPanel *> p = panels();
    return p.isEmpty() ? nullptr : p.first()->payButton();
}

QString SalaryView::payableText() const
{
    // The three totals are read back from the summary cells by their object names.
    return staff::cellText(body(), QStringLiteral("cell_Payable"));
}

QString SalaryView::paidText() const
{
    return staff::cellText(body(), QStringLiteral("cell_Paid"));
}

QString SalaryView::balanceText() const
{
    return staff::cellText(body(), QStringLiteral("cell_Balance"));
}

QColor SalaryView::balanceColor() const
{
    // Same colour rule as the balance cell in totals().
    return QColor(common::aboveZero(m_totals.balance) ? theme::red : theme::navy);
}

QString SalaryView::heading() const
{
    // Returns an empty string before the body exists or when no section label is found.
    const auto *l =
        body() ? body()->findChild<ElidedLabel *>(QStringLiteral("sectionLabel")) : nullptr;
    return l ? l->text() : QString();
}

// ---- SalaryScreen ----

SalaryScreen::SalaryScreen(QWidget *parent)
    : QWidget(parent), m_month(salary::monthStart(QDate::currentDate())),
      m_runner(new save::Runner(this))
{
    // m_month always holds the first day of a month, starting at the current one.
    setObjectName(QStringLiteral("SalaryScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    // The runner serves every delete on this screen; these texts are used when a delete's outcome
    // is not known.
    m_runner->setUnknownOutcome(kDeleteUnknown);
    m_runner->setGatewayOutcome(kSalaryDeleteGateway);

    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    QPointer<SalaryScreen> self = this;
    // The refresh action reloads only while the screen is alive.
    QWidget *refresh = VAppBar::refreshAction([self] {
        if (self)
            self->reload();
    });
    m_bar = new VAppBar(QStringLiteral("Salary Sheet"), {refresh});
    m_root->addWidget(m_bar);

    auto *monthBar = new Surface(this);
    monthBar->setObjectName(QStringLiteral("monthBar"));
    monthBar->setFill(QColor(theme::white))->setBorder(QColor(theme::border), 1, Surface::Bottom);
    auto *row = new QHBoxLayout(monthBar);
    row->setContentsMargins(10, 6, 10, 6);
    m_prev = chevron(QStringLiteral("previousMonth"), QStringLiteral("chevron_left"),
                     QStringLiteral("Previous month"));
    m_next = chevron(QStringLiteral("nextMonth"), QStringLiteral("chevron_right"),
                     QStringLiteral("Next month"));
    m_monthLabel = ui::label(QString(), theme::Text::Section, QColor(theme::navy), monthBar);
    m_monthLabel->setObjectName(QStringLiteral("monthLabel"));
    m_monthLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_prev);
    row->addWidget(m_monthLabel, 1);
    row->addWidget(m_next);
    connect(m_prev, &QPushButton::clicked, this, [this] { _shift(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { _shift(1); });
    m_root->addWidget(monthBar);
    showMonth();
}

QString SalaryScreen::_m() const
{
    // The month key sent as the "month" query value and passed to the pay sheet.
    return salary::monthKey(m_month);
}

QString SalaryScreen::monthText() const
{
    return m_monthLabel->text();
}

SalaryView *SalaryScreen::view() const
{
    return m_loader ? qobject_cast<SalaryView *>(m_loader->view()) : nullptr;
}

bool SalaryScreen::focusInContent() const
{
    // No focus, focus on the screen or on the loader, or focus anywhere inside the loader all
    // count as being in the content.
    const QWidget *f = QApplication::focusWidget();
    if (!f || f == this || f == m_loader)
        return true;
    return m_loader && m_loader->isAncestorOf(f);
}

void SalaryScreen::_shift(int delta)
{
    const QDate current = salary::monthStart(QDate::currentDate());
    const QDate next = salary::shift(m_month, delta);
    // The sheet never goes past the current month.
    if (!next.isValid() || next > current)
        return;
    m_month = next;
    showMonth();
}

void SalaryScreen::showMonth()
{
    const QDate current = salary::monthStart(QDate::currentDate());
    m_monthLabel->setText(salary::monthTitle(m_month));
    // The next button is disabled on the current month, matching the limit in _shift.
    m_next->setEnabled(m_month < current);
    // Each month has a loader of its own: a new month loads afresh, and the answer for a month
    // left behind has no loader to reach.
    const bool keyboardInside = focusInContent() && m_loader;
    if (m_loader) {
        m_root->removeWidget(m_loader);
        m_loader->hide();
        // Unparented at once so it no longer counts as part of the screen, and deleted later.
        m_loader->setParent(nullptr);
        m_loader->deleteLater();
    }
    QPointer<SalaryScreen> self = this;
    json::object query;
    query["month"] = json::js(_m());
    m_loader = new Loader(
        [query] { return Api::get(QStringLiteral("/salary"), query); },
        [self](QWidget *loader, const json::value &, std::function<void()>) -> QWidget * {
            if (self)
                self->m_refocus = !self->m_loaded || self->focusInContent();
            SalaryView::Actions a;
            a.pay = [self](const json::object &row) {
                if (self)
                    self->_pay(row);
            };
            a.remove = [self](const json::object &entry) {
                if (self)
                    self->_delete(entry);
            };
            // The view keeps the only copy of the rows. Made in the loader, it is laid out
            // once, for the width it will have.
            return new SalaryView(salary::rowsOf(static_cast<Loader *>(loader)->takeData()),
                                  std::move(a), loader);
        },
        this);
    m_loader->setObjectName(QStringLiteral("salaryLoader"));
    m_root->addWidget(m_loader, 1);
    // The first finished load always focuses the view; later ones do so only when m_refocus was
    // set while building.
    connect(m_loader, &Loader::finished, this, [this] {
        SalaryView *v = view();
        const bool first = !m_loaded;
        m_loaded = true;
        if (!v || !(m_refocus || first))
            return;
        if (QWidget *target = v->focusTarget())
            target->setFocus(Qt::OtherFocusReason);
    });
    // Focus given to the screen is passed on to the current loader.
    setFocusProxy(m_loader);
    if (keyboardInside)
        m_loader->setFocus(Qt::OtherFocusReason);
    // A child added to a screen that is already visible has to be shown explicitly.
    if (isVisible())
        m_loader->show();
}

void SalaryScreen::reload()
{
    m_loader->reload();
}

QCoro::Task<void> SalaryScreen::_pay(json::object row)
{
    QPointer<SalaryScreen> self = this;
    // The sheet gets the member target derived from the row, and the month key.
    auto pay = staff::showPaySheet(this, salary::payTarget(row), _m());
    const bool paid = co_await pay;
    // The sheet is reloaded only when the payment was saved and the screen is still open.
    if (!nav::isOpen(self) || !paid)
        co_return;
    reload();
}

QCoro::Task<void> SalaryScreen::_delete(json::object entry)
{
    const std::optional<json::value> id = common::idOf(entry);
    // An entry without an id is never deleted, and a second delete is refused while one is
    // running.
    if (!id || m_runner->isRunning())
        co_return;
    QPointer<SalaryScreen> self = this;
    auto ask =
        common::confirm(this, QStringLiteral("Remove entry?"), salary::deleteQuestion(entry));
    const bool yes = co_await ask;
    if (!nav::isOpen(self) || !yes)
        co_return;
    auto remove = m_runner->del(QStringLiteral("/salary/") + Api::seg(*id));
    const std::optional<json::value> reply = co_await remove;
    // Without a reply the runner has already shown its notice, so nothing is reloaded.
    if (!nav::isOpen(self) || !reply)
        co_return;
    reload();
}
