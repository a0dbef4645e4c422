// What each change says when its outcome is unknown: a gateway answered in the server's place
// (502, 504), or no answer came (the line dropped). A delete may have been carried out, so it says
// that the item may be gone already and where a refresh shows it; registration says that signing
// in with the number shows whether the shop was made; a payment, a return and a replacement say
// to check the bill before doing it again, and a ticket to check the tickets before sending it
// again, in each screen's own words for either fault. Each screen stays as it was, to be read
// again.

#include "base/format.h"
#include "components/drop.h"
#include "components/field.h"
#include "kit/loader.h"
#include "net/api.h"
#include "screens/auth/auth_routes.h"
#include "screens/auth/register_screen.h"
#include "screens/expenses/expense_form_screen.h"
#include "screens/parties/party_detail_screen.h"
#include "screens/products/product_detail_screen.h"
#include "screens/purchases/purchase_detail_screen.h"
#include "screens/sales/invoice_screen.h"
#include "screens/sales/replace_screen.h"
#include "screens/sales/return_screen.h"
#include "screens/staff/salary_row.h"
#include "screens/staff/salary_screen.h"
#include "screens/support/new_ticket_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using fake::Reply;

namespace {

// Parses one of the raw JSON texts below, each written as a single object, into a json::object.
json::object record(const char *text)
{
    return json::parse(QString::fromUtf8(text)).as_object();
}

// The dialog of that name, once it shows.
QDialog *dialogNamed(const QString &name)
{
    // Stays null if waitUntil gives up, so callers must check for null. If several visible dialogs
    // share the name, the last one in topLevelWidgets order is returned.
    QDialog *found = nullptr;
    testing::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w);
                d && d->isVisible() && d->objectName() == name)
                found = d;
        return found != nullptr;
    });
    return found;
}

// The order of the values matters: methodOf treats every value declared before Registration as a
// delete. Adding a delete after Registration, or a POST before it, would make the test count the
// wrong method.
enum class Change {
    PurchaseBill,
    Product,
    Customer,
    Supplier,
    Expense,
    SalaryEntry,
    Registration,
    Payment,
    Return,
    Replacement,
    Ticket
};

// The deletes go out as DELETE, the rest as POST.
QByteArray methodOf(Change change)
{
    // For example, Product < Registration gives DELETE, while Registration and Ticket give POST.
    return change < Change::Registration ? QByteArrayLiteral("DELETE") : QByteArrayLiteral("POST");
}

// A bill with one phone line, as the invoice, the return and the replacement read it.
json::object bill()
{
    // The sale id 7 and the item id 71 are the ones the Payment, Return and Replacement paths are
    // built from.
    return record(R"({"id": 7, "invoice_no": "SM/25-26/0142", "invoice_date": "2025-03-05",
        "status": "partial", "items": [{"id": 71, "product_name": "Galaxy A15 5G", "qty": 1,
        "rate": 17999, "total": 17999}], "total": 17999, "paid": 5000, "due": 12999})");
}

// A gateway's own page in the server's place, as a proxy sends it.
Reply gatewayPage(int status)
{
    // Sends an HTML body under a 5xx status, so the app gets neither JSON nor a message from the
    // server to show.
    return Reply::raw(status, QByteArrayLiteral("<html><body>Gateway error</body></html>"),
                      QByteArrayLiteral("text/html"));
}

// The "Yes" of the question before a delete, once it shows.
bool confirmDelete()
{
    // Returns false when the question never shows, so the QVERIFY at each call site records the
    // failure.
    QDialog *question = dialogNamed(QStringLiteral("confirmDialog"));
    if (!question)
        return false;
    testing::find<QPushButton>(question, QStringLiteral("yesButton"))->click();
    return true;
}

} // namespace

class TestUnknownOutcomeWords : public QObject {
    Q_OBJECT
    testing::Env env;
    // Held as a QPointer so it reads null, rather than dangling, once the navigator is destroyed.
    QPointer<nav::Navigator> navigator;

    // The screen above another, in a window, as it is opened from a list.
    template <typename T> T *show(T *screen)
    {
        // Each call builds a new navigator and pushes a blank root screen first, so the screen
        // under test sits above another, as it does when opened from a list.
        navigator = new nav::Navigator();
        navigator->setRoutes({{QStringLiteral("/home"), [] { return new QWidget(); }}});
        navigator->push(new QWidget());
        navigator->push(screen);
        // Uses a phone-sized window for every change.
        testing::showInWindow(navigator, 412, 915);
        return screen;
    }

    // Opens the screen of the change and starts it; the path it is sent to.
    QString start(Change change)
    {
        // Each case registers the GET replies its screen loads, waits for the load, and presses
        // the control that sends the change. The path it returns is the one the test counts under
        // methodOf's method.
        switch (change) {
        case Change::PurchaseBill: {
            env->server.on("GET", "/purchases/130", Reply::json(json::object{{"data", record(R"({
                "id": 130, "bill_no": "SGM/24-25/0412", "bill_date": "2025-03-05",
                "supplier": {"id": 21, "name": "Shree Ganesh Mobile Distributors"},
                "items": [{"product_name": "Tempered Glass 9H", "qty": 10, "rate": 45,
                           "gst_percent": 18, "amount": 531}],
                "total": 531, "paid_amount": 0, "due": 531})")}}));
            auto *screen = show(new PurchaseDetailScreen(json::value(130)));
            // QVERIFY returns from the function it sits in, and it needs that function to return
            // void. Wrapping it in a lambda that runs at once lets start record a failure and
            // still return its QString.
            [&] { QVERIFY(testing::waitUntil([&] { return screen->bill().has_value(); })); }();
            testing::find<QPushButton>(screen, QStringLiteral("deleteBill"))->click();
            [&] { QVERIFY(confirmDelete()); }();
            return QStringLiteral("/purchases/130");
        }
        case Change::Product: {
            env->server.on("GET", "/products/9", Reply::json(json::object{{"data", record(R"({
                "id": 9, "type": "accessory", "name": "25W Travel Adapter",
                "category": "charger", "gst_percent": 18, "purchase_price": 900,
                "sale_price": 1000, "stock_qty": 4, "low_stock_alert": 0})")}}));
            auto *screen = show(new ProductDetailScreen(json::value(9)));
            // This screen's state is judged by its loader instead of a loaded record, so the wait
            // is for loading to end.
            [&] { QVERIFY(testing::waitUntil([&] { return !screen->loader()->isLoading(); })); }();
            testing::find<QAbstractButton>(screen, QStringLiteral("deleteAction"))->click();
            [&] { QVERIFY(confirmDelete()); }();
            return QStringLiteral("/products/9");
        }
        case Change::Customer:
        case Change::Supplier: {
            // Customers and suppliers share one detail screen. The kind string becomes both the
            // screen's kind and the first segment of the GET and DELETE paths.
            const QString kind = change == Change::Customer ? QStringLiteral("customers")
                                                            : QStringLiteral("suppliers");
            env->server.on("GET", QStringLiteral("/%1/13").arg(kind),
                           Reply::json(json::object{
                               {"data", record(R"({"id": 13, "name": "Nikhil Traders"})")}}));
            auto *screen = show(new PartyDetailScreen(kind, json::value(13)));
            [&] { QVERIFY(testing::waitUntil([&] { return screen->party().has_value(); })); }();
            testing::find<QAbstractButton>(screen, QStringLiteral("deleteAction"))->click();
            [&] { QVERIFY(confirmDelete()); }();
            return QStringLiteral("/%1/13").arg(kind);
        }
        case Change::Expense: {
            // The form is opened with a record that is already saved, so no GET is needed. The
            // delete path comes from its id, 7.
            auto *screen = show(new ExpenseFormScreen(record(R"({"id": 7,
                "expense_date": "2025-07-03", "category": "electricity", "amount": "3420",
                "mode": "upi", "paid_to": "MSEDCL"})")));
            screen->deleteButton()->click();
            [&] { QVERIFY(confirmDelete()); }();
            return QStringLiteral("/expenses/7");
        }
        case Change::SalaryEntry: {
            env->server.on("GET", "/salary", Reply::json(json::array{record(R"({
                "staff": {"id": 1, "name": "Amit Sharma", "monthly_salary": 15000},
                "payable": 18000, "salary": 18000, "bonus": 0, "deductions": 0,
                "advances": 500, "paid": 500, "balance": 17500,
                "entries": [{"id": 31, "type": "advance", "amount": 500}]})")}));
            auto *screen = show(new SalaryScreen());
            [&] {
                QVERIFY(testing::waitUntil(
                    [&] { return !screen->loader()->isLoading() && screen->view(); }));
            }();
            // The first panel's first delete button belongs to the only entry, id 31, which gives
            // the path /salary/31.
            screen->view()->panels().first()->deleteButtons().first()->click();
            [&] { QVERIFY(confirmDelete()); }();
            return QStringLiteral("/salary/31");
        }
        case Change::Registration: {
            // Only the shop name and the terms box are filled before submitting. The screen is
            // shown inside auth::framed, but fields are looked up on the screen itself.
            auto *screen =
                new RegisterScreen(QStringLiteral("reg-token-1"), QStringLiteral("9123456780"));
            show(auth::framed(screen));
            testing::find<QWidget>(screen, QStringLiteral("shop_nameField"))
                ->findChild<QLineEdit *>()
                ->setText(QStringLiteral("Kavya Mobiles"));
            testing::find<QCheckBox>(screen, QStringLiteral("termsCheck"))->setChecked(true);
            testing::find<QPushButton>(screen, QStringLiteral("submitButton"))->click();
            return QStringLiteral("/auth/register");
        }
        case Change::Payment: {
            env->server.on("GET", "/sales/7", Reply::json(json::object{{"data", bill()}}));
            auto *screen = show(new InvoiceScreen(json::value(7), false));
            [&] { QVERIFY(testing::waitUntil([&] { return screen->sale().has_value(); })); }();
            screen->bar()->mainButton()->click();
            QDialog *collect = dialogNamed(QStringLiteral("collectDialog"));
            [&] { QVERIFY(collect); }();
            // Guards the click: a failed QVERIFY inside the lambda does not stop start, so a null
            // dialog would otherwise be dereferenced.
            if (collect)
                testing::find<QPushButton>(collect, QStringLiteral("collectSave"))->click();
            return QStringLiteral("/sales/7/payments");
        }
        case Change::Return: {
            auto *screen = show(new ReturnScreen(bill()));
            // Raises the first line's return quantity so the return has something to save.
            testing::find<QPushButton>(screen, QStringLiteral("plus_0"))->click();
            testing::find<QPushButton>(screen, QStringLiteral("saveReturnButton"))->click();
            return QStringLiteral("/sales/7/return");
        }
        case Change::Replacement: {
            // One option, for IMEI 55, so a single radio button is there to pick.
            env->server.on("GET", "/sales/7/items/71/replacement-options",
                           Reply::json(json::array{record(R"({"imei_id": 55})")}));
            auto *screen = show(new ReplaceScreen(
                json::value(7), bill().at("items").as_array().front().as_object()));
            [&] { QVERIFY(testing::waitUntil([&] { return !screen->loader()->isLoading(); })); }();
            testing::find<QRadioButton>(screen, QStringLiteral("optionRadio"))->click();
            testing::find<QPushButton>(screen, QStringLiteral("replaceButton"))->click();
            return QStringLiteral("/sales/7/items/71/replace");
        }
        case Change::Ticket: {
            // Set before the screen is built so the topic list includes billing. init replaces
            // Meta::data whole, which drops this for later rows.
            Meta::data["ticket_categories"] =
                json::array{record(R"({"key": "billing", "label": "Billing & invoices"})")};
            auto *screen = show(new NewTicketScreen());
            Drop *topic = screen->topicDrop();
            for (int i = 0; i < topic->items().size(); ++i)
                if (common::str(topic->items().at(i).value) == QLatin1String("billing")) {
                    topic->combo()->setCurrentIndex(i);
                    // QComboBox emits activated only for user choices, so setCurrentIndex alone
                    // would not reach a screen that listens to activated.
                    Q_EMIT topic->combo()->activated(i);
                }
            screen->subjectField()->lineEdit()->setText(QStringLiteral("Printer"));
            screen->messageField()->textEdit()->setPlainText(
                QStringLiteral("It stops after one page"));
            screen->submitButton()->click();
            return QStringLiteral("/tickets");
        }
        }
        // Reached only for a value outside the enum; the empty path then fails the test's first
        // QVERIFY.
        return {};
    }

private Q_SLOTS:
    void init()
    {
        // Meta and Shop are static and outlive each row, so they are set afresh here before every
        // row.
        env->reset();
        Meta::data = json::object{
            {"states", json::array{json::object{{"code", "27"}, {"name", "Maharashtra"}}}}};
        Shop::role = QStringLiteral("owner");
    }

    void wordsAfterAnUnknownOutcome_data()
    {
        // Stored as an int because Change has no declared metatype; the test turns it back with
        // Change(change).
        QTest::addColumn<int>("change");
        QTest::addColumn<int>("fault"); // a gateway's status, or 0 for a dropped line
        QTest::addColumn<QString>("words");
        struct Words {
            const char *name;
            Change change;
            QString noAnswer;
            QString gateway;
        };
        const Words all[] = {
            {"purchase bill", Change::PurchaseBill,
             "No answer from the server. The bill may be deleted already: refresh Purchases to "
             "see whether it is still there.",
             "The server may have deleted the bill already: refresh Purchases to see whether it "
             "is still there."},
            {"product", Change::Product,
             "No answer from the server. The product may be deleted already: refresh the stock "
             "list to see whether it is still there.",
             "The server may have deleted the product already: refresh the stock list to see "
             "whether it is still there."},
            {"customer", Change::Customer,
             "No answer from the server. The customer may be deleted already: refresh Customers "
             "to see whether it is still there.",
             "The server may have deleted the customer already: refresh Customers to see "
             "whether it is still there."},
            {"supplier", Change::Supplier,
             "No answer from the server. The supplier may be deleted already: refresh Suppliers "
             "to see whether it is still there.",
             "The server may have deleted the supplier already: refresh Suppliers to see "
             "whether it is still there."},
            {"expense", Change::Expense,
             "No answer from the server. The expense may be deleted already: refresh Expenses "
             "to see whether it is still there.",
             "The server may have deleted the expense already: refresh Expenses to see whether "
             "it is still there."},
            {"salary entry", Change::SalaryEntry,
             "No answer from the server. The entry may be removed already: refresh the sheet to "
             "see whether it is still there.",
             "The server may have removed the entry already: refresh the sheet to see whether "
             "it is still there."},
            {"registration", Change::Registration,
             "No answer from the server. Your shop may have been created: sign in again with "
             "your number before registering again.",
             "The server may have created your shop: sign in again with your number to see "
             "whether it did, before registering again."},
            {"payment", Change::Payment,
             "No answer from the server. The payment may have been recorded: check the bill "
             "before collecting again.",
             "The server may have recorded the payment: check the bill before collecting again."},
            {"return", Change::Return,
             "No answer from the server. The return may have been saved: check the bill before "
             "saving again.",
             "The server may have saved the return: check the bill before saving again."},
            {"replacement", Change::Replacement,
             "No answer from the server. The phone may have been replaced: check the bill before "
             "saving again.",
             "The server may have replaced the phone: check the bill before saving again."},
            {"ticket", Change::Ticket,
             "No answer from the server. The request may have been sent: check your tickets "
             "before sending it again.",
             "The server may have received the request: check your tickets before sending it "
             "again."},
        };
        // Each change gets three rows, 502, 504 and no answer, for 33 in all. Gateway statuses
        // expect the gateway words and 0 expects the no-answer words, as in "payment, 504" or
        // "ticket, no answer".
        for (const Words &w : all) {
            for (const int fault : {502, 504, 0}) {
                const QString how = fault ? QString::number(fault) : QStringLiteral("no answer");
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(w.name), how)))
                    << int(w.change) << fault << (fault ? w.gateway : w.noAnswer);
            }
        }
    }
    void wordsAfterAnUnknownOutcome()
    {
        QFETCH(int, change);
        QFETCH(int, fault);
        QFETCH(QString, words);
        const QByteArray method = methodOf(Change(change));
        // Every change of these: the DELETE routes, and the POSTs of the registration, of a
        // bill's payment, return and replacement, and of a ticket.
        const std::pair<QByteArray, QString> sent[] = {
            {"DELETE", "/purchases/*"}, {"DELETE", "/products/*"}, {"DELETE", "/customers/*"},
            {"DELETE", "/suppliers/*"}, {"DELETE", "/expenses/*"}, {"DELETE", "/salary/*"},
            {"POST", "/auth/register"}, {"POST", "/sales/*"},      {"POST", "/tickets"}};
        for (const auto &[how, path] : sent)
            env->server.on(how, path, fault ? gatewayPage(fault) : Reply::drop());
        // Runs after the faults are registered, so the first send already meets them.
        const QString path = start(Change(change));
        QVERIFY(!path.isEmpty());
        QWidget *top = navigator->top();
        // The toast on the screen that sent the change must match the expected words exactly.
        QCOMPARE(testing::waitForToast(top), words);
        QVERIFY(testing::settle());
        // Sent once, and the screen stays to be read again.
        QCOMPARE(env->server.count(method, path), 1);
        QCOMPARE(navigator->top(), top);
        // The screen must be neither popped nor closed, so its contents can be read again.
        QVERIFY(nav::isOpen(top));
    }
};

QTEST_MAIN(TestUnknownOutcomeWords)
#include "tst_unknown_outcome_words.moc"
