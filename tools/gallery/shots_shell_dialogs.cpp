// Dialogs as they stand over the screens that open them: the salary pay sheet over the Salary
// Sheet inside the desktop shell (a dialog over the content area, the window dimmed), and the
// calendar of a custom period.

#include "gallery.h"

#include "components/chip_button.h"
#include "components/date_presets.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/expenses/expenses_screen.h"
#include "screens/home/home_screen.h"
#include "screens/staff/salary_screen.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// Presses the first member's "Pay" found in the widget.
void payFirst(QWidget *content)
{
    for (QAbstractButton *pay :
         content->findChildren<QAbstractButton *>(QStringLiteral("payButton")))
        if (pay->isVisible()) {
            pay->click();
            return;
        }
}

const gallery::Registrar shellPay({QStringLiteral("DesktopShellSalarySheetPay"),
                                   [] { return gallery::inNavigator(new HomeScreen()); },
                                   900,
                                   [](QWidget *content) {
                                       if (auto *shell = content->findChild<DesktopShell *>()) {
                                           shell->open(QStringLiteral("salary"));
                                           QElapsedTimer t;
                                           t.start();
                                           while (t.elapsed() < 900)
                                               QCoreApplication::processEvents(
                                                   QEventLoop::AllEvents, 20);
                                           payFirst(shell);
                                       }
                                   },
                                   {QSize(1366, 820), QSize(1024, 768)}});

const gallery::Registrar customPeriod({QStringLiteral("DateRangePicker"),
                                       [] { return gallery::inNavigator(new ExpensesScreen()); },
                                       700,
                                       [](QWidget *content) {
                                           if (auto *presets = content->findChild<DatePresets *>())
                                               if (auto *custom =
                                                       presets->chip(QStringLiteral("custom")))
                                                   custom->click();
                                       },
                                       {QSize(1366, 820), QSize(412, 915)}});

} // namespace
