// Dialogs as they stand over the screens that open them: the salary pay sheet over the Salary
// Sheet inside the desktop shell (a dialog over the content area, the window dimmed), the
// calendar of a custom period, the question before a bill begun is left, and a form and the stock
// adjustment dialog whose save is on its way (their inputs held). Some are taken after the window
// crossed to its other layout and back, or with the question still open as it crossed.

#include "gallery.h"

#include "components/chip_button.h"
#include "components/date_presets.h"
#include "components/field.h"
#include "components/form_page.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/expenses/expenses_screen.h"
#include "screens/home/home_screen.h"
#include "screens/products/product_detail_screen.h"
#include "screens/staff/salary_screen.h"
#include "ui/hold.h"
#include "ui/nav.h"
#include "ui/screen_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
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

// Narrows or widens the window to the width, at the shot's height: twice, since the shell's
// menus keep the window from narrowing past them until the phone layout stands.
void resizeWindow(QWidget *content, int width, int height)
{
    for (int round = 0; round < 2; ++round) {
        content->window()->resize(width, height);
        gallery::wait(400);
    }
}

// Types a name into the form as the user does (a key press first, so the form counts it typed).
void typeName(QWidget *form)
{
    auto *name = form ? form->findChild<Field *>(QStringLiteral("name")) : nullptr;
    if (!name)
        return;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("K"));
    QCoreApplication::sendEvent(name->lineEdit(), &key);
    name->setText(QStringLiteral("Kavya Reddy"));
}

// The customer entry begun in the shell, the window narrowed to a phone's width and widened again.
const gallery::Registrar
    formAcross({QStringLiteral("DesktopShellCustomerEntryAcrossLayouts"),
                [] { return gallery::inNavigator(new HomeScreen()); },
                900,
                [](QWidget *content) {
                    const QSize size = content->window()->size();
                    inShell(content, QStringLiteral("e_customer"), [&](DesktopShell *shell) {
                        typeName(shell->rootPage());
                        resizeWindow(content, 412, size.height());
                        resizeWindow(content, size.width(), size.height());
                    });
                },
                {QSize(1920, 1080), QSize(1366, 820)}});

// The question before a typed form is left, asked in the shell and still open after the window
// narrowed to a phone's width.
const gallery::Registrar
    questionNarrowed({QStringLiteral("DesktopShellQuestionNarrowed"),
                      [] { return gallery::inNavigator(new HomeScreen()); },
                      900,
                      [](QWidget *content) {
                          const QSize size = content->window()->size();
                          resizeWindow(content, 1366, 820);
                          inShell(content, QStringLiteral("e_customer"), [&](DesktopShell *shell) {
                              typeName(shell->rootPage());
                              shell->open(QStringLiteral("e_imei"));
                              gallery::wait(300);
                              resizeWindow(content, size.width(), size.height());
                          });
                      },
                      {QSize(412, 915)}});

// The same question asked on the phone (the form's back) and still open after the window widened
// to the shell.
const gallery::Registrar questionWidened({QStringLiteral("PhoneQuestionWidened"),
                                          [] { return gallery::inNavigator(new HomeScreen()); },
                                          900,
                                          [](QWidget *content) {
                                              const QSize size = content->window()->size();
                                              resizeWindow(content, 412, 915);
                                              auto *stack = qobject_cast<nav::Navigator *>(content);
                                              if (!stack)
                                                  return;
                                              QWidget *form = registry::screen(
                                                  QStringLiteral("PartyFormScreen"),
                                                  {{"kind", "customers"}}, QStringLiteral(""));
                                              stack->push(form);
                                              gallery::wait(600);
                                              typeName(form);
                                              stack->back();
                                              gallery::wait(300);
                                              resizeWindow(content, size.width(), size.height());
                                          },
                                          {QSize(1366, 820)}});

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

// The same held form scrolled to its address and tax: the State drop-down held as the fields.
const gallery::Registrar
    heldState({QStringLiteral("DesktopShellCustomerEntryHeldState"),
               [] { return gallery::inNavigator(new HomeScreen()); },
               900,
               [](QWidget *content) {
                   inShell(content, QStringLiteral("e_customer"), [](DesktopShell *shell) {
                       QWidget *form = shell->rootPage();
                       if (!form)
                           return;
                       if (auto *gstin = form->findChild<Field *>(QStringLiteral("gstin")))
                           gstin->setText(QStringLiteral("29ABCDE1234F1Z5"));
                       if (auto *page = form->findChild<FormPage *>())
                           page->scrollArea()->verticalScrollBar()->setValue(
                               page->scrollArea()->verticalScrollBar()->maximum());
                       static std::unique_ptr<save::Hold> hold;
                       hold = std::make_unique<save::Hold>(form);
                   });
               },
               {QSize(1366, 820)}});

// The stock adjustment with its change on its way: the dialog it was saved from held with the
// product behind it, showing what was sent, and the notice a press on its "Add" gives.
const gallery::Registrar heldAdjust(
    {QStringLiteral("DesktopShellAdjustStockHeld"),
     [] { return gallery::inNavigator(new HomeScreen()); },
     900,
     [](QWidget *content) {
         inShell(content, QStringLiteral("stock"), [](DesktopShell *shell) {
             auto *product = new ProductDetailScreen(json::value(302));
             shell->_push(product);
             gallery::wait(600);
             auto *adjust = product->findChild<QAbstractButton *>(QStringLiteral("adjustAction"));
             if (!adjust)
                 return;
             adjust->click();
             gallery::wait(300);
             QDialog *dialog = nullptr;
             for (QWidget *w : QApplication::topLevelWidgets())
                 if (w->isVisible() && w->objectName() == QLatin1String("adjustDialog"))
                     dialog = qobject_cast<QDialog *>(w);
             auto *qty = dialog ? dialog->findChild<Field *>(QStringLiteral("adjustQty")) : nullptr;
             auto *reason =
                 dialog ? dialog->findChild<Field *>(QStringLiteral("adjustReason")) : nullptr;
             auto *add =
                 dialog ? dialog->findChild<QWidget *>(QStringLiteral("pill_add")) : nullptr;
             if (!qty || !reason || !add)
                 return;
             qty->setText(QStringLiteral("2"));
             reason->setText(QStringLiteral("damaged"));
             // A key in the dialog as its Save is pressed: the change is started from it. Kept
             // for the picture, which is taken before the dialog goes.
             QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
             QCoreApplication::sendEvent(qty->lineEdit(), &key);
             static std::unique_ptr<save::Hold> hold;
             hold = std::make_unique<save::Hold>(product);
             const QPointF at(add->rect().center());
             QMouseEvent press(QEvent::MouseButtonPress, at, add->mapToGlobal(at), Qt::LeftButton,
                               Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(add, &press);
         });
     },
     {QSize(1366, 820)}});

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
