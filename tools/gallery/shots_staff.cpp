// Staff and salary: the staff list, a member's detail (active and inactive), the staff form
// (new, edit, with the server's and the form's own messages), the salary sheet of this month
// and of a month before anyone joined, and the pay sheet over the salary sheet.

#include "gallery.h"
#include "net/api.h"
#include "screens/staff/data/salary_sheet.h"
#include "screens/staff/data/staff_record.h"
#include "screens/staff/salary_row.h"
#include "screens/staff/salary_screen.h"
#include "screens/staff/staff_detail_screen.h"
#include "screens/staff/staff_form_screen.h"
#include "screens/staff/staff_list_screen.h"

#include "components/decimal_field.h"
#include "components/field.h"
#include "components/save_bar.h"

#include <QCoreApplication>
#include <QDate>
#include <QPushButton>
#include <qcoro/qcorotask.h>

namespace {

using gallery::wait;

// Fetches the member's record and waits for it before the form is built, so the edit form starts
// with its record in hand; the month and recent bills entries are dropped from it first.
json::object staffMember(int id)
{
    const json::value reply =
        QCoro::waitFor(Api::get(QStringLiteral("/staff/") + QString::number(id)));
    json::object m = staff::recordOf(reply);
    m.erase("month");
    m.erase("recent_bills");
    return m;
}

// The form after a save without a name (the server's message under the name) and with a salary
// typed with grouping commas (the form's own message).
void formErrors(QWidget *content)
{
    auto *form = content->findChild<StaffFormScreen *>();
    if (!form)
        return;
    // The name is left empty on purpose, so the save below has something for the server to refuse.
    form->findChild<Field *>(QStringLiteral("mobile"))->setText(QStringLiteral("9890011223"));
    form->findChild<Field *>(QStringLiteral("designation"))->setText(QStringLiteral("Cashier"));
    // The wait lets the save's reply come in before the salary is typed, so both messages stand
    // together in the shot.
    form->findChild<SaveBar *>()->button()->click();
    wait(500);
    form->findChild<DecimalField *>(QStringLiteral("monthly_salary"))
        ->setText(QStringLiteral("12,000"));
}

void monthBeforeAnyone(QWidget *content)
{
    auto *screen = content->findChild<SalaryScreen *>();
    if (!screen)
        return;
    const QDate today = QDate::currentDate();
    // Shifts the sheet by minus the months between the first month of 2021 and today's month:
    // three years after 2021, in month 6, that is -(3 * 12 + 6 - 1) = -41.
    screen->_shift(-((today.year() - 2021) * 12 + today.month() - 1));
    wait(500);
}

void openPaySheet(QWidget *content)
{
    auto *screen = content->findChild<SalaryScreen *>();
    // Returns before any wait when the screen or its view is missing.
    if (!screen || !screen->view())
        return;
    const QList<SalaryRowPanel *> panels = screen->view()->panels();
    // The second member's Pay is pressed when there are two or more, and the only one's when there
    // is one; with none, nothing is pressed but the wait still runs.
    if (panels.size() > 1)
        panels[1]->payButton()->click();
    else if (!panels.isEmpty())
        panels.first()->payButton()->click();
    wait(300);
}

const gallery::Registrar list({QStringLiteral("StaffListScreen"),
                               [] { return gallery::inNavigator(new StaffListScreen()); },
                               700,
                               {}});
const gallery::Registrar
    detail({QStringLiteral("StaffDetailScreen"),
            [] { return gallery::inNavigator(new StaffDetailScreen(json::value(1))); },
            700,
            {}});
const gallery::Registrar
    inactive({QStringLiteral("StaffDetailScreenInactive"),
              [] { return gallery::inNavigator(new StaffDetailScreen(json::value(4))); },
              700,
              {}});
// No record: the form for a new member.
const gallery::Registrar
    added({QStringLiteral("StaffFormScreen"),
           [] { return gallery::inNavigator(new StaffFormScreen(std::nullopt)); },
           300,
           {}});
// Member 2's record is fetched while the shot's widget is made.
const gallery::Registrar
    edit({QStringLiteral("StaffFormScreenEdit"),
          [] { return gallery::inNavigator(new StaffFormScreen(staffMember(2))); },
          300,
          {}});
// A new member's form, after which formErrors drives the save and types the comma salary.
const gallery::Registrar errors(
    {QStringLiteral("StaffFormScreenErrors"),
     [] { return gallery::inNavigator(new StaffFormScreen(std::nullopt)); }, 300, formErrors});
const gallery::Registrar sheet({QStringLiteral("SalaryScreen"),
                                [] { return gallery::inNavigator(new SalaryScreen()); },
                                700,
                                {}});
// The sheet of this month, then moved back before anyone joined.
const gallery::Registrar emptySheet({QStringLiteral("SalaryScreenEmpty"),
                                     [] { return gallery::inNavigator(new SalaryScreen()); }, 700,
                                     monthBeforeAnyone});
// Pay pressed on a member's row, so the pay sheet opens over the sheet.
const gallery::Registrar paySheet({QStringLiteral("SalaryPaySheet"),
                                   [] { return gallery::inNavigator(new SalaryScreen()); }, 700,
                                   openPaySheet});

} // namespace
