// A phone's life as the IMEI search tells it: the status looks, the card's figures and steps,
// how a sale is judged to hold the phone, and the trace book over real HTTP against the fake
// server: each life (bought, sold, returned, replaced, defective), a search hit that does not
// hold the phone, what is kept for the list, and the limit of requests on their way.

#include "base/format.h"
#include "components/clamp_label.h"
#include "components/elided_label.h"
#include "screens/sales/invoice_screen.h"
#include "screens/stock/data/phone_trace.h"
#include "screens/stock/imei_look.h"
#include "screens/stock/phone_card.h"
#include "screens/stock/trace_book.h"
#include "testing.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using fake::Reply;

// Registers json::array as a metatype so QTest::addColumn<json::array> can carry whole item arrays
// as rows of soldForIsThePhonesLine_data.
Q_DECLARE_METATYPE(json::array)

namespace {

// IMEI 1 and IMEI 2 of the unit that unit() builds; the sale lines, hits and clipboard checks
// below match against these two strings.
const char *const imeiA = "352915114182301";
const char *const imeiA2 = "352915114182319";

// Builds a stock unit record: id 501, both IMEIs, the given status, a product map with brand and
// variant, and a purchase map with bill number, bill date, supplier and a rate of 15400 that the
// card shows as the cost.
json::object unit(const char *status, json::object extra = {})
{
    json::object u{
        {"id", 501},
        {"imei1", imeiA},
        {"imei2", imeiA2},
        {"status", status},
        {"product_id", 201},
        {"product", json::object{{"id", 201},
                                 {"name", "Galaxy A15 5G"},
                                 {"variant", "8GB/128GB"},
                                 {"brand", json::object{{"id", 1}, {"name", "Samsung"}}}}},
        {"purchase", json::object{{"id", 130},
                                  {"bill_no", "SGM/24-25/0412"},
                                  {"bill_date", "2025-03-01"},
                                  {"supplier", json::object{{"name", "Shree Ganesh Mobiles"}}},
                                  {"rate", 15400}}}};
    // Shallow merge: each key of extra replaces the whole top-level member. So {"id", 502}
    // overrides the id, and {"sale", ...} adds a sale to the unit. Nested maps such as purchase
    // are never merged.
    for (const auto &kv : extra)
        u[kv.key()] = kv.value();
    return u;
}

// A sale with lines; each line is an item map.
json::object sale(int id, json::array items, json::object extra = {})
{
    // The invoice number comes from the id, so sale(1042, ...) reads "SM/25-26/1042". The total of
    // 17999 stands unless extra replaces it, as soldForIsThePhonesLine does with 49998.
    json::object s{{"id", id},
                   {"invoice_no", json::js(QStringLiteral("SM/25-26/%1").arg(id))},
                   {"invoice_date", "2025-03-04"},
                   {"customer", json::object{{"name", "Priya Kulkarni"}}},
                   {"total", 17999},
                   {"items", std::move(items)}};
    for (const auto &kv : extra)
        s[kv.key()] = kv.value();
    return s;
}

json::object phoneLine(const char *imei1, json::object extra = {})
{
    // A phone line with qty 1 whose IMEI map names the given IMEI 1 and leaves IMEI 2 empty. Extra
    // adds or overrides members such as imei_id, total, price or returned_qty.
    json::object line{{"id", 9001},
                      {"product_name", "Galaxy A15 5G"},
                      {"qty", 1},
                      {"imei", json::object{{"imei1", imei1}, {"imei2", ""}}}};
    for (const auto &kv : extra)
        line[kv.key()] = kv.value();
    return line;
}

json::object accessoryLine()
{
    // A line with no IMEI map and no imei_id, so nothing on it can name a phone. Its qty of 2
    // keeps it apart from phone lines.
    return json::object{{"id", 9002}, {"product_name", "Type-C Cable 1m"}, {"qty", 2}};
}

// GET /sales answered by the query: "q" from a map of IMEIs to hit lists, "from" from a map of
// dates to sale lists (key "" for no "from").
fake::Handler salesList(QHash<QString, json::array> byImei, QHash<QString, json::array> byDate)
{
    // Both maps are captured by value. QHash::value returns an empty array for a missing key, so
    // an IMEI or date that is not listed answers with an empty "data" list rather than an error.
    return [byImei, byDate](const fake::Request &r) {
        // A request carrying "q" is always treated as the IMEI search, even if it also has "from".
        // Only requests without "q" look up the dated map.
        if (r.hasQuery(QStringLiteral("q")))
            return Reply::json(
                json::object{{"data", byImei.value(r.queryValue(QStringLiteral("q")))}});
        return Reply::json(
            json::object{{"data", byDate.value(r.queryValue(QStringLiteral("from")))}});
    };
}

// GET /sales/<id> from a list of sales; unknown ids are 404.
fake::Handler saleDetails(QList<json::object> sales)
{
    return [sales](const fake::Request &r) {
        // For "/sales/51" the sections split on '/' are "", "sales" and "51", so section 2 is the
        // id text.
        const QString id = r.path.section(u'/', 2, 2);
        // The first sale whose id, read as text through common::str, equals the path segment is
        // returned inside a "data" envelope.
        for (const json::object &s : sales)
            if (common::str(s, "id") == id)
                return Reply::json(json::object{{"data", s}});
        return Reply::error(404, QStringLiteral("Sale not found."));
    };
}

// Bare sale summaries with only an id and an invoice number taken from the id. Anything the card
// learns about lines or customers must come from the saleDetails read of that id.
json::array hits(std::initializer_list<int> ids)
{
    json::array out;
    for (int id : ids)
        out.push_back(json::object{{"id", id}, {"invoice_no", json::js(QString::number(id))}});
    return out;
}

QString textOf(QWidget *root, const QString &path)
{
    QWidget *w = root;
    for (const QString &part : path.split(u'/'))
        w = w ? w->findChild<QWidget *>(part) : nullptr;
    if (auto *c = qobject_cast<ClampLabel *>(w))
        return c->text();
    if (auto *e = qobject_cast<ElidedLabel *>(w))
        return e->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    return QStringLiteral("<none>");
}

QStringList facts(QWidget *card)
{
    QStringList out;
    // Expects the card to have a "facts" row. Labels and values are paired by index, so both child
    // lists must come back in the same order and with the same count.
    QWidget *row = card->findChild<QWidget *>(QStringLiteral("facts"));
    const auto labels = row->findChildren<ElidedLabel *>(QStringLiteral("factLabel"));
    const auto values = row->findChildren<ElidedLabel *>(QStringLiteral("factValue"));
    for (qsizetype i = 0; i < labels.size(); ++i)
        out << labels[i]->text() + u'=' + values[i]->text();
    return out;
}

} // namespace

// Drives PhoneCard, TraceBook and the stock helpers against the fake server kept in env. Each test
// registers routes first, then builds cards, and then checks both the widgets and the server's
// request log.
class TestImeiTrace : public QObject {
    Q_OBJECT
    testing::Env env;
    // Both navigator and page are replaced by each show() call and by atMostFourRequestsAtOnce.
    // Tests that add more cards read page to reach the TraceBook that show() created.
    nav::Navigator *navigator = nullptr;
    QWidget *page = nullptr;

    // A page on a navigator holding the card; the book belongs to the page.
    PhoneCard *show(const json::object &u, TraceBook *book = nullptr)
    {
        // The card is built and handed its book before the window is shown. For a sold phone
        // without a sale in its record, tests observe finding() already true right after this
        // returns.
        navigator = new nav::Navigator();
        page = new QWidget();
        auto *v = new QVBoxLayout(page);
        // With no book given, a fresh TraceBook is parented to the page, which is how the tests
        // later get it back with page->findChild<TraceBook *>().
        if (!book)
            book = new TraceBook(page);
        auto *card = new PhoneCard(u, book, page);
        v->addWidget(card);
        v->addStretch(1);
        navigator->push(page);
        // Shown in a 412 by 915 window, so the labels lay out at a phone-sized width.
        testing::showInWindow(navigator, 412, 915);
        return card;
    }

    void waitTraced(PhoneCard *card)
    {
        // Waits until the card's search, if any, has ended. A card that never searched passes at
        // once.
        QVERIFY(testing::waitUntil([card] { return !card->finding(); }));
    }

private Q_SLOTS:
    // Runs before every test function, so each one starts from the environment's reset state
    // instead of the previous test's routes and request log.
    void init() { env->reset(); }

    // ---- Looks and figures ----

    void statusLooks_data()
    {
        // Status words match only exactly: "sold" has its own look, while "Sold", "5" and "" all
        // fall back to the same colour and the "help" icon. In the fallback, the label is made
        // from the raw text, so "on_hold" becomes "On hold" and an empty status gives an empty
        // label.
        QTest::addColumn<QString>("status");
        QTest::addColumn<uint>("colour");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("label");
        QTest::newRow("in stock") << "in_stock" << uint(0xFF16A34A) << "inventory"
                                  << "In stock";
        QTest::newRow("sold") << "sold" << uint(0xFF1749D6) << "tag"
                              << "Sold";
        QTest::newRow("returned") << "returned" << uint(0xFFF08A00) << "return"
                                  << "Returned";
        QTest::newRow("replaced") << "replaced" << uint(0xFF8E2DE2) << "swap"
                                  << "Replaced";
        QTest::newRow("defective") << "defective" << uint(0xFFDC2626) << "error"
                                   << "Defective";
        QTest::newRow("another word") << "on_hold" << uint(0xFF6B7489) << "help"
                                      << "On hold";
        QTest::newRow("the match is case-sensitive") << "Sold" << uint(0xFF6B7489) << "help"
                                                     << "Sold";
        QTest::newRow("a number's text") << "5" << uint(0xFF6B7489) << "help"
                                         << "5";
        QTest::newRow("no status") << "" << uint(0xFF6B7489) << "help"
                                   << "";
    }
    void statusLooks()
    {
        QFETCH(QString, status);
        QFETCH(uint, colour);
        QFETCH(QString, icon);
        QFETCH(QString, label);
        // Colours are compared as full ARGB values through rgba(), so the alpha channel must match
        // as well.
        const stock::ImeiLook look = stock::imeiLook(status);
        QCOMPARE(look.color.rgba(), QRgb(colour));
        QCOMPARE(look.icon, icon);
        QCOMPARE(look.label, label);
    }

    void stepsByStatus_data()
    {
        // Only "in_stock" and "sold" cut the steps short. Every other word, including an empty
        // one, shows all three steps with the after-sale step last.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("steps"); // shown steps, "!" marks the last
        QTest::newRow("in stock") << "in_stock"
                                  << "purchase!";
        QTest::newRow("sold") << "sold"
                              << "purchase sale!";
        QTest::newRow("returned") << "returned"
                                  << "purchase sale after!";
        QTest::newRow("any other word") << "lost"
                                        << "purchase sale after!";
        QTest::newRow("no status") << ""
                                   << "purchase sale after!";
    }
    void stepsByStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, steps);
        const stock::Steps s = stock::stepsFor(status);
        // The purchase step is always shown. Each flag of stock::Steps appends a word, and "!"
        // marks whichever step is the last, so a sold phone reads "purchase sale!".
        QStringList shown{QStringLiteral("purchase") + (s.purchaseLast ? "!" : "")};
        if (s.sale)
            shown << QStringLiteral("sale") + (s.saleLast ? "!" : "");
        if (s.afterSale)
            shown << QStringLiteral("after!");
        QCOMPARE(shown.join(u' '), steps);
    }

    void daysHeld_data()
    {
        // Rows count whole 24-hour spans, not calendar dates. 10:00 on one day to 09:00 the next
        // is 23 hours and gives "0 days", while a date-only pair one day apart gives "1 day".
        QTest::addColumn<QString>("billDate"); // "" for none
        QTest::addColumn<QString>("saleDate"); // "" for no sale
        QTest::addColumn<QString>("days");
        QTest::newRow("one day") << "2025-03-01"
                                 << "2025-03-02"
                                 << "1 day";
        QTest::newRow("sold the day it came") << "2025-03-01"
                                              << "2025-03-01"
                                              << "0 days";
        QTest::newRow("23 hours are no day") << "2025-03-01T10:00:00+05:30"
                                             << "2025-03-02T09:00:00+05:30"
                                             << "0 days";
        // Without a sale, or with a sale date that cannot be read, the count runs to the fixed now
        // set in daysHeld(), which is ten days and a half after the bill date, so it reads "10
        // days".
        QTest::newRow("no sale counts to now") << "2025-03-01"
                                               << ""
                                               << "10 days";
        QTest::newRow("an unreadable sale date counts to now") << "2025-03-01"
                                                               << "soon"
                                                               << "10 days";
        // A missing or non-ISO purchase date gives the dash, whatever the sale date is.
        QTest::newRow("no purchase date") << ""
                                          << "2025-03-02"
                                          << "—";
        QTest::newRow("an unreadable purchase date") << "01/03/2025"
                                                     << "2025-03-02"
                                                     << "—";
    }
    void daysHeld()
    {
        QFETCH(QString, billDate);
        QFETCH(QString, saleDate);
        QFETCH(QString, days);
        json::object u = unit("sold");
        // The purchase map is replaced with one holding only an id, so the bill date is present
        // only when the row supplies one.
        json::object purchase{{"id", 1}};
        if (!billDate.isEmpty())
            purchase["bill_date"] = json::js(billDate);
        u["purchase"] = purchase;
        std::optional<json::object> s;
        if (!saleDate.isEmpty())
            s = json::object{{"invoice_date", json::js(saleDate)}};
        // now is passed in rather than read from the clock, which keeps the "counts to now" rows
        // fixed.
        const QDateTime now(QDate(2025, 3, 11), QTime(12, 0));
        QCOMPARE(stock::daysHeld(u, s, now), days);
    }

    void titlesAndPurchaseLines_data()
    {
        // Each row is a JSON unit record. Title, supplier and purchase line are read by three
        // separate helpers from the same record.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("line");
        // A product map gives brand, name and the variant in brackets. The bill line joins the
        // bill number and a "dd Mon yyyy" date with a bullet.
        QTest::newRow("product map")
            << R"({"product": {"name": "Galaxy A15 5G", "variant": "8/128", "brand": {"name": "Samsung"}},
                  "purchase": {"bill_no": "B-1", "bill_date": "2025-03-05", "supplier": {"name": "Metro"}}})"
            << "Samsung Galaxy A15 5G (8/128)"
            << "Metro"
            << "Bill B-1 • 05 Mar 2025";
        // When "product" is text, it is the title and product_name is ignored. The supplier may be
        // plain text. With an empty bill number and no date, the line falls back to "Bill #" and
        // the purchase id.
        QTest::newRow("product text; no bill number but an id")
            << R"({"product": "Nokia 105", "product_name": "other",
                  "purchase": {"id": 77, "bill_no": "", "supplier": "Balaji"}})"
            << "Nokia 105"
            << "Balaji"
            << "Bill #77";
        // An empty product text still blocks product_name, and the title falls back to "Phone".
        // supplier_name inside purchase is read when purchase has no supplier member.
        QTest::newRow("an empty product text is Phone")
            << R"({"product": "", "product_name": "not read", "purchase": {"supplier_name": "Deccan"}})"
            << "Phone"
            << "Deccan"
            << "Purchase details not available";
        // When purchase is not a map, the unit's own supplier_name is used, and the line has
        // nothing to show.
        QTest::newRow("product_name; supplier of the unit")
            << R"({"product_name": "Vivo Y28", "supplier_name": "Shree", "purchase": "n/a"})"
            << "Vivo Y28"
            << "Shree"
            << "Purchase details not available";
        QTest::newRow("nothing at all") << R"({})"
                                        << "Phone"
                                        << ""
                                        << "Purchase details not available";
    }
    void titlesAndPurchaseLines()
    {
        QFETCH(QString, record);
        QFETCH(QString, title);
        QFETCH(QString, supplier);
        QFETCH(QString, line);
        const json::object u = json::parse(record).as_object();
        QCOMPARE(stock::titleOf(u), title);
        QCOMPARE(stock::supplierOf(u), supplier);
        QCOMPARE(stock::purchaseLine(u), line);
    }

    void whatHoldsThePhone_data()
    {
        // The holds column stores the stock::Holds enum as an int so QFETCH and QCOMPARE can carry
        // it.
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("holds"); // stock::Holds
        // The line names the phone through imei1 or imei2 of its IMEI map, through flat imei1 on
        // the line, or through imei_id equal to the unit's id 501. imei_id also matches when given
        // as the text "501".
        QTest::newRow("IMEI 1 of the line's IMEI map")
            << R"([{"imei": {"imei1": "352915114182301"}}])" << int(stock::Holds::Sold);
        QTest::newRow("IMEI 2 of the line's IMEI map")
            << R"([{"imei": {"imei1": "1", "imei2": "352915114182301"}}])"
            << int(stock::Holds::Sold);
        QTest::newRow("IMEIs on the line itself")
            << R"([{"imei1": "352915114182301"}])" << int(stock::Holds::Sold);
        QTest::newRow("the stock id as text")
            << R"([{"imei": {"imei1": "999"}, "imei_id": "501"}])" << int(stock::Holds::Sold);
        QTest::newRow("only an old phone taken in exchange")
            << R"([{"product_name": "Cable"}])" << int(stock::Holds::No);
        // A line whose returned_qty has reached its qty is CameBack, not Sold. A line with no qty
        // and a returned_qty of 1 counts the same way.
        QTest::newRow("the line came back")
            << R"([{"imei": {"imei1": "352915114182301"}, "qty": 1, "returned_qty": 1}])"
            << int(stock::Holds::CameBack);
        QTest::newRow("a line without qty that came back")
            << R"([{"imei_id": 501, "returned_qty": 1}])" << int(stock::Holds::CameBack);
        // Non-map entries are skipped, even a bare string equal to the IMEI or the number 501.
        QTest::newRow("entries that are not maps")
            << R"(["352915114182301", 501])" << int(stock::Holds::No);
    }
    void whatHoldsThePhone()
    {
        QFETCH(QString, items);
        QFETCH(int, holds);
        // Every row's sale also lists imeiA among its exchanges. The "only an old phone" row
        // therefore shows that an exchange alone never makes the sale hold the phone.
        json::object s{{"id", 1},
                       {"items", json::parse(items)},
                       {"exchanges", json::array{json::object{{"imei1", imeiA}}}}};
        QCOMPARE(int(stock::holds(s, unit("sold"))), holds);
    }

    // ---- Each life ----

    void bought()
    {
        // An in-stock phone never searches, so the log stays empty and only the purchase step
        // exists.
        auto *card = show(unit("in_stock"));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.log().size(), 0);
        QVERIFY(!card->finding());
        QVERIFY(card->findChild<QWidget *>(QStringLiteral("purchaseStep")));
        QVERIFY(!card->findChild<QWidget *>(QStringLiteral("saleStep")));
        QVERIFY(!card->findChild<QWidget *>(QStringLiteral("afterSaleStep")));
        QCOMPARE(textOf(card, "purchaseStep/stepTitle"),
                 QStringLiteral("Purchased from Shree Ganesh Mobiles"));
        QCOMPARE(textOf(card, "purchaseStep/stepLine"),
                 QStringLiteral("Bill SGM/24-25/0412 • 01 Mar 2025"));
        QCOMPARE(textOf(card, "statusLabel"), QStringLiteral("In stock"));
        QCOMPARE(facts(card).at(0), QStringLiteral("Cost=₹15,400.00"));
        // Only a prefix is checked because the in-stock count runs to the real current time. There
        // are exactly two facts, since no sale gives "Sold for".
        QVERIFY(facts(card).at(1).startsWith(QStringLiteral("In stock for=")));
        QCOMPARE(facts(card).size(), 2);
    }

    void soldWithItsSaleInTheRecord()
    {
        // A details route is registered, but the empty log checked next shows that a sale already
        // in the unit record is used as is, with no request.
        env->server.on("GET", "/sales/*", saleDetails({sale(1042, {phoneLine(imeiA)})}));
        // A null customer and an empty customer_name make the step read "Sold to Walk-in". The
        // embedded sale has no lines, so "Sold for" falls back to its total of 17999.
        auto *card = show(unit(
            "sold", {{"sale", sale(1042, {}, {{"customer", nullptr}, {"customer_name", ""}})}}));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.log().size(), 0);
        QCOMPARE(textOf(card, "saleStep/stepTitle"), QStringLiteral("Sold to Walk-in"));
        QCOMPARE(textOf(card, "saleStep/stepLine"), QStringLiteral("SM/25-26/1042 • 04 Mar 2025"));
        QCOMPARE(textOf(card, "saleStep/stepAmount"), QStringLiteral("₹17,999.00"));
        // "Held for=3 days" is the span from the purchase bill date to the sale's invoice date,
        // three days later.
        QCOMPARE(facts(card),
                 (QStringList{"Cost=₹15,400.00", "Held for=3 days", "Sold for=₹17,999.00"}));
        QVERIFY(!card->findChild<QWidget *>(QStringLiteral("afterSaleStep")));
        // The sale step opens the invoice.
        card->findChild<QAbstractButton *>(QStringLiteral("saleStep"))->click();
        // Clicking the sale step pushes an InvoiceScreen for sale 1042 onto the navigator.
        // justCreated() is false because the invoice is being opened, not issued.
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<InvoiceScreen *>(navigator->top()) != nullptr; }));
        QCOMPARE(common::str(qobject_cast<InvoiceScreen *>(navigator->top())->id()),
                 QStringLiteral("1042"));
        QVERIFY(!qobject_cast<InvoiceScreen *>(navigator->top())->justCreated());
    }

    // "Sold for" is what the phone's own bill line came to, not the bill's total: a bill of
    // ₹49,998 with a second phone sold this one at ₹35,999. The total stands only where no line
    // names the phone.
    void soldForIsThePhonesLine_data()
    {
        QTest::addColumn<json::array>("items");
        QTest::addColumn<QString>("soldFor"); // "" when no figure shows
        // The other phone's line of 13999 plus this phone's 35999 makes the 49998 bill total that
        // the card must not show while a line names the phone.
        const json::object other = phoneLine("869876543210987", {{"total", 13999}});
        QTest::newRow("one of two phones")
            << json::array{other, phoneLine(imeiA, {{"total", 35999}})} << "₹35,999.00";
        QTest::newRow("the line's amount")
            << json::array{phoneLine(imeiA, {{"amount", 35999}}), other} << "₹35,999.00";
        QTest::newRow("named by its stock id")
            << json::array{other, json::object{{"id", 9003}, {"imei_id", 501}, {"total", 35999}}}
            << "₹35,999.00";
        // Of two lines naming the phone, the one that came back is passed over for the one that
        // still holds it.
        QTest::newRow("the line still sold before one that came back")
            << json::array{phoneLine(imeiA, {{"total", 34999}, {"returned_qty", 1}}),
                           phoneLine(imeiA, {{"total", 35999}})}
            << "₹35,999.00";
        QTest::newRow("no line names it") << json::array{accessoryLine(), other} << "₹49,998.00";
        QTest::newRow("no lines") << json::array{} << "₹49,998.00";
        // Once a line names the phone but has no amount, total, price or rate, no figure shows at
        // all. The bill total does not stand in.
        QTest::newRow("its line without an amount") << json::array{other, phoneLine(imeiA)} << "";
        // A line that carries only its price: the price of its pieces.
        QTest::newRow("its line's price alone")
            << json::array{other, phoneLine(imeiA, {{"price", 35999}})} << "₹35,999.00";
        // A text price is read as a number and multiplied by qty: 17999.50 × 2 = 35999.
        QTest::newRow("its line's price of two pieces")
            << json::array{other, phoneLine(imeiA, {{"price", "17999.50"}, {"qty", 2}})}
            << "₹35,999.00";
        QTest::newRow("its line's rate alone")
            << json::array{other, phoneLine(imeiA, {{"rate", 35999}})} << "₹35,999.00";
    }
    void soldForIsThePhonesLine()
    {
        QFETCH(json::array, items);
        QFETCH(QString, soldFor);
        // The bill total is set to 49998 so that any row falling back to it shows ₹49,998.00,
        // which no line adds up to alone.
        auto *card = show(unit("sold", {{"sale", sale(1042, items, {{"total", 49998}})}}));
        QCOMPARE(textOf(card, "saleStep/stepTitle"), QStringLiteral("Sold to Priya Kulkarni"));
        if (soldFor.isEmpty()) {
            QCOMPARE(facts(card), (QStringList{"Cost=₹15,400.00", "Held for=3 days"}));
            QCOMPARE(textOf(card, "saleStep/stepAmount"), QStringLiteral("<none>"));
        } else {
            QCOMPARE(facts(card), (QStringList{"Cost=₹15,400.00", "Held for=3 days",
                                               QStringLiteral("Sold for=") + soldFor}));
            QCOMPARE(textOf(card, "saleStep/stepAmount"), soldFor);
        }
    }

    void soldAndFoundByItsImei()
    {
        env->server.on("GET", "/sales", salesList({{imeiA, hits({51})}}, {}));
        env->server.on("GET", "/sales/*",
                       saleDetails({sale(51, {accessoryLine(), phoneLine(imeiA)})}));
        // The unit has no sale, so the card starts searching at once and shows a "findingSale"
        // placeholder until the trace ends.
        auto *card = show(unit("sold"));
        QVERIFY(card->finding());
        QVERIFY(card->findChild<QWidget *>(QStringLiteral("findingSale")));
        waitTraced(card);
        QCOMPARE(textOf(card, "saleStep/stepTitle"), QStringLiteral("Sold to Priya Kulkarni"));
        // One IMEI search, carrying imei1 as "q", and one detail read are enough because the first
        // hit holds the phone. The dated list is never asked for.
        QCOMPARE(env->server.count("GET", "/sales"), 1);
        QCOMPARE(env->server.requests("GET", "/sales").first().queryValue("q"),
                 QString::fromLatin1(imeiA));
        QCOMPARE(env->server.count("GET", "/sales/51"), 1);
        QVERIFY(!card->findChild<QWidget *>(QStringLiteral("findingSale")));
    }

    // The IMEI search's hit only mentions the phone (taken in exchange on that bill): it is not
    // the phone's sale, and neither is any sale since the purchase.
    void aHitThatDoesNotHoldThePhoneIsNotItsSale()
    {
        // Hit 61 names imeiA only among its exchanges. The dated list from the purchase bill date
        // offers 62, a line with another IMEI, and 63, an accessory, so no sale holds the phone.
        env->server.on("GET", "/sales",
                       salesList({{imeiA, hits({61})}}, {{"2025-03-01", hits({62, 63})}}));
        env->server.on(
            "GET", "/sales/*",
            saleDetails({sale(61, {accessoryLine()},
                              {{"exchanges", json::array{json::object{{"imei1", imeiA}}}}}),
                         sale(62, {phoneLine("861234567890123")}), sale(63, {accessoryLine()})}));
        auto *card = show(unit("sold"));
        waitTraced(card);
        QVERIFY(!card->sale());
        QCOMPARE(textOf(card, "saleStep/stepTitle"), QStringLiteral("Sold"));
        QCOMPARE(textOf(card, "saleStep/stepLine"), QStringLiteral("Invoice not found"));
        // The test accepts either a disabled step or one that takes no focus, as long as it cannot
        // open an invoice.
        QVERIFY(!card->findChild<QAbstractButton *>(QStringLiteral("saleStep"))->isEnabled() ||
                card->findChild<QAbstractButton *>(QStringLiteral("saleStep"))->focusPolicy() ==
                    Qt::NoFocus);
        // The search since the purchase date went out, and its sales were read.
        const auto lists = env->server.requests("GET", "/sales");
        QCOMPARE(lists.size(), 2);
        QCOMPARE(lists.at(1).queryValue("from"), QStringLiteral("2025-03-01"));
        // The second list request carries the purchase bill date as "from" and no "q".
        QVERIFY(!lists.at(1).hasQuery("q"));
        QCOMPARE(env->server.count("GET", "/sales/61"), 1);
        QCOMPARE(env->server.count("GET", "/sales/62"), 1);
        QCOMPARE(env->server.count("GET", "/sales/63"), 1);
    }

    // A phone that came back on one bill and went out again on another: the sold phone's sale
    // is the bill that still holds it, the returned phone's the bill it came back on, in
    // whatever order the server lists them.
    void resoldPhone_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("returnedFirst");
        QTest::addColumn<int>("sale");
        QTest::newRow("sold, the old bill listed first") << "sold" << true << 72;
        QTest::newRow("sold, the new bill listed first") << "sold" << false << 72;
        QTest::newRow("returned, the old bill listed first") << "returned" << true << 71;
        QTest::newRow("returned, the new bill listed first") << "returned" << false << 71;
    }
    void resoldPhone()
    {
        QFETCH(QString, status);
        QFETCH(bool, returnedFirst);
        QFETCH(int, sale);
        // Sale 71 holds a line that came back, and 72 a line that still holds the phone. Only the
        // listing order of the hits changes between rows.
        env->server.on("GET", "/sales",
                       salesList({{imeiA, returnedFirst ? hits({71, 72}) : hits({72, 71})}}, {}));
        // Written as ::sale because the local variable sale fetched above hides the helper
        // function.
        env->server.on("GET", "/sales/*",
                       saleDetails({::sale(71, {phoneLine(imeiA, {{"returned_qty", 1}})},
                                           {{"customer", json::object{{"name", "Rahul Iyer"}}}}),
                                    ::sale(72, {phoneLine(imeiA)})}));
        // The trace picks 72 for "sold" and 71 for "returned" whatever the hit order. One list
        // request shows the answer came from the hits alone.
        auto *card = show(unit(status.toLatin1().constData()));
        waitTraced(card);
        QVERIFY(card->sale());
        QCOMPARE(common::str(*card->sale(), "id"), QString::number(sale));
        QCOMPARE(env->server.count("GET", "/sales"), 1);
    }

    void returned()
    {
        env->server.on("GET", "/sales", salesList({{imeiA, hits({35})}}, {}));
        env->server.on("GET", "/sales/*",
                       saleDetails({sale(35, {phoneLine(imeiA, {{"returned_qty", 1}})})}));
        auto *card = show(unit("returned"));
        waitTraced(card);
        QCOMPARE(textOf(card, "saleStep/stepTitle"), QStringLiteral("Sold to Priya Kulkarni"));
        QCOMPARE(textOf(card, "afterSaleStep/stepTitle"), QStringLiteral("Returned"));
        QCOMPARE(textOf(card, "afterSaleStep/stepLine"),
                 QStringLiteral("Returned by the customer"));
        // A returned phone's status colour is theme::collect, compared on rgb() only.
        QCOMPARE(card->statusColor().rgb(), QColor(theme::collect).rgb());
    }

    void replaced()
    {
        // The sale is in the record, so no request is made and the after-sale step names the swap.
        auto *card = show(unit("replaced", {{"sale", sale(23, {})}}));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.log().size(), 0);
        QCOMPARE(textOf(card, "afterSaleStep/stepTitle"), QStringLiteral("Replaced"));
        QCOMPARE(textOf(card, "afterSaleStep/stepLine"),
                 QStringLiteral("Swapped for another phone"));
        QCOMPARE(textOf(card, "statusLabel"), QStringLiteral("Replaced"));
    }

    // No hit for the IMEI: the sales since the purchase are read, at most 15 of them, and the
    // first that holds the phone (here by its stock id) is its sale.
    void defectiveFoundAmongTheSalesSinceThePurchase()
    {
        // Twenty sales, ids 100 to 119, all with a foreign IMEI. Only 102 gives its line imei_id
        // 501, the unit's id.
        json::array since;
        QList<json::object> details;
        for (int id = 100; id < 120; ++id) {
            since.push_back(json::object{{"id", id}});
            details << sale(id, {phoneLine("861234567890123", {{"imei_id", id == 102 ? 501 : 7}})});
        }
        env->server.on("GET", "/sales", salesList({}, {{"2025-03-01", since}}));
        env->server.on("GET", "/sales/*", saleDetails(details));
        auto *card = show(unit("defective"));
        waitTraced(card);
        QVERIFY(card->sale());
        QCOMPARE(common::str(*card->sale(), "id"), QStringLiteral("102"));
        QCOMPARE(textOf(card, "afterSaleStep/stepLine"),
                 QStringLiteral("Marked defective after a replacement"));
        // Two list requests are made: the IMEI search, answered empty because the map has no
        // entries, then the dated list.
        QCOMPARE(env->server.count("GET", "/sales"), 2);
        // Only the first 15 sales are read.
        int read = 0;
        for (const fake::Request &r : env->server.log())
            if (r.path.startsWith(QStringLiteral("/sales/")))
                ++read;
        // Fifteen reads means ids 100 to 114. The test expects all of them even though 102 already
        // holds the phone, and it expects 115 never to be read.
        QCOMPARE(read, 15);
        QCOMPARE(env->server.count("GET", "/sales/115"), 0);
    }

    // Hits that come to nothing do not shorten the dated list: its first 15 are all read.
    void theDatedListHasItsOwnFifteen()
    {
        json::array since;
        QList<json::object> details;
        for (int id = 100; id < 120; ++id) {
            since.push_back(json::object{{"id", id}});
            // Of the dated sales, only 113 holds imeiA. Hits 61, 62 and 63 are accessory bills,
            // read first and to no effect.
            details << sale(id, {id == 113 ? phoneLine(imeiA) : accessoryLine()});
        }
        for (int id : {61, 62, 63})
            details << sale(id, {accessoryLine()});
        env->server.on("GET", "/sales",
                       salesList({{imeiA, hits({61, 62, 63})}}, {{"2025-03-01", since}}));
        env->server.on("GET", "/sales/*", saleDetails(details));
        auto *card = show(unit("sold"));
        waitTraced(card);
        QVERIFY(card->sale());
        QCOMPARE(common::str(*card->sale(), "id"), QStringLiteral("113"));
        // 114 is read and 115 is not, so the dated list still reads its own 15, ids 100 to 114,
        // beyond the three hit reads.
        QCOMPARE(env->server.count("GET", "/sales/114"), 1);
        QCOMPARE(env->server.count("GET", "/sales/115"), 0);
    }

    // A phone swapped for another (or taken back) keeps its bill: the bill's line now names the
    // new phone, and only a record of the swap or the return names this one.
    void aHitNamingThePhoneOutsideItsLines_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("records"); // members added to the hit's sale
        QTest::addColumn<bool>("found");
        // The hit's own line names another phone, so any match must come from the extra members. A
        // replacement's old IMEI, an IMEI 2 in a nested old map, or a return item's imei_id of 501
        // count.
        QTest::newRow("a replacement record by IMEI")
            << "replaced"
            << R"({"replacements":[{"old_imei":"352915114182301","new_imei":"861234567890123"}]})"
            << true;
        QTest::newRow("a replacement record by IMEI 2")
            << "defective"
            << R"({"replacements":[{"old":{"imei1":"x","imei2":"352915114182319"}}]})" << true;
        QTest::newRow("a return record by stock id")
            << "returned"
            << R"({"returns":[{"items":[{"sale_item_id":9001,"imei_id":501}]}]})" << true;
        // A stock id of 502 in a return, an exchange entry, or the IMEI inside free note text do
        // not count.
        QTest::newRow("another phone's stock id") << "replaced"
                                                  << R"({"returns":[{"imei_id":502}]})" << false;
        QTest::newRow("only as an old phone taken in exchange")
            << "replaced"
            << R"({"exchanges":[{"imei1":"352915114182301"}]})" << false;
        QTest::newRow("only in a note")
            << "replaced"
            << R"({"notes":"swapped 352915114182301 for a new one"})" << false;
    }
    void aHitNamingThePhoneOutsideItsLines()
    {
        QFETCH(QString, status);
        QFETCH(QString, records);
        QFETCH(bool, found);
        // The row's JSON is merged into sale 40 through sale()'s extra argument.
        json::object extra = json::parse(records.toUtf8()).as_object();
        env->server.on("GET", "/sales", salesList({{imeiA, hits({40})}}, {}));
        env->server.on("GET", "/sales/*",
                       saleDetails({sale(40, {phoneLine("861234567890123")}, extra)}));
        auto *card = show(unit(status.toLatin1().constData()));
        waitTraced(card);
        QCOMPARE(bool(card->sale()), found);
        QCOMPARE(textOf(card, "saleStep/stepLine"),
                 found ? QStringLiteral("SM/25-26/40 • 04 Mar 2025")
                       : QStringLiteral("Invoice not found"));
        // Found among the hits: the dated list is not asked for.
        QCOMPARE(env->server.count("GET", "/sales"), found ? 1 : 2);
    }

    // A search cut short by a failure is not kept: the next card of the phone (the list
    // reloaded) searches again. One that ended on answers is kept.
    void onlyAnswersAreKept()
    {
        // Every list request fails with 500. The card ends with "Invoice not found", and the
        // single request shows the failed search stops the trace.
        env->server.on("GET", "/sales", Reply::error(500, QStringLiteral("Server error")));
        auto *first = show(unit("sold"));
        waitTraced(first);
        QCOMPARE(textOf(first, "saleStep/stepLine"), QStringLiteral("Invoice not found"));
        QCOMPARE(env->server.count("GET", "/sales"), 1);
        TraceBook *book = page->findChild<TraceBook *>();

        env->server.on("GET", "/sales", salesList({{imeiA, hits({51})}}, {}));
        env->server.on("GET", "/sales/*", saleDetails({sale(51, {phoneLine(imeiA)})}));
        // A second card for the same unit shares the same book. The failed trace was not kept, so
        // it searches again and the book counts two searches.
        auto *again = new PhoneCard(unit("sold"), book, page);
        page->layout()->addWidget(again);
        waitTraced(again);
        QVERIFY(again->sale());
        QCOMPARE(textOf(again, "saleStep/stepTitle"), QStringLiteral("Sold to Priya Kulkarni"));
        QCOMPARE(env->server.count("GET", "/sales"), 2);
        QCOMPARE(book->searches(), 2);

        // A phone whose search ended on answers without a sale is not searched again.
        auto *other = new PhoneCard(
            unit("sold", {{"id", 502}, {"imei1", "864812054182301"}, {"imei2", ""}}), book, page);
        page->layout()->addWidget(other);
        waitTraced(other);
        QVERIFY(!other->sale());
        const int sent = int(env->server.log().size());
        auto *otherAgain = new PhoneCard(
            unit("sold", {{"id", 502}, {"imei1", "864812054182301"}, {"imei2", ""}}), book, page);
        page->layout()->addWidget(otherAgain);
        // The repeat card is not finding from the start and adds no requests, yet searches() still
        // rises to 3. It counts three traces actually started, not cards.
        QVERIFY(!otherAgain->finding());
        QVERIFY(testing::settle());
        QCOMPARE(int(env->server.log().size()), sent);
        QCOMPARE(book->searches(), 3);
    }

    void noPurchaseDateSearchesAllSales()
    {
        // The dated map is keyed by "", which matches the empty value of a request without "from".
        env->server.on("GET", "/sales", salesList({}, {{"", hits({5})}}));
        env->server.on("GET", "/sales/*", saleDetails({sale(5, {phoneLine(imeiA)})}));
        json::object u = unit("sold");
        // A purchase map with no bill date makes the dated list go out without "from". The "Held
        // for" fact falls back to the dash.
        u["purchase"] = json::object{{"id", 130}};
        auto *card = show(u);
        waitTraced(card);
        QVERIFY(card->sale());
        const auto lists = env->server.requests("GET", "/sales");
        QCOMPARE(lists.size(), 2);
        QVERIFY(!lists.at(1).hasQuery("from"));
        QVERIFY(!lists.at(1).hasQuery("q"));
        QCOMPARE(facts(card).at(1), QStringLiteral("Held for=—"));
    }

    void failuresAreSilent_data()
    {
        QTest::addColumn<QString>("fault"); // which request fails
        QTest::addColumn<int>("listRequests");
        QTest::addColumn<bool>("found");
        QTest::newRow("the IMEI search fails: nothing more is asked") << "search" << 1 << false;
        QTest::newRow("a sale cannot be read: the others still count") << "detail" << 2 << true;
        QTest::newRow("the search answers with no list") << "shape" << 1 << false;
    }
    void failuresAreSilent()
    {
        QFETCH(QString, fault);
        QFETCH(int, listRequests);
        QFETCH(bool, found);
        // With "q", the search either fails, answers with "data" as a string rather than a list,
        // or answers with an empty list. Without "q", the dated list always offers sales 1 and 2.
        env->server.on("GET", "/sales", [fault](const fake::Request &r) {
            if (r.hasQuery(QStringLiteral("q"))) {
                if (fault == QLatin1String("search"))
                    return Reply::error(500, QStringLiteral("Server error"));
                if (fault == QLatin1String("shape"))
                    return Reply::json(json::object{{"data", "none"}});
                return Reply::json(json::object{{"data", json::array{}}});
            }
            return Reply::json(json::object{{"data", hits({1, 2})}});
        });
        // Sale 1's read is dropped, and every other detail read returns sale 2 holding the phone.
        // This reply is the bare sale object, not wrapped in "data".
        env->server.on("GET", "/sales/*", [](const fake::Request &r) {
            if (r.path == QLatin1String("/sales/1"))
                return Reply::drop();
            return Reply::json(sale(2, {phoneLine(imeiA)}));
        });
        auto *card = show(unit("sold"));
        waitTraced(card);
        // A failed or malformed search ends with one list request and no sale. A failed detail
        // read still lets sale 2 count. None of the cases shows a toast.
        QCOMPARE(bool(card->sale()), found);
        QCOMPARE(env->server.count("GET", "/sales"), listRequests);
        QCOMPARE(testing::toastText(card), QString());
    }

    // ---- What the list keeps ----

    void aCardBuiltAgainAsksNothing()
    {
        env->server.on("GET", "/sales", salesList({{imeiA, hits({51})}}, {}));
        env->server.on("GET", "/sales/*", saleDetails({sale(51, {phoneLine(imeiA)})}));
        // The first card ends with sale 51 found, which the book keeps for the unit.
        auto *first = show(unit("sold"));
        waitTraced(first);
        const int sent = int(env->server.log().size());
        TraceBook *book = page->findChild<TraceBook *>();
        auto *again = new PhoneCard(unit("sold"), book, page);
        page->layout()->addWidget(again);
        // A later card is given the kept sale at construction: it is not finding, sends nothing,
        // and the search count stays at 1.
        QVERIFY(!again->finding());
        QVERIFY(again->sale());
        QCOMPARE(common::str(*again->sale(), "id"), QStringLiteral("51"));
        QCOMPARE(int(env->server.log().size()), sent);
        QCOMPARE(book->searches(), 1);
    }

    // Forgotten while a search is on its way: the next card of the phone asks the server anew
    // instead of joining it, and the earlier search, answered late, is neither kept nor carried
    // on (its dated list is never asked for).
    void forgettingStartsEverySearchOver()
    {
        // Every list request waits at the gate until the test releases it, so the first card's
        // search is still on its way when the book is told to forget.
        fake::Gate lists = env->server.hold("GET", "/sales");
        env->server.on("GET", "/sales/*", saleDetails({sale(51, {phoneLine(imeiA)})}));
        show(unit("sold"));
        QVERIFY(lists.waitForArrival(1));
        TraceBook *book = page->findChild<TraceBook *>();
        book->forget();
        auto *again = new PhoneCard(unit("sold"), book, page);
        page->layout()->addWidget(again);
        QVERIFY(lists.waitForArrival(2));
        QCOMPARE(lists.request(1).queryValue(QStringLiteral("q")), QString::fromLatin1(imeiA));
        // The stale first search gets an empty answer, which would otherwise lead on to the dated
        // list. The second search gets hit 51.
        lists.release(0, Reply::json(json::object{{"data", json::array{}}}));
        lists.release(1, Reply::json(json::object{{"data", hits({51})}}));
        waitTraced(again);
        QVERIFY(again->sale());
        QVERIFY(testing::settle());
        // Still only two arrivals after settling: the forgotten search did not go on to its dated
        // list. The kept state for the unit is Found, from the second search.
        QCOMPARE(lists.arrived(), 2);
        QCOMPARE(book->searches(), 2);
        QCOMPARE(book->known(unit("sold")).state, TraceBook::State::Found);
    }

    void phonesOfOneBillShareItsRead()
    {
        // Both phones' IMEI searches return the same hit 80, whose lines name both phones.
        env->server.on("GET", "/sales",
                       salesList({{imeiA, hits({80})}, {"864812054182301", hits({80})}}, {}));
        env->server.on("GET", "/sales/*",
                       saleDetails({sale(80, {phoneLine(imeiA), phoneLine("864812054182301")})}));
        auto *first = show(unit("sold"));
        TraceBook *book = page->findChild<TraceBook *>();
        auto *second = new PhoneCard(
            unit("sold", {{"id", 502}, {"imei1", "864812054182301"}, {"imei2", ""}}), book, page);
        page->layout()->addWidget(second);
        waitTraced(first);
        waitTraced(second);
        QVERIFY(first->sale() && second->sale());
        // Two IMEI searches, but sale 80 is read once, and both cards take their sale from that
        // one read.
        QCOMPARE(env->server.count("GET", "/sales"), 2);
        QCOMPARE(env->server.count("GET", "/sales/80"), 1);
        // The second card has no IMEI 2 row.
        QVERIFY(!second->findChild<QWidget *>(QStringLiteral("imei2Row")));
    }

    // Searches wait for a free request: no more than four are on their way at once, and they
    // go out in the order the cards asked.
    void atMostFourRequestsAtOnce()
    {
        // The gate holds every list request and answers each released one with an empty list by
        // default.
        fake::Gate gate =
            env->server.hold("GET", "/sales", Reply::json(json::object{{"data", json::array{}}}));
        navigator = new nav::Navigator();
        page = new QWidget();
        auto *v = new QVBoxLayout(page);
        auto *book = new TraceBook(page);
        QList<PhoneCard *> cards;
        // Ten cards whose IMEI 1 ends in 2300 to 2309, so right(4) of each "q" shows which card
        // asked.
        for (int i = 0; i < 10; ++i) {
            const QString imei = QStringLiteral("35291511418%1").arg(2300 + i);
            cards << new PhoneCard(unit("sold", {{"id", 600 + i}, {"imei1", json::js(imei)}}), book,
                                   page);
            v->addWidget(cards.last());
        }
        navigator->push(page);
        testing::showInWindow(navigator, 412, 915);
        // All ten searches are counted at once, but only four requests go out. They are the first
        // four cards, in creation order.
        QCOMPARE(book->searches(), 10);
        QVERIFY(gate.waitForArrival(4));
        QCOMPARE(book->requestsSent(), 4);
        QCOMPARE(book->inFlight(), 4);
        QStringList asked;
        for (int i = 0; i < 4; ++i)
            asked << gate.request(i).queryValue("q").right(4);
        QCOMPARE(asked, (QStringList{"2300", "2301", "2302", "2303"}));

        // One answer frees one request: the fifth phone's search, which waited longer than
        // the first phone's next step.
        gate.release(0);
        QVERIFY(gate.waitForArrival(5));
        QCOMPARE(gate.request(4).queryValue("q").right(4), QStringLiteral("2304"));
        QCOMPARE(book->inFlight(), 4);

        gate.open();
        QVERIFY(testing::waitUntil([&] {
            return std::none_of(cards.begin(), cards.end(),
                                [](PhoneCard *c) { return c->finding(); });
        }));
        // After opening the gate, no card is still finding and no toast appears. The book never
        // had more than four requests on their way.
        QCOMPARE(book->peakInFlight(), 4);
        QCOMPARE(book->inFlight(), 0);
        QCOMPARE(testing::toastText(page), QString());
    }

    // ---- The card's parts ----

    void copyingTheSecondImei()
    {
        auto *card = show(unit("in_stock"));
        // Cleared first so the comparison proves that the copy button inside imei2Row wrote the
        // unit's IMEI 2.
        QGuiApplication::clipboard()->clear();
        card->findChild<QWidget *>(QStringLiteral("imei2Row"))
            ->findChild<QToolButton *>(QStringLiteral("copy"))
            ->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(imeiA2));
        QVERIFY(testing::waitForToast(card).startsWith(QStringLiteral("IMEI 2")));
    }

    void aUnitWithoutStatusOrProduct()
    {
        env->server.on("GET", "/sales", salesList({}, {}));
        // A unit with only an id and IMEI 1. The empty status gives all three steps and starts a
        // search that comes to nothing after two list requests.
        json::object u{{"id", 9}, {"imei1", imeiA}};
        auto *card = show(u);
        waitTraced(card);
        QCOMPARE(textOf(card, "title"), QStringLiteral("Phone"));
        QCOMPARE(textOf(card, "statusLabel"), QString());
        QVERIFY(!card->findChild<QWidget *>(QStringLiteral("productHint")));
        QVERIFY(card->findChild<QWidget *>(QStringLiteral("phoneTile")));
        // The after-sale step has an empty title and reads "Current status". Without a product,
        // the card shows the phone tile and no product hint.
        QCOMPARE(textOf(card, "afterSaleStep/stepTitle"), QString());
        QCOMPARE(textOf(card, "afterSaleStep/stepLine"), QStringLiteral("Current status"));
        QCOMPARE(textOf(card, "purchaseStep/stepLine"),
                 QStringLiteral("Purchase details not available"));
        QCOMPARE(facts(card).at(0), QStringLiteral("Cost=—"));
        QCOMPARE(env->server.count("GET", "/sales"), 2);
    }

    void aSoldPhoneWithoutImeiSearchesNothing()
    {
        json::object u = unit("sold");
        // IMEI 1 is emptied while IMEI 2 stays set. The card still does not search and shows
        // "Invoice not found" at once.
        u["imei1"] = "";
        auto *card = show(u);
        QVERIFY(!card->finding());
        QCOMPARE(textOf(card, "saleStep/stepLine"), QStringLiteral("Invoice not found"));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.log().size(), 0);
    }

    void aPhoneBackInStockWithASale()
    {
        // An in-stock phone with a sale in its record shows no sale step, yet its facts list "Sold
        // for". The in-stock count runs to the sale date, three days after the bill date, instead
        // of to now.
        auto *card = show(unit("in_stock", {{"sale", sale(9, {})}}));
        QVERIFY(!card->findChild<QWidget *>(QStringLiteral("saleStep")));
        QCOMPARE(facts(card),
                 (QStringList{"Cost=₹15,400.00", "In stock for=3 days", "Sold for=₹17,999.00"}));
    }
};

// Expands to main(), which creates the application object that the widgets and clipboard need and
// runs every private slot of TestImeiTrace.
QTEST_MAIN(TestImeiTrace)
#include "tst_imei_trace.moc"
