// The demo server bills like a real shop, over real HTTP: a bill made at the counter carries
// the GST split from inclusive prices (or GST added on top), HSN, IMEI and quantity on its lines,
// a number in the series of the saved bills, and can be returned; a sale, a purchase, a return
// and a replacement move the shop's stock, its phones by IMEI and its dashboard; a shop
// registered in the run starts with its own empty data and keeps its own.

#include "../docs/pdf_check.h"

#include "base/format.h"
#include "fixtures.h"
#include "fixtures_gstin.h"
#include "invoice/invoice_pdf.h"
#include "invoice/invoice_values.h"
#include "screens/sales/invoice_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QDate>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The financial year of a date as bills are numbered in it: "25-26".
QString financialYear(const QDate &date)
{
    // The financial year starts in month 4, so month 3 of year N belongs to the year that began in
    // N-1, and month 4 of N to the one that begins in N. Each half is the year modulo 100, padded
    // to two digits with '0'. A start year ending in 09 therefore gives "09-10", never "9-10",
    // matching the series part of an invoice number.
    const int start = date.month() >= 4 ? date.year() : date.year() - 1;
    return QStringLiteral("%1-%2")
        .arg(start % 100, 2, 10, QLatin1Char('0'))
        .arg((start + 1) % 100, 2, 10, QLatin1Char('0'));
}

// A sale line for one phone of product 11, chosen by its IMEI record id instead of a quantity. The
// rate is the price of the whole phone. The first test sells record 101 this way and then expects
// the saved line's qty to read 1.
json::object phoneLine(int imeiId, int rate)
{
    return json::object{{"product_id", 11}, {"imei_id", imeiId}, {"rate", rate}};
}

// A sale line of product 302 at 499 a piece, in `qty` pieces. The first test shows the server
// gives it HSN 8504. Two pieces inclusive of GST make 998, of which 845.76 is taxable. One piece
// with GST on top, less a bill discount of 99, is 400 taxable plus 72 of tax.
json::object chargerLine(int qty)
{
    return json::object{{"product_id", 302}, {"qty", qty}, {"rate", 499}};
}

// The body of a counter bill dated today, with no payments. `inclusive` goes out as tax_inclusive,
// true meaning the rates already hold the GST. An empty customer object is left out of the body
// entirely; that is how the tests send a bill with no buyer.
json::object bill(json::array items, json::object customer, bool inclusive = true)
{
    json::object body{{"invoice_date", json::js(common::ymd(QDate::currentDate()))},
                      {"tax_inclusive", inclusive}};
    if (!customer.empty())
        body["customer"] = customer;
    body["items"] = std::move(items);
    body["payments"] = json::array{};
    return body;
}

// A number read under `key`. The direct QCOMPARE(num(...), 14405.93) checks lean on QCOMPARE's
// fuzzy comparison of doubles. Sums of several figures go through paise instead, so they compare
// exactly.
double num(const json::object &o, std::string_view key)
{
    return common::numOf(json::at(o, key));
}

// The i-th line of a saved sale's "items", copied out as an object. The array is taken as present.
// The tests read lines in the order they sent them, phone first and charger second in the first
// test.
json::object itemOf(const json::object &sale, size_t i)
{
    return json::arrayAt(sale, "items")->at(i).as_object();
}

// An amount in whole paise, as the figures are compared.
qint64 paise(double amount)
{
    // Rounds to whole paise so that figures and sums compare exactly as integers. 14405.93 x 100
    // is not exactly 1440593 in a double, but qRound64 brings it there. Likewise 0.1 + 0.2 comes
    // out as 30 rather than 30.000000000000004.
    return qRound64(amount * 100);
}

// A report's key figure by its label; NaN when it has none.
double figureOf(const json::value &report, const char *label)
{
    // Walks the report's "summary" list of label and value pairs and returns the first exact label
    // match. NaN for a label or list that is not there keeps a mislabelled figure from passing as
    // a zero.
    if (const json::array *figures = json::arrayAt(report, "summary"))
        for (const json::value &f : *figures)
            if (common::str(json::at(f, "label")) == QLatin1String(label))
                return common::numOf(json::at(f, "value"));
    return qQNaN();
}

// A line of a profit and loss statement by its label; NaN when it has none.
double pnlLine(const json::value &report, const char *label)
{
    // Works like figureOf but over a profit and loss report's "lines", reading "amount" instead of
    // "value". aReturnCountsAlikeInEveryReport reads the same label through both helpers and
    // expects them to agree.
    if (const json::array *lines = json::arrayAt(report, "lines"))
        for (const json::value &l : *lines)
            if (common::str(json::at(l, "label")) == QLatin1String(label))
                return common::numOf(json::at(l, "amount"));
    return qQNaN();
}

// The rows of one section of a report whose rows are sections ("by_hsn", "b2b", ...).
json::array sectionOf(const json::value &report, const char *section)
{
    // When "rows" or the section is absent, the result is an empty array. Callers can then loop or
    // sum over it without checking for a null pointer, and a section that is not there simply
    // counts as zero.
    const json::object *rows = json::objectAt(report, "rows");
    const json::array *list = rows ? json::arrayAt(*rows, section) : nullptr;
    return list ? *list : json::array{};
}

// The sum of a key over rows, in whole paise.
qint64 sumOf(const json::array &rows, std::initializer_list<std::string_view> keys)
{
    // Each row's value is rounded to paise before it is added. The total is therefore the sum of
    // the figures as a report shows them, not the rounded sum of the raw doubles. For example,
    // 845.755 and 845.755 would add to 169152 paise, not 169151.
    qint64 out = 0;
    for (const json::value &r : rows)
        for (std::string_view k : keys)
            out += paise(common::numOf(json::at(r, k)));
    return out;
}

// A bill of two accessory lines, 785.75 x 2 and 1,499, with a bill discount of 100.35, for a
// buyer of the state.
json::object discountedBill(bool inclusive, const QString &state)
{
    // Two lines: 785.75 x 2 = 1,571.50 of product 303, and 1 x 1,499 of product 302, for 3,070.50
    // before the bill discount. The odd paise of 785.75 and 100.35 mean the discount shares and
    // the GST fall on uneven paise. The tests of these bills check them to the paisa.
    json::object body =
        bill(json::array{json::object{{"product_id", 303}, {"qty", 2}, {"rate", 785.75}},
                         json::object{{"product_id", 302}, {"qty", 1}, {"rate", 1499}}},
             json::object{{"name", "Meera Joshi"}, {"state_code", json::js(state)}}, inclusive);
    // The bill-level discount. aBillDiscountIsInItsLinesAndAReturnGivesBackWhatTheyCameTo expects
    // the server to move it wholly into the lines' discounts, leaving bill_discount plus discount
    // at 0 on the saved bill.
    body["bill_discount"] = 100.35;
    return body;
}

// An amount as the invoice screen shows it ("₹2,517.07", "- ₹100.35", "-₹0.15"), in paise.
qint64 shownPaise(QString shown)
{
    // Keeps only digits, points and minus signs. "₹2,517.07" becomes "2517.07", or 251707 paise,
    // and "- ₹100.35" becomes "-100.35", or -10035. The pattern is static, so it is built once for
    // the whole run.
    static const QRegularExpression notPart(QStringLiteral("[^0-9.-]"));
    return paise(shown.remove(notPart).toDouble());
}

// One request of the walk over the demo server's routes.
struct Call {
    // Compared as upper-case text by send and refusal. send answers -1 for any other verb, and
    // refusal an ApiException of status -1.
    QByteArray method;
    // The concrete path as sent, with real ids filled in, not the installed route pattern with its
    // "*".
    QString path;
    json::object body = {};              // a JSON body (GET: the query)
    std::optional<FormFields> form = {}; // sent as an upload instead
    bool file = false;                   // a file, fetched as downloads are
};

} // namespace

// Every test talks over HTTP to one demo-server process started in initTestCase and kept for the
// whole run. The demo shop's data therefore carries from test to test. Tests measure changes
// against a reading taken first, or they register a shop of their own when they need figures that
// hold their own bills alone.
class TestDemoServer : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::Env> env;
    // The demo-server child process. After refused figures and after each request of the route
    // walk, the tests require it to still be Running, and they put the tail of its standard error
    // into the failure message.
    QProcess server;
    // The run's temporary folder. It holds the port file the server writes and the large receipt
    // uploaded in theDemoKeepsNoRequest; both go when the folder goes.
    QTemporaryDir dir;
    QUrl url;

    // Posts, waits for the answer and unwraps it to its record. A refusal comes out of
    // testing::await as an ApiException, as send's catch shows. Tests that expect a refusal
    // therefore use testing::failure instead of this helper.
    json::object post(const QString &path, json::object body)
    {
        return json::record(testing::await(Api::post(path, std::move(body))));
    }
    // Gives the raw answer, list or record. Callers take rows with json::rows or a record with
    // json::record. For a GET, `query` is sent as the query of the request.
    json::value get(const QString &path, json::object query = {})
    {
        return testing::await(Api::get(path, std::move(query)));
    }
    // The shop's phones whose IMEI holds the text, as the IMEI search lists them.
    json::array phonesByImei(const QString &imei)
    {
        // An empty text is sent from aNewShopStartsEmpty to check that a new shop holds no phones.
        return json::rows(get(QStringLiteral("/stock/imeis"), json::object{{"q", json::js(imei)}}));
    }
    json::object phoneByImei(const QString &imei)
    {
        // Gives the phone only when exactly one matches. No match and an ambiguous partial text
        // both give an empty object, which the tests read as "no such phone".
        const json::array found = phonesByImei(imei);
        return found.size() == 1 ? found.front().as_object() : json::object{};
    }
    json::object onShelf(const QString &imei)
    {
        // The counter search. A phone counts as on the shelf only when it is the single hit. The
        // sale, return and replacement tests watch it drop out of this search and come back.
        const json::array hits =
            json::rows(get(QStringLiteral("/lookup"), json::object{{"q", json::js(imei)}}));
        return hits.size() == 1 ? hits.front().as_object() : json::object{};
    }
    // A phone model of the shop signed in, bought at `cost` from a supplier of its own on a bill
    // of one phone, and kept for sale at `price`: the product as the server stored it.
    json::object stockOnePhone(const char *model, int cost, int price, const QString &imei,
                               const char *billNo)
    {
        // Everything is created in the shop signed in at the time of the call, so a registered
        // shop gets its own supplier. Each call posts a new supplier.
        // aReturnCountsAlikeInEveryReport calls this three times with the same name and mobile, so
        // the server must take the repeats.
        const json::object supplier =
            post(QStringLiteral("/suppliers"), json::object{{"name", "Vidarbha Telecom"},
                                                            {"mobile", "9822000111"},
                                                            {"state_code", "27"}});
        // A mobile product of brand 1 at 18 % GST, with the cost and price given. Its id is what
        // the sale lines and stock checks use later.
        const json::object product =
            post(QStringLiteral("/products"), json::object{{"type", "mobile"},
                                                           {"name", model},
                                                           {"brand_id", 1},
                                                           {"hsn", "8517"},
                                                           {"gst_percent", 18},
                                                           {"purchase_price", cost},
                                                           {"sale_price", price},
                                                           {"low_stock_alert", 1}});
        // One purchase line with no qty and the IMEI sent as text. It is unpaid and undiscounted.
        // The purchase's answer is not kept; callers see its effect through stockOf and onShelf.
        post(QStringLiteral("/purchases"),
             json::object{{"supplier_id", supplier.at("id")},
                          {"bill_no", billNo},
                          {"bill_date", json::js(common::ymd(QDate::currentDate()))},
                          {"discount", 0},
                          {"paid_amount", 0},
                          {"items", json::array{json::object{{"product_id", product.at("id")},
                                                             {"rate", cost},
                                                             {"gst_percent", 18},
                                                             {"imeis", json::js(imei)}}}}});
        // Returns the product rather than the purchase. Callers need its id for sale lines and
        // stock, and they find the phone's imei_id through onShelf.
        return product;
    }
    double stockOf(const json::value &productId)
    {
        // Reads the product record's stock_qty. The id goes through common::str, so a numeric id
        // and a text id both build the same path.
        return num(json::record(get(QStringLiteral("/products/") + common::str(productId))),
                   "stock_qty");
    }
    double dashboard(std::string_view figure)
    {
        // One top-level figure of the dashboard record, such as mobiles_in_stock or today_sales.
        return num(json::record(get(QStringLiteral("/dashboard"))), figure);
    }
    // Signs in as a new shop registered with the mobile number; its token.
    QString registerShop(const char *mobile, const char *name)
    {
        // The token is cleared first, so the OTP check goes out without the demo shop's token. A
        // number the server has not seen gets a registration token. Each test registers its own
        // number, because a registered number signs straight back into its shop, as
        // aNewShopStartsEmpty shows.
        testing::await(Api::clearToken());
        const json::value verified =
            testing::await(Api::post(QStringLiteral("/auth/verify-otp"),
                                     json::object{{"mobile", mobile}, {"otp", "123456"}}));
        const QString registration = common::str(json::at(verified, "registration_token"));
        // A multipart upload of the shop's details with no file. std::nullopt stands where a
        // file's path goes, and "logo" is the name its field would take, as the receipt upload in
        // theDemoKeepsNoRequest shows.
        const json::value made = testing::await(
            Api::multipart(QStringLiteral("/auth/register"),
                           {{QStringLiteral("registration_token"), registration},
                            {QStringLiteral("shop_name"), QString::fromLatin1(name)},
                            {QStringLiteral("owner_name"), QStringLiteral("Suresh Naidu")},
                            {QStringLiteral("address"), QStringLiteral("Shop 3, Station Road")},
                            {QStringLiteral("city"), QStringLiteral("Nagpur")},
                            {QStringLiteral("pincode"), QStringLiteral("440001")},
                            {QStringLiteral("state_code"), QStringLiteral("27")}},
                           std::nullopt, QStringLiteral("logo")));
        const QString token = common::str(json::at(made, "token"));
        // Saved so that every later call of the test acts as the new shop. init restores the demo
        // token before the next test, and tests that go on in the demo shop save that token
        // themselves.
        testing::await(Api::saveToken(token));
        return token;
    }
    // The number of the newest saved bill, in its series: "SM/25-26/141" gives 141.
    int newestNumber()
    {
        // Assumes the sales list puts the newest bill first. An empty list gives 0, which the
        // first test rejects with QVERIFY(last > 0).
        const json::array rows = json::rows(get(QStringLiteral("/sales")));
        return rows.empty()
                   ? 0
                   : common::str(rows.front().as_object(), "invoice_no").section(u'/', -1).toInt();
    }

    // Sends one request of the walk and gives the status of its answer: 200 for any answer the
    // client took, the status of a refusal, 0 when none came.
    int send(const Call &c)
    {
        // A file flag wins over a form, and a form over the method. A Call with a form therefore
        // goes up as a multipart upload whatever its method field says.
        try {
            // A download gives its own status, so a file route may answer anything. The walk still
            // requires that status to be between 200 and 299.
            if (c.file)
                return testing::await(Api::download(c.path)).status;
            if (c.form)
                testing::await(Api::multipart(c.path, *c.form, std::nullopt, QString()));
            else if (c.method == "GET")
                testing::await(Api::get(c.path, c.body));
            else if (c.method == "POST")
                testing::await(Api::post(c.path, c.body));
            else if (c.method == "PUT")
                testing::await(Api::put(c.path, c.body));
            else if (c.method == "PATCH")
                testing::await(Api::patch(c.path, c.body));
            else if (c.method == "DELETE")
                testing::await(Api::del(c.path));
            else
                return -1;
            // Other calls give no status in hand. Reaching this line means the client took the
            // answer, so it counts as 200.
            return 200;
        } catch (const ApiException &e) {
            // A refusal keeps the server's status, such as 404 or 422. The walk prints it in its
            // failure message.
            return e.status;
        } catch (const std::exception &e) {
            // Any other failure is logged with the method and path and counted as 0, such as a
            // dropped connection when the server has died. The walk's 2xx check then fails.
            qWarning("%s %s: %s", c.method.constData(), qPrintable(c.path), e.what());
            return 0;
        }
    }
    // The refusal a request of the walk meets; status -1 when it is taken.
    ApiException refusal(const Call &c)
    {
        // Uses the same order as send, a form before the method. The rows of
        // aFigureNoShopCouldSendIsRefusedAtItsField are all POST, PUT or PATCH.
        if (c.form)
            return testing::failure(Api::multipart(c.path, *c.form, std::nullopt, QString()));
        if (c.method == "POST")
            return testing::failure(Api::post(c.path, c.body));
        if (c.method == "PUT")
            return testing::failure(Api::put(c.path, c.body));
        if (c.method == "PATCH")
            return testing::failure(Api::patch(c.path, c.body));
        // A status of -1 never equals 422, so a method this helper does not handle fails the
        // caller's status check.
        return ApiException(-1, QStringLiteral("no such method"));
    }
    // Every list and record that a refused save could have changed, as the server answers them.
    QByteArray stored()
    {
        // A snapshot taken before and after a refused request: each read serialised, joined with
        // newlines, then this month's salary. The two byte strings are compared whole. Any change
        // to these lists or records, even in their order, makes them differ.
        QByteArray out;
        for (const char *path :
             {"/sales", "/sales/1042", "/purchases", "/purchases/121", "/expenses", "/customers",
              "/suppliers", "/staff", "/staff/2", "/products/302", "/stock/summary"})
            out += json::serialize(get(QString::fromLatin1(path))) + '\n';
        out += json::serialize(
            get(QStringLiteral("/salary"), json::object{{"month", json::js(thisMonth())}}));
        return out;
    }
    // Today as a year-month-day string. It is sent as bill, invoice and expense dates and as
    // report bounds, and it replaces "TODAY" in the refused-figure rows.
    QString today() const { return common::ymd(QDate::currentDate()); }
    // The "yyyy-MM" month the salary routes take. It also replaces "MONTH" in the refused-figure
    // rows.
    QString thisMonth() const { return QDate::currentDate().toString(QStringLiteral("yyyy-MM")); }
    // The id of the record a save answered with.
    QString idOf(const json::object &saved) { return common::str(saved, "id"); }
    json::object newCustomer(const char *kind)
    {
        // `kind` is "customers" or "suppliers", so the same body makes either kind of party. The
        // walk deletes a party made just before rather than one the other tests read.
        return post(QStringLiteral("/") + QLatin1String(kind),
                    json::object{{"name", "Route Walk Traders"},
                                 {"mobile", "9822000999"},
                                 {"state_code", "27"}});
    }
    json::object accessoryPurchase()
    {
        return post(QStringLiteral("/purchases"),
                    json::object{{"supplier_id", 23},
                                 {"bill_no", "BAW/RW-1"},
                                 {"bill_date", json::js(today())},
                                 {"discount", 0},
                                 {"paid_amount", 0},
                                 {"items", json::array{json::object{{"product_id", 302},
                                                                    {"rate", 790},
                                                                    {"gst_percent", 18},
                                                                    {"qty", 2}}}}});
    }
    json::object newProduct()
    {
        return post(QStringLiteral("/products"), json::object{{"type", "accessory"},
                                                              {"name", "Route Walk Cable"},
                                                              {"category", "charger"},
                                                              {"gst_percent", 18},
                                                              {"sale_price", 199}});
    }
    json::object newExpense()
    {
        // A fresh expense for the edit and delete routes. The amount goes as the text "250", not a
        // number.
        return post(QStringLiteral("/expenses"), json::object{{"amount", "250"},
                                                              {"expense_date", json::js(today())},
                                                              {"category", "tea"},
                                                              {"mode", "cash"}});
    }
    // Plausible requests for one route of the demo server (its method and path as installed),
    // made ready with the records they need; none for a route the walk does not know yet.
    QList<Call> plan(const QByteArray &method, const QString &route)
    {
        const QString key = QString::fromLatin1(method) + u' ' + route;
        auto is = [&key](const char *k) { return key == QLatin1String(k); };
        // Routes that answer a read without more.
        static const QStringList reads{"/dashboard",
                                       "/settings",
                                       "/notifications",
                                       "/notifications/unread-count",
                                       "/pages",
                                       "/meta",
                                       "/me",
                                       "/sales",
                                       "/customers",
                                       "/suppliers",
                                       "/purchases",
                                       "/expenses",
                                       "/staff",
                                       "/products",
                                       "/stock/summary",
                                       "/catalog",
                                       "/tickets",
                                       "/gallery/bills",
                                       "/gallery/summary",
                                       "/purchases/9001",
                                       "/suppliers/901",
                                       "/sales/9001"};
        // Reads that need no id or query go out as they are. The set includes a few paths with ids
        // in them, which match only when installed as routes of their own.
        if (method == "GET" && reads.contains(route))
            return {{method, route}};
        if (is("GET /lookup"))
            return {{method, route, {{"q", "galaxy"}}}};
        if (is("GET /stock/imeis"))
            return {{method, route, {{"q", "35"}}}};
        if (is("GET /salary"))
            return {{method, route, {{"month", json::js(thisMonth())}}}};
        // File routes are fetched as downloads, here a fixed file name under /files.
        if (is("GET /files/*"))
            return {{method, QStringLiteral("/files/diwali-offer.svg"), {}, {}, true}};
        if (is("GET /gallery/logo.svg") || is("GET /gallery/phone.png"))
            return {{method, route, {}, {}, true}};
        if (is("GET /pages/*"))
            return {{method, QStringLiteral("/pages/refund-policy")}};
        // Only an expense with a receipt has one to fetch, so the first expense whose has_receipt
        // is true gives /expenses/<id>/receipt. The expenses list keeps its rows under "data".
        // With no such expense there is no call, and the walk fails with "no request is planned".
        if (is("GET /expenses/*")) {
            for (const json::value &e :
                 json::rows(*json::at(get(QStringLiteral("/expenses")), "data")))
                if (const json::value *has = json::at(e, "has_receipt");
                    has && has->is_bool() && has->get_bool())
                    return {
                        {method,
                         QStringLiteral("/expenses/%1/receipt").arg(common::str(json::at(e, "id"))),
                         {},
                         {},
                         true}};
            return {};
        }
        if (is("GET /sales/*"))
            return {{method, QStringLiteral("/sales/1042")},
                    {method, QStringLiteral("/sales/1042/items/10421/replacement-options")}};
        if (is("GET /customers/*"))
            return {{method, QStringLiteral("/customers/11")}};
        if (is("GET /suppliers/*"))
            return {{method, QStringLiteral("/suppliers/21")}};
        if (is("GET /purchases/*"))
            return {{method, QStringLiteral("/purchases/121")}};
        if (is("GET /staff/*"))
            return {{method, QStringLiteral("/staff/1")}};
        if (is("GET /products/*"))
            return {{method, QStringLiteral("/products/11")},
                    {method, QStringLiteral("/products/302/movements")}};
        // One request for each report kind, each over the span from a fixed early date to today,
        // so every report reads all of the shop's bills.
        if (is("GET /reports/*")) {
            QList<Call> all;
            for (const char *report : {"sales", "gst", "purchases", "profit", "pnl", "stock"})
                all.append({method,
                            QStringLiteral("/reports/") + QLatin1String(report),
                            {{"from", json::js(common::ymd(QDate(2020, 1, 1)))},
                             {"to", json::js(today())}}});
            return all;
        }
        if (is("GET /tickets/*"))
            return {{method, QStringLiteral("/tickets/1048")}};
        // The attachment route needs the id of a message of ticket 1048, and the first message's
        // id is used. A ticket with no messages gives no call.
        if (is("GET /ticket-files/*")) {
            const json::object ticket = json::record(get(QStringLiteral("/tickets/1048")));
            const json::array *messages = json::arrayAt(ticket, "messages");
            if (!messages || messages->empty())
                return {};
            return {
                {method,
                 QStringLiteral("/ticket-files/") + common::str(json::at(messages->at(0), "id")),
                 {},
                 {},
                 true}};
        }

        // The settings save goes up as a form with every field set to what the server holds, so
        // the walk saves without changing the shop's details. state_code leads, and the other keys
        // are read the same way.
        if (is("POST /settings")) {
            const json::object shop = json::record(get(QStringLiteral("/settings")));
            FormFields fields{{QStringLiteral("state_code"), common::str(shop, "state_code")}};
            for (const char *k :
                 {"shop_name", "owner_name", "address", "city", "pincode", "alt_mobile", "email",
                  "gstin", "invoice_prefix", "invoice_terms", "upi_id", "bank_details"})
                fields.append({QString::fromLatin1(k), common::str(shop, k)});
            return {{method, route, {}, fields}};
        }
        // One notification marked read by id, then all of them.
        if (is("POST /notifications/*"))
            return {{method, QStringLiteral("/notifications/2/read")},
                    {method, QStringLiteral("/notifications/read-all")}};
        if (is("POST /account/delete"))
            return {{method, route, {{"confirm", true}}}};
        // demoMobile and demoCode come from the demo module, so this sign-in is the demo shop's.
        if (is("POST /auth/send-otp"))
            return {{method, route, {{"mobile", demo::demoMobile}}}};
        if (is("POST /auth/verify-otp"))
            return {{method, route, {{"mobile", demo::demoMobile}, {"otp", demo::demoCode}}}};
        // A registration token is fetched first with a number used by no other test, then spent in
        // the form. A number already registered would sign in instead of giving a registration
        // token.
        if (is("POST /auth/register")) {
            const json::value verified = testing::await(
                Api::post(QStringLiteral("/auth/verify-otp"),
                          json::object{{"mobile", "9811122299"}, {"otp", demo::demoCode}}));
            return {{method,
                     route,
                     {},
                     FormFields{{QStringLiteral("registration_token"),
                                 common::str(json::at(verified, "registration_token"))},
                                {QStringLiteral("shop_name"), QStringLiteral("Route Walk Mobiles")},
                                {QStringLiteral("owner_name"), QStringLiteral("Anil Jadhav")},
                                {QStringLiteral("address"), QStringLiteral("Shop 9, Tilak Road")},
                                {QStringLiteral("city"), QStringLiteral("Pune")},
                                {QStringLiteral("pincode"), QStringLiteral("411030")},
                                {QStringLiteral("state_code"), QStringLiteral("27")}}}};
        }
        // The walk saves the demo token again after every route, so a logout here does not carry
        // over to the next row.
        if (is("POST /auth/logout"))
            return {{method, route}};
        // A new expense sent as a form upload with no file attached.
        if (is("POST /expenses"))
            return {{method,
                     route,
                     {},
                     FormFields{{QStringLiteral("amount"), QStringLiteral("120")},
                                {QStringLiteral("expense_date"), today()},
                                {QStringLiteral("category"), QStringLiteral("courier")},
                                {QStringLiteral("mode"), QStringLiteral("upi")}}}};
        // The form's _method field of PUT asks for the POST to be taken as an edit of the expense
        // made just before.
        if (is("POST /expenses/*"))
            return {{method,
                     QStringLiteral("/expenses/") + idOf(newExpense()),
                     {},
                     FormFields{{QStringLiteral("_method"), QStringLiteral("PUT")},
                                {QStringLiteral("amount"), QStringLiteral("260")},
                                {QStringLiteral("expense_date"), today()},
                                {QStringLiteral("category"), QStringLiteral("tea")},
                                {QStringLiteral("mode"), QStringLiteral("cash")}}}};
        // The JSON edit of another fresh expense, so this route and the form route never touch the
        // same record.
        if (is("PUT /expenses/*"))
            return {{method,
                     QStringLiteral("/expenses/") + idOf(newExpense()),
                     {{"amount", "270"},
                      {"expense_date", json::js(today())},
                      {"category", "tea"},
                      {"mode", "cash"}}}};
        if (is("DELETE /expenses/*"))
            return {{method, QStringLiteral("/expenses/") + idOf(newExpense())}};
        // Collects 100 in cash against bill 1042.
        if (is("POST /sales/*"))
            return {{method,
                     QStringLiteral("/sales/1042/payments"),
                     {{"mode", "cash"}, {"amount", 100}}}};
        // A bill of one charger with no customer.
        if (is("POST /sales"))
            return {{method, route, bill(json::array{chargerLine(1)}, {})}};
        if (is("POST /customers") || is("POST /suppliers"))
            return {
                {method,
                 route,
                 {{"name", "Kothrud Mobile Hub"}, {"mobile", "9822000777"}, {"state_code", "27"}}}};
        // Customer 20 and, below, supplier 22 are edited with fixed values. Running the walk again
        // writes the same thing.
        if (is("PUT /customers/*"))
            return {{method,
                     QStringLiteral("/customers/20"),
                     {{"name", "Pooja Nair"},
                      {"mobile", "9876501234"},
                      {"address", "Viman Nagar"},
                      {"state_code", "27"}}}};
        if (is("PUT /suppliers/*"))
            return {{method,
                     QStringLiteral("/suppliers/22"),
                     {{"name", "Metro Telecom LLP"},
                      {"mobile", "9561234567"},
                      {"gstin", "27AAHFM4321L1Z6"},
                      {"address", "Nana Peth"},
                      {"state_code", "27"}}}};
        // Each delete removes a party made just before, never one of the demo's own.
        if (is("DELETE /customers/*"))
            return {{method, QStringLiteral("/customers/") + idOf(newCustomer("customers"))}};
        if (is("DELETE /suppliers/*"))
            return {{method, QStringLiteral("/suppliers/") + idOf(newCustomer("suppliers"))}};
        // A purchase of 4 pieces of product 303 at 105 from supplier 23, unpaid.
        if (is("POST /purchases"))
            return {
                {method,
                 route,
                 {{"supplier_id", 23},
                  {"bill_no", "BAW/RW-2"},
                  {"bill_date", json::js(today())},
                  {"discount", 0},
                  {"paid_amount", 0},
                  {"items",
                   json::array{json::object{
                       {"product_id", 303}, {"rate", 105}, {"gst_percent", 18}, {"qty", 4}}}}}}};
        // Sends back the purchase's own paid_amount. The payment route runs while the figure
        // recorded as paid stays the same.
        if (is("PATCH /purchases/*")) {
            const json::object kept = json::record(get(QStringLiteral("/purchases/121")));
            return {{method,
                     QStringLiteral("/purchases/121/payment"),
                     {{"paid_amount", json::value(common::numOf(kept, "paid_amount"))}}}};
        }
        if (is("DELETE /purchases/*"))
            return {{method, QStringLiteral("/purchases/") + idOf(accessoryPurchase())}};
        if (is("POST /staff"))
            return {
                {method,
                 route,
                 {{"name", "Sagar Pawar"}, {"mobile", "9822000666"}, {"monthly_salary", 14000}}}};
        // Sends back the member's own name, mobile and salary, leaving staff 2 as it was.
        if (is("PUT /staff/*")) {
            const json::object member = json::record(get(QStringLiteral("/staff/2")));
            return {{method,
                     QStringLiteral("/staff/2"),
                     {{"name", member.at("name")},
                      {"mobile", member.at("mobile")},
                      {"monthly_salary", member.at("monthly_salary")}}}};
        }
        // The same toggle call on staff 3, sent twice in a row.
        if (is("POST /staff/*"))
            return {{method, QStringLiteral("/staff/3/toggle")},
                    {method, QStringLiteral("/staff/3/toggle")}};
        if (is("POST /salary"))
            return {{method,
                     route,
                     {{"staff_id", 1},
                      {"month", json::js(thisMonth())},
                      {"type", "advance"},
                      {"amount", 500},
                      {"paid_on", json::js(today())},
                      {"mode", "cash"}}}};
        // An advance of 300 is entered first and then deleted by its id. Unlike POST /salary's own
        // request, it sends no paid_on.
        if (is("DELETE /salary/*")) {
            const json::object entry =
                post(QStringLiteral("/salary"), json::object{{"staff_id", 1},
                                                             {"month", json::js(thisMonth())},
                                                             {"type", "advance"},
                                                             {"amount", 300},
                                                             {"mode", "cash"}});
            return {{method, QStringLiteral("/salary/") + idOf(entry)}};
        }
        if (is("POST /products"))
            return {{method,
                     route,
                     {{"type", "accessory"},
                      {"name", "Braided Type-C Cable 2m"},
                      {"category", "charger"},
                      {"gst_percent", 18},
                      {"sale_price", 349}}}};
        // Sets product 302's sale price to 499, the rate the tests' charger lines use.
        if (is("PUT /products/*"))
            return {{method, QStringLiteral("/products/302"), {{"sale_price", 499}}}};
        // Adds one piece to product 302's stock, with a note.
        if (is("POST /products/*"))
            return {{method,
                     QStringLiteral("/products/302/adjust-stock"),
                     {{"qty", 1}, {"notes", "Found in the drawer"}}}};
        if (is("DELETE /products/*"))
            return {{method, QStringLiteral("/products/") + idOf(newProduct())}};
        // A real selection: one item new to the shop, with its prices, and one it has.
        if (is("POST /catalog/import"))
            return {{method,
                     route,
                     {{"items", json::array{json::object{{"catalog_item_id", 502},
                                                         {"sale_price", 2799},
                                                         {"purchase_price", 1900}},
                                            json::object{{"catalog_item_id", 501}}}}}}};
        // A support ticket opened as a form with no file.
        if (is("POST /tickets"))
            return {
                {method,
                 route,
                 {},
                 FormFields{{QStringLiteral("subject"), QStringLiteral("Bill not printing")},
                            {QStringLiteral("category"), QStringLiteral("billing")},
                            {QStringLiteral("priority"), QStringLiteral("normal")},
                            {QStringLiteral("message"), QStringLiteral("The A4 bill is blank.")}}}};
        // A reply to ticket 1048, sent as a form, and the closing of ticket 1047.
        if (is("POST /tickets/*"))
            return {{method,
                     QStringLiteral("/tickets/1048/reply"),
                     {},
                     FormFields{{QStringLiteral("message"), QStringLiteral("Thank you.")}}},
                    {method, QStringLiteral("/tickets/1047/close")}};
        // A route matched by no branch gets no call, and the walk fails it with "no request is
        // planned for this route". A route newly installed by the server needs a branch here.
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The client environment comes first. init resets it before each test and cleanupTestCase
        // releases it.
        env = std::make_unique<testing::Env>();
        // The server program's path comes from a build-time define. When the file is absent, the
        // whole class is skipped rather than failed.
        const QString program = QStringLiteral(VELMORA_DEMO_SERVER);
        if (!QFileInfo::exists(program))
            QSKIP("demo-server is not built");
        const QString portFile = dir.filePath(QStringLiteral("port"));
        // The server is given a file to write its port into instead of a port, so the test reads
        // the port back from that file.
        server.start(program, {QStringLiteral("--port-file"), portFile});
        QVERIFY(server.waitForStarted());
        // Polls for up to 60,000 ms until the file holds something, and fails the run if it stays
        // empty. The whole file is then read as the port text.
        QVERIFY(testing::waitUntil([&] { return QFileInfo(portFile).size() > 0; }, 60000));
        QFile f(portFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        url = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(QString::fromLatin1(f.readAll())));
    }
    void init()
    {
        // Each test starts from a reset client environment, pointed at the demo server and signed
        // in as the demo shop, whatever shop or server the previous test left. The server's own
        // data is not reset.
        env->reset();
        Api::setServer(url);
        testing::await(Api::saveToken(QStringLiteral("demo-token")));
    }
    void cleanupTestCase()
    {
        // The process is killed rather than asked to stop. waitForFinished reaps it before the
        // environment is released.
        server.kill();
        server.waitForFinished();
        env.reset();
    }

    void aCounterBillSplitsTheGstFromInclusivePrices()
    {
        // The phone must be on the shelf before the sale. After it, the same lookup must come back
        // empty.
        const json::array hits =
            json::rows(get(QStringLiteral("/lookup"), json::object{{"q", "356789104567891"}}));
        QCOMPARE(hits.size(), size_t(1));
        // The newest number before the sale, say 141. The new bill must then be number 142 in the
        // "SM/" series of the current financial year.
        const int last = newestNumber();
        QVERIFY(last > 0);
        // A phone at 16,999 and two chargers at 499, all GST-inclusive, to a buyer of state 27,
        // the shop's own. The tax is therefore CGST and SGST, with no IGST.
        const json::object sale =
            post(QStringLiteral("/sales"), bill(json::array{phoneLine(101, 16999), chargerLine(2)},
                                                json::object{{"name", "Priya Deshmukh"},
                                                             {"mobile", "9822012345"},
                                                             {"state_code", "27"}}));
        // The next number in the series of the saved bills.
        QCOMPARE(common::str(sale, "invoice_no"),
                 QStringLiteral("SM/%1/%2").arg(financialYear(QDate::currentDate())).arg(last + 1));
        // The new bill also heads the saved list, the one newestNumber reads.
        QCOMPARE(newestNumber(), last + 1);
        const json::object phone = itemOf(sale, 0);
        QCOMPARE(common::str(phone, "hsn"), QStringLiteral("8517"));
        QCOMPARE(common::str(*json::objectAt(phone, "imei"), "imei1"),
                 QStringLiteral("356789104567891"));
        QCOMPARE(num(phone, "qty"), 1.0);
        QCOMPARE(num(phone, "gst_percent"), 18.0);
        // 16,999 with 18 % inside: 14,405.93 taxable and 2,593.07 of GST, half each way.
        QCOMPARE(num(phone, "taxable"), 14405.93);
        QCOMPARE(num(phone, "cgst") + num(phone, "sgst"), 2593.07);
        // 2,593.07 halves to 1,296.535, which no paisa figure holds. The two heads can therefore
        // only come within a paisa of each other, and 0.015 allows one paisa but not two.
        QVERIFY(qAbs(num(phone, "cgst") - num(phone, "sgst")) < 0.015);
        QCOMPARE(num(phone, "igst"), 0.0);
        QCOMPARE(num(phone, "total"), 16999.0);
        const json::object charger = itemOf(sale, 1);
        QCOMPARE(common::str(charger, "hsn"), QStringLiteral("8504"));
        QCOMPARE(num(charger, "qty"), 2.0);
        // 2 x 499 = 998 inclusive, which is 845.76 taxable, the figure added below.
        QCOMPARE(num(charger, "total"), 998.0);
        // 16,999 + 998 = 17,997.
        QCOMPARE(num(sale, "total"), 17997.0);
        // The bill's taxable value is the lines' added together. CGST plus SGST is the rest of the
        // total, so this bill carries no round-off.
        QCOMPARE(num(sale, "taxable"), 14405.93 + 845.76);
        QCOMPARE(num(sale, "cgst") + num(sale, "sgst"), 17997.0 - (14405.93 + 845.76));
        // No payment was sent, so the bill is due.
        QCOMPARE(common::str(sale, "status"), QStringLiteral("due"));
        // Opened again, as the invoice does.
        const json::object again =
            json::record(get(QStringLiteral("/sales/") + common::str(sale, "id")));
        QCOMPARE(common::str(again, "invoice_no"), common::str(sale, "invoice_no"));
        // The phone is sold: the counter finds it no more.
        QVERIFY(json::rows(get(QStringLiteral("/lookup"), json::object{{"q", "356789104567891"}}))
                    .empty());
    }

    void anotherStateIsBilledWithIgstAndGstOnTop()
    {
        // State 29 is not the shop's 27, so IGST applies. `false` puts the GST on top of the rate.
        json::object body = bill(json::array{chargerLine(1)},
                                 json::object{{"name", "Rahul Iyer"}, {"state_code", "29"}}, false);
        body["bill_discount"] = 99;
        const json::object sale = post(QStringLiteral("/sales"), body);
        const json::object line = itemOf(sale, 0);
        // 499 less the bill discount of 99 is taxed at 18 % on top: 72.00 of IGST.
        QCOMPARE(num(line, "taxable"), 400.0);
        QCOMPARE(num(line, "igst"), 72.0);
        QCOMPARE(num(line, "cgst"), 0.0);
        QCOMPARE(num(sale, "total"), 472.0);
    }

    // A bill is made out to the buyer it was sent for and taxed by the state sent. A mobile the
    // shop knows (Kavya Reddy's, of state 29, at Hinjewadi) says only whether this is that
    // customer: under her name, in any case, or with no name typed, it is; under another name
    // it is another buyer, kept as a customer of its own. Her record stays hers.
    void aBillIsMadeOutToTheBuyerItWasSentFor_data()
    {
        // name, state, gstin and address are what is typed for the buyer. billedTo and
        // billedAddress are what the bill must show. `hers` says whether the bill lands on
        // customer record 19, and `igst` whether the tax is IGST.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("billedTo");
        QTest::addColumn<QString>("billedAddress");
        QTest::addColumn<bool>("hers");
        QTest::addColumn<bool>("igst");
        const QString firm = QStringLiteral("Kaveri Telecom Pvt Ltd");
        const QString jayanagar = QStringLiteral("No. 14, 2nd Cross, Jayanagar, Bengaluru 560011");
        // The only row that sends a GSTIN. It alone must appear among the day's B2B rows, under
        // that GSTIN and the firm's name.
        QTest::newRow("another buyer, a B2B bill to Karnataka")
            << firm << "29"
            << "29AAGCK4521M1Z7" << jayanagar << firm << jayanagar << false << true;
        QTest::newRow("another buyer in the shop's state") << "Kaveri Traders"
                                                           << "27" << QString() << "Camp, Pune"
                                                           << "Kaveri Traders"
                                                           << "Camp, Pune" << false << false;
        // The known customer's name typed in capitals: the bill keeps the name as typed but takes
        // the address from the stored record, and the customer stays record 19.
        QTest::newRow("her name in capitals") << "KAVYA REDDY"
                                              << "29" << QString() << QString() << "KAVYA REDDY"
                                              << "Hinjewadi Phase 1" << true << true;
        // No name typed: the bill takes the stored name and address of the customer behind the
        // mobile.
        QTest::newRow("no name typed")
            << QString() << "29" << QString() << QString() << "Kavya Reddy"
            << "Hinjewadi Phase 1" << true << true;
        // The known name with the shop's own state chosen: still record 19, but taxed by state 27
        // with CGST and SGST. The stored record keeps state 29, as checked below.
        QTest::newRow("her name, the shop's state chosen")
            << "Kavya Reddy"
            << "27" << QString() << QString() << "Kavya Reddy"
            << "Hinjewadi Phase 1" << true << false;
    }
    void aBillIsMadeOutToTheBuyerItWasSentFor()
    {
        QFETCH(QString, name);
        QFETCH(QString, state);
        QFETCH(QString, gstin);
        QFETCH(QString, address);
        QFETCH(QString, billedTo);
        QFETCH(QString, billedAddress);
        QFETCH(bool, hers);
        QFETCH(bool, igst);
        // The mobile of the demo's customer record 19. Every row sends it, so only the name
        // decides whether the buyer is that customer.
        const QString kavya = QStringLiteral("9845012345");
        json::object typed{
            {"name", json::js(name)}, {"mobile", json::js(kavya)}, {"state_code", json::js(state)}};
        // The GSTIN and address keys are sent only when the row has them, so empty text never goes
        // out as a value.
        if (!gstin.isEmpty())
            typed["gstin"] = json::js(gstin);
        if (!address.isEmpty())
            typed["address"] = json::js(address);
        // A single charger, so the bill's tax is that one line's tax, as compared below.
        const json::object sale =
            post(QStringLiteral("/sales"), bill(json::array{chargerLine(1)}, typed));
        const json::object *customer = json::objectAt(sale, "customer");
        QVERIFY(customer);
        QCOMPARE(common::str(*customer, "name"), billedTo);
        QCOMPARE(common::str(sale, "customer_name"), billedTo);
        QCOMPARE(common::str(*customer, "mobile"), kavya);
        QCOMPARE(common::str(*customer, "state_code"), state);
        QCOMPARE(common::str(*customer, "gstin"), gstin);
        QCOMPARE(common::str(*customer, "address"), billedAddress);
        // The tax follows the state sent: the shop is in 27.
        QCOMPARE(num(sale, "igst") > 0, igst);
        QCOMPARE(num(sale, "cgst") > 0, !igst);
        // The bill's three heads add up to the single line's tax, to the paisa.
        QCOMPARE(paise(num(sale, "igst") + num(sale, "cgst") + num(sale, "sgst")),
                 paise(num(itemOf(sale, 0), "tax")));
        // The customer it is kept as.
        const QString id = common::str(*customer, "id");
        // Record 19 is the known customer. Any other id means the server made a new customer for
        // this buyer.
        QCOMPARE(id == QLatin1String("19"), hers);
        const json::object kept = json::record(get(QStringLiteral("/customers/") + id));
        // Compared regardless of case, since a name typed in capitals stays in capitals on the
        // bill. The customer kept is read back by its id.
        QCOMPARE(common::str(kept, "name").toLower(), billedTo.toLower());
        QCOMPARE(common::str(kept, "mobile"), kavya);
        // Whatever the row sent, record 19 keeps its own name, state 29 and no GSTIN.
        const json::object her = json::record(get(QStringLiteral("/customers/19")));
        QCOMPARE(common::str(her, "name"), QStringLiteral("Kavya Reddy"));
        QCOMPARE(common::str(her, "state_code"), QStringLiteral("29"));
        QCOMPARE(common::str(her, "gstin"), QString());
        // A bill with a GSTIN is a B2B bill, one without it a B2C bill.
        const json::value report =
            get(QStringLiteral("/reports/gst"),
                json::object{{"from", json::js(today())}, {"to", json::js(today())}});
        // The bill is found among today's B2B rows by its invoice number. It must be there exactly
        // when a GSTIN was sent, with that GSTIN and the billed name.
        bool b2b = false;
        for (const json::value &row : sectionOf(report, "b2b"))
            if (common::str(json::at(row, "invoice_no")) == common::str(sale, "invoice_no")) {
                b2b = true;
                QCOMPARE(common::str(json::at(row, "gstin")), gstin);
                QCOMPARE(common::str(json::at(row, "customer")), billedTo);
            }
        QCOMPARE(b2b, !gstin.isEmpty());
    }

    // An inter-state bill without a GSTIN is a B2C bill: its IGST stands in the B2C block with
    // its taxable value.
    void theB2cBlockCarriesIgst()
    {
        // The b2c block of today's GST report, or an empty object when the report has none.
        auto b2c = [this] {
            const json::value report =
                get(QStringLiteral("/reports/gst"),
                    json::object{{"from", json::js(today())}, {"to", json::js(today())}});
            const json::object *rows = json::objectAt(report, "rows");
            const json::object *block = rows ? json::objectAt(*rows, "b2c") : nullptr;
            return block ? *block : json::object{};
        };
        // Read before the sale. The server holds the other tests' bills too, so only the change
        // made by this one bill is compared.
        const json::object before = b2c();
        // The block must carry an igst key even before this bill, so its figure is part of the
        // report itself.
        QVERIFY(json::at(before, "igst"));
        // Two chargers inclusive of GST to a buyer of state 32 with no GSTIN. The bill is
        // inter-state, so IGST, and goes to the B2C block.
        const json::object sale =
            post(QStringLiteral("/sales"),
                 bill(json::array{chargerLine(2)},
                      json::object{{"name", "Meera Pillai"}, {"state_code", "32"}}));
        QVERIFY(num(sale, "igst") > 0);
        const json::object after = b2c();
        // Exactly one invoice more. The taxable value and IGST grow by the bill's own, and CGST
        // and SGST do not move.
        QCOMPARE(num(after, "invoices") - num(before, "invoices"), 1.0);
        QCOMPARE(paise(num(after, "taxable")) - paise(num(before, "taxable")),
                 paise(num(sale, "taxable")));
        QCOMPARE(paise(num(after, "igst")) - paise(num(before, "igst")), paise(num(sale, "igst")));
        QCOMPARE(paise(num(after, "cgst")), paise(num(before, "cgst")));
        QCOMPARE(paise(num(after, "sgst")), paise(num(before, "sgst")));
    }

    void checkCharacters_data()
    {
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("problem");
        // The message for a GSTIN whose form is right but whose last character does not agree with
        // the others.
        const QString mismatch = QStringLiteral(
            "The last character of this GSTIN does not match the others: check it for a typing "
            "mistake.");
        // An empty problem means the GSTIN is taken.
        QTest::newRow("valid, Maharashtra") << "27AAPFU0939F1ZV" << QString();
        QTest::newRow("valid, Karnataka") << "29AAGCD2468M1Z4" << QString();
        QTest::newRow("valid, the demo shop") << "27ABCDE1234F1Z0" << QString();
        QTest::newRow("a wrong check character") << "27ABCDE1234F1Z5" << mismatch;
        QTest::newRow("two characters swapped") << "27AAPFU9039F1ZV" << mismatch;
        // "29ABC" would fail the PAN rule as well, yet the length is what gets reported. The first
        // problem found is the only one reported, and length comes before the rest.
        QTest::newRow("too short") << "29ABC"
                                   << "A GSTIN has 15 characters: this one has 5.";
        QTest::newRow("too long") << "27AAPFU0939F1ZV1"
                                  << "A GSTIN has 15 characters: this one has 16.";
        // "00" is two digits but no state code, so it fails the same rule as letters in that
        // place.
        QTest::newRow("no state code") << "00AAPFU0939F1ZV"
                                       << "A GSTIN begins with the 2 digits of a state code.";
        QTest::newRow("letters for the state") << "MHAAPFU0939F1ZV"
                                               << "A GSTIN begins with the 2 digits of a state "
                                                  "code.";
        QTest::newRow("a digit in the PAN's letters")
            << "27AAPF10939F1ZV"
            << "Characters 3 to 12 of a GSTIN are a PAN: 5 letters, 4 digits, a letter.";
        // Lower case is refused at the PAN rule rather than turned to upper case first.
        QTest::newRow("lower case") << "27aapfu0939f1zv"
                                    << "Characters 3 to 12 of a GSTIN are a PAN: 5 letters, 4 "
                                       "digits, a letter.";
        QTest::newRow("entity 0") << "27AAPFU0939F0ZV"
                                  << "The 13th character of a GSTIN is 1-9 or a letter.";
        QTest::newRow("no Z") << "27AAPFU0939F1YV"
                              << "The 14th character of a GSTIN is Z.";
    }
    void checkCharacters()
    {
        QFETCH(QString, gstin);
        QFETCH(QString, problem);
        // gstin::problem gives an empty string for a GSTIN it takes, and otherwise the message of
        // its first problem.
        QCOMPARE(gstin::problem(gstin), problem);
    }

    void theCheckCharacterOfFourteen()
    {
        // Takes the first fourteen characters and gives the fifteenth they call for.
        // "27AAPFU0939F1Z" gives 'V', which agrees with the valid Maharashtra row of
        // checkCharacters_data.
        QCOMPARE(gstin::checkCharacter(QStringLiteral("27AAPFU0939F1Z")), QChar(u'V'));
        QCOMPARE(gstin::checkCharacter(QStringLiteral("29ABCDE1234F1Z")), QChar(u'W'));
        // A null QChar both for a lower-case character and for too few characters. Neither is an
        // error of its own.
        QCOMPARE(gstin::checkCharacter(QStringLiteral("27AAPFU0939F1z")), QChar());
        QCOMPARE(gstin::checkCharacter(QStringLiteral("27AAPFU")), QChar());
    }

    // What the server says of a GSTIN sent with a state: under the GSTIN when it cannot exist,
    // under the state when that is not the one the GSTIN names.
    void aGstinIsJudgedWithItsState_data()
    {
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("atState");
        QTest::addColumn<QString>("message");
        QTest::newRow("the same state") << "29AAGCD2468M1Z4"
                                        << "29"
                                        << "29" << false << QString();
        // A GSTIN of state 29 sent with state 27 is refused at the state, atState true, and the
        // message names both codes.
        QTest::newRow("another state")
            << "29AAGCD2468M1Z4"
            << "27"
            << "29" << true
            << "This GSTIN is of state 29, not of state 27: choose its state or check the GSTIN.";
        // With no state sent, there is nothing to hold the GSTIN against, so there is no refusal.
        QTest::newRow("no state sent")
            << "29AAGCD2468M1Z4" << QString() << "29" << false << QString();
        // A half-typed GSTIN is refused under its own key, even though its first two digits name
        // 29 and 27 was sent. The GSTIN's own problem comes first. stateOf still reads the state
        // from those two digits.
        QTest::newRow("half typed")
            << "29ABC"
            << "27"
            << "29" << false << "A GSTIN has 15 characters: this one has 5.";
        // No GSTIN at all: nothing is judged and no state is named.
        QTest::newRow("none") << QString() << "27" << QString() << false << QString();
    }
    void aGstinIsJudgedWithItsState()
    {
        QFETCH(QString, gstin);
        QFETCH(QString, state);
        QFETCH(QString, named);
        QFETCH(bool, atState);
        QFETCH(QString, message);
        // stateOf gives the state code the GSTIN begins with, or empty text when there is none.
        QCOMPARE(gstin::stateOf(gstin), named);
        const gstin::Refusal said = gstin::judge(gstin, state);
        QCOMPARE(said.message, message);
        QCOMPARE(said.atState, atState);
    }

    // The demo shop's GSTINs, its own and its parties', are GSTINs that can exist, each of the
    // state its record names.
    void everyGstinOfTheShopIsOne()
    {
        // Every GSTIN read is collected, and at least five must turn up, so the test cannot pass
        // while judging none.
        QStringList seen;
        // Parties without a GSTIN are skipped. Each GSTIN must raise no problem and must name its
        // own record's state_code.
        auto judge = [&](const json::object &record, const char *what) {
            const QString g = common::str(record, "gstin");
            if (g.isEmpty())
                return;
            seen << g;
            QVERIFY2(gstin::problem(g).isEmpty(), qPrintable(QLatin1String(what) + u' ' + g));
            QCOMPARE(common::str(record, "state_code"), gstin::stateOf(g));
        };
        judge(json::record(get(QStringLiteral("/settings"))), "shop");
        // Only the first page of each list is read.
        for (const char *kind : {"/customers", "/suppliers"})
            for (const json::value &party :
                 json::rows(get(QString::fromLatin1(kind), json::object{{"page", 1}})))
                judge(party.as_object(), kind);
        QVERIFY(seen.size() >= 5);
    }

    // The server judges every GSTIN it is sent, the program none: a GSTIN that cannot exist is
    // refused under its key, a state that is not the GSTIN's under the state's, for a bill's
    // customer and for a party; a well-formed one of the state sent is taken.
    void theServerJudgesEveryGstin_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("key"); // "" when it is taken
        QTest::newRow("a bill, a wrong check character") << "/sales"
                                                         << "29AAGCD2468M1Z5"
                                                         << "29"
                                                         << "customer.gstin";
        QTest::newRow("a bill, another state") << "/sales"
                                               << "29AAGCD2468M1Z4"
                                               << "27"
                                               << "customer.state_code";
        QTest::newRow("a bill, well formed") << "/sales"
                                             << "29AAGCD2468M1Z4"
                                             << "29" << QString();
        QTest::newRow("a customer, half typed") << "/customers"
                                                << "29ABC"
                                                << "29"
                                                << "gstin";
        QTest::newRow("a customer, a wrong check character") << "/customers"
                                                             << "27AAPFU0939F1ZW"
                                                             << "27"
                                                             << "gstin";
        QTest::newRow("a supplier, another state") << "/suppliers"
                                                   << "29AAGCD2468M1Z4"
                                                   << "27"
                                                   << "state_code";
        QTest::newRow("a supplier, well formed") << "/suppliers"
                                                 << "27AAPFU0939F1ZV"
                                                 << "27" << QString();
    }
    void theServerJudgesEveryGstin()
    {
        QFETCH(QString, path);
        QFETCH(QString, gstin);
        QFETCH(QString, state);
        QFETCH(QString, key);
        // The same party goes out as a customer or supplier body, or inside a bill as its
        // customer.
        const json::object party{{"name", "Deccan Digital"},
                                 {"gstin", json::js(gstin)},
                                 {"state_code", json::js(state)}};
        const json::object body = path == QLatin1String("/sales")
                                      ? bill(json::array{chargerLine(1)}, party, true)
                                      : party;
        // An accepted request must be a row whose key is empty. A refused one must come back 422
        // with a message under the expected key, such as "customer.gstin" for a bill's customer.
        try {
            const json::object made = json::record(testing::await(Api::post(path, body)));
            QVERIFY2(key.isEmpty(), "accepted");
            // A bill keeps it with its customer.
            const json::object *customer = json::objectAt(made, "customer");
            // A bill's GSTIN is read from its customer, and a party's from the record itself.
            QCOMPARE(common::str(customer ? *customer : made, "gstin"), gstin);
        } catch (const ApiException &e) {
            QVERIFY2(!key.isEmpty(), qPrintable(e.full()));
            QCOMPARE(e.status, 422);
            QVERIFY2(e.field(key.toStdString()).has_value(), qPrintable(e.full()));
        }
    }

    // A phone has one or two IMEIs: a purchase line of text of three is refused at the line's
    // key, naming the line and the code from which it holds too many, and the bill stores
    // nothing, its other phones neither; no code is dropped.
    void aPurchaseLineOfThreeCodesIsRefused()
    {
        // Model 13 has no stock in the demo, as
        // aSaleAndAPurchaseMoveTheStockTheTraceAndTheDashboard checks. Its stock and the
        // purchases' total are read before the attempt.
        const json::value model = 13;
        const double before = stockOf(model);
        // The "total" of the purchases list. It is compared after the refusal to show that no bill
        // was added.
        auto bills = [&] { return num(get(QStringLiteral("/purchases")).as_object(), "total"); };
        const double billsBefore = bills();
        const QStringList codes{"351111222233331", "351111222233349", "351111222233356",
                                "351111222233364"};
        auto line = [&](const QString &imeis) {
            return json::object{{"product_id", model},
                                {"rate", 13830},
                                {"gst_percent", 18},
                                {"imeis", json::js(imeis)}};
        };
        const ApiException e = testing::failure(Api::post(
            QStringLiteral("/purchases"),
            json::object{{"supplier_id", 22},
                         {"bill_no", "MT-9002"},
                         {"bill_date", json::js(common::ymd(QDate::currentDate()))},
                         {"discount", 0},
                         {"paid_amount", 0},
                         {"items", json::array{line(codes.at(0)),
                                               line(codes.at(1) + "\n" + codes.at(2) + ", " +
                                                    codes.at(3) + ", 351111222233372")}}}));
        QCOMPARE(e.status, 422);
        QCOMPARE(e.field("items.1.imeis"),
                 std::optional<QString>(QStringLiteral(
                     "Line 2 of the IMEIs of item 2 (Samsung Galaxy M34 5G) holds 3 IMEIs: a "
                     "phone has at most two. Put each phone on its own line, from "
                     "351111222233372.")));
        // The first item is well-formed on its own and carries no message.
        QCOMPARE(e.field("items.0.imeis"), std::nullopt);
        // Nothing was stored: the stock and the purchases' total are unchanged, and none of the
        // four codes is known.
        QCOMPARE(stockOf(model), before);
        QCOMPARE(bills(), billsBefore);
        for (const QString &code : codes)
            QVERIFY2(phoneByImei(code).empty(), qPrintable(code));
    }

    // A line of text of separators alone is a phone without its code: the bill is refused at
    // its line's key, naming the line of text and the bill's item it is on, and stores nothing,
    // its other phones neither.
    void aPurchaseLineOfSeparatorsAloneIsRefusedWhole_data()
    {
        QTest::addColumn<QString>("imeis");
        QTest::addColumn<int>("textLine");
        QTest::newRow("commas") << ", ," << 1;
        QTest::newRow("a slash and a comma") << "/ ," << 1;
        QTest::newRow("after a phone") << "351111222233422\n, ," << 2;
        QTest::newRow("between phones") << "351111222233422\n , \n351111222233430" << 2;
        QTest::newRow("after a blank line") << "351111222233422\n\n," << 3;
    }
    void aPurchaseLineOfSeparatorsAloneIsRefusedWhole()
    {
        QFETCH(QString, imeis);
        QFETCH(int, textLine);
        const json::value model = 13;
        const double before = stockOf(model);
        auto bills = [&] { return num(get(QStringLiteral("/purchases")).as_object(), "total"); };
        const double billsBefore = bills();
        // A valid first item, which must not be stored either when the second is refused.
        const QString first = QStringLiteral("351111222233414");
        auto line = [&](const QString &text) {
            return json::object{{"product_id", model},
                                {"rate", 13830},
                                {"gst_percent", 18},
                                {"imeis", json::js(text)}};
        };
        const ApiException e = testing::failure(
            Api::post(QStringLiteral("/purchases"),
                      json::object{{"supplier_id", 22},
                                   {"bill_no", "MT-9003"},
                                   {"bill_date", json::js(today())},
                                   {"discount", 0},
                                   {"paid_amount", 0},
                                   {"items", json::array{line(first), line(imeis)}}}));
        QCOMPARE(e.status, 422);
        const std::optional<QString> message = e.field("items.1.imeis");
        QVERIFY2(message, qPrintable(e.full()));
        // Only the start of the message is fixed. It names the line of text and item 2 by the
        // product's name.
        QVERIFY2(message->startsWith(
                     QStringLiteral("Line %1 of the IMEIs of item 2 (Samsung Galaxy M34 5G) "
                                    "holds no IMEI")
                         .arg(textLine)),
                 qPrintable(*message));
        QCOMPARE(e.field("items.0.imeis"), std::nullopt);
        QCOMPARE(stockOf(model), before);
        QCOMPARE(bills(), billsBefore);
        QVERIFY(phoneByImei(first).empty());
        // Splitting on commas, blanks and slashes gives the codes the text does hold. None of them
        // may be stored.
        for (const QString &code :
             imeis.split(QRegularExpression(QStringLiteral("[,\\s/]+")), Qt::SkipEmptyParts))
            QVERIFY2(phoneByImei(code).empty(), qPrintable(code));
    }

    // The catalog's selection is added whole with one request, by the demo shop and by a shop
    // registered in the run alike, and the server answers on.
    void aCatalogImportIsTakenAndTheServerStillAnswers()
    {
        auto import = [this](json::array items) {
            return post(QStringLiteral("/catalog/import"),
                        json::object{{"items", std::move(items)}});
        };
        // Item 504 is new to the demo shop and sent with its prices. Item 501 is one the shop
        // already has, so it is skipped rather than refused.
        const json::object done = import(json::array{
            json::object{{"catalog_item_id", 504}, {"sale_price", 899}, {"purchase_price", 600}},
            json::object{{"catalog_item_id", 501}}});
        // Both id arrays are compared as exact serialised text, order included.
        QCOMPARE(json::serialize(done.at("added")), QByteArray("[504]"));
        QCOMPARE(json::serialize(done.at("skipped_already_added")), QByteArray("[501]"));
        // The import is found as an accessory product with the prices sent and no stock.
        const json::array found = json::rows(get(
            QStringLiteral("/products"), json::object{{"type", "accessory"}, {"q", "Bassheads"}}));
        QCOMPARE(found.size(), size_t(1));
        const json::object product = found.front().as_object();
        QCOMPARE(num(product, "sale_price"), 899.0);
        QCOMPARE(num(product, "purchase_price"), 600.0);
        QCOMPARE(num(product, "stock_qty"), 0.0);
        // The catalog listing now links the item to the product made from it.
        const json::array listed =
            json::rows(get(QStringLiteral("/catalog"), json::object{{"q", "Bassheads"}}));
        QCOMPARE(listed.size(), size_t(1));
        QCOMPARE(common::str(json::at(listed.front(), "added_product_id")),
                 common::str(product, "id"));
        // An item the catalog does not have refuses the whole selection.
        const ApiException unknown = testing::failure(Api::post(
            QStringLiteral("/catalog/import"),
            json::object{{"items", json::array{json::object{{"catalog_item_id", 506}},
                                               json::object{{"catalog_item_id", 99999}}}}}));
        // A single unknown id refuses the whole selection with 422 at that item's key. The product
        // search after it shows that nothing of the selection was added.
        QCOMPARE(unknown.status, 422);
        QVERIFY2(unknown.field("items.1.catalog_item_id").has_value(), qPrintable(unknown.full()));
        QVERIFY(
            json::rows(get(QStringLiteral("/products"), json::object{{"q", "Wave Buds"}})).empty());
        // Still the demo shop signed in, checked before switching to a new shop.
        QCOMPARE(common::str(json::record(get(QStringLiteral("/me"))), "shop_name"),
                 QStringLiteral("Sai Mobiles"));
        // A shop registered in the run chooses from the whole catalog.
        registerShop("9811122288", "Om Sai Telecom");
        // Item 501, which the demo shop already had, is added for the new shop, since a shop's
        // products are its own. Its product list then holds that one item.
        const json::object own = import(json::array{json::object{{"catalog_item_id", 501}}});
        QCOMPARE(json::serialize(own.at("added")), QByteArray("[501]"));
        QCOMPARE(json::rows(get(QStringLiteral("/products"))).size(), size_t(1));
        QCOMPARE(common::str(json::record(get(QStringLiteral("/me"))), "shop_name"),
                 QStringLiteral("Om Sai Telecom"));
    }

    void aCounterBillCanBeReturned()
    {
        // The stock of the model of the phone with this IMEI, read before selling phone record
        // 104. The later checks rest on both being the same unit.
        const double before = stockOf(onShelf(QStringLiteral("862012345678903")).at("product_id"));
        const json::object sale =
            post(QStringLiteral("/sales"), bill(json::array{phoneLine(104, 15499)}, {}));
        const QString id = common::str(sale, "id");
        const json::object line = itemOf(sale, 0);
        // The sale takes one off the model's stock.
        QCOMPARE(stockOf(line.at("product_id")), before - 1);
        // Returning one piece of the line with the full 15,499 refunded must produce a credit note
        // number.
        const json::object done = post(
            QStringLiteral("/sales/") + id + QStringLiteral("/return"),
            json::object{
                {"items", json::array{json::object{{"sale_item_id", line.at("id")}, {"qty", 1}}}},
                {"refund_mode", "cash"},
                {"refund_amount", 15499},
                {"reason", "Changed mind"}});
        QVERIFY(!common::str(done, "credit_note_no").isEmpty());
        const json::object returned = json::record(get(QStringLiteral("/sales/") + id));
        // The only line was returned whole, so the bill's status is "returned" and the line shows
        // one piece returned.
        QCOMPARE(common::str(returned, "status"), QStringLiteral("returned"));
        QCOMPARE(num(itemOf(returned, 0), "returned_qty"), 1.0);
        // Back in stock.
        QCOMPARE(json::rows(get(QStringLiteral("/lookup"), json::object{{"q", "862012345678903"}}))
                     .size(),
                 size_t(1));
        // The stock is back where it started and the IMEI is at the counter again, yet its status
        // reads "returned", not "in_stock".
        QCOMPARE(stockOf(line.at("product_id")), before);
        QCOMPARE(common::str(phoneByImei(QStringLiteral("862012345678903")), "status"),
                 QStringLiteral("returned"));
    }

    void aSaleAndAPurchaseMoveTheStockTheTraceAndTheDashboard()
    {
        const QString sold = QStringLiteral("862012345678929");
        const QString bought = QStringLiteral("352099001761481");
        // The phone must be on the shelf. Its product id and imei_id feed the sale line below.
        const json::object phone = onShelf(sold);
        QVERIFY(!phone.empty());
        const double modelStock = stockOf(phone.at("product_id"));
        // Dashboard figures are read first. Other tests' sales today count in them too, so only
        // changes are compared.
        const double mobiles = dashboard("mobiles_in_stock");
        const double todaySales = dashboard("today_sales");

        // Sold at the counter: off the shelf, in the day's sales, traced to its bill.
        const json::object sale =
            post(QStringLiteral("/sales"),
                 bill(json::array{json::object{{"product_id", phone.at("product_id")},
                                               {"imei_id", phone.at("imei_id")},
                                               {"rate", 18999}}},
                      {}));
        QCOMPARE(stockOf(phone.at("product_id")), modelStock - 1);
        QCOMPARE(dashboard("mobiles_in_stock"), mobiles - 1);
        // Today's sales grow by the bill's 18,999.
        QCOMPARE(dashboard("today_sales"), todaySales + 18999);
        QVERIFY(onShelf(sold).empty());
        QCOMPARE(common::str(phoneByImei(sold), "status"), QStringLiteral("sold"));
        // Searching sales by the sold IMEI must put this bill first.
        const json::array bills =
            json::rows(get(QStringLiteral("/sales"), json::object{{"q", json::js(sold)}}));
        QVERIFY(!bills.empty());
        QCOMPARE(common::str(bills.front().as_object(), "id"), common::str(sale, "id"));

        // Bought on a purchase bill: a model the shop had none of.
        const json::value model = 13;
        // Model 13 starts at 0 in the demo, so buying one must make it exactly 1.
        QCOMPARE(stockOf(model), 0.0);
        const json::object purchase =
            post(QStringLiteral("/purchases"),
                 json::object{{"supplier_id", 22},
                              {"bill_no", "MT-9001"},
                              {"bill_date", json::js(common::ymd(QDate::currentDate()))},
                              {"discount", 0},
                              {"paid_amount", 0},
                              {"items", json::array{json::object{{"product_id", model},
                                                                 {"rate", 13830},
                                                                 {"gst_percent", 18},
                                                                 {"imeis", json::js(bought)}}}}});
        QCOMPARE(stockOf(model), 1.0);
        // mobiles_in_stock is back where it started: one phone out, one in.
        QCOMPARE(dashboard("mobiles_in_stock"), mobiles);
        const json::object unit = phoneByImei(bought);
        QCOMPARE(common::str(unit, "status"), QStringLiteral("in_stock"));
        QCOMPARE(common::str(unit, "product_id"), QStringLiteral("13"));
        // The bought phone's record links the purchase that brought it in.
        QVERIFY(json::objectAt(unit, "purchase"));
        QCOMPARE(common::str(*json::objectAt(unit, "purchase"), "id"), common::str(purchase, "id"));
        QVERIFY(!onShelf(bought).empty());
        // The same IMEI cannot come in twice.
        const ApiException again = testing::failure(Api::post(
            QStringLiteral("/purchases"),
            json::object{{"supplier_id", 22},
                         {"items", json::array{json::object{{"product_id", model},
                                                            {"rate", 13830},
                                                            {"gst_percent", 18},
                                                            {"imeis", json::js(bought)}}}}}));
        // A second purchase of the same IMEI is refused at items.0.imeis even though it sends no
        // bill number or date, and the stock stays at 1.
        QCOMPARE(again.status, 422);
        QVERIFY(again.field("items.0.imeis").has_value());
        QCOMPARE(stockOf(model), 1.0);
    }

    void aReplacedPhoneComesBackAsTheOwnerSays_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QString>("oldStatus");
        QTest::addColumn<QString>("cameBackAs");
        QTest::addColumn<double>("shelfChange");
        // shelfChange is the change in the model's stock: the sale takes one, the replacement of
        // the same model takes one, and the old phone adds one back only when it returns to stock.
        // A defective phone gives -2. One back in stock gives -1, and its status then reads
        // "replaced".
        QTest::newRow("defective") << "351234560012344"
                                   << "defective"
                                   << "defective" << -2.0;
        QTest::newRow("back in stock") << "356789104567917"
                                       << "in_stock"
                                       << "replaced" << -1.0;
    }
    void aReplacedPhoneComesBackAsTheOwnerSays()
    {
        QFETCH(QString, imei);
        QFETCH(QString, oldStatus);
        QFETCH(QString, cameBackAs);
        QFETCH(double, shelfChange);
        const json::object phone = onShelf(imei);
        QVERIFY(!phone.empty());
        const double before = stockOf(phone.at("product_id"));
        const json::object sale =
            post(QStringLiteral("/sales"),
                 bill(json::array{json::object{{"product_id", phone.at("product_id")},
                                               {"imei_id", phone.at("imei_id")},
                                               {"rate", 20000}}},
                      {}));
        const QString item = QStringLiteral("/sales/%1/items/%2")
                                 .arg(common::str(sale, "id"), common::str(itemOf(sale, 0), "id"));
        // The same model first.
        const json::array options = json::rows(get(item + QStringLiteral("/replacement-options")));
        QVERIFY(!options.empty());
        const json::object other = options.front().as_object();
        QCOMPARE(common::str(other, "product_id"), common::str(phone, "product_id"));
        const QString otherImei = common::str(other, "imei1");
        // There is no price difference. old_status alone decides where the returned phone goes.
        post(item + QStringLiteral("/replace"), json::object{{"new_imei_id", other.at("imei_id")},
                                                             {"old_status", json::js(oldStatus)},
                                                             {"reason", "Speaker"},
                                                             {"price_difference", 0}});
        QCOMPARE(stockOf(phone.at("product_id")), before + shelfChange);
        const json::object old = phoneByImei(imei);
        QCOMPARE(common::str(old, "status"), cameBackAs);
        // The bill no longer lists the old phone: its record names the bill.
        QVERIFY(json::objectAt(old, "sale"));
        QCOMPARE(common::str(*json::objectAt(old, "sale"), "id"), common::str(sale, "id"));
        // The new phone is sold, and searching sales by its IMEI finds the same bill.
        QCOMPARE(common::str(phoneByImei(otherImei), "status"), QStringLiteral("sold"));
        const json::array bills =
            json::rows(get(QStringLiteral("/sales"), json::object{{"q", json::js(otherImei)}}));
        QVERIFY(!bills.empty());
        QCOMPARE(common::str(bills.front().as_object(), "id"), common::str(sale, "id"));
        // Only a defective phone stays off the counter.
        QCOMPARE(onShelf(imei).empty(), cameBackAs == QLatin1String("defective"));
    }

    void aNewShopStartsEmpty()
    {
        // The same sign-up as registerShop, written out so each step can be checked.
        testing::await(Api::clearToken());
        const json::value verified =
            testing::await(Api::post(QStringLiteral("/auth/verify-otp"),
                                     json::object{{"mobile", "9811122233"}, {"otp", "123456"}}));
        const QString registration = common::str(json::at(verified, "registration_token"));
        QVERIFY(!registration.isEmpty());
        const json::value made = testing::await(
            Api::multipart(QStringLiteral("/auth/register"),
                           {{QStringLiteral("registration_token"), registration},
                            {QStringLiteral("shop_name"), QStringLiteral("Balaji Mobile Point")},
                            {QStringLiteral("owner_name"), QStringLiteral("Suresh Naidu")},
                            {QStringLiteral("address"), QStringLiteral("Shop 3, Station Road")},
                            {QStringLiteral("city"), QStringLiteral("Nagpur")},
                            {QStringLiteral("pincode"), QStringLiteral("440001")},
                            {QStringLiteral("state_code"), QStringLiteral("27")}},
                           std::nullopt, QStringLiteral("logo")));
        const QString token = common::str(json::at(made, "token"));
        QVERIFY(!token.isEmpty());
        // The new shop must get a token of its own, not the demo shop's.
        QVERIFY(token != QLatin1String("demo-token"));
        testing::await(Api::saveToken(token));
        QCOMPARE(common::str(json::record(get(QStringLiteral("/me"))), "shop_name"),
                 QStringLiteral("Balaji Mobile Point"));
        // Every list of the new shop is empty: sales, parties, counter hits, products, phones,
        // purchases, staff and expenses.
        QVERIFY(json::rows(get(QStringLiteral("/sales"))).empty());
        QVERIFY(json::rows(get(QStringLiteral("/customers"))).empty());
        QVERIFY(json::rows(get(QStringLiteral("/suppliers"))).empty());
        QVERIFY(json::rows(get(QStringLiteral("/lookup"), json::object{{"q", "galaxy"}})).empty());
        QVERIFY(json::rows(get(QStringLiteral("/products"))).empty());
        QVERIFY(phonesByImei(QString()).empty());
        QVERIFY(json::rows(get(QStringLiteral("/purchases"))).empty());
        QVERIFY(json::rows(get(QStringLiteral("/staff"))).empty());
        // The expenses list keeps its rows under "data".
        QVERIFY(json::rows(*json::at(get(QStringLiteral("/expenses")), "data")).empty());
        QCOMPARE(dashboard("mobiles_in_stock"), 0.0);
        // recent_bills is dereferenced without a check, so the dashboard must carry the key even
        // when there is nothing under it.
        QVERIFY(json::arrayAt(json::record(get(QStringLiteral("/dashboard"))), "recent_bills")
                    ->empty());
        // The sales report is read with no bounds. Its rows must be present and empty.
        const json::value sales = get(QStringLiteral("/reports/sales"));
        QVERIFY(json::arrayAt(sales, "rows") && json::arrayAt(sales, "rows")->empty());
        QCOMPARE(common::str(json::record(get(QStringLiteral("/settings"))), "shop_name"),
                 QStringLiteral("Balaji Mobile Point"));
        // Signing in again with the number opens this shop, not a new registration.
        const json::value again =
            testing::await(Api::post(QStringLiteral("/auth/verify-otp"),
                                     json::object{{"mobile", "9811122233"}, {"otp", "123456"}}));
        // A second OTP check with the same number gives the same token, so it signs in rather than
        // starting a new registration.
        QCOMPARE(common::str(json::at(again, "token")), token);
        // The demo shop keeps its own.
        testing::await(Api::saveToken(QStringLiteral("demo-token")));
        // Back as the demo shop, its sales are still there.
        QVERIFY(!json::rows(get(QStringLiteral("/sales"))).empty());
    }

    // A credit note's GST is split into CGST and SGST as the bill's was: the two heads add up to
    // the note to the paisa, each head's net is its own figures' difference, and "Net GST
    // payable" the sum of the nets. A ₹16,999 phone carries ₹2,593.07 of GST, which has no
    // even half. A shop of its own, so that no other note of the day evens the paisa out.
    void aCreditNoteSplitsItsGstAsTheBillDid()
    {
        registerShop("9811122266", "Ganesh Mobile Care");
        const QString imei = QStringLiteral("354812070019994");
        // One phone bought at 14,500 and sold at 16,999 inclusive of GST.
        const json::object product = stockOnePhone("Galaxy M35", 14500, 16999, imei, "VT-7");
        const json::object sale =
            post(QStringLiteral("/sales"),
                 bill(json::array{json::object{{"product_id", product.at("id")},
                                               {"imei_id", onShelf(imei).at("imei_id")},
                                               {"rate", 16999}}},
                      {}));
        const json::object line = itemOf(sale, 0);
        // 16,999 / 1.18 = 14,405.93 taxable, leaving 2,593.07 of GST, one paisa short of an even
        // split.
        QCOMPARE(paise(num(line, "cgst") + num(line, "sgst")), paise(2593.07));
        // Returned whole with the full refund, so the credit note carries all of the GST.
        post(QStringLiteral("/sales/") + common::str(sale, "id") + QStringLiteral("/return"),
             json::object{
                 {"items", json::array{json::object{{"sale_item_id", line.at("id")}, {"qty", 1}}}},
                 {"refund_mode", "cash"},
                 {"refund_amount", 16999},
                 {"reason", "Changed mind"}});

        const json::value report = get(QStringLiteral("/reports/gst"));
        const json::object *rows = json::objectAt(report, "rows");
        QVERIFY(rows);
        const json::array *notes = json::arrayAt(*rows, "credit_notes");
        // Exactly one credit note in the shop's report, worth the bill's whole GST.
        QVERIFY(notes && notes->size() == 1);
        QCOMPARE(paise(num(notes->at(0).as_object(), "gst")), paise(2593.07));
        // The heads are keyed by name, and there must be exactly three: CGST, SGST and IGST.
        QMap<QString, json::object> heads;
        for (const json::value &h : *json::arrayAt(*rows, "heads"))
            heads.insert(common::str(json::at(h, "head")), h.as_object());
        QCOMPARE(heads.size(), 3);
        // Split as the bill was.
        QCOMPARE(paise(num(heads[QStringLiteral("CGST")], "credit_notes")),
                 paise(num(line, "cgst")));
        QCOMPARE(paise(num(heads[QStringLiteral("SGST")], "credit_notes")),
                 paise(num(line, "sgst")));
        QCOMPARE(paise(num(heads[QStringLiteral("IGST")], "credit_notes")), 0);
        qint64 nets = 0;
        // Each head's net must be output less credit notes less input, in paise, and the nets are
        // added up for the summary.
        for (const json::object &h : heads) {
            const qint64 net = paise(num(h, "net"));
            QCOMPARE(net, paise(num(h, "output")) - paise(num(h, "credit_notes")) -
                              paise(num(h, "input")));
            nets += net;
        }
        // "Net GST payable" is read as text and parsed. Here output and credit note cancel, so the
        // nets come from the purchase's input alone: 18 % of 14,500 would put the figure at 2,610
        // below zero.
        QString payable;
        for (const json::value &f : *json::arrayAt(report, "summary"))
            if (common::str(json::at(f, "label")) == QLatin1String("Net GST payable"))
                payable = common::str(json::at(f, "value"));
        QVERIFY(!payable.isEmpty());
        QCOMPARE(paise(common::numOf(payable)), nets);
        // Back to the demo token for the rest of the run.
        testing::await(Api::saveToken(QStringLiteral("demo-token")));
    }

    // A bill discount is shared among the lines in proportion to their nets and is part of each
    // line's discount: a line's rate and pieces less its discount is what it bills, its taxable
    // value and GST make its total, and the lines' totals with the round-off are the bill.
    // Pieces returned are given back at what the return screen suggests (each line's total
    // divided by its pieces, rounded to the rupee): the server takes that and no rupee more, and
    // the credit note comes to it.
    void aBillDiscountIsInItsLinesAndAReturnGivesBackWhatTheyCameTo_data()
    {
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<QString>("state");
        QTest::newRow("prices with GST, the shop's state") << true << "27";
        QTest::newRow("GST on top, another state") << false << "29";
    }
    void aBillDiscountIsInItsLinesAndAReturnGivesBackWhatTheyCameTo()
    {
        QFETCH(bool, inclusive);
        QFETCH(QString, state);
        // The same two-line discounted bill, with the row's pricing and state.
        const json::object sale = post(QStringLiteral("/sales"), discountedBill(inclusive, state));
        qint64 discounts = 0, lines = 0;
        double reckoned = 0; // one piece of each line, as the return screen reckons it
        json::array back;
        for (size_t i = 0; i < 2; ++i) {
            const json::object line = itemOf(sale, i);
            // What a line bills: rate x qty less its discount, in paise. For product 303 that is
            // 157150 paise less its share of 100.35. With inclusive prices this is the line's
            // total; with GST on top it is the taxable value.
            const qint64 billed =
                paise(num(line, "rate") * num(line, "qty")) - paise(num(line, "discount"));
            QCOMPARE(inclusive ? paise(num(line, "total")) : paise(num(line, "taxable")), billed);
            QCOMPARE(paise(num(line, "total")),
                     paise(num(line, "taxable")) + paise(num(line, "tax")));
            QCOMPARE(paise(num(line, "tax")), paise(num(line, "cgst")) + paise(num(line, "sgst")) +
                                                  paise(num(line, "igst")));
            discounts += paise(num(line, "discount"));
            lines += paise(num(line, "total"));
            // One piece of each line: the first line's total divided by 2, plus the second line's
            // total divided by 1.
            reckoned += num(line, "total") / num(line, "qty");
            back.push_back(json::object{{"sale_item_id", line.at("id")}, {"qty", 1}});
        }
        // The lines' discounts add up to the bill discount, to the paisa.
        QCOMPARE(discounts, paise(100.35));
        // The lines' totals plus the round-off make the bill's total.
        QCOMPARE(lines + paise(num(sale, "round_off")), paise(num(sale, "total")));
        // Once shared into the lines, no discount is left at bill level.
        QCOMPARE(num(sale, "bill_discount") + num(sale, "discount"), 0.0);

        // Rounded to the rupee, as the return screen suggests.
        const double suggested = std::round(reckoned);
        const QString path = QStringLiteral("/sales/") + idOf(sale) + QStringLiteral("/return");
        auto returning = [&](double refund) {
            return json::object{{"items", back},
                                {"refund_mode", "cash"},
                                {"refund_amount", refund},
                                {"reason", "Wrong model"}};
        };
        // One rupee over the suggestion is refused with 422 at refund_amount, and nothing is
        // returned.
        const ApiException more = testing::failure(Api::post(path, returning(suggested + 1)));
        QCOMPARE(more.status, 422);
        QVERIFY2(more.field("refund_amount").has_value(), qPrintable(more.full()));
        // The suggested amount itself is taken.
        post(path, returning(suggested));
        const json::object returned = json::record(get(QStringLiteral("/sales/") + idOf(sale)));
        const json::array *notes = json::arrayAt(returned, "returns");
        QVERIFY(notes && notes->size() == 1);
        const json::object note = notes->front().as_object();
        // The single credit note refunds the suggested amount, and its parts add up to it, to the
        // paisa.
        QCOMPARE(num(note, "refund_amount"), suggested);
        // Worth what was paid out, to the paisa: its taxable value and GST, and a round off as
        // a bill has, come to the refund.
        QCOMPARE(paise(num(note, "taxable")) + paise(num(note, "gst")) +
                     paise(num(note, "round_off")),
                 paise(suggested));
        QCOMPARE(paise(num(note, "total")), paise(suggested));
    }

    // Such a bill adds up wherever it is read: on the A4 invoice and the roll every line shows
    // its discount and an amount that its rate and pieces less the discount make, and the sums
    // come to the grand total with no discount taken twice; on the invoice screen the summary's
    // rows come to the grand total.
    void aDiscountedBillAddsUpOnPaperAndOnScreen()
    {
        // The discounted bill, inclusive, for state 27, so its heads are CGST and SGST.
        const json::object sale = post(QStringLiteral("/sales"), discountedBill(true, "27"));
        const json::object bill = json::record(get(QStringLiteral("/sales/") + idOf(sale)));
        const json::object shop = json::record(get(QStringLiteral("/settings")));
        // Meta::data is filled from /meta before any invoice is built.
        Meta::data = get(QStringLiteral("/meta")).as_object();
        auto n2 = [&](const char *key) { return InvoiceValues::n2(num(bill, key)); };
        // false builds the A4 invoice, true the thermal roll. Both must pass the same checks.
        for (const bool thermal : {false, true}) {
            QByteArray bytes;
            if (thermal)
                bytes = testing::await(InvoicePdf::buildThermal(bill, shop));
            else
                bytes = testing::await(InvoicePdf::build(bill, shop));
            // The text is squeezed, so labels are matched without spaces, such as "Taxablevalue"
            // followed by its amount.
            const QString text = pdfcheck::squeeze(pdfcheck::Pdf(bytes).all());
            // A bill-level "Less: discount" row would take the already shared discount a second
            // time.
            QVERIFY2(!text.contains(QStringLiteral("Less:discount")), qPrintable(text));
            for (size_t i = 0; i < 2; ++i) {
                const json::object line = itemOf(bill, i);
                const QString discount = InvoiceValues::n2(num(line, "discount"));
                // Each line's discount follows its label, "Disc" on the roll and "Lessdiscount:"
                // on A4, and the line's total appears too.
                QVERIFY2(text.contains(
                             (thermal ? QStringLiteral("Disc") : QStringLiteral("Lessdiscount:")) +
                             discount),
                         qPrintable(discount + u' ' + text));
                QVERIFY2(text.contains(InvoiceValues::n2(num(line, "total"))), qPrintable(text));
            }
            for (const QString &sum :
                 {QStringLiteral("Taxablevalue") + n2("taxable"),
                  QStringLiteral("CGST") + n2("cgst"), QStringLiteral("SGST") + n2("sgst"),
                  QStringLiteral("Roundoff") + n2("round_off")})
                QVERIFY2(text.contains(sum), qPrintable(sum + u' ' + text));
            // The grand total must appear somewhere in the text.
            QVERIFY2(text.contains(n2("total")), qPrintable(text));
        }
        // Taxable plus CGST, SGST and round-off make the total, so the printed sums can reach it.
        // A state 27 bill carries no IGST.
        QCOMPARE(paise(num(bill, "taxable")) + paise(num(bill, "cgst")) + paise(num(bill, "sgst")) +
                     paise(num(bill, "round_off")),
                 paise(num(bill, "total")));

        // The shop is set from /me before the screen opens.
        Shop::set(get(QStringLiteral("/me")));
        auto *navigator = new nav::Navigator();
        // A phone-sized window of 412 by 915.
        testing::showInWindow(navigator, 412, 915);
        auto *screen = new InvoiceScreen(bill.at("id"), false);
        navigator->push(screen);
        // The screen loads the sale itself. Its widgets are read only once sale() holds it.
        QVERIFY(testing::waitUntil([&] { return screen->sale().has_value(); }));
        auto *box = testing::find<QWidget>(screen, QStringLiteral("summaryBox"));
        QVERIFY(box);
        qint64 sum = 0;
        QStringList rows;
        // Direct children only. Each summary row carries its label and shown value as the
        // properties read below.
        for (QWidget *w : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QString label = w->property("sumLabel").toString();
            // Rows with no sumLabel, and the "Billed by" row, are not figures of the sum.
            if (label.isEmpty() || label == QLatin1String("Billed by"))
                continue;
            rows << label;
            // "Paid" and "Balance due" are kept in the list, so their place is checked, but they
            // are not added toward the grand total.
            if (label == QLatin1String("Paid") || label == QLatin1String("Balance due"))
                continue;
            sum += shownPaise(w->property("sumValue").toString());
        }
        // The labels must come in exactly this order, with no discount row among them.
        QCOMPARE(rows, (QStringList{"Taxable value", "CGST", "SGST", "Round off", "Paid",
                                    "Balance due"}));
        auto *grand = testing::find<QLabel>(screen, QStringLiteral("grandTotal"));
        QVERIFY(grand);
        // The rows' sum equals both the grand total shown and the bill's own total.
        QCOMPARE(sum, shownPaise(grand->text()));
        QCOMPARE(sum, paise(num(bill, "total")));
    }

    // A purchase's GST is split as a bill's is, CGST the half, rounded, and SGST the rest: the
    // two make the GST to the paisa, and the Purchase Register's input GST is the GST summary's.
    // ₹100.05 at 18 % is ₹18.01 of GST, which has no even half. A shop of its own, whose
    // reports hold this bill alone.
    void aPurchaseSplitsItsGstAsABillDoes()
    {
        // A shop of its own, so that its reports hold this one purchase alone.
        registerShop("9811122255", "Laxmi Mobile Point");
        const json::object supplier =
            post(QStringLiteral("/suppliers"), json::object{{"name", "Vidarbha Telecom"},
                                                            {"mobile", "9822000111"},
                                                            {"state_code", "27"}});
        // An accessory bought at 100.05 with 18 % GST.
        const json::object product =
            post(QStringLiteral("/products"), json::object{{"type", "accessory"},
                                                           {"name", "Tempered Glass 9H"},
                                                           {"category", "screen_guard"},
                                                           {"gst_percent", 18},
                                                           {"purchase_price", 100.05},
                                                           {"sale_price", 199}});
        const json::object bill =
            post(QStringLiteral("/purchases"),
                 json::object{{"supplier_id", supplier.at("id")},
                              {"bill_no", "VT-9"},
                              {"bill_date", json::js(today())},
                              {"discount", 0},
                              {"paid_amount", 0},
                              {"items", json::array{json::object{{"product_id", product.at("id")},
                                                                 {"rate", 100.05},
                                                                 {"gst_percent", 18},
                                                                 {"qty", 1}}}}});
        const json::object line = itemOf(bill, 0);
        // Checked for the bill and for its line alike. 18.01 / 2 = 9.005, so the halves are 9.01
        // and 9.00, exactly one paisa apart.
        for (const json::object &o : {bill, line}) {
            QCOMPARE(paise(num(o, "cgst")) + paise(num(o, "sgst")), paise(18.01));
            QVERIFY(qAbs(paise(num(o, "cgst")) - paise(num(o, "sgst"))) == 1);
        }
        QCOMPARE(paise(num(bill, "gst_amount")), paise(18.01));
        // 100.05 + 18.01 = 118.06.
        QCOMPARE(paise(num(bill, "total")), paise(118.06));
        const json::value gst = get(QStringLiteral("/reports/gst"));
        qint64 input = 0;
        // The input GST of all three heads adds up to 18.01, as does the purchases report's "Input
        // GST".
        for (const json::value &h : *json::arrayAt(*json::objectAt(gst, "rows"), "heads"))
            input += paise(num(h.as_object(), "input"));
        QCOMPARE(input, paise(18.01));
        QCOMPARE(paise(figureOf(get(QStringLiteral("/reports/purchases")), "Input GST")),
                 paise(18.01));
        testing::await(Api::saveToken(QStringLiteral("demo-token")));
    }

    // The GST summary's sections count the same bills alike, whole as billed, a return given
    // back by its credit note alone: "By HSN code" and "By GST rate" add up to the same taxable
    // value and GST, which are the B2B and B2C bills' taxable value and the heads' output. The
    // demo shop's past holds a returned phone; a bill returned today is added to the month.
    void theGstSummarysSectionsAddUpAlike_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<bool>("returnOneToday");
        const QDate today = QDate::currentDate();
        // The earliest date any test reads reports from, so this row covers the shop's whole past.
        QTest::newRow("the shop's whole past") << QDate(2020, 1, 1) << false;
        QTest::newRow("this month") << QDate(today.year(), today.month(), 1) << false;
        QTest::newRow("this month with a return today")
            << QDate(today.year(), today.month(), 1) << true;
    }
    void theGstSummarysSectionsAddUpAlike()
    {
        QFETCH(QDate, from);
        QFETCH(bool, returnOneToday);
        if (returnOneToday) {
            // Three chargers sold and two returned for 998 = 2 x 499, so both a bill and its
            // credit note fall today.
            const json::object sale =
                post(QStringLiteral("/sales"),
                     bill(json::array{chargerLine(3)}, json::object{{"name", "Ravi Kumar"}}));
            const json::object line = itemOf(sale, 0);
            post(QStringLiteral("/sales/") + common::str(sale, "id") + QStringLiteral("/return"),
                 json::object{{"items", json::array{json::object{{"sale_item_id", line.at("id")},
                                                                 {"qty", 2}}}},
                              {"refund_mode", "cash"},
                              {"refund_amount", 998},
                              {"reason", "Not needed"}});
        }
        const json::value report =
            get(QStringLiteral("/reports/gst"),
                json::object{{"from", json::js(common::ymd(from))},
                             {"to", json::js(common::ymd(QDate::currentDate()))}});
        const json::object *rows = json::objectAt(report, "rows");
        QVERIFY(rows);
        // Each section's sum, in whole paise.
        auto sum = [rows](const char *section, std::initializer_list<std::string_view> keys) {
            qint64 out = 0;
            if (const json::array *list = json::arrayAt(*rows, section))
                for (const json::value &r : *list)
                    for (std::string_view k : keys)
                        out += paise(num(r.as_object(), k));
            return out;
        };
        // b2c is a single block of totals, not a list of rows.
        const json::object *b2c = json::objectAt(*rows, "b2c");
        QVERIFY(b2c);
        // The by-rate section's taxable value and total tax are the reference the other sections
        // are held against.
        const qint64 taxable = sum("by_rate", {"taxable"});
        const qint64 gst = sum("by_rate", {"total_tax"});
        QVERIFY(taxable > 0);
        QVERIFY(gst > 0);
        // By HSN and by rate must reach the same taxable value and GST.
        QCOMPARE(sum("by_hsn", {"taxable"}), taxable);
        QCOMPARE(sum("by_hsn", {"gst_amount"}), gst);
        // The by-rate heads add up to its total tax.
        QCOMPARE(sum("by_rate", {"cgst", "sgst", "igst"}), gst);
        // The B2B rows plus the B2C block make the same taxable value and GST, so each bill counts
        // once, in one of the two.
        QCOMPARE(sum("b2b", {"taxable"}) + paise(num(*b2c, "taxable")), taxable);
        QCOMPARE(sum("b2b", {"igst", "cgst", "sgst"}) + paise(num(*b2c, "igst")) +
                     paise(num(*b2c, "cgst")) + paise(num(*b2c, "sgst")),
                 gst);
        // The heads' output equals the GST of the bills, counted whole, with returns kept apart in
        // the credit notes.
        QCOMPARE(sum("heads", {"output"}), gst);
        // Credit notes are expected only where one is sure: today's return, or the returned phone
        // in the demo's past. The plain month row may have none.
        if (returnOneToday || from.year() == 2020)
            QVERIFY(sum("credit_notes", {"taxable"}) > 0);
    }

    // A bill counts whole, as billed, and what came back of it counts beside it, through its
    // credit note, in every report and on the dashboard. A shop of its own sells three phones
    // on two bills and takes the second back whole.
    void aReturnCountsAlikeInEveryReport()
    {
        // A shop of its own, so its reports hold just these two bills.
        registerShop("9811122277", "Shree Datta Mobiles");
        // Three models bought at 15,000, 20,000 and 26,000, each with one phone.
        const json::object a16 =
            stockOnePhone("Galaxy A16", 15000, 18999, QStringLiteral("354812070020018"), "VT-11");
        const json::object a26 =
            stockOnePhone("Galaxy A26", 20000, 24999, QStringLiteral("354812070020026"), "VT-12");
        const json::object a36 =
            stockOnePhone("Galaxy A36", 26000, 30999, QStringLiteral("354812070020034"), "VT-13");
        // Builds a phone line, finding each phone's imei_id through the counter search.
        auto phoneLineOf = [this](const json::object &product, const char *imei, int rate) {
            return json::object{{"product_id", product.at("id")},
                                {"imei_id", onShelf(QString::fromLatin1(imei)).at("imei_id")},
                                {"rate", rate}};
        };
        const json::object kept =
            post(QStringLiteral("/sales"),
                 bill(json::array{phoneLineOf(a16, "354812070020018", 18999)}, {}));
        // The second bill, of two phones, is returned whole: 24,999 + 30,999 = 55,998 refunded.
        const json::object back = post(QStringLiteral("/sales"),
                                       bill(json::array{phoneLineOf(a26, "354812070020026", 24999),
                                                        phoneLineOf(a36, "354812070020034", 30999)},
                                            {}));
        post(
            QStringLiteral("/sales/") + common::str(back, "id") + QStringLiteral("/return"),
            json::object{
                {"items",
                 json::array{json::object{{"sale_item_id", itemOf(back, 0).at("id")}, {"qty", 1}},
                             json::object{{"sale_item_id", itemOf(back, 1).at("id")}, {"qty", 1}}}},
                {"refund_mode", "cash"},
                {"refund_amount", 55998},
                {"reason", "Bought elsewhere"}});
        // Today's bounds, for every report below.
        const json::object day{{"from", json::js(today())}, {"to", json::js(today())}};
        const qint64 billed = paise(num(kept, "total") + num(back, "total"));
        const qint64 billedTaxable = paise(num(kept, "taxable") + num(back, "taxable"));

        const json::value sales = get(QStringLiteral("/reports/sales"), day);
        // Three phones were sold and two returned. Total sales count both bills whole, returns the
        // second bill's total, and sales after returns the first bill's.
        QCOMPARE(figureOf(sales, "Phones sold"), 3.0);
        QCOMPARE(figureOf(sales, "Phones returned"), 2.0);
        QCOMPARE(paise(figureOf(sales, "Total sales")), billed);
        QCOMPARE(paise(figureOf(sales, "Returns (credit notes)")), paise(num(back, "total")));
        QCOMPARE(paise(figureOf(sales, "Sales after returns")), paise(num(kept, "total")));
        // Two bill rows, the returned bill still counted among them.
        QCOMPARE(json::arrayAt(sales, "rows")->size(), size_t(2));

        const json::value gst = get(QStringLiteral("/reports/gst"), day);
        const json::array hsn = sectionOf(gst, "by_hsn");
        // One HSN row, whose quantity equals the phones sold and whose taxable value covers both
        // bills.
        QCOMPARE(hsn.size(), size_t(1));
        QCOMPARE(common::str(json::at(hsn.front(), "hsn")), QStringLiteral("8517"));
        QCOMPARE(common::numOf(json::at(hsn.front(), "qty")), figureOf(sales, "Phones sold"));
        QCOMPARE(sumOf(hsn, {"taxable"}), billedTaxable);
        QCOMPARE(sumOf(sectionOf(gst, "credit_notes"), {"taxable"}), paise(num(back, "taxable")));
        // The GST on credit notes is the second bill's CGST plus SGST. It was billed with no
        // customer and carries no IGST.
        QCOMPARE(paise(figureOf(gst, "GST on credit notes")),
                 paise(num(back, "cgst") + num(back, "sgst")));

        const json::value profit = get(QStringLiteral("/reports/profit"), day);
        QCOMPARE(figureOf(profit, "Items sold"), 3.0);
        QCOMPARE(figureOf(profit, "Items returned"), 2.0);
        QCOMPARE(paise(figureOf(profit, "Sale value before GST")), billedTaxable);
        QCOMPARE(paise(figureOf(profit, "Returns before GST")), paise(num(back, "taxable")));
        // The purchase cost is 15,000 alone, the kept phone's. The returned phones carry no cost.
        QCOMPARE(paise(figureOf(profit, "Purchase cost")), paise(15000));
        // Gross profit is the kept bill's taxable value less 15,000. 18,999 / 1.18 is about
        // 16,100.85, so about 1,100.85.
        const qint64 gross = paise(num(kept, "taxable") - 15000);
        QCOMPARE(paise(figureOf(profit, "Gross profit")), gross);
        QCOMPARE(sumOf(*json::arrayAt(profit, "rows"), {"profit"}), gross);
        // The profit report lists five rows here. Their profits add up to the gross profit.
        QCOMPARE(json::arrayAt(profit, "rows")->size(), size_t(5));

        // The P&L shows the same figures as the other reports, both in its summary and in its
        // lines.
        const json::value pnl = get(QStringLiteral("/reports/pnl"), day);
        QCOMPARE(paise(figureOf(pnl, "Sales income")), billedTaxable);
        QCOMPARE(paise(figureOf(pnl, "Returns (credit notes)")), paise(num(back, "taxable")));
        QCOMPARE(paise(pnlLine(pnl, "Returns (credit notes)")), paise(num(back, "taxable")));
        QCOMPARE(paise(pnlLine(pnl, "Cost of goods sold")), paise(15000));
        QCOMPARE(paise(figureOf(pnl, "Gross profit")), gross);

        // The dashboard counts today's bills whole and shows the returns beside them.
        const json::object dashboard = json::record(get(QStringLiteral("/dashboard")));
        QCOMPARE(paise(num(dashboard, "today_sales")), billed);
        QCOMPARE(num(dashboard, "today_bills"), 2.0);
        QCOMPARE(paise(num(dashboard, "today_returns")), paise(num(back, "total")));
    }

    // The demo shop's figures agree across the reports by the same rule, over its whole past
    // (a phone returned days ago) and this month.
    void everyReportCountsAReturnAlike_data()
    {
        QTest::addColumn<QDate>("from");
        const QDate today = QDate::currentDate();
        QTest::newRow("the shop's whole past") << QDate(2020, 1, 1);
        QTest::newRow("this month") << QDate(today.year(), today.month(), 1);
    }
    void everyReportCountsAReturnAlike()
    {
        QFETCH(QDate, from);
        // From the row's start to today.
        const json::object period{{"from", json::js(common::ymd(from))}, {"to", json::js(today())}};
        const json::value sales = get(QStringLiteral("/reports/sales"), period);
        const json::value gst = get(QStringLiteral("/reports/gst"), period);
        const json::value profit = get(QStringLiteral("/reports/profit"), period);
        const json::value pnl = get(QStringLiteral("/reports/pnl"), period);
        // The phones counted by the GST report's HSN 8517 row, which the sales report's "Phones
        // sold" must match.
        double phones = 0;
        for (const json::value &row : sectionOf(gst, "by_hsn"))
            if (common::str(json::at(row, "hsn")) == QLatin1String("8517"))
                phones = common::numOf(json::at(row, "qty"));
        QVERIFY(phones > 0);
        QCOMPARE(figureOf(sales, "Phones sold"), phones);
        const json::array notes = sectionOf(gst, "credit_notes");
        // A note is worth its taxable value and GST, rounded to the rupee as its refund was.
        qint64 worth = 0;
        // Each note's taxable value plus GST, rounded to the rupee as its refund was: 14,405.93 +
        // 2,593.07 comes to 16,999.
        for (const json::value &note : notes)
            worth +=
                paise(std::round(num(note.as_object(), "taxable") + num(note.as_object(), "gst")));
        QCOMPARE(paise(figureOf(sales, "Returns (credit notes)")), worth);
        // Sales after returns equals total sales less returns, in paise.
        QCOMPARE(paise(figureOf(sales, "Sales after returns")),
                 paise(figureOf(sales, "Total sales")) -
                     paise(figureOf(sales, "Returns (credit notes)")));
        // Taxable value by rate is the reference for the sales, profit and P&L figures.
        const qint64 taxable = sumOf(sectionOf(gst, "by_rate"), {"taxable"});
        QCOMPARE(paise(figureOf(sales, "Taxable value")), taxable);
        QCOMPARE(paise(figureOf(profit, "Sale value before GST")), taxable);
        QCOMPARE(paise(figureOf(pnl, "Sales income")), taxable);
        QCOMPARE(paise(figureOf(profit, "Returns before GST")), sumOf(notes, {"taxable"}));
        QCOMPARE(paise(figureOf(pnl, "Returns (credit notes)")), sumOf(notes, {"taxable"}));
        QCOMPARE(paise(figureOf(pnl, "Gross profit")), paise(figureOf(profit, "Gross profit")));
        QCOMPARE(sumOf(*json::arrayAt(profit, "rows"), {"profit"}),
                 paise(figureOf(profit, "Gross profit")));
        // The dashboard's month figures are compared only in the this-month row. Both rows begin
        // on day 1, and the year is what tells the whole-past row apart.
        if (from.day() == 1 && from.year() > 2020) {
            const json::object dashboard = json::record(get(QStringLiteral("/dashboard")));
            QCOMPARE(paise(num(dashboard, "month_sales")), paise(figureOf(sales, "Total sales")));
            QCOMPARE(paise(num(dashboard, "month_returns")),
                     paise(figureOf(sales, "Returns (credit notes)")));
        }
    }

    void aNewShopKeepsItsOwnStockBillsAndReports()
    {
        registerShop("9811122244", "Krishna Mobiles");
        const QString imei = QStringLiteral("354812070012346");
        // One phone bought at 8,200 and sold at 9,999 by the new shop.
        const json::object product = stockOnePhone("Galaxy A06", 8200, 9999, imei, "VT-1");
        QCOMPARE(stockOf(product.at("id")), 1.0);
        QCOMPARE(dashboard("mobiles_in_stock"), 1.0);
        const json::object phone = onShelf(imei);
        QVERIFY(!phone.empty());
        const json::object sale =
            post(QStringLiteral("/sales"),
                 bill(json::array{json::object{{"product_id", product.at("id")},
                                               {"imei_id", phone.at("imei_id")},
                                               {"rate", 9999}}},
                      {}));
        // The new shop's bills are numbered under "INV/", apart from the demo shop's "SM/" series.
        QVERIFY(common::str(sale, "invoice_no").startsWith(QLatin1String("INV/")));
        QCOMPARE(stockOf(product.at("id")), 0.0);
        QCOMPARE(common::str(phoneByImei(imei), "status"), QStringLiteral("sold"));
        // Its reports read its own bill, purchase and stock.
        const json::value sales = get(QStringLiteral("/reports/sales"));
        // Each of its reports holds exactly one row: its bill, its purchase, its stock.
        QCOMPARE(json::arrayAt(sales, "rows")->size(), size_t(1));
        const json::value purchases = get(QStringLiteral("/reports/purchases"));
        QCOMPARE(json::arrayAt(purchases, "rows")->size(), size_t(1));
        const json::value stock = get(QStringLiteral("/reports/stock"));
        QCOMPARE(json::arrayAt(stock, "rows")->size(), size_t(1));
        // The demo shop has none of it.
        testing::await(Api::saveToken(QStringLiteral("demo-token")));
        // Back as the demo shop, neither the phone nor the product can be found.
        QVERIFY(phonesByImei(imei).empty());
        QVERIFY(json::rows(get(QStringLiteral("/products"), json::object{{"q", "Galaxy A06"}}))
                    .empty());
    }

    // Figures no shop could send (text that is no number, NaN and infinity, amounts beyond any
    // input of the program, negative money, pieces that are not whole or beyond any shelf, a
    // payment of nothing) are refused at their field, and nothing is stored: every list and
    // record the walk reads is as it was. Part of the walk over the routes, under the
    // sanitizers: the server answers on.
    void aFigureNoShopCouldSendIsRefusedAtItsField_data()
    {
        // Each row sends one request and names the field whose refusal is expected.
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body"); // "TODAY" and "MONTH" stand for this day and month
        QTest::addColumn<bool>("form");       // sent as an upload of its text fields
        QTest::addColumn<QString>("field");
        // "%1" is replaced for each row. Sent as a form, every value travels as text.
        const QByteArray expense =
            R"({"amount":"%1","expense_date":"TODAY","category":"tea","mode":"cash"})";
        // Five expenses sent as form uploads, each refused at amount.
        for (const char *amount : {"nan", "inf", "-inf", "1e308", "1e999"})
            QTest::newRow(qPrintable(QStringLiteral("an expense of ") + amount))
                << QByteArray("POST") << "/expenses" << QByteArray(expense).replace("%1", amount)
                << true << "amount";
        // The same body as JSON, editing expense 601.
        QTest::newRow("an expense edited to nan")
            << QByteArray("PUT") << "/expenses/601" << QByteArray(expense).replace("%1", "nan")
            << false << "amount";
        // Builds a sale's JSON text from a line and optional extra keys. The extra keys begin with
        // a comma and come after the empty payments.
        auto sale = [](const char *line, const char *rest = "") {
            return QByteArray(R"({"invoice_date":"TODAY","tax_inclusive":true,"items":[)") + line +
                   R"(],"payments":[])" + rest + "}";
        };
        // qty values of 1e12, 2.5 and 0, each refused at the line's qty.
        QTest::newRow("a sale of 1e12 pieces")
            << QByteArray("POST") << "/sales" << sale(R"({"product_id":302,"qty":1e12,"rate":499})")
            << false << "items.0.qty";
        QTest::newRow("a sale of half a piece")
            << QByteArray("POST") << "/sales" << sale(R"({"product_id":302,"qty":2.5,"rate":499})")
            << false << "items.0.qty";
        QTest::newRow("a sale of no pieces")
            << QByteArray("POST") << "/sales" << sale(R"({"product_id":302,"qty":0,"rate":499})")
            << false << "items.0.qty";
        QTest::newRow("a line rate of 1e308")
            << QByteArray("POST") << "/sales" << sale(R"({"product_id":302,"qty":1,"rate":1e308})")
            << false << "items.0.rate";
        QTest::newRow("a line rate below 0")
            << QByteArray("POST") << "/sales" << sale(R"({"product_id":302,"qty":1,"rate":-499})")
            << false << "items.0.rate";
        // "inf" and "nan" go as strings, since JSON has no literal for either.
        QTest::newRow("a phone's rate of inf")
            << QByteArray("POST") << "/sales"
            << sale(R"({"product_id":11,"imei_id":102,"rate":"inf"})") << false << "items.0.rate";
        QTest::newRow("a line discount of nan")
            << QByteArray("POST") << "/sales"
            << sale(R"({"product_id":302,"qty":1,"rate":499,"discount":"nan"})") << false
            << "items.0.discount";
        QTest::newRow("a line discount of nan percent")
            << QByteArray("POST") << "/sales"
            << sale(R"({"product_id":302,"qty":1,"rate":499,"discount_percent":"nan"})") << false
            << "items.0.discount_percent";
        QTest::newRow("a bill discount of 1e308")
            << QByteArray("POST") << "/sales"
            << sale(R"({"product_id":302,"qty":1,"rate":499})", R"(,"bill_discount":1e308)")
            << false << "bill_discount";
        QTest::newRow("a bill discount of inf percent")
            << QByteArray("POST") << "/sales"
            << sale(R"({"product_id":302,"qty":1,"rate":499})", R"(,"bill_discount_percent":"inf")")
            << false << "bill_discount_percent";
        // This body has no invoice date or pricing flag. It must still be refused at the payment's
        // amount.
        QTest::newRow("a payment of inf")
            << QByteArray("POST") << "/sales"
            << QByteArray(R"({"items":[{"product_id":302,"qty":1,"rate":499}],)"
                          R"("payments":[{"mode":"cash","amount":"inf"}]})")
            << false << "payments.0.amount";
        // An old phone taken in exchange at a negative value.
        QTest::newRow("an old phone worth -500")
            << QByteArray("POST") << "/sales"
            << sale(R"({"product_id":302,"qty":1,"rate":499})",
                    R"(,"exchange":{"brand_id":4,"model":"Redmi 9","value":-500,)"
                    R"("add_to_stock":false})")
            << false << "exchange.value";
        // An id past what a whole number in a double holds finds no record, never another's.
        QTest::newRow("a product of id 1e300")
            << QByteArray("POST") << "/sales" << sale(R"({"product_id":1e300,"qty":1,"rate":499})")
            << false << "items.0.product_id";
        QTest::newRow("a phone of id 1e300")
            << QByteArray("POST") << "/sales"
            << sale(R"({"product_id":11,"imei_id":1e300,"rate":15999})") << false
            << "items.0.imei_id";
        // "%q" is the quantity returned and "%r" the refund, both filled in per row.
        const QByteArray giveBack =
            R"({"items":[{"sale_item_id":10421,"qty":%q}],"refund_mode":"cash",)"
            R"("refund_amount":%r,"reason":"Changed mind"})";
        QTest::newRow("a refund of -500")
            << QByteArray("POST") << "/sales/1042/return"
            << QByteArray(giveBack).replace("%q", "1").replace("%r", "-500") << false
            << "refund_amount";
        QTest::newRow("a refund of 1e308")
            << QByteArray("POST") << "/sales/1042/return"
            << QByteArray(giveBack).replace("%q", "1").replace("%r", "1e308") << false
            << "refund_amount";
        // A return of too many pieces is refused at "items" as a whole.
        QTest::newRow("a return of 1e12 pieces")
            << QByteArray("POST") << "/sales/1042/return"
            << QByteArray(giveBack).replace("%q", "1e12").replace("%r", "0") << false << "items";
        QTest::newRow("a payment of nan collected")
            << QByteArray("POST") << "/sales/1042/payments"
            << QByteArray(R"({"mode":"cash","amount":"nan"})") << false << "amount";
        // Placeholders for the discount, paid amount, rate, GST percent and quantity, filled in
        // that order by `bought`.
        const QByteArray purchase =
            R"({"supplier_id":23,"bill_no":"BAW/ODD","bill_date":"TODAY","discount":%d,)"
            R"("paid_amount":%p,"items":[{"product_id":303,"rate":%r,"gst_percent":%g,"qty":%q}]})";
        auto bought = [&purchase](const char *d, const char *p, const char *r, const char *g,
                                  const char *q) {
            return QByteArray(purchase)
                .replace("%d", d)
                .replace("%p", p)
                .replace("%r", r)
                .replace("%g", g)
                .replace("%q", q);
        };
        QTest::newRow("a purchase discount of -1e6")
            << QByteArray("POST") << "/purchases" << bought("-1e6", "0", "105", "18", "4") << false
            << "discount";
        QTest::newRow("a purchase paid -1")
            << QByteArray("POST") << "/purchases" << bought("0", "-1", "105", "18", "4") << false
            << "paid_amount";
        QTest::newRow("a purchase at -18 % GST")
            << QByteArray("POST") << "/purchases" << bought("0", "0", "105", "-18", "4") << false
            << "items.0.gst_percent";
        QTest::newRow("a purchase of 1e12 pieces")
            << QByteArray("POST") << "/purchases" << bought("0", "0", "105", "18", "1e12") << false
            << "items.0.qty";
        // The rate goes as the quoted string "inf".
        QTest::newRow("a purchase rate of inf")
            << QByteArray("POST") << "/purchases" << bought("0", "0", "\"inf\"", "18", "4") << false
            << "items.0.rate";
        // The supplier id is swapped into the built text after the fill.
        QTest::newRow("a purchase from supplier 1e300")
            << QByteArray("POST") << "/purchases"
            << QByteArray(bought("0", "0", "105", "18", "4"))
                   .replace(R"("supplier_id":23)", R"("supplier_id":1e300)")
            << false << "supplier_id";
        QTest::newRow("a salary payment to staff 1e300")
            << QByteArray("POST") << "/salary"
            << QByteArray(R"({"staff_id":1e300,"month":"MONTH","type":"advance","amount":500,)"
                          R"("mode":"cash"})")
            << false << "staff_id";
        // An empty body: paid_amount not sent at all.
        QTest::newRow("a supplier payment of nothing")
            << QByteArray("PATCH") << "/purchases/121/payment" << QByteArray("{}") << false
            << "paid_amount";
        QTest::newRow("a supplier payment of abc")
            << QByteArray("PATCH") << "/purchases/121/payment"
            << QByteArray(R"({"paid_amount":"abc"})") << false << "paid_amount";
        QTest::newRow("a supplier payment of 1e308")
            << QByteArray("PATCH") << "/purchases/121/payment"
            << QByteArray(R"({"paid_amount":1e308})") << false << "paid_amount";
        QTest::newRow("a sale price of 1e308")
            << QByteArray("PUT") << "/products/302" << QByteArray(R"({"sale_price":1e308})")
            << false << "sale_price";
        QTest::newRow("a stock correction of 1e12")
            << QByteArray("POST") << "/products/302/adjust-stock"
            << QByteArray(R"({"qty":1e12,"notes":"Counted"})") << false << "qty";
        QTest::newRow("a salary of nan")
            << QByteArray("PUT") << "/staff/2"
            << QByteArray(R"({"name":"Pooja Patil","mobile":"9881234567","monthly_salary":"nan"})")
            << false << "monthly_salary";
        QTest::newRow("a salary payment of 1e308")
            << QByteArray("POST") << "/salary"
            << QByteArray(R"({"staff_id":1,"month":"MONTH","type":"advance","amount":1e308,)"
                          R"("mode":"cash"})")
            << false << "amount";
        QTest::newRow("an opening balance of inf")
            << QByteArray("POST") << "/suppliers"
            << QByteArray(R"({"name":"Odd Traders","mobile":"9822000555",)"
                          R"("opening_balance":"inf"})")
            << false << "opening_balance";
    }
    void aFigureNoShopCouldSendIsRefusedAtItsField()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, form);
        QFETCH(QString, field);
        // The placeholders become today's date and month before parsing.
        body.replace("TODAY", today().toLatin1()).replace("MONTH", thisMonth().toLatin1());
        // The row's text must parse to an object, or the row itself is faulty.
        const json::value parsed = json::parse(body);
        QVERIFY2(parsed.is_object(), body.constData());
        // The parsed body goes into the call even for form rows. refusal then prefers the form.
        Call call{method, path, parsed.as_object()};
        if (form) {
            FormFields fields;
            // Each key becomes a form field holding its value as text.
            for (const auto &kv : parsed.as_object())
                fields.append({json::qs(kv.key()), common::str(kv.value())});
            call.form = fields;
        }
        // The snapshot before the request, compared with the one after it.
        const QByteArray before = stored();
        const ApiException e = refusal(call);
        // Checked before the status, so a server that died shows its standard error instead of a
        // mere status mismatch.
        QVERIFY2(server.state() == QProcess::Running,
                 qPrintable(QString::fromUtf8(server.readAllStandardError()).right(3000)));
        QCOMPARE(e.status, 422);
        QVERIFY2(e.field(field.toStdString()).has_value(), qPrintable(e.full()));
        // Nothing was stored: every list and record reads as before.
        QCOMPARE(stored(), before);
    }

    // Ids are the server's: a record sent with the id of another is kept under an id of its own
    // (or, edited, keeps its own), and the other stays as it was, with its bills.
    void aSentIdIsTheServersToGive_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("other"); // the record whose id is sent
        // The sent id belongs to another record of the same kind, which must stay as it was.
        QTest::newRow("a new customer")
            << QByteArray("POST") << "/customers"
            << QByteArray(R"({"id":11,"name":"Ketan Id","mobile":"9822000444"})")
            << "/customers/11";
        QTest::newRow("a new supplier")
            << QByteArray("POST") << "/suppliers"
            << QByteArray(R"({"id":21,"name":"Ketan Id Traders","mobile":"9822000445"})")
            << "/suppliers/21";
        QTest::newRow("a new staff member")
            << QByteArray("POST") << "/staff"
            << QByteArray(R"({"id":1,"name":"Ketan Id","mobile":"9822000446",)"
                          R"("monthly_salary":9000})")
            << "/staff/1";
        // Staff 2 edited with staff 1's id in the body.
        QTest::newRow("a staff member edited")
            << QByteArray("PUT") << "/staff/2"
            << QByteArray(R"({"id":1,"name":"Pooja Patil","mobile":"9881234567",)"
                          R"("monthly_salary":16500})")
            << "/staff/1";
        QTest::newRow("a product edited")
            << QByteArray("PUT") << "/products/302" << QByteArray(R"({"id":11,"sale_price":499})")
            << "/products/11";
    }
    void aSentIdIsTheServersToGive()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, other);
        const json::object sent = json::parse(body).as_object();
        // The other record's serialised form before the request.
        const QByteArray before = json::serialize(get(other));
        const json::object saved =
            json::record(method == "POST" ? testing::await(Api::post(path, sent))
                                          : testing::await(Api::put(path, sent)));
        // A POST must be given an id other than the one sent. A PUT keeps the path's id:
        // "/staff/2".section('/', 2, 2) is "2".
        if (method == "POST")
            QVERIFY(idOf(saved) != common::str(sent, "id"));
        else
            QCOMPARE(idOf(saved), path.section(u'/', 2, 2));
        // The other record is unchanged, byte for byte.
        QCOMPARE(json::serialize(get(other)), before);
        // "/staff/2".section('/', 0, 1) is "/staff". The saved record is read back at its own id
        // and must carry it.
        QCOMPARE(idOf(json::record(get(path.section(u'/', 0, 1) + u'/' + idOf(saved)))),
                 idOf(saved));
    }

    // The demo server keeps no request once it has answered it: bodies sent to no route and
    // receipts uploaded leave its log empty, however long it runs. The tests' servers keep
    // theirs.
    void theDemoKeepsNoRequest()
    {
        // An in-process fake server with the demo routes, so its log can be read. The run's
        // demo-server process plays no part here.
        fake::FakeServer demoServer;
        demo::serve(demoServer);
        QVERIFY(demoServer.start());
        Api::setServer(demoServer.url());
        // A text of 2 x 1024 x 1024 'x' characters.
        const QString big(2 * 1024 * 1024, u'x');
        // Three large bodies to a route that does not exist, each answered 404.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(testing::failure(Api::post(QStringLiteral("/no-such-route"),
                                                json::object{{"blob", json::js(big)}}))
                         .status,
                     404);
        // A 2 MiB receipt file in the run's folder, uploaded below as the form's "receipt" field.
        QTemporaryFile receipt(dir.filePath(QStringLiteral("receipt-XXXXXX.png")));
        QVERIFY(receipt.open());
        receipt.write(QByteArray(2 * 1024 * 1024, 'p'));
        receipt.close();
        testing::await(Api::multipart(QStringLiteral("/expenses"),
                                      {{QStringLiteral("amount"), QStringLiteral("120")},
                                       {QStringLiteral("expense_date"), today()},
                                       {QStringLiteral("category"), QStringLiteral("courier")},
                                       {QStringLiteral("mode"), QStringLiteral("cash")}},
                                      receipt.fileName(), QStringLiteral("receipt")));
        // The fake still serves the demo shop's sales after those requests.
        QVERIFY(!json::rows(get(QStringLiteral("/sales"))).empty());
        // Its log holds no request.
        QCOMPARE(demoServer.log().size(), qsizetype(0));
        // The environment's server keeps its log, unlike the demo's.
        QVERIFY(env->server.logging());
        // Back to the demo-server process. init would also do this before the next test.
        Api::setServer(url);
    }

    // Every route of the demo server, as it installs them, driven with plausible requests (the
    // catalog import with a real selection among them): each is taken, and the server, which a
    // fault would end under the sanitizers, answers on. Last, since it changes the demo shop.
    void everyRouteIsTakenAndTheServerAnswersOn_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("route");
        // A fresh fake server is given the demo routes only so they can be listed. It is never
        // started.
        fake::FakeServer listed;
        demo::install(listed);
        QList<std::pair<QByteArray, QString>> routes = listed.routes();
        // Reads first, then changes, deletions last.
        auto rank = [](const QByteArray &m) { return m == "GET" ? 0 : m == "DELETE" ? 2 : 1; };
        // The stable sort keeps the install order within each rank.
        std::stable_sort(routes.begin(), routes.end(), [&rank](const auto &a, const auto &b) {
            return rank(a.first) < rank(b.first);
        });
        // More than 60 routes must be found, so an empty or partial install fails here.
        QVERIFY(routes.size() > 60);
        for (const auto &[method, route] : routes)
            QTest::newRow(qPrintable(QString::fromLatin1(method) + u' ' + route))
                << method << route;
    }
    // Qt runs the test slots in the order they are declared, which puts this walk last, after
    // every test that reads the demo shop.
    void everyRouteIsTakenAndTheServerAnswersOn()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, route);
        QList<Call> calls;
        try {
            calls = plan(method, route); // may make the records it needs first
        } catch (const std::exception &e) {
            // A failure while preparing a route's records is reported with the tail of the
            // server's standard error.
            QFAIL(qPrintable(QStringLiteral("making ready failed: ") + QString::fromUtf8(e.what()) +
                             u' ' + QString::fromUtf8(server.readAllStandardError()).right(3000)));
        }
        QVERIFY2(!calls.isEmpty(), "no request is planned for this route");
        for (const Call &c : calls) {
            const int status = send(c);
            const QString said = QString::fromUtf8(server.readAllStandardError());
            // The server must still be running after every call, and the call must answer 2xx.
            QVERIFY2(server.state() == QProcess::Running,
                     qPrintable(c.path + QStringLiteral(" ended the server: ") + said.right(3000)));
            QVERIFY2(status >= 200 && status < 300,
                     qPrintable(QStringLiteral("%1 %2 answered %3")
                                    .arg(QString::fromLatin1(c.method), c.path)
                                    .arg(status)));
        }
        // Some calls of the walk sign in, register or sign out. The demo token is saved again, and
        // /me must name the demo shop once more.
        testing::await(Api::saveToken(QStringLiteral("demo-token")));
        QCOMPARE(common::str(json::record(get(QStringLiteral("/me"))), "shop_name"),
                 QStringLiteral("Sai Mobiles"));
    }
};

// QTEST_MAIN builds the application object the invoice screen test needs and runs this class's
// test slots.
QTEST_MAIN(TestDemoServer)
#include "tst_demo_server.moc"
