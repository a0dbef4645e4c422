// The counter: an empty new bill, and one being rung up with phones, an accessory, a customer,
// an exchange and a split payment.

#include "gallery.h"
#include "net/api.h"
#include "screens/sales/pos_screen.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <qcoro/qcorotask.h>

namespace {

// Asks /lookup for the query and blocks until the reply. It returns the first hit, or an empty
// object when there are none, and either is handed to _add.
json::object firstHit(const char *query)
{
    json::object params;
    params["q"] = query;
    const json::value reply = QCoro::waitFor(Api::get(QStringLiteral("/lookup"), params));
    const json::array hits = json::rows(reply);
    return hits.empty() ? json::object{} : hits.front().as_object();
}

// Walks a slash-separated path of object names, each searched recursively under the widget found
// for the previous part: line_0/discount finds line_0 first and then discount inside it. A missing
// part makes the rest null, and only a QLineEdit gets the text, so a bad path does nothing.
void type(QWidget *root, const QString &path, const QString &text)
{
    QWidget *w = root;
    for (const QString &part : path.split(u'/'))
        w = w ? w->findChild<QWidget *>(part) : nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(text);
}

// Resolves the path the same way as type and clicks the result only if it is a button.
void press(QWidget *root, const QString &path)
{
    QWidget *w = root;
    for (const QString &part : path.split(u'/'))
        w = w ? w->findChild<QWidget *>(part) : nullptr;
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->click();
}

} // namespace

// Defined in the gallery namespace rather than in this file's unnamed one. It makes four lookups,
// one barcode twice, then fills the customer, exchange, discount and payment fields in order.
void gallery::ringUp(QWidget *content)
{
    auto *pos = content->findChild<PosScreen *>();
    if (!pos)
        return;
    pos->_add(firstHit("356789104567891"));
    pos->_add(firstHit("8806094916537"));
    pos->_add(firstHit("8806094916537"));
    pos->_add(firstHit("8904355100218"));
    // line_0 is addressed by name after the items are added, since type finds only widgets that
    // exist at that moment.
    type(pos, QStringLiteral("line_0/discount"), QStringLiteral("500"));
    type(pos, QStringLiteral("customerMobile"), QStringLiteral("9822012345"));
    type(pos, QStringLiteral("customerName"), QStringLiteral("Priya Deshmukh"));
    type(pos, QStringLiteral("customerAddress"), QStringLiteral("Flat 4, Karve Nagar, Kothrud"));
    // The exchange switch is pressed before its fields are typed into; any field not present when
    // typed into is skipped silently.
    press(pos, QStringLiteral("exchangeSwitch"));
    type(pos, QStringLiteral("exchangeModel"), QStringLiteral("Redmi Note 9"));
    type(pos, QStringLiteral("exchangeImei"), QStringLiteral("861234567890123"));
    type(pos, QStringLiteral("exchangeValue"), QStringLiteral("2500"));
    type(pos, QStringLiteral("billDiscount"), QStringLiteral("100"));
    // The first payment's amount is set, then splitPayment is pressed before any pay_1 path is
    // used. UPI is then chosen for it, and payFull is pressed before its reference is typed.
    type(pos, QStringLiteral("pay_0/amount"), QStringLiteral("10000"));
    press(pos, QStringLiteral("splitPayment"));
    press(pos, QStringLiteral("pay_1/modes/mode_upi"));
    press(pos, QStringLiteral("payFull"));
    type(pos, QStringLiteral("pay_1/reference"), QStringLiteral("UTR 4471 2290"));
}

namespace {

// Typing a model name lists the matching phones and accessories under the search box.
void searchGalaxy(QWidget *content)
{
    // After one item is added and galaxy is typed, events are processed in 20 ms slices until
    // results() is non-empty or 3000 ms have passed; on timeout the callback simply returns.
    auto *pos = content->findChild<PosScreen *>();
    if (!pos)
        return;
    pos->_add(firstHit("8806094916537"));
    type(pos, QStringLiteral("searchField"), QStringLiteral("galaxy"));
    QElapsedTimer t;
    t.start();
    while (pos->results().empty() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A reader's code that finds nothing: said under the search, and left selected for the next.
void scanNothing(QWidget *content)
{
    // Focus is set before the text so the box has it when Enter is signalled. returnPressed is
    // emitted directly instead of sending a key, and the loop then waits up to 3000 ms for the
    // text to become selected.
    auto *pos = content->findChild<PosScreen *>();
    auto *box = pos ? pos->findChild<QLineEdit *>(QStringLiteral("searchField")) : nullptr;
    if (!box)
        return;
    box->setFocus();
    box->setText(QStringLiteral("354789123456014"));
    Q_EMIT box->returnPressed();
    QElapsedTimer t;
    t.start();
    while (box->selectedText().isEmpty() && t.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

const gallery::Registrar empty(
    {QStringLiteral("PosScreen"), [] { return gallery::inNavigator(new PosScreen()); }, 300, {}});
const gallery::Registrar nothingFound({QStringLiteral("PosScreenNothingFound"),
                                       [] { return gallery::inNavigator(new PosScreen()); }, 300,
                                       scanNothing});
const gallery::Registrar search({QStringLiteral("PosScreenSearch"),
                                 [] { return gallery::inNavigator(new PosScreen()); }, 300,
                                 searchGalaxy});
const gallery::Registrar full({QStringLiteral("PosScreenBill"),
                               [] { return gallery::inNavigator(new PosScreen()); }, 300,
                               gallery::ringUp});

} // namespace

// Customers and suppliers.
#include "screens/parties/parties_screen.h"
#include "screens/parties/party_form_screen.h"

namespace {

// The parties entries pass the list kind as a string and a second flag: false for the plain lists,
// true for the pick entries.
const gallery::Registrar customers(
    {QStringLiteral("PartiesScreen"),
     [] { return gallery::inNavigator(new PartiesScreen(QStringLiteral("customers"), false)); },
     700,
     {}});
// Suppliers with dues in lakhs beside their call and chat buttons.
const gallery::Registrar suppliers(
    {QStringLiteral("PartiesScreenSuppliers"),
     [] { return gallery::inNavigator(new PartiesScreen(QStringLiteral("suppliers"), false)); },
     700,
     {}});
const gallery::Registrar suppliersPick(
    {QStringLiteral("PartiesScreenPick"),
     [] { return gallery::inNavigator(new PartiesScreen(QStringLiteral("suppliers"), true)); },
     700,
     {}});
// The first Tab stop after the search box, the list's refresh button, with its focus ring.
const gallery::Registrar suppliersPickTab(
    {QStringLiteral("PartiesScreenPickTab"),
     [] { return gallery::inNavigator(new PartiesScreen(QStringLiteral("suppliers"), true)); }, 700,
     [](QWidget *content) {
         // Focus is given with TabFocusReason, the reason a Tab press would carry.
         if (QWidget *refresh = content->findChild<QWidget *>(QStringLiteral("refreshButton")))
             refresh->setFocus(Qt::TabFocusReason);
     }});
// std::nullopt in place of a record, where editCustomer passes an object.
const gallery::Registrar newSupplier({QStringLiteral("PartyFormScreen"),
                                      [] {
                                          return gallery::inNavigator(new PartyFormScreen(
                                              QStringLiteral("suppliers"), std::nullopt));
                                      },
                                      300,
                                      {}});
const gallery::Registrar editCustomer(
    {QStringLiteral("PartyFormScreenEdit"),
     [] {
         // The record is built inline rather than fetched, with gstin null and every other field
         // filled.
         const json::object priya{{"id", 1},
                                  {"name", "Priya Deshmukh"},
                                  {"mobile", "9822012345"},
                                  {"email", "priya.d@example.in"},
                                  {"address", "Flat 4, Karve Nagar, Kothrud"},
                                  {"gstin", nullptr},
                                  {"state_code", "27"}};
         return gallery::inNavigator(new PartyFormScreen(QStringLiteral("customers"), priya));
     },
     300,
     {}});

} // namespace
