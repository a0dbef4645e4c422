/*
 * Shows one staff member and runs the actions on them. The screen owns a Loader that reads the
 * member by id and turns each reply into a new StaffDetailView. That view builds the profile, the
 * figure rows, the three action buttons and the recent bills for one of three arrangements, chosen
 * from the width it is given. Button presses reach the screen through the Actions callbacks, and
 * each callback holds a guarded pointer, so a closed screen ignores them. A saved edit or an
 * answered toggle reloads the member. When a toggle gets no known outcome, m_stateUnknown turns
 * the next toggle press into a reload until a load succeeds.
 */
#include "screens/staff/staff_detail_screen.h"

#include "base/format.h"
#include "base/record_model.h"
#include "components/cell_delegate.h"
#include "components/desk_table.h"
#include "components/elided_label.h"
#include "components/icons.h"
#include "components/panels.h"
#include "components/surface.h"
#include "components/table_header.h"
#include "components/table_view.h"
#include "components/tap.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/loader.h"
#include "net/api.h"

#include "screens/sales/data/sale_columns.h"
#include "screens/sales/links.h"
#include "screens/staff/data/salary_sheet.h"
#include "screens/staff/data/staff_record.h"
#include "screens/staff/pay_sheet.h"
#include "screens/staff/staff_form_screen.h"
#include "screens/staff/staff_parts.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/save_runner.h"
#include "ui/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The save runner is given this text for a toggle that ends without a known outcome; _toggle then
// sets m_stateUnknown.
const QString kToggleUnknown = QStringLiteral(
    "No answer from the server. The change may have been made: check the status before trying "
    "again.");

// The profile column keeps its 420 pixels beside the recent bills from this width of the area
// the detail is given; below it the profile, the figures and the bills follow one another in
// one column, the bills as a table as wide as the column down to the second width (its six
// columns need about 590 pixels), and below that as the bill cards of a phone.
constexpr int kProfileBesideWidth = 1100;
constexpr int kBillsTableWidth = 760;

// One of the three action buttons: outlined, or filled in a colour.
QPushButton *actionButton(const QString &name, const QString &text, const QString &icon, QRgb fill,
                          bool outlined, std::function<void()> onPress)
{
    // The name, icon, minimum height and marks are set here, so all three buttons share one size
    // and style and differ only in look and action.
    auto *b = new Tap(text);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    // The icon colour follows the look: navy on the outlined button, white on a filled one.
    b->setIcon(icons::icon(icon, outlined ? QColor(theme::navy) : QColor(Qt::white)));
    b->setIconSize(QSize(18, 18));
    b->setMinimumHeight(42);
    theme::text(b, theme::Text::BodyStrong);
    if (outlined)
        theme::mark(b, "outline", QStringLiteral("quiet"));
    else
        theme::mark(b, "fill", theme::roleName(QColor(fill)));
    theme::mark(b, "compact");
    // An action the view was not given is an empty std::function, and calling that would throw
    // std::bad_function_call, so the press is dropped instead.
    QObject::connect(b, &QPushButton::clicked, b, [onPress] {
        if (onPress)
            onPress();
    });
    return b;
}

} // namespace

// ---- StaffDetailView ----

StaffDetailView::StaffDetailView(json::object member, Actions actions, QWidget *parent)
    : WidthView(parent), m_member(std::move(member)), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("staffDetailView"));
    // The width is judged on the parent when there is one, so the first build fits the place the
    // view is put into.
    layOut(common::isWide(parent ? parent : this));
}

DeskTable *StaffDetailView::billsTable() const
{
    // Null in the Column arrangement, when there are no bills, and once the table widget has been
    // deleted, since m_table is a QPointer.
    return m_table;
}

StaffDetailView::Arrangement StaffDetailView::arrangementFor(bool wide) const
{
    // A narrow window counts as width 0 and so always gets Column. For a wide frame of 900 pixels,
    // 900 is below 1100 but at least 760, which gives ColumnWithTable; at 1200 the result is
    // Beside.
    const int width = wide ? common::frameWidth(this) : 0;
    return width >= kProfileBesideWidth ? Arrangement::Beside
           : width >= kBillsTableWidth  ? Arrangement::ColumnWithTable
                                        : Arrangement::Column;
}

int StaffDetailView::arrangement(bool wide) const
{
    // The base class takes the arrangement as an int; arranged() turns laidOutAs() back into the
    // enum.
    return int(arrangementFor(wide));
}

void StaffDetailView::build(QWidget *body, bool wide)
{
    // Cleared first so that a rebuild which makes no table leaves billsTable() null rather than
    // pointing at the table of the previous build.
    m_table = nullptr;

    // The profile, figures and buttons always go into one column. In Beside that column scrolls on
    // its own at the left; otherwise the bills join it and the whole column scrolls.
    auto *side = new QWidget();
    auto *column = new QVBoxLayout(side);
    column->setSpacing(8);
    column->addWidget(profile());
    column->addWidget(figures());
    column->addWidget(buttons());

    if (arranged() == Arrangement::Beside) {
        // The bottom margin and the stretch keep the panels at the top of a left column that is
        // taller than they are.
        column->setContentsMargins(0, 0, 0, 12);
        column->addStretch(1);
        auto *row = new QHBoxLayout(body);
        row->setContentsMargins(16, 12, 16, 0);
        row->setSpacing(16);
        QScrollArea *left = scrolling(side, body);
        left->setObjectName(QStringLiteral("profileColumn"));
        left->setFixedWidth(420);
        row->addWidget(left);
        auto *right = new QVBoxLayout();
        right->setContentsMargins(0, 0, 0, 0);
        right->setSpacing(0);
        // bills() gives null when the member has no recent bills; the heading is then left out and
        // the right side only stretches.
        if (QWidget *b = bills()) {
            right->addWidget(staff::_label(QStringLiteral("Recent bills")));
            // The stretch lets the table take the full height beside the profile column.
            right->addWidget(b, 1);
        } else {
            right->addStretch(1);
        }
        row->addLayout(right, 1);
    } else {
        // Wide windows get 16-pixel side margins and narrow ones 12.
        column->setContentsMargins(wide ? 16 : 12, 12, wide ? 16 : 12, 16);
        if (QWidget *b = bills()) {
            column->addWidget(staff::_label(QStringLiteral("Recent bills")));
            column->addWidget(b);
        }
        // The stretch holds the content at the top when it is shorter than the scroll area.
        column->addStretch(1);
        auto *outer = new QVBoxLayout(body);
        outer->setContentsMargins(0, 0, 0, 0);
        QScrollArea *scroll = scrolling(side, body);
        scroll->setObjectName(QStringLiteral("detailScroll"));
        outer->addWidget(scroll);
    }
}

QWidget *StaffDetailView::profile()
{
    // Whether the member is active sets both the avatar's look and the status colour (green or
    // muted).
    const bool active = staff::isActive(m_member);
    const QString name = common::str(m_member, "name");
    Surface *panel = panels::plain();
    panel->setObjectName(QStringLiteral("profilePanel"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    // The avatar stays aligned to the top when the texts beside it take more lines.
    row->addWidget(staff::avatar(staff::initial(name), 46, active, panel), 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(3);
    auto *title = new ElidedLabel(name, panel);
    title->setObjectName(QStringLiteral("name"));
    title->setLook(theme::Text::Heading, QColor(theme::navy));
    title->setMinimumWidth(40);
    texts->addWidget(title);
    // The second line is added only when staff::lineOf gives text for the member.
    if (const QString line = staff::lineOf(m_member); !line.isEmpty()) {
        auto *l = new ElidedLabel(line, panel);
        l->setObjectName(QStringLiteral("line"));
        l->setLook(theme::Text::Detail, QColor(theme::muted));
        l->setMinimumWidth(40);
        texts->addWidget(l);
    }
    auto *status = ui::label(staff::statusOf(m_member), theme::Text::DetailStrong,
                             QColor(active ? theme::green : theme::muted), panel);
    status->setObjectName(QStringLiteral("status"));
    texts->addWidget(status);
    row->addLayout(texts, 1);

    const QString mobile = common::str(m_member, "mobile");
    // The call button is made only when the record has a mobile number.
    if (!mobile.isEmpty()) {
        auto *call = new QToolButton(panel);
        call->setObjectName(QStringLiteral("callButton"));
        call->setToolTip(QStringLiteral("Call"));
        call->setAccessibleName(QStringLiteral("Call"));
        call->setCursor(Qt::PointingHandCursor);
        call->setIcon(icons::icon(QStringLiteral("phone"), QColor(theme::brand)));
        call->setIconSize(QSize(20, 20));
        call->setFixedSize(40, 40);
        const QString link = sales::telLink(mobile);
        // The tel link is also kept as the button's "link" property, so it can be read without
        // pressing the button.
        call->setProperty("link", link);
        theme::mark(call, "roundTile");
        QObject::connect(call, &QToolButton::clicked, call,
                         [call, link] { sales::openUrl(call, link); });
        row->addWidget(call, 0, Qt::AlignVCenter);
    }
    return panel;
}

QWidget *StaffDetailView::figures()
{
    Surface *panel = panels::plain();
    panel->setObjectName(QStringLiteral("figuresPanel"));
    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(14, 4, 14, 4);
    col->setSpacing(0);
    QList<QWidget *> rows;
    // The rows are collected first so that the loop below can put dividers only between them.
    rows << StaffDetailScreen::_kv(QStringLiteral("Monthly salary"),
                                   common::money(common::numOf(m_member, "monthly_salary")));
    const QString joined = common::str(m_member, "joining_date");
    rows << StaffDetailScreen::_kv(QStringLiteral("Joined"), joined.isEmpty()
                                                                 ? QStringLiteral("—")
                                                                 : common::niceDate(joined));
    // The month's bills and sales appear only when staff::monthOf gives them; figure() then
    // returns "" for those two labels.
    if (const std::optional<staff::MonthFigures> month = staff::monthOf(m_member)) {
        rows << StaffDetailScreen::_kv(QStringLiteral("Bills this month"), month->bills);
        rows << StaffDetailScreen::_kv(QStringLiteral("Sales this month"), month->sales);
    }
    // With four rows, a divider goes before rows 1, 2 and 3, which makes three dividers and none
    // at the ends.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            col->addWidget(staff::divider(0, panel));
        // _kv makes its row without a parent, so each row is given to the panel here.
        rows[i]->setParent(panel);
        col->addWidget(rows[i]);
    }
    return panel;
}

QWidget *StaffDetailView::buttons()
{
    const bool active = staff::isActive(m_member);
    auto *holder = new QWidget();
    holder->setObjectName(QStringLiteral("detailActions"));
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(8);
    // Each button has stretch 1, so the three share the row's width equally. The fill colour 0 is
    // passed for Edit because an outlined button takes no fill.
    row->addWidget(actionButton(QStringLiteral("editButton"), QStringLiteral("Edit"),
                                QStringLiteral("edit"), 0, true, m_actions.edit),
                   1);
    // Text, icon and colour follow the member as loaded: an active member gets a red "Deactivate"
    // with the block icon, an inactive one a green "Activate" with the check icon.
    row->addWidget(actionButton(QStringLiteral("toggleButton"),
                                active ? QStringLiteral("Deactivate") : QStringLiteral("Activate"),
                                active ? QStringLiteral("block") : QStringLiteral("check"),
                                active ? theme::red : theme::green, false, m_actions.toggle),
                   1);
    row->addWidget(actionButton(QStringLiteral("payButton"), QStringLiteral("Pay"),
                                QStringLiteral("payments"), theme::navy, false, m_actions.pay),
                   1);
    return holder;
}

QWidget *StaffDetailView::bills()
{
    const QList<json::object> list = staff::recentBills(m_member);
    // With no recent bills the caller adds neither a heading nor a bills area.
    if (list.isEmpty())
        return nullptr;
    auto openBill = m_actions.openBill;
    if (arranged() != Arrangement::Column) {
        // The model is a child of the view and is made only once, so rebuilds for a new width
        // reuse the same records instead of making a new model.
        if (!m_model) {
            m_model = new table::RecordModel(sales::listColumns(), this);
            m_model->setRecords(list);
        }
        m_table = new DeskTable(m_model);
        m_table->setObjectName(QStringLiteral("billsTable"));
        if (arranged() == Arrangement::ColumnWithTable) {
            // In the one column the page scrolls, not the table: it shows all its rows (at most
            // 20), each of two lines.
            TableView *view = m_table->view();
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // The table is exactly as tall as its content: the header strip, one two-line row per
            // bill and 6 more pixels. For 3 bills that is stripHeight + 3 × twoLineHeight + 6.
            m_table->setFixedHeight(TableHeader::stripHeight +
                                    int(list.size()) * CellDelegate::twoLineHeight + 4 + 2);
        }
        table::RecordModel *model = m_model;
        // A row outside the model, such as -1, is dropped, so openBill only receives a record the
        // model holds.
        connect(m_table, &DeskTable::rowOpened, this, [openBill, model](int row) {
            if (openBill && row >= 0 && row < model->rowCount())
                openBill(model->record(row));
        });
        return m_table;
    }
    // The Column arrangement shows the bills as cards, one sale tile per bill, stacked in a plain
    // column.
    auto *holder = new QWidget();
    holder->setObjectName(QStringLiteral("billCards"));
    auto *col = new QVBoxLayout(holder);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(6);
    for (const json::object &sale : list)
        col->addWidget(sales::saleTile(sale, {}, false, holder));
    return holder;
}

QWidget *StaffDetailView::focusTarget() const
{
    // The search runs in the current body, so it finds the Edit button of whichever build is
    // showing; it returns null before any body exists.
    return body() ? body()->findChild<QWidget *>(QStringLiteral("editButton")) : nullptr;
}

QString StaffDetailView::figure(const QString &label) const
{
    // The label picks the row by the name _kv gave it, so figure("Joined") looks for "kv_Joined"
    // and then reads that row's "kvValue" label.
    const QWidget *row =
        body() ? body()->findChild<QWidget *>(QStringLiteral("kv_") + label) : nullptr;
    const auto *value = row ? row->findChild<QLabel *>(QStringLiteral("kvValue")) : nullptr;
    return value ? value->text() : QString();
}

// ---- StaffDetailScreen ----

QWidget *StaffDetailScreen::_kv(const QString &label, const QString &value)
{
    auto *row = new QWidget();
    // figure() finds the row by this object name. The row is made without a parent, so the caller
    // must reparent it.
    row->setObjectName(QStringLiteral("kv_") + label);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(12);
    auto *l = ui::label(label, theme::Text::Body, QColor(theme::muted), row);
    l->setObjectName(QStringLiteral("kvLabel"));
    // The label's stretch of 1 pushes the value to the right edge.
    layout->addWidget(l, 1);
    auto *v = ui::label(value, theme::Text::BodyStrong, QColor(theme::navy), row);
    v->setObjectName(QStringLiteral("kvValue"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(v);
    return row;
}

StaffDetailScreen::StaffDetailScreen(json::value id, QWidget *parent)
    : QWidget(parent), m_id(std::move(id)), m_runner(new save::Runner(this))
{
    setObjectName(QStringLiteral("StaffDetailScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    // The runner sends every toggle, so its unknown-outcome text is set once here.
    m_runner->setUnknownOutcome(kToggleUnknown);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The refresh action, the Loader callbacks and the view's actions can all run after the screen
    // has gone, so each holds this guarded pointer and does nothing once it is null.
    QPointer<StaffDetailScreen> self = this;
    QWidget *refresh = VAppBar::refreshAction([self] {
        if (self)
            self->reload();
    });
    m_bar = new VAppBar(QStringLiteral("Staff"), {refresh});
    root->addWidget(m_bar);

    // The path is built once from the id and then captured by the load coroutine.
    const QString path = QStringLiteral("/staff/") + Api::seg(m_id);
    m_loader = new Loader(
        [path]() -> QCoro::Task<json::value> {
            const json::value reply = co_await Api::get(path);
            // No member in the reply is a failed load: its Edit would save blanks.
            api::recordOf(reply);
            co_return reply;
        },
        [self](QWidget *loader, const json::value &data, std::function<void()>) -> QWidget * {
            const json::object member = staff::recordOf(data);
            if (self)
                self->m_refocus = !self->m_loaded || self->focusInContent();
            StaffDetailView::Actions a;
            // Each action captures its own copy of this reply's member, so Edit and the toggle act
            // on the state the user is looking at.
            a.edit = [self, member] {
                if (self)
                    self->_edit(member);
            };
            a.toggle = [self, member] {
                if (self)
                    self->_toggle(member, staff::isActive(member));
            };
            a.pay = [self, member] {
                if (self)
                    self->_pay(member);
            };
            a.openBill = [self](const json::object &sale) {
                if (self)
                    sales::openSale(self, sale, {});
            };
            // The view is parented to the loader widget, which is the parent the builder receives.
            return new StaffDetailView(member, std::move(a), loader);
        });
    m_loader->setObjectName(QStringLiteral("staffDetailLoader"));
    root->addWidget(m_loader, 1);
    connect(m_loader, &Loader::finished, this, [this] {
        // Only a load without an error clears m_stateUnknown. After a failed reload the toggle
        // button still reloads rather than posting.
        if (!m_loader->error())
            m_stateUnknown = false;
        StaffDetailView *v = view();
        const bool first = !m_loaded;
        m_loaded = true;
        // Focus moves to the Edit button on the first load, or when focus was inside the content
        // before the reload; focus on the app bar stays where it is.
        if (!v || !(m_refocus || first))
            return;
        if (QWidget *target = v->focusTarget())
            target->setFocus(Qt::OtherFocusReason);
    });
    // Focus given to the screen goes to the loader.
    setFocusProxy(m_loader);
}

StaffDetailView *StaffDetailScreen::view() const
{
    // Null whenever the loader's current view is anything other than a StaffDetailView.
    return qobject_cast<StaffDetailView *>(m_loader->view());
}

bool StaffDetailScreen::focusInContent() const
{
    const QWidget *f = QApplication::focusWidget();
    // No focus, or focus on the screen or the loader itself, counts as inside the content. A
    // control in the app bar, such as refresh, does not.
    if (!f || f == this || f == m_loader)
        return true;
    return isAncestorOf(f) && !m_bar->isAncestorOf(f);
}

void StaffDetailScreen::reload()
{
    m_loader->reload();
}

QCoro::Task<void> StaffDetailScreen::_edit(json::object member)
{
    QPointer<StaffDetailScreen> self = this;
    const json::value saved = co_await nav::push(this, new StaffFormScreen(std::move(member)));
    // The form closes with true only after a successful save (see StaffFormScreen::_save). A
    // cancelled form, or a screen closed meanwhile, leaves the detail as it is.
    if (!nav::isOpen(self) || !(saved.is_bool() && saved.get_bool()))
        co_return;
    reload();
}

QCoro::Task<void> StaffDetailScreen::_toggle(json::object member, bool active)
{
    // One change at a time: a second press while the first is on its way asks nothing.
    if (m_runner->isRunning())
        co_return;
    // The toggle flips whatever the server holds: after a toggle without a known outcome the
    // button may still offer the change already made, and pressing it would undo that. The
    // press reads the member again instead.
    if (m_stateUnknown) {
        // The press reloads the member instead of toggling.
        reload();
        co_return;
    }
    QPointer<StaffDetailScreen> self = this;
    const QString name = common::str(member, "name");
    auto ask =
        active ? common::confirm(this, QStringLiteral("Deactivate ") + name + QStringLiteral("?"),
                                 QStringLiteral("They will be logged out and cannot log in "
                                                "until you activate them again."))
               : common::confirm(this, QStringLiteral("Activate ") + name + QStringLiteral("?"),
                                 QStringLiteral("They will be able to log in and bill again."));
    const bool yes = co_await ask;
    // The screen may have closed while the question was open, so nothing is posted after that.
    if (!nav::isOpen(self) || !yes)
        co_return;
    auto toggle = m_runner->post(
        QStringLiteral("/staff/") + Api::seg(m_id) + QStringLiteral("/toggle"), json::object{});
    const std::optional<json::value> reply = co_await toggle;
    if (!nav::isOpen(self))
        co_return;
    // A failure with a known outcome changes nothing here. Only a missing answer marks the state
    // unknown.
    if (!reply && m_runner->outcomeUnknown())
        m_stateUnknown = true;
    // A reload follows a successful toggle, to show the new state, and an unknown outcome, to
    // learn it.
    if (reply || m_stateUnknown)
        reload();
}

QCoro::Task<void> StaffDetailScreen::_pay(json::object member)
{
    // The payment goes to the member this screen shows, also when the record left out its id.
    if (!common::idOf(member))
        member["id"] = m_id;
    // The detail shows no salary figures of the month, so it does not load again.
    auto pay = staff::showPaySheet(this, std::move(member), salary::monthKey(QDate::currentDate()));
    co_await pay;
}
