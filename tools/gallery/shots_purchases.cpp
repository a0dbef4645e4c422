// Purchases: the register of bills, the new purchase form (empty, filled with phones and
// accessories, also inside the desktop shell, with errors, with a consignment pasted past the
// most phones a line holds), the product picker, and purchase bills unpaid, part paid and paid.

#include "components/decimal_field.h"
#include "components/field.h"
#include "components/form.h"
#include "components/text_box.h"
#include "fixtures_crores.h"
#include "gallery.h"
#include "net/api.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/home/home_screen.h"
#include "screens/purchases/product_picker_screen.h"
#include "screens/purchases/purchase_detail_screen.h"
#include "screens/purchases/purchase_form_screen.h"
#include "screens/purchases/purchase_line_card.h"
#include "screens/purchases/purchases_list_screen.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <qcoro/qcorotask.h>

namespace {

// Looks up a product by the search text q on /products and blocks with QCoro::waitFor until the
// reply arrives. It returns the first row as an object, or an empty object when there are no rows,
// and either is passed on to addProduct as is.
json::object product(const char *query)
{
    json::object params;
    params["q"] = query;
    const json::value reply = QCoro::waitFor(Api::get(QStringLiteral("/products"), params));
    const json::array rows = json::rows(reply);
    return rows.empty() ? json::object{} : rows.front().as_object();
}

// Fetches supplier 21 the same blocking way and unwraps the reply with json::record.
json::object supplier()
{
    const json::value reply = QCoro::waitFor(Api::get(QStringLiteral("/suppliers/21")));
    return json::record(reply);
}

// Returns null when the content holds no PurchaseFormScreen; each callback that uses it stops
// early in that case.
PurchaseFormScreen *formOf(QWidget *content)
{
    return content->findChild<PurchaseFormScreen *>();
}

// Pending events are processed first, so widgets added by the callers are laid out before each
// visible scroll area is reset to the top. Hidden areas are left alone.
void scrollToTop(QWidget *content)
{
    QCoreApplication::processEvents();
    for (QScrollArea *area : content->findChildren<QScrollArea *>())
        if (area->isVisible())
            area->verticalScrollBar()->setValue(0);
}

// Unlike scrollToTop, this does not process events itself, so a caller that has just changed the
// form, as fillToEnd does, must do so before calling it.
void scrollToEnd(QWidget *content)
{
    for (QScrollArea *area : content->findChildren<QScrollArea *>())
        if (area->isVisible())
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
}

void fill(QWidget *content)
{
    PurchaseFormScreen *form = formOf(content);
    if (!form)
        return;
    form->setSupplier(supplier());
    // The bill_no field must exist under the form, since its lookup result is used directly.
    form->findChild<Field *>(QStringLiteral("bill_no"))->setText(QStringLiteral("SGM/24-25/0436"));
    // Line cards are indexed in the order products are added here: card 0 is the phone found for
    // galaxy a15, card 1 the tempered hit and card 2 the adapter hit.
    form->addProduct(product("galaxy a15"));
    form->addProduct(product("tempered"));
    form->addProduct(product("adapter"));
    // Five IMEIs for the phone line: two lines each holding two comma-separated numbers, and a
    // last line holding one.
    form->lineCard(0)->imeis()->setText(
        QStringLiteral("356789104567891, 356789114567890\n356789104567917, 356789114567916\n"
                       "356789104567933"));
    // The accessory lines take quantities instead of IMEIs.
    form->lineCard(1)->qty()->setText(QStringLiteral("25"));
    form->lineCard(2)->qty()->setText(QStringLiteral("6"));
    // Bill discount and amount paid are typed last, after every line exists.
    form->findChild<DecimalField *>(QStringLiteral("discount"))->setText(QStringLiteral("250"));
    form->findChild<DecimalField *>(QStringLiteral("paid_amount"))
        ->setText(QStringLiteral("20000"));
    scrollToTop(content);
}

// Events are processed between filling and scrolling, so the scroll range includes the added cards
// when scrollToEnd reads its maximum.
void fillToEnd(QWidget *content)
{
    fill(content);
    QCoreApplication::processEvents();
    scrollToEnd(content);
}

// A save attempt without a supplier, with a box barcode among the IMEIs and a spreadsheet row of
// three on one line; a discount typed with a grouping comma; the server's messages of the lines
// under them in their card.
void errors(QWidget *content)
{
    PurchaseFormScreen *form = formOf(content);
    if (!form)
        return;
    form->addProduct(product("galaxy a15"));
    form->addProduct(product("cable"));
    form->lineCard(0)->imeis()->setText(QStringLiteral(
        "356789104567891\n8901234567890\n356789104567917\t356789114567916\t356789104567933"));
    // A quantity of 0 on the cable line, which the server-style message below also points at.
    form->lineCard(1)->qty()->setText(QStringLiteral("0"));
    // _save runs after the inputs so the form's own checks set their errors. Those are then read
    // back, extended with two server-style messages keyed items.<line>.<field>, and set again, so
    // both kinds show together.
    form->_save();

    save::Errors server = form->form()->errors();
    server.insert(QStringLiteral("items.0.imeis"),
                  QStringLiteral("IMEI 356789104567891 is already in stock."));
    server.insert(QStringLiteral("items.1.qty"),
                  QStringLiteral("The quantity must be at least 1."));
    form->form()->setErrors(server);
    // The discount with a comma is typed after the errors are set, so it takes no part in the save
    // attempt above.
    form->findChild<DecimalField *>(QStringLiteral("discount"))->setText(QStringLiteral("1,000"));
    scrollToTop(content);
}

// A distributor's list pasted into a line already near its most phones: whole phones are kept
// and the field says how many were left out.
void pastTheMost(QWidget *content)
{
    PurchaseFormScreen *form = formOf(content);
    if (!form)
        return;
    form->setSupplier(supplier());
    form->addProduct(product("galaxy a15"));
    QStringList lines;
    for (qint64 i = 0; i < purchases::mostPhones + 3; ++i)
        lines << QString::number(356789100000000LL + 2 * i) + QStringLiteral(", ") +
                     QString::number(356789100000001LL + 2 * i);
    Field *imeis = form->lineCard(0)->imeis();
    // The field first gets mostPhones - 2 of those lines plus a trailing newline, so the offered
    // text starts on a fresh line.
    imeis->setText(lines.mid(0, purchases::mostPhones - 2).join(u'\n') + u'\n');
    // The cursor is moved to the end so the offered text lands after what is already there.
    imeis->textEdit()->moveCursor(QTextCursor::End);
    // The remaining five lines, (mostPhones + 3) minus (mostPhones - 2), go through offer marked
    // as Pasted.
    imeis->textBox()->offer(lines.mid(purchases::mostPhones - 2).join(u'\n'),
                            limits::Entry::Pasted);
    scrollToTop(content);
}

// This entry and filled, filledEnd, withErrors and pastMost build the same empty
// PurchaseFormScreen and differ only in the callback they run, plus a size list for pastMost.
const gallery::Registrar empty({QStringLiteral("PurchaseFormScreen"),
                                [] { return gallery::inNavigator(new PurchaseFormScreen()); },
                                300,
                                {}});
const gallery::Registrar filled({QStringLiteral("PurchaseFormScreenFilled"),
                                 [] { return gallery::inNavigator(new PurchaseFormScreen()); }, 300,
                                 fill});
const gallery::Registrar filledEnd({QStringLiteral("PurchaseFormScreenTotals"),
                                    [] { return gallery::inNavigator(new PurchaseFormScreen()); },
                                    300, fillToEnd});
// The filled form where the desktop opens it: in the shell's content area (F4).
const gallery::Registrar inShell({QStringLiteral("DesktopShellPurchaseEntryFilled"),
                                  [] { return gallery::inNavigator(new HomeScreen()); },
                                  900,
                                  [](QWidget *content) {
                                      // The shell is reached through HomeScreen and asked to open
                                      // e_purchase. Events are processed so the form it opens
                                      // exists before fill looks for it; if none appears, fill
                                      // returns without doing anything.
                                      if (auto *shell = content->findChild<DesktopShell *>())
                                          shell->open(QStringLiteral("e_purchase"));
                                      QCoreApplication::processEvents();
                                      fill(content);
                                  },
                                  {QSize(1366, 820), QSize(1024, 768)}});
const gallery::Registrar withErrors({QStringLiteral("PurchaseFormScreenErrors"),
                                     [] { return gallery::inNavigator(new PurchaseFormScreen()); },
                                     300, errors});
const gallery::Registrar pastMost({QStringLiteral("PurchaseFormScreenImeisPastTheMost"),
                                   [] { return gallery::inNavigator(new PurchaseFormScreen()); },
                                   300,
                                   pastTheMost,
                                   {QSize(1366, 820), QSize(1024, 768), QSize(412, 915)}});
const gallery::Registrar list({QStringLiteral("PurchasesListScreen"),
                               [] { return gallery::inNavigator(new PurchasesListScreen()); },
                               700,
                               {}});
const gallery::Registrar picker({QStringLiteral("ProductPickerScreen"),
                                 [] { return gallery::inNavigator(new ProductPickerScreen()); },
                                 700,
                                 {}});
// Purchase detail entries pick demo bills by fixed id: 129 here, 130 for the part-paid, totals and
// pay sheet entries, 124 for paid and 127 for the inter-state one.
const gallery::Registrar
    unpaid({QStringLiteral("PurchaseDetailScreenUnpaid"),
            [] { return gallery::inNavigator(new PurchaseDetailScreen(json::value(129))); },
            700,
            {}});
const gallery::Registrar
    partPaid({QStringLiteral("PurchaseDetailScreen"),
              [] { return gallery::inNavigator(new PurchaseDetailScreen(json::value(130))); },
              700,
              {}});
// scrollToEnd is used directly as the callback, so no events are processed before it reads the
// scroll range.
const gallery::Registrar
    partPaidEnd({QStringLiteral("PurchaseDetailScreenTotals"),
                 [] { return gallery::inNavigator(new PurchaseDetailScreen(json::value(130))); },
                 700, scrollToEnd});
const gallery::Registrar
    paid({QStringLiteral("PurchaseDetailScreenPaid"),
          [] { return gallery::inNavigator(new PurchaseDetailScreen(json::value(124))); },
          700,
          {}});
// A distributor's bill in crores, half a crore of it paid.
const gallery::Registrar crores({QStringLiteral("PurchaseDetailScreenCrores"),
                                 [] {
                                     return gallery::inNavigator(new PurchaseDetailScreen(
                                         json::value(demo::crores::purchaseId)));
                                 },
                                 700,
                                 {},
                                 {QSize(1366, 820), QSize(1024, 768), QSize(412, 915)}});
// The supplier payment sheet over a bill with a balance.
void openPaySheet(QWidget *content)
{
    // Finds the detail screen and then its payButton by object name; if either is missing, nothing
    // is clicked.
    auto *screen = content->findChild<PurchaseDetailScreen *>();
    auto *pay = screen ? screen->findChild<QPushButton *>(QStringLiteral("payButton")) : nullptr;
    if (!pay)
        return;
    // The button is clicked and gallery::wait(300) is called before the callback returns.
    pay->click();
    gallery::wait(300);
}

const gallery::Registrar
    paySheet({QStringLiteral("PurchasePaySheet"),
              [] { return gallery::inNavigator(new PurchaseDetailScreen(json::value(130))); }, 700,
              openPaySheet});
// Bill 127 is scrolled to its end, the same way as the totals entry.
const gallery::Registrar
    interState({QStringLiteral("PurchaseDetailScreenIgst"),
                [] { return gallery::inNavigator(new PurchaseDetailScreen(json::value(127))); },
                700, scrollToEnd});

} // namespace
