// Dialogs as they stand over the screens that open them: the salary pay sheet over the Salary
// Sheet inside the desktop shell (a dialog over the content area, the window dimmed), the
// calendar of a custom period, the question before a bill begun is left, and a form whose save is
// on its way (its inputs held).

#include "gallery.h"

#include "components/chip_button.h"
#include "components/date_presets.h"
#include "components/field.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/expenses/expenses_screen.h"
#include "screens/home/home_screen.h"
#include "screens/staff/salary_screen.h"
#include "ui/save_runner.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>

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

// Lets the shell's page load, then drives it.
void inShell(QWidget *content, const QString &item, const std::function<void(DesktopShell *)> &then)
{
    auto *shell = content->findChild<DesktopShell *>();
    if (!shell)
        return;
    shell->open(item);
    gallery::wait(900);
    then(shell);
}

const gallery::Registrar leaveBill({QStringLiteral("DesktopShellSaleEntryLeave"),
                                    [] { return gallery::inNavigator(new HomeScreen()); },
                                    900,
                                    [](QWidget *content) {
                                        inShell(content, QStringLiteral("e_sale"),
                                                [content](DesktopShell *shell) {
                                                    gallery::ringUp(content);
                                                    shell->open(QStringLiteral("e_imei"));
                                                });
                                    },
                                    {QSize(1366, 820), QSize(1024, 768)}});

const gallery::Registrar
    heldForm({QStringLiteral("DesktopShellCustomerEntryHeld"),
              [] { return gallery::inNavigator(new HomeScreen()); },
              900,
              [](QWidget *content) {
                  inShell(content, QStringLiteral("e_customer"), [](DesktopShell *shell) {
                      QWidget *form = shell->rootPage();
                      if (!form)
                          return;
                      if (auto *name = form->findChild<Field *>(QStringLiteral("name")))
                          name->setText(QStringLiteral("Kavya Reddy"));
                      if (auto *mobile = form->findChild<Field *>(QStringLiteral("mobile")))
                          mobile->setText(QStringLiteral("9845012345"));
                      // As while its save is on its way: kept for the picture, which is taken
                      // before the form goes.
                      static std::unique_ptr<save::Hold> hold;
                      hold = std::make_unique<save::Hold>(form);
                  });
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
