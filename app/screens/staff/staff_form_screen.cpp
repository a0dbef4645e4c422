/*
 * Adds a staff member or edits one. The screen is built from the record it is given, or empty when
 * it gets none. The text fields and the login toggle are registered with a Form, which checks them
 * and posts or puts the body through its save bar. The joining date is not a typed input: it lives
 * in m_joined, is set by the date picker through setJoined, and is shown as text in a date box. On
 * save, draft() gathers the values into a staff::Draft and staff::formBody turns that into the
 * request body. A successful reply shows a toast and closes the screen with true.
 */
#include "screens/staff/staff_form_screen.h"

#include "base/format.h"
#include "components/date_pick.h"
#include "components/decimal_field.h"
#include "components/field.h"
#include "components/form.h"
#include "components/form_card.h"
#include "components/form_page.h"
#include "components/save_bar.h"
#include "components/toggle.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "net/api.h"
#include "screens/staff/staff_parts.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// The form's runner is given this text for a save that ends without a known outcome.
const QString kMemberMaybeSaved = QStringLiteral(
    "No answer from the server. The staff member may have been saved: check the staff list "
    "before saving again.");
} // namespace

StaffFormScreen::StaffFormScreen(std::optional<json::object> member, QWidget *parent)
    : QWidget(parent), m_member(std::move(member))
{
    setObjectName(QStringLiteral("StaffFormScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground, true);
    // m_joined is read from the record before build() so that setJoined shows the member's date.
    if (m_member)
        m_joined = staff::joinedOf(*m_member);
    build();
}

bool StaffFormScreen::busy() const
{
    // Reports whether the form is busy.
    return m_form->isBusy();
}

void StaffFormScreen::build()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(
        new VAppBar(editing() ? QStringLiteral("Edit Staff") : QStringLiteral("Add Staff")));
    auto *page = new FormPage(this);
    root->addWidget(page, 1);
    m_form = new Form(this);

    m_name = m_form->field(QStringLiteral("name"), QStringLiteral("Full name"));
    m_name->setRequired(true)->setIcon(QStringLiteral("person"))->setKind(Field::Kind::Name);
    m_mobile =
        m_form->field(QStringLiteral("mobile"), QStringLiteral("Mobile (used for OTP login)"));
    // The mobile field takes at most 10 characters.
    m_mobile->setKind(Field::Kind::Phone)->setMaxLength(10)->setIcon(QStringLiteral("phone"));
    m_designation = m_form->field(QStringLiteral("designation"),
                                  QStringLiteral("Designation (e.g. Sales executive)"));
    m_designation->setIcon(QStringLiteral("work"));
    page->add(new FormCard(QStringLiteral("badge"), QStringLiteral("Details"), {},
                           {m_name, m_mobile, m_designation}));

    m_salary = m_form->decimal(QStringLiteral("monthly_salary"), QStringLiteral("Monthly salary"));
    m_salary->setIcon(QStringLiteral("rupee"));
    m_joinedField = m_form->field(QStringLiteral("joining_date"), QStringLiteral("Joining date"));
    m_joinedField->setIcon(QStringLiteral("calendar"));
    // The date box opens the picker. The guarded pointer keeps a press after the screen is gone
    // from calling into it.
    dates::makeDateBox(m_joinedField, [self = QPointer<StaffFormScreen>(this)] {
        if (self)
            self->_pickDate();
    });
    page->add(new FormCard(QStringLiteral("payments"), QStringLiteral("Salary"), {},
                           {m_salary, m_joinedField}));

    auto *access = new QWidget();
    access->setObjectName(QStringLiteral("accessRow"));
    auto *row = new QHBoxLayout(access);
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(ui::label(QStringLiteral("Can log in to Velmora"), theme::Text::Item,
                               QColor(theme::ink), access));
    auto *sub = ui::label(
        QStringLiteral("Billing, customers and stock only. No purchases, reports or settings."),
        theme::Text::Caption, QColor(theme::muted), access);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    m_canLogin = new Toggle(access);
    m_canLogin->setObjectName(QStringLiteral("can_login"));
    m_canLogin->setAccessibleName(QStringLiteral("Can log in to Velmora"));
    m_canLogin->setCheckable(true);
    // A new member starts with app access on; an existing one shows what staff::canLogin reads
    // from the record.
    m_canLogin->setChecked(!m_member || staff::canLogin(*m_member));
    // The toggle is registered with the form under the label "App access".
    m_form->addInput(m_canLogin, QStringLiteral("App access"));
    row->addWidget(m_canLogin, 0, Qt::AlignVCenter);
    page->add(
        new FormCard(QStringLiteral("lock_open"), QStringLiteral("App access"), {}, {access}));

    if (m_member) {
        m_name->setText(common::str(*m_member, "name"));
        m_mobile->setText(common::str(*m_member, "mobile"));
        m_designation->setText(common::str(*m_member, "designation"));
        m_salary->setText(staff::salaryText(*m_member));
    }
    // An invalid date leaves m_joined as it is and only writes the text, "Not set" when there is
    // no date.
    setJoined(m_joined.value_or(QDate()));

    auto *bar = page->setSaveBar(
        new SaveBar(editing() ? QStringLiteral("Save changes") : QStringLiteral("Add staff"),
                    QStringLiteral("check"), false, [this] { _save(); }));
    m_form->setSaveBar(bar);
    m_form->runner()->setUnknownOutcome(kMemberMaybeSaved);
    setFocusProxy(m_name);
}

void StaffFormScreen::setJoined(QDate date)
{
    // An invalid date never clears a date that is already set; it only refreshes the text.
    if (date.isValid())
        m_joined = date;
    m_joinedField->setText(m_joined ? common::niceDate(common::ymd(*m_joined))
                                    : QStringLiteral("Not set"));
}

staff::Draft StaffFormScreen::draft() const
{
    staff::Draft d;
    d.name = m_name->text();
    d.mobile = m_mobile->text();
    d.designation = m_designation->text();
    // The salary is read through the decimal field's number(), not its text.
    d.salary = m_salary->number();
    d.joined = m_joined;
    d.canLogin = m_canLogin->isChecked();
    return d;
}

json::object StaffFormScreen::requestBody() const
{
    return staff::formBody(draft());
}

QCoro::Task<void> StaffFormScreen::_pickDate()
{
    QPointer<StaffFormScreen> self = this;
    // The picker allows 1 January 2000 up to today and opens on the current joining date, or on
    // today when none is set.
    auto pick = dates::pickDate(this, QStringLiteral("Joining date"), QDate(2000, 1, 1),
                                QDate::currentDate(), m_joined.value_or(QDate::currentDate()));
    const std::optional<QDate> date = co_await pick;
    if (!nav::isOpen(self) || !date)
        co_return;
    setJoined(*date);
}

QCoro::Task<void> StaffFormScreen::_save()
{
    // A salary such as "12,000" is no number: saving it as 0 would wipe out the salary.
    if (m_form->isBusy() || !m_form->check())
        co_return;
    const json::object body = requestBody();
    // The record's id picks PUT /staff/<id>. A new member, or an edited record without an id, is
    // posted to /staff.
    const std::optional<json::value> id = m_member ? common::idOf(*m_member) : std::nullopt;
    QPointer<StaffFormScreen> self = this;
    auto save = id ? m_form->put(QStringLiteral("/staff/") + Api::seg(*id), body)
                   : m_form->post(QStringLiteral("/staff"), body);
    const std::optional<json::value> reply = co_await save;
    // A failed save leaves the form open with what was typed, so it can be saved again.
    if (!self || !reply)
        co_return;
    common::toast(this, id ? QStringLiteral("Saved") : QStringLiteral("Staff added"));
    // Closing with true tells the screen that pushed the form that a save happened; the detail
    // screen reloads on it.
    nav::closeByProgram(this, true);
}
