/*
 * StaffListScreen puts an app bar, a Loader that fetches GET /staff and a floating add button on
 * the page, and turns each reply into a StaffListView. The view holds the only copy of the members
 * and lays them out again in build() whenever its width class changes. A wide window with members
 * gets a DeskTable over a RecordModel; a narrow one gets a CardList whose rows memberRow() makes
 * on demand; with no members, an empty panel sits in a scroll area. Adding a member, or returning
 * from a member's detail, reloads the loader, and after each load the keyboard focus may move to
 * the new view's focus target.
 */
#include "screens/staff/staff_list_screen.h"

#include "base/format.h"
#include "base/record_model.h"
#include "components/card_list.h"
#include "components/desk_table.h"
#include "components/fit_label.h"
#include "components/icons.h"
#include "components/panels.h"
#include "components/surface.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "kit/loader.h"
#include "net/api.h"

#include "screens/staff/data/staff_record.h"
#include "screens/staff/salary_screen.h"
#include "screens/staff/staff_detail_screen.h"
#include "screens/staff/staff_form_screen.h"
#include "screens/staff/staff_parts.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

} // namespace

// ---- StaffListView ----

StaffListView::StaffListView(QList<json::object> members,
                             std::function<void(const json::object &)> open, int bottomRoom,
                             QWidget *parent)
    : WidthView(parent), m_members(std::move(members)), m_open(std::move(open)),
      m_bottomRoom(bottomRoom), m_active(staff::activeCount(m_members)),
      m_payroll(staff::payroll(m_members))
{
    // m_active and m_payroll are worked out from m_members in the initialiser list, which only
    // works because m_members is declared before them in the class.
    setObjectName(QStringLiteral("staffListView"));
    // The view is laid out at once for its parent's width; the loader passes itself as parent, so
    // the first layout already fits the width the view will have.
    layOut(common::isWide(parent ? parent : this));
}

DeskTable *StaffListView::table() const
{
    return m_table;
}

void StaffListView::build(QWidget *body, bool wide)
{
    // build() runs again on each width change, so both pointers are cleared first; table(), rows()
    // and focusTarget() then report only the widgets of the current layout.
    m_table = nullptr;
    m_list = nullptr;

    auto *column = new QVBoxLayout();
    column->setSpacing(0);
    column->addWidget(summary());
    auto *note = ui::label(QStringLiteral("Staff log in with their own mobile number and OTP. They "
                                          "can bill, see stock and customers only."),
                           theme::Text::Caption, QColor(theme::muted));
    note->setObjectName(QStringLiteral("staffNote"));
    note->setWordWrap(true);
    note->setContentsMargins(2, 8, 2, 0);
    column->addWidget(note);
    column->addWidget(staff::_label(QStringLiteral("Team")));

    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);
    // There are three cases: wide with members gets the table, no members (wide or narrow) gets
    // the empty panel, and narrow with members gets the lazy row list.
    if (wide && !m_members.isEmpty()) {
        // The table takes the height that is left and scrolls by itself.
        column->setContentsMargins(16, 12, 16, 0);
        column->addWidget(membersPanel(true), 1);
        outer->addLayout(column);
    } else if (m_members.isEmpty()) {
        auto *content = new QWidget();
        // Only the narrow layout adds the bottom room; with a room of 80 the bottom margin is 92,
        // which keeps the floating add button off the empty panel.
        column->setContentsMargins(wide ? 16 : 12, 12, wide ? 16 : 12,
                                   12 + (wide ? 0 : m_bottomRoom));
        content->setLayout(column);
        column->addWidget(membersPanel(false));
        column->addStretch(1);
        QScrollArea *scroll = scrolling(content, body);
        scroll->setObjectName(QStringLiteral("staffScroll"));
        outer->addWidget(scroll);
    } else {
        // The members in one panel, each row built only while in view.
        const int side = wide ? 16 : 12;
        auto *list = new CardList(body);
        list->setObjectName(QStringLiteral("staffScroll"));
        auto *top = new QWidget();
        column->setContentsMargins(side, 12, side, 0);
        top->setLayout(column);
        list->setHeader(top);
        // Inside the panel's 1 px border.
        list->setRowMargins(QMargins(side + 1, 1, side + 1, 1 + 12 + (wide ? 0 : m_bottomRoom)));
        list->setPanel({QColor(theme::white), QColor(theme::border), double(theme::radius)});
        // The builder may be called after the view is gone, so it holds a QPointer and returns
        // null instead of touching a deleted view.
        QPointer<StaffListView> self = this;
        list->setBuilder([self](int i) { return self ? self->memberRow(i) : nullptr; });
        // Only the count is given here; no row is built until the list asks for it.
        list->setCount(int(m_members.size()));
        m_list = list;
        outer->addWidget(list);
    }
}

QWidget *StaffListView::memberRow(int i)
{
    if (i < 0 || i >= m_members.size())
        return nullptr;
    // The callback and a copy of the record go into the row's lambda, so a click opens that member
    // without looking the index up again.
    auto open = m_open;
    const json::object member = m_members.at(i);
    auto *row = new staff::StaffRow(member, [open, member] {
        if (open)
            open(member);
    });
    if (i == 0)
        return row;
    // Rows after the first sit under a divider that starts past the avatar.
    auto *holder = new QWidget();
    auto *col = new QVBoxLayout(holder);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // An indent of 58 is the row's left margin of 10, plus the 38 px avatar, plus a spacing of 10,
    // so the line starts where the name text starts.
    col->addWidget(staff::divider(58, holder));
    col->addWidget(row);
    return holder;
}

QWidget *StaffListView::summary()
{
    // Each cell's object name comes from its label, which is how staffCount(), activeCount() and
    // payrollText() find the cells again.
    return staff::summaryPanel(
        {StaffListScreen::_cell(QStringLiteral("Staff"), QString::number(m_members.size())),
         StaffListScreen::_cell(QStringLiteral("Active"), QString::number(m_active),
                                QColor(theme::green)),
         StaffListScreen::_cell(QStringLiteral("Monthly payroll"), common::money(m_payroll))});
}

QWidget *StaffListView::membersPanel(bool wide)
{
    auto open = m_open;
    if (m_members.isEmpty()) {
        Surface *panel = panels::plain();
        panel->setObjectName(QStringLiteral("emptyPanel"));
        auto *col = new QVBoxLayout(panel);
        col->setContentsMargins(16, 28, 16, 28);
        col->setSpacing(6);
        col->addWidget(ui::iconLabel(QStringLiteral("group_add"), 40, QColor(theme::faint), panel),
                       0, Qt::AlignHCenter);
        auto *title = ui::label(QStringLiteral("No staff added yet"), theme::Text::Item,
                                QColor(theme::navy), panel);
        title->setObjectName(QStringLiteral("emptyTitle"));
        title->setAlignment(Qt::AlignCenter);
        col->addWidget(title);
        auto *sub = ui::label(QStringLiteral("Add a staff member to give them a billing login"),
                              theme::Text::Detail, QColor(theme::muted), panel);
        sub->setAlignment(Qt::AlignCenter);
        sub->setWordWrap(true);
        col->addWidget(sub);
        return panel;
    }
    if (wide) {
        // The model is made only once and kept across width changes; only the DeskTable is new in
        // each wide layout.
        if (!m_model) {
            m_model = new table::RecordModel(staff::listColumns(), this);
            m_model->setRecords(m_members);
        }
        m_table = new DeskTable(m_model);
        m_table->setObjectName(QStringLiteral("staffTable"));
        table::RecordModel *model = m_model;
        // The row index is checked against the model's row count before the record is read, so an
        // out-of-range index opens nothing.
        connect(m_table, &DeskTable::rowOpened, this, [open, model](int row) {
            if (open && row >= 0 && row < model->rowCount())
                open(model->record(row));
        });
        return m_table;
    }
    return nullptr;
}

QList<staff::StaffRow *> StaffListView::rows() const
{
    QList<staff::StaffRow *> out;
    if (!m_list)
        return out;
    // madeRows() gives only the rows built so far, and each row after the first is wrapped in a
    // divider holder, so the StaffRow is looked up inside the widget when the widget itself is not
    // one.
    for (QWidget *w : m_list->madeRows()) {
        auto *row = qobject_cast<staff::StaffRow *>(w);
        if (!row)
            row = w->findChild<staff::StaffRow *>();
        if (row)
            out << row;
    }
    return out;
}

QWidget *StaffListView::focusTarget() const
{
    if (m_table)
        return m_table;
    const QList<staff::StaffRow *> r = rows();
    return r.isEmpty() ? nullptr : r.first();
}

QString StaffListView::staffCount() const
{
    // The text is read back from the laid-out cells, so it is exactly what is shown, and it is
    // empty before a layout exists.
    return staff::cellText(body(), QStringLiteral("cell_Staff"));
}

QString StaffListView::activeCount() const
{
    return staff::cellText(body(), QStringLiteral("cell_Active"));
}

QString StaffListView::payrollText() const
{
    return staff::cellText(body(), QStringLiteral("cell_Monthly payroll"));
}

// ---- StaffListScreen ----

QWidget *StaffListScreen::_cell(const QString &label, const QString &value, const QColor &color)
{
    auto *cell = new QWidget();
    // The name keeps the label as given, spaces included, e.g. "cell_Monthly payroll", and this is
    // the name cellText() looks for.
    cell->setObjectName(QStringLiteral("cell_") + label);
    auto *col = new QVBoxLayout(cell);
    col->setContentsMargins(12, 0, 12, 0);
    col->setSpacing(4);
    auto *caption = new FitLabel(label.toUpper(), theme::Text::Tag, QColor(theme::muted), cell);
    caption->setObjectName(QStringLiteral("cellLabel"));
    caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    caption->setAlignment(Qt::AlignCenter);
    col->addWidget(caption);
    auto *shown = new FitLabel(value, theme::Text::Section,
                               color.isValid() ? color : QColor(theme::navy), cell);
    shown->setObjectName(QStringLiteral("cellValue"));
    shown->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    shown->setAlignment(Qt::AlignCenter);
    col->addWidget(shown);
    return cell;
}

StaffListScreen::StaffListScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StaffListScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // Every callback below checks this QPointer, so nothing runs on a screen that has been
    // deleted.
    QPointer<StaffListScreen> self = this;
    QWidget *salary =
        VAppBar::action(QStringLiteral("payments"), QStringLiteral("Salary sheet"), [self] {
            if (self)
                self->_salary();
        });
    salary->setObjectName(QStringLiteral("salarySheetAction"));
    QWidget *refresh = VAppBar::refreshAction([self] {
        if (self)
            self->reload();
    });
    m_bar = new VAppBar(QStringLiteral("Staff"), {salary, refresh});
    root->addWidget(m_bar);

    m_loader = new Loader(
        [] { return Api::get(QStringLiteral("/staff")); },
        [self](QWidget *loader, const json::value &, std::function<void()>) -> QWidget * {
            if (self)
                self->m_refocus = !self->m_loaded || self->focusInContent();
            // Room under the members for the add button, kept while it floats over them (the
            // view lays itself out again when the width changes).
            const int room = AddButton::floatingRoom;
            // The view keeps the only copy of the members: a team of thousands is held once,
            // not by the loader as well. Made in the loader, it is laid out once, for the width
            // it will have.
            return new StaffListView(
                staff::_listOf(static_cast<Loader *>(loader)->takeData()),
                [self](const json::object &member) {
                    if (self)
                        self->_open(member);
                },
                room, loader);
        });
    m_loader->setObjectName(QStringLiteral("staffLoader"));
    root->addWidget(m_loader, 1);
    connect(m_loader, &Loader::finished, this, [this] {
        StaffListView *v = view();
        // first is read before m_loaded is set, so the first reply always takes the focus,
        // whatever m_refocus holds.
        const bool first = !m_loaded;
        m_loaded = true;
        if (!v || !(m_refocus || first))
            return;
        if (QWidget *target = v->focusTarget())
            target->setFocus(Qt::OtherFocusReason);
    });
    setFocusProxy(m_loader);

    m_add = new AddButton(QStringLiteral("person_add"), QStringLiteral("Add Staff"), this,
                          [this](QWidget *b) { m_bar->addAction(b); });
    m_add->setObjectName(QStringLiteral("addStaff"));
    connect(m_add, &QPushButton::clicked, this, [this] { _add(); });
}

StaffListView *StaffListScreen::view() const
{
    return qobject_cast<StaffListView *>(m_loader->view());
}

bool StaffListScreen::focusInContent() const
{
    // The keyboard goes to the new content when it was in the content (or nowhere) before.
    const QWidget *f = QApplication::focusWidget();
    // When no widget has focus, or the screen or its loader has it, the new content should take
    // it.
    if (!f || f == this || f == m_loader)
        return true;
    // Focus in the app bar or on the add button stays where it is across a reload.
    return isAncestorOf(f) && !m_bar->isAncestorOf(f) && f != m_add;
}

void StaffListScreen::reload()
{
    m_loader->reload();
}

QCoro::Task<void> StaffListScreen::_add()
{
    QPointer<StaffListScreen> self = this;
    const json::value saved = co_await nav::push(this, new StaffFormScreen(std::nullopt));
    // The screen may have closed while the form was open, and only a save, which closes the form
    // with true, is worth a reload.
    if (!nav::isOpen(self) || !(saved.is_bool() && saved.get_bool()))
        co_return;
    reload();
}

QCoro::Task<void> StaffListScreen::_open(json::object member)
{
    // A record without an id has no detail to load.
    const std::optional<json::value> id = common::idOf(member);
    if (!id)
        co_return;
    QPointer<StaffListScreen> self = this;
    // The detail's result is ignored; the reload below runs whenever the screen is still open.
    co_await nav::push(this, new StaffDetailScreen(*id));
    // Whatever happened there (an edit, a toggle, a payment), the list shows the server's state.
    if (!nav::isOpen(self))
        co_return;
    reload();
}

QCoro::Task<void> StaffListScreen::_salary()
{
    co_await nav::push(this, new SalaryScreen());
}
