// The widget-free part of the reports: the catalogue, the reply records, the money-column rule
// and value texts by key, inRegister lines, table shapes, periods and file names.

#include "report/report_pdf.h"
#include "screens/reports/data/register_model.h"
#include "screens/reports/data/report_info.h"
#include "screens/reports/data/report_payload.h"
#include "screens/reports/data/report_period.h"
#include "screens/reports/data/report_values.h"
#include "session/meta.h"

#include <QtTest>

using namespace reports;

namespace {

// Parses the UTF-8 text and keeps it only if it is a JSON object; any other parsed value gives an
// empty object, so callers always get an object.
json::object obj(const char *text)
{
    const json::value v = json::parse(QString::fromUtf8(text));
    return v.is_object() ? v.get_object() : json::object{};
}

// The pointers point into the caller's vector, so they stay valid only while that vector lives and
// is not resized. RegisterModel is built from them, so the rows must outlive the model.
std::vector<const json::object *> refsOf(const std::vector<json::object> &rows)
{
    std::vector<const json::object *> out;
    for (const json::object &r : rows)
        out.push_back(&r);
    return out;
}

// No object check here, so tests can hand lists, strings, numbers and null to the code that reads
// replies.
json::value val(const QString &text)
{
    return json::parse(text);
}

// Builds "title (count)", for example "Notes (0)" for an empty section. One list comparison then
// checks the order, the titles and the row counts of the sections together.
QStringList titlesOf(const std::vector<Section> &sections)
{
    QStringList out;
    for (const Section &s : sections)
        out << s.title + QStringLiteral(" (") + QString::number(s.rows.size()) + u')';
    return out;
}

} // namespace

// Each private slot is a test. A slot with the same name plus "_data" fills the table that QFETCH
// reads in that test.
class TestReportRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init before every test function. Several tests set Meta::data for server tabs or
    // payment modes; clearing it here keeps that out of later tests, and reportListByDefault
    // depends on the data being empty.
    void init() { Meta::data = {}; }

    // ---- the money-column rule ----

    void moneyColumn_data()
    {
        // The expected answer for the default and Register scope, then for the Table scope. The
        // two differ only where a key counts as money in the register but not in a table.
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("inRegister");
        QTest::addColumn<bool>("table");
        QTest::newRow("taxable") << "taxable" << true << true;
        QTest::newRow("grand_total") << "grand_total" << true << true;
        QTest::newRow("balance_due") << "balance_due" << true << true;
        QTest::newRow("paid_amount") << "paid_amount" << true << true;
        QTest::newRow("stock_value") << "stock_value" << true << true;
        QTest::newRow("cgst") << "cgst" << true << true;
        // net and margin are money in the register lines only; in a table they stay plain numbers.
        QTest::newRow("net: inRegister only") << "net" << true << false;
        QTest::newRow("margin: inRegister only") << "margin" << true << false;
        // net_profit is money in both scopes even though it contains "net".
        QTest::newRow("net_profit: profit holds") << "net_profit" << true << true;
        // Percent, rate, GSTIN and quantity keys are never money in either scope.
        QTest::newRow("gst_percent") << "gst_percent" << false << false;
        QTest::newRow("discount_percent") << "discount_percent" << false << false;
        QTest::newRow("gstin") << "gstin" << false << false;
        QTest::newRow("customer_gstin") << "customer_gstin" << false << false;
        QTest::newRow("gst_rate") << "gst_rate" << false << false;
        QTest::newRow("qty") << "qty" << false << false;
        // total_qty counts as money in both scopes, although it also holds a quantity word.
        QTest::newRow("total_qty: a word wins") << "total_qty" << true << true;
        QTest::newRow("sales_count") << "sales_count" << true << true;
        // "Total" with a capital is not money, while " total " with blanks is. So the rule trims
        // blanks but is case-sensitive.
        QTest::newRow("capital Total") << "Total" << false << false;
        QTest::newRow("blank around") << " total " << true << true;
        QTest::newRow("empty") << "" << false << false;
    }
    void moneyColumn()
    {
        QFETCH(QString, key);
        QFETCH(bool, inRegister);
        QFETCH(bool, table);
        // The one-argument call must agree with MoneyIn::Register, which makes Register the
        // default scope.
        QCOMPARE(isMoneyColumn(key), inRegister);
        QCOMPARE(isMoneyColumn(key, MoneyIn::Register), inRegister);
        QCOMPARE(isMoneyColumn(key, MoneyIn::Table), table);
    }

    // The report document decides its money columns by the same rule.
    void documentSharesTheRule_data() { moneyColumn_data(); }
    void documentSharesTheRule()
    {
        QFETCH(QString, key);
        QFETCH(bool, inRegister);
        // The PDF's key test must match the register column, not the table column, so the document
        // also treats net and margin as money.
        QCOMPARE(ReportPdf::_isMoneyKey(key), inRegister);
    }

    // ---- value texts ----

    void valueText_data()
    {
        // Raw JSON text for the value, then the text expected on a register line and the text
        // expected in a table cell.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("inRegister");
        QTest::addColumn<QString>("table");
        // A money number gets the rupee sign and two decimals in both views.
        QTest::newRow("money") << "total"
                               << "590"
                               << "₹590.00"
                               << "₹590.00";
        // A JSON string under a money key is shown as its text unchanged and never formatted as
        // money.
        QTest::newRow("money text stays text") << "total"
                                               << R"("590")"
                                               << "590"
                                               << "590";
        // net is money only in the register. There 1200.5 becomes "₹1,200.50" with grouping; the
        // table shows the raw "1200.5".
        QTest::newRow("net") << "net"
                             << "1200.5"
                             << "₹1,200.50"
                             << "1200.5";
        // A negative amount puts the minus before the rupee sign.
        QTest::newRow("margin") << "margin"
                                << "-40"
                                << "-₹40.00"
                                << "-40";
        // Rate and percent keys get a "%" suffix on register lines only.
        QTest::newRow("gst_rate") << "gst_rate"
                                  << "18"
                                  << "18%"
                                  << "18";
        QTest::newRow("discount_percent") << "discount_percent"
                                          << "5"
                                          << "5%"
                                          << "5";
        // Count keys such as qty, stock, stock_qty and in_stock get " pcs" in the register. A
        // whole count shows no decimals but is grouped ("1,500 pcs"); a fractional count shows two
        // decimals ("2.50 pcs").
        QTest::newRow("qty") << "qty"
                             << "3"
                             << "3 pcs"
                             << "3";
        QTest::newRow("stock") << "stock"
                               << "12"
                               << "12 pcs"
                               << "12";
        QTest::newRow("stock_qty") << "stock_qty"
                                   << "2.5"
                                   << "2.50 pcs"
                                   << "2.5";
        QTest::newRow("in_stock") << "in_stock"
                                  << "1500"
                                  << "1,500 pcs"
                                  << "1500";
        // stock_level is not read as a count, so it gets no suffix.
        QTest::newRow("stock_level is no count") << "stock_level"
                                                 << "4"
                                                 << "4"
                                                 << "4";
        // Date keys accept a plain date or a date-time and show "dd MMM yyyy" in both views. The
        // time part is dropped.
        QTest::newRow("date") << "invoice_date"
                              << R"("2025-04-05")"
                              << "05 Apr 2025"
                              << "05 Apr 2025";
        QTest::newRow("date-time") << "bill_date"
                                   << R"("2025-04-05T10:30:00")"
                                   << "05 Apr 2025"
                                   << "05 Apr 2025";
        // A date-like key whose text is not a date passes the text through.
        QTest::newRow("no date") << "due_date_note"
                                 << R"("soon")"
                                 << "soon"
                                 << "soon";
        QTest::newRow("text") << "status"
                              << R"("paid")"
                              << "paid"
                              << "paid";
        // JSON null yields an empty text.
        QTest::newRow("null") << "status"
                              << "null"
                              << ""
                              << "";
        // A real number without a fraction keeps its ".0" under a key with no rule.
        QTest::newRow("whole real") << "count"
                                    << "18.0"
                                    << "18.0"
                                    << "18.0";
        QTest::newRow("bool") << "active"
                              << "true"
                              << "true"
                              << "true";
        QTest::newRow("hsn") << "hsn"
                             << R"("8517")"
                             << "8517"
                             << "8517";
    }
    void valueText()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, inRegister);
        QFETCH(QString, table);
        const json::value v = val(value);
        // Both functions take a pointer to the value, which lets callers pass an absent value;
        // tableBold is checked with nullptr below.
        QCOMPARE(reports::valueText(key, &v), inRegister);
        QCOMPARE(reports::tableText(key, &v), table);
    }

    void tableBoldOnlyForMoney()
    {
        // n is a JSON number and t is a JSON string holding the same digits.
        const json::value n = 5, t = "5";
        // Only a number under a table-money key is bold. The string "5" under total is not bold,
        // and net is not money in a table. A null pointer gives false rather than a crash.
        QVERIFY(tableBold(QStringLiteral("total"), &n));
        QVERIFY(!tableBold(QStringLiteral("total"), &t));
        QVERIFY(!tableBold(QStringLiteral("net"), &n));
        QVERIFY(!tableBold(QStringLiteral("qty"), &n));
        QVERIFY(!tableBold(QStringLiteral("total"), nullptr));
    }

    // ---- inRegister lines ----

    void registerLineOfASale()
    {
        // A sale line: invoice_no gives the title. The date and customer name are joined by two
        // spaces around a middle dot to make the sub line, and total gives the amount. The other
        // fields keep their key order as extras, named with the first letter capitalised. id
        // appears nowhere.
        const RegisterLine l = reports::registerLine(obj(R"({"id":7,"invoice_no":"INV-7",
            "invoice_date":"2025-04-05","customer_name":"Cash customer","total":590,
            "taxable":500,"cgst":45,"sgst":45,"status":"paid"})"));
        QCOMPARE(l.title, QStringLiteral("INV-7"));
        QCOMPARE(l.sub, QStringLiteral("05 Apr 2025  ·  Cash customer"));
        QCOMPARE(l.amount, QStringLiteral("₹590.00"));
        QVERIFY(!l.negative);
        // The line can expand because it has extras.
        QVERIFY(l.expandable());
        QCOMPARE(l.extraNames, (QStringList{"Taxable", "Cgst", "Sgst", "Status"}));
        QCOMPARE(l.extraTexts, (QStringList{"₹500.00", "₹45.00", "₹45.00", "paid"}));
    }

    void registerLine_data()
    {
        // The row as raw JSON text, then the expected title, sub line, amount, negative flag and
        // extra names.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QStringList>("extras");
        // With nothing but hsn, its value becomes the title and the line has no amount.
        QTest::newRow("hsn only") << R"({"hsn":"8517"})"
                                  << "8517"
                                  << ""
                                  << "" << false << QStringList{};
        // Two money keys and no other amount key: the later one, balance_due, becomes the amount.
        // The earlier one goes to the extras, with underscores shown as spaces ("Paid amount").
        QTest::newRow("last money key")
            << R"({"bill_no":"P-1","paid_amount":500,"balance_due":200})"
            << "P-1"
            << ""
            << "₹200.00" << false << QStringList{"Paid amount"};
        // A negative profit becomes the amount "-₹120.50" and sets the negative flag.
        QTest::newRow("negative") << R"({"name":"Redmi 13C","profit":-120.5})"
                                  << "Redmi 13C"
                                  << ""
                                  << "-₹120.50" << true << QStringList{};
        // With no name-like key, the rate text "18%" is the title. taxable becomes the amount
        // rather than the later cgst, so the last-money-key fallback is not what picks it here.
        QTest::newRow("rate title") << R"({"gst_rate":18,"taxable":1000,"cgst":90})"
                                    << "18%"
                                    << ""
                                    << "₹1,000.00" << false << QStringList{"Cgst"};
        // Once a name supplies the title, gst_rate drops into the extras as "Gst rate".
        QTest::newRow("rate in the box") << R"({"name":"Case","gst_rate":18})"
                                         << "Case"
                                         << ""
                                         << "" << false << QStringList{"Gst rate"};
        // id, an empty string, an object, a list and null all stay off the line. With no title
        // left, the title falls back to an em dash.
        QTest::newRow("nothing shown")
            << R"({"id":3,"notes":"","meta":{"a":1},"tags":[1],"x":null})"
            << "—"
            << ""
            << "" << false << QStringList{};
        // When no known title key is present, the first key's value is the title and the rest
        // become extras.
        QTest::newRow("first key as title") << R"({"reference":"R-9","mode":"upi"})"
                                            << "R-9"
                                            << ""
                                            << "" << false << QStringList{"Mode"};
        // customer is the title and supplier fills the sub line; neither goes to the extras.
        QTest::newRow("party not the title") << R"({"customer":"Ravi","supplier":"Poorvika"})"
                                             << "Ravi"
                                             << "Poorvika"
                                             << "" << false << QStringList{};
        // The amount key wins over balance_due and total even though it comes last. total holding
        // the string "99" still counts as an extra.
        QTest::newRow("amount by list before money")
            << R"({"invoice_no":"A","balance_due":10,"total":"99","amount":20})"
            << "A"
            << ""
            << "₹20.00" << false << QStringList{"Balance due", "Total"};
        // A date with no party makes the sub line the date alone, with no separator.
        QTest::newRow("date alone") << R"({"invoice_no":"A","bill_date":"2025-01-31"})"
                                    << "A"
                                    << "31 Jan 2025"
                                    << "" << false << QStringList{};
    }
    void registerLine()
    {
        QFETCH(QString, row);
        QFETCH(QString, title);
        QFETCH(QString, sub);
        QFETCH(QString, amount);
        QFETCH(bool, negative);
        QFETCH(QStringList, extras);
        const RegisterLine l = reports::registerLine(obj(row.toUtf8().constData()));
        QCOMPARE(l.title, title);
        QCOMPARE(l.sub, sub);
        QCOMPARE(l.amount, amount);
        QCOMPARE(l.negative, negative);
        QCOMPARE(l.extraNames, extras);
        // expandable() must be true exactly when there are extras.
        QCOMPARE(l.expandable(), !extras.isEmpty());
    }

    // ---- tables ----

    void tableShapeColumns()
    {
        // The two rows list their keys in different orders, and only the first row has qty and
        // only the second has total.
        const std::vector<json::object> rows = {
            obj(R"({"id":1,"name":"Case","meta":{"a":1},"qty":2})"),
            obj(R"({"name":"Glass","total":50,"meta":"plain","id":2})"),
        };
        const TableShape s = tableShape(rows);
        // id is dropped. meta ends up after total although the first row lists it before qty.
        QCOMPARE(s.keys, (QStringList{"name", "qty", "total", "meta"}));
        QCOMPARE(s.titles, (QStringList{"Name", "Qty", "Total", "Meta"}));
        // The first row alone decides: it has no total, so Total is not numeric.
        QCOMPARE(s.numeric, (QList<bool>{false, true, false, false}));
        // No rows yield no columns.
        QVERIFY(tableShape({}).keys.isEmpty());
    }

    // The on-screen table and the document tell a code from a name by the one test: a legal
    // name is a name that takes a second line, a GSTIN a code that never does.
    void tableShapeCodesAndNames()
    {
        // A single row holding a short code, a long legal name, a GSTIN, an upper-case HSN key and
        // a total.
        const std::vector<json::object> rows = {obj(
            R"({"invoice_no":"SM/1","gstin_legal_name":"Shree Ganesh Mobile Distributors",
                "supplier_gstin":"27AAECS5678K1Z9","HSN_CODE":"85171300","total":10})")};
        const TableShape s = tableShape(rows);
        // Only the legal-name column wraps. No column is free text.
        QCOMPARE(s.wraps, (QList<bool>{false, true, false, false, false}));
        QCOMPARE(s.freeText, (QList<bool>{false, false, false, false, false}));
        // No column may both wrap and count as an identifier, which is the rule the comment above
        // states.
        for (qsizetype i = 0; i < s.keys.size(); ++i)
            QVERIFY(!(s.wraps[i] && isIdentifierColumn(s.keys[i])));
        // The identifier test matches a GSTIN key with a prefix and an upper-case HSN key.
        QVERIFY(isIdentifierColumn(QStringLiteral("supplier_gstin")));
        QVERIFY(isIdentifierColumn(QStringLiteral("HSN_CODE")));
    }

    void keyValuesOfB2c()
    {
        // The list and the object are dropped, leaving four pairs in key order.
        const QList<KeyValue> kv = keyValues(
            obj(R"({"invoices":12,"taxable":500,"invoice_count":3,"gst":"90","list":[1],"o":{}})"));
        QCOMPARE(kv.size(), 4);
        QCOMPARE(kv[0].label, QStringLiteral("Invoices"));
        // Plain counts like invoices and invoice_count show as bare numbers with no " pcs".
        // taxable is money, and the string "90" stays text.
        QCOMPARE(kv[0].value, QStringLiteral("12"));
        QCOMPARE(kv[1].value, QStringLiteral("₹500.00"));
        QCOMPARE(kv[2].label, QStringLiteral("Invoice count"));
        QCOMPARE(kv[2].value, QStringLiteral("3"));
        QCOMPARE(kv[3].value, QStringLiteral("90"));
    }

    // ---- the catalogue ----

    void catalogue()
    {
        // Lookup is by exact key. An unknown key, a key in another case or an empty key gives a
        // null result.
        QCOMPARE(reportInfo(QStringLiteral("sales"))->title, QStringLiteral("Sales Register"));
        QCOMPARE(reportInfo(QStringLiteral("pnl"))->title, QStringLiteral("Profit & Loss"));
        QCOMPARE(reportInfo(QStringLiteral("stock"))->accent, ReportAccent::Orange);
        QVERIFY(!reportInfo(QStringLiteral("expenses")));
        QVERIFY(!reportInfo(QStringLiteral("Sales")));
        QVERIFY(!reportInfo(QString()));
        // The catalogue holds six entries in a fixed order.
        QStringList keys;
        for (const ReportInfo &i : reports::catalogue())
            keys << i.key;
        QCOMPARE(keys, (QStringList{"sales", "gst", "purchases", "profit", "pnl", "stock"}));
    }

    // With empty Meta::data the list has five reports. The catalogue's "Profit & Loss" entry is
    // not one of them.
    void reportListByDefault()
    {
        QStringList titles;
        for (const ReportInfo &i : reportList())
            titles << i.title;
        QCOMPARE(titles, (QStringList{"Sales Register", "GST Summary", "Purchase Register",
                                      "Profit Report", "Stock Report"}));
    }

    void reportListFromTheServer()
    {
        // The server list mixes objects, a bare string, a known key, an unknown key without a
        // label and a repeated key.
        Meta::data = obj(R"({"report_tabs":[{"key":"sales","label":"Bills"},"gst",
            {"key":"expenses","label":"Expenses"},{"key":"pnl"},{"key":"odd"},
            {"key":"expenses","label":"Again"}]})");
        const QList<ReportInfo> list = reportList();
        // The bare string "gst" is skipped, and the repeated expenses key is kept twice, so 5 of
        // the 6 entries remain.
        QCOMPARE(list.size(), 5);
        QCOMPARE(list[0].title, QStringLiteral("Sales Register")); // never the server's label
        // An unknown key takes the server label as its title and gets a generic subtitle,
        // description, icon and the Navy accent.
        QCOMPARE(list[1].key, QStringLiteral("expenses"));
        QCOMPARE(list[1].title, QStringLiteral("Expenses"));
        QCOMPARE(list[1].subtitle, QStringLiteral("Report"));
        QCOMPARE(list[1].description, QStringLiteral("Figures for the selected period."));
        QCOMPARE(list[1].icon, QStringLiteral("insights"));
        QCOMPARE(list[1].accent, ReportAccent::Navy);
        QCOMPARE(list[2].title, QStringLiteral("Profit & Loss"));
        // An unknown key with no label keeps an empty title.
        QCOMPARE(list[3].title, QString()); // no label
        QCOMPARE(list[4].title, QStringLiteral("Again"));

        // An empty list, or a report_tabs that is not a list, gives no reports at all rather than
        // the default list.
        Meta::data = obj(R"({"report_tabs":[]})");
        QVERIFY(reportList().isEmpty());
        Meta::data = obj(R"({"report_tabs":"sales"})");
        QVERIFY(reportList().isEmpty());
    }

    // ---- the reply ----

    void replyThatIsNoObject_data()
    {
        // Each reply carries nothing usable: it is not an object, it is empty, its members have
        // the wrong types, or its lists hold no objects.
        QTest::addColumn<QString>("reply");
        QTest::newRow("list") << "[1,2]";
        QTest::newRow("text") << R"("ok")";
        QTest::newRow("null") << "null";
        QTest::newRow("empty object") << "{}";
        QTest::newRow("members of the wrong kind")
            << R"({"summary":{"label":"x"},"payment_modes":[1],"rows":"none","lines":{},
                  "by_staff":5})";
        QTest::newRow("lists of no objects")
            << R"({"summary":[1,"a"],"rows":[1,2],"lines":[null],"payment_modes":{}})";
    }
    void replyThatIsNoObject()
    {
        QFETCH(QString, reply);
        const json::value pReply = val(reply);
        // The key "sales" is passed, while gstReply builds a payload without one.
        const ReportPayload p(pReply, QStringLiteral("sales"));
        QVERIFY(p.figures().empty());
        QVERIFY(p.paymentModes().empty());
        QVERIFY(p.heads().empty());
        QVERIFY(!p.b2c());
        QVERIFY(p.lines().empty());
        QVERIFY(p.staff().empty());
        QVERIFY(p.sections().empty());
        QVERIFY(p.topProducts().isEmpty());
        // With every part empty, isEmpty must report true.
        QVERIFY(p.isEmpty());
    }

    void gstReply()
    {
        // The GST parts are nested under rows. The heads list mixes an object with the string "x".
        const json::object pReply = obj(R"({"rows":{"heads":[{"head":"cgst","net":10},"x"],
            "b2c":{"invoices":4},"by_rate":[{"gst_rate":18}],"lines":[{"label":"Sales",
            "amount":5}]}})");
        const ReportPayload p(pReply);
        // Only the object head is kept. heads, b2c and lines are read into their own parts and
        // make no section; by_rate becomes the only section.
        QCOMPARE(p.heads().size(), size_t(1));
        QVERIFY(p.b2c());
        QCOMPARE(titlesOf(p.sections()), QStringList{"By GST rate (1)"});
        QCOMPARE(p.lines().size(), size_t(1));
        QVERIFY(!p.isEmpty());
    }

    // Both the top-level reply and rows carry lines; rows also carries by_staff.
    void linesAtTheTopWin()
    {
        const json::object topReply = obj(R"({"lines":[{"label":"A"},{"label":"B"}],
            "rows":{"lines":[{"label":"C"}],"by_staff":[{"name":"Asha"}]}})");
        const ReportPayload top(topReply);
        // The top-level lines win over rows.lines, and by_staff inside rows is read as staff.
        QCOMPARE(top.lines().size(), size_t(2));
        QCOMPARE(top.staff().size(), size_t(1));
        // Those lists never make sections of their own.
        QVERIFY(top.sections().empty());
        // Top-level lines of the wrong type give no lines; the reader does not fall back to
        // rows.lines.
        const json::object badReply = obj(R"({"lines":"none","rows":{"lines":[{"label":"C"}]}})");
        const ReportPayload bad(badReply);
        QVERIFY(bad.lines().empty());
        // Only a null at the top lets rows.lines be used.
        const json::object nulledReply = obj(R"({"lines":null,"rows":{"lines":[{"label":"C"}]}})");
        const ReportPayload nulled(nulledReply);
        QCOMPARE(nulled.lines().size(), size_t(1));
    }

    void sections_data()
    {
        // The report key, the reply text and the expected section titles with their counts.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("titles");
        // For the stock key a rows list is titled "Items"; other keys get "Entries".
        QTest::newRow("stock list")
            << "stock"
            << R"({"rows":[{"name":"A"},{"name":"B"}]})" << QStringList{"Items (2)"};
        // The non-object 3 is left out of the count.
        QTest::newRow("other list") << "sales"
                                    << R"({"rows":[{"name":"A"},3]})" << QStringList{"Entries (1)"};
        // A top-level rows list with no objects makes no section.
        QTest::newRow("list of no objects") << "sales"
                                            << R"({"rows":[1,2]})" << QStringList{};
        // Members of rows keep their order. The empty list, the plain number and heads make no
        // section.
        QTest::newRow("members in order")
            << "gst"
            << R"({"rows":{"by_rate":[{"a":1}],"by_hsn":[{"a":1},{"a":2}],"b2b":[{"a":1}],
                  "credit_notes":[{"a":1}],"empty":[],"plain":5,"heads":[{"a":1}]}})"
            << QStringList{"By GST rate (1)", "By HSN code (2)", "B2B invoices (1)",
                           "Credit notes (1)"};
        // A member list with no objects still makes a section, with 0 rows, unlike a top-level
        // rows list.
        QTest::newRow("no objects still a section")
            << "gst"
            << R"({"rows":{"notes":[1,2]}})" << QStringList{"Notes (0)"};
        // When lines exist and every row has a kind, the rows are read as statement rows and make
        // no section.
        QTest::newRow("statement rows")
            << "pnl"
            << R"({"lines":[{"kind":"total"}],"rows":[{"kind":"income"},{"kind":"cost"}]})"
            << QStringList{};
        // One row without a kind is enough to keep the rows as a section.
        QTest::newRow("rows without kind stay")
            << "pnl"
            << R"({"lines":[{"kind":"total"}],"rows":[{"kind":"income"},{"x":1}]})"
            << QStringList{"Entries (2)"};
        // Rows with kinds but no lines also stay a section.
        QTest::newRow("kinds without lines stay")
            << "pnl"
            << R"({"rows":[{"kind":"income"}]})" << QStringList{"Entries (1)"};
    }
    void sections()
    {
        QFETCH(QString, key);
        QFETCH(QString, reply);
        QFETCH(QStringList, titles);
        const json::value v = val(reply);
        QCOMPARE(titlesOf(ReportPayload(v, key).sections()), titles);
    }

    // The second product carries both name and product_name, qty as a string, and both total and
    // amount.
    void topProducts()
    {
        const json::object aReply = obj(R"({"top_products":[{"product_name":"Redmi 13C",
            "quantity":3,"amount":29997},{"name":"Case","product_name":"x","qty":"2",
            "total":398,"amount":1}]})");
        const ReportPayload a(aReply);
        const QList<TopProduct> list = a.topProducts();
        QCOMPARE(list.size(), 2);
        // The first product takes product_name and quantity. The second takes name over
        // product_name, parses qty "2" to 2, and takes total (398) over amount (1).
        QCOMPARE(list[0].name, QStringLiteral("Redmi 13C"));
        QCOMPARE(list[0].qty, 3.0);
        QCOMPARE(list[0].amount, 29997.0);
        QCOMPARE(list[1].name, QStringLiteral("Case"));
        QCOMPARE(list[1].qty, 2.0);
        QCOMPARE(list[1].amount, 398.0);

        // top_items entries are read from label, count and sales.
        const json::object bReply = obj(R"({"top_items":[{"label":"A","count":1,"sales":5}]})");
        const ReportPayload b(bReply);
        QCOMPARE(b.topProducts().value(0).name, QStringLiteral("A"));
        QCOMPARE(b.topProducts().value(0).amount, 5.0);
        // A rows object holding items is read from product and value.
        const json::object cReply = obj(R"({"rows":{"items":[{"product":"B","value":7}]}})");
        const ReportPayload c(cReply);
        QCOMPARE(c.topProducts().value(0).name, QStringLiteral("B"));
        QCOMPARE(c.topProducts().value(0).amount, 7.0);
        // A rows list is not read as top products.
        const json::object dReply = obj(R"({"rows":[{"product":"B"}]})");
        const ReportPayload d(dReply);
        QVERIFY(d.topProducts().isEmpty());
    }

    void pnlLines_data()
    {
        // The line as raw JSON text, then the expected amount text, tone, strong flag and total
        // flag.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::addColumn<bool>("strong");
        QTest::addColumn<bool>("total");
        using T = PnlLine::Tone;
        // Cost lines show "− " (a true minus sign and a space) before the rupee amount in red. A
        // negative expense shows the same text, so its sign is dropped.
        QTest::newRow("cost") << R"({"kind":"cost","amount":120})"
                              << "− ₹120.00" << int(T::Red) << false << false;
        QTest::newRow("negative cost") << R"({"kind":"expense","amount":-120})"
                                       << "− ₹120.00" << int(T::Red) << false << false;
        // A negative income shows its size with "(loss)" and stays navy. A negative total turns
        // red and is both strong and total.
        QTest::newRow("loss") << R"({"kind":"income","amount":-50})"
                              << "₹50.00 (loss)" << int(T::Navy) << false << false;
        QTest::newRow("total loss") << R"({"kind":"total","amount":-300})"
                                    << "₹300.00 (loss)" << int(T::Red) << true << true;
        // A string amount is parsed; a positive total is green and grouped ("₹4,500.50").
        QTest::newRow("total profit") << R"({"kind":"total","amount":"4500.5"})"
                                      << "₹4,500.50" << int(T::Green) << true << true;
        // A subtotal is strong but not a total.
        QTest::newRow("subtotal") << R"({"kind":"subtotal","amount":10})"
                                  << "₹10.00" << int(T::Navy) << true << false;
        // With no kind and an amount that does not parse, the line shows ₹0.00 in navy.
        QTest::newRow("no kind") << R"({"amount":"abc"})"
                                 << "₹0.00" << int(T::Navy) << false << false;
    }
    void pnlLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, text);
        QFETCH(int, tone);
        QFETCH(bool, strong);
        QFETCH(bool, total);
        const PnlLine l = pnlLine(obj(line.toUtf8().constData()));
        QCOMPARE(l.amountText, text);
        QCOMPARE(int(l.tone), tone);
        QCOMPARE(l.strong, strong);
        QCOMPARE(l.total, total);
    }

    void staffLines()
    {
        // An empty name becomes "Owner". bills gets the " bills" suffix and total is formatted as
        // money.
        const StaffLine owner = staffLine(obj(R"({"name":"","bills":1,"total":590})"));
        QCOMPARE(owner.name, QStringLiteral("Owner"));
        QCOMPARE(owner.bills, QStringLiteral("1 bills"));
        QCOMPARE(owner.total, QStringLiteral("₹590.00"));
        const StaffLine none = staffLine(obj(R"({"name":"Asha"})"));
        // Missing bills count as 0, and a large count is grouped ("1,200 bills").
        QCOMPARE(none.bills, QStringLiteral("0 bills"));
        QCOMPARE(staffLine(obj(R"({"bills":1200})")).bills, QStringLiteral("1,200 bills"));
    }

    void paymentModes()
    {
        // Mode labels come from the payment_modes list in Meta::data.
        Meta::data = obj(R"({"payment_modes":[{"key":"cash","label":"Cash"},
            {"key":"upi","label":"UPI"}]})");
        const json::object modes = obj(R"({"cash":60,"upi":"40","cheque":0})");
        // The lines keep the key order of modes. cheque has no configured label, so its key is
        // shown.
        const QList<ModeLine> lines = modeLines(modes);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].label, QStringLiteral("Cash"));
        // Each share is the mode's part of the total. 60 of 60+40+0=100 gives "60%" and fraction
        // 0.6, and the string "40" is parsed as money.
        QCOMPARE(lines[0].share, QStringLiteral("60%"));
        QCOMPARE(lines[0].fraction, 0.6);
        QCOMPARE(lines[1].label, QStringLiteral("UPI"));
        QCOMPARE(lines[1].share, QStringLiteral("40%"));
        QCOMPARE(lines[1].amount, QStringLiteral("₹40.00"));
        QCOMPARE(lines[2].label, QStringLiteral("cheque"));
        QCOMPARE(modesTotal(modes), QStringLiteral("₹100.00"));

        // When every amount is zero the shares are "0%" with fraction 0, not a division by zero.
        const QList<ModeLine> zero = modeLines(obj(R"({"cash":0,"upi":0})"));
        QCOMPARE(zero[0].share, QStringLiteral("0%"));
        QCOMPARE(zero[1].fraction, 0.0);
        // 1 of a total of 3 is shown as "33%".
        QCOMPARE(modeLines(obj(R"({"cash":1,"upi":2})"))[0].share, QStringLiteral("33%"));
    }

    void gstHeads()
    {
        // The head name is upper-cased. A whole output of 250 shows no decimals ("₹250"), while
        // 250.5 shows "₹250.50". A zero credit note is an em dash, and input is shown after "− ".
        const GstHeadLine a = gstHeadLine(
            obj(R"({"head":"cgst","output":250,"credit_notes":0,"input":"100.5","net":149.5})"));
        QCOMPARE(a.name, QStringLiteral("CGST"));
        QCOMPARE(a.output, QStringLiteral("₹250"));
        QCOMPARE(a.creditNotes, QStringLiteral("—"));
        QCOMPARE(a.input, QStringLiteral("− ₹100.50"));
        QCOMPARE(a.net, QStringLiteral("₹149.50"));
        // A positive net is "payable". A negative net shows its size as "credit c/f", and zero is
        // "nil".
        QCOMPARE(a.netWord, QStringLiteral("payable"));
        QVERIFY(a.payable);
        // Here the name comes from type instead of head.
        const GstHeadLine b = gstHeadLine(obj(R"({"type":"igst","output":250.5,"net":-1000})"));
        QCOMPARE(b.name, QStringLiteral("IGST"));
        QCOMPARE(b.output, QStringLiteral("₹250.50"));
        QCOMPARE(b.net, QStringLiteral("₹1,000"));
        QCOMPARE(b.netWord, QStringLiteral("credit c/f"));
        QVERIFY(!b.payable);
        QCOMPARE(gstHeadLine(obj(R"({"name":"sgst","net":0})")).netWord, QStringLiteral("nil"));
        // A null head falls through to label, which is upper-cased.
        QCOMPARE(gstHeadName(obj(R"({"head":null,"label":"cess"})")), QStringLiteral("CESS"));

        // gstTotal adds the nets. A zero sum is not payable and is labelled as credit carried
        // forward.
        const GstTotal zero = gstTotal({obj(R"({"net":0})"), obj(R"({"net":0})")});
        QCOMPARE(zero.label, QStringLiteral("Net credit carried forward"));
        QCOMPARE(zero.amount, QStringLiteral("₹0.00"));
        QVERIFY(!zero.payable);
        // 150 + (−50.25) = 99.75, which is positive and therefore "Total GST payable". String nets
        // are parsed.
        const GstTotal due = gstTotal({obj(R"({"net":150})"), obj(R"({"net":"-50.25"})")});
        QCOMPARE(due.label, QStringLiteral("Total GST payable"));
        QCOMPARE(due.amount, QStringLiteral("₹99.75"));
        QVERIFY(due.payable);
    }

    // ---- the hub's headline ----

    void headline_data()
    {
        // An empty label means the key and reply must give no headline.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        // For gst the nets of the heads are summed. Here 100 + (−100) = 0, which still reads "GST
        // payable".
        QTest::newRow("gst nil") << "gst"
                                 << R"({"rows":{"heads":[{"net":100},{"net":-100}]}})"
                                 << "GST payable"
                                 << "₹0.00";
        // A negative sum reads "GST credit" with its size. The non-object head "x" is ignored.
        QTest::newRow("gst credit") << "gst"
                                    << R"({"rows":{"heads":[{"net":-500},"x"]}})"
                                    << "GST credit"
                                    << "₹500.00";
        // Without heads the gst headline falls back to the summary.
        QTest::newRow("gst without heads") << "gst"
                                           << R"({"summary":[{"label":"Output tax","value":90}]})"
                                           << "Output tax"
                                           << "₹90.00";
        // heads count only for the gst key. Here there is no summary either, so there is no
        // headline.
        QTest::newRow("heads of another key") << "sales"
                                              << R"({"rows":{"heads":[{"net":5}]}})"
                                              << ""
                                              << "";
        // "Total sales" is chosen over the earlier "Bills" count and "Taxable value".
        QTest::newRow("total sales")
            << "sales"
            << R"({"summary":[{"label":"Bills","value":12},{"label":"Taxable value","value":500},
                  {"label":"Total sales","value":590}]})"
            << "Total sales"
            << "₹590.00";
        // "Net profit" is chosen over the earlier "Gross profit", and its negative value is
        // formatted as money.
        QTest::newRow("net profit first") << "pnl"
                                          << R"({"summary":[{"label":"Gross profit","value":900},
                  {"label":"Net profit","value":-300}]})"
                                          << "Net profit"
                                          << "-₹300.00";
        // When all values are text, the first entry is used and its text is kept as given.
        QTest::newRow("text values: the first") << "stock"
                                                << R"({"summary":[{"label":"Units","value":"12.5"},
                             {"label":"Stock value","value":"1,00,000"}]})"
                                                << "Units"
                                                << "12.5";
        // A money value is preferred over the count before it.
        QTest::newRow("money label")
            << "x"
            << R"({"summary":[{"label":"Bills","value":3},{"label":"Collected","value":70}]})"
            << "Collected"
            << "₹70.00";
        // A lone count is shown with " pcs".
        QTest::newRow("count") << "x"
                               << R"({"summary":[{"label":"Phones","value":3}]})"
                               << "Phones"
                               << "3 pcs";
        QTest::newRow("no summary") << "sales"
                                    << R"({"rows":[]})"
                                    << ""
                                    << "";
        QTest::newRow("not an object") << "sales"
                                       << "[1]"
                                       << ""
                                       << "";
    }
    void headline()
    {
        QFETCH(QString, key);
        QFETCH(QString, reply);
        QFETCH(QString, label);
        QFETCH(QString, value);
        const auto h = reports::headline(key, val(reply));
        // has_value must match whether a label is expected. The pair is checked only when a
        // headline exists.
        QCOMPARE(h.has_value(), !label.isEmpty());
        if (h) {
            QCOMPARE(h->first, label);
            QCOMPARE(h->second, value);
        }
    }

    // ---- periods and file names ----

    void periods()
    {
        // A single day shows one date in both views. A range uses an en dash on the hub and "to"
        // in the report view.
        const DateRange day{QDate(2025, 4, 5), QDate(2025, 4, 5)};
        const DateRange april{QDate(2025, 4, 1), QDate(2025, 4, 30)};
        QCOMPARE(hubPeriod(day), QStringLiteral("05 Apr 2025"));
        QCOMPARE(viewPeriod(day), QStringLiteral("05 Apr 2025"));
        QCOMPARE(hubPeriod(april), QStringLiteral("01 Apr 2025 – 30 Apr 2025"));
        QCOMPARE(viewPeriod(april), QStringLiteral("01 Apr 2025 to 30 Apr 2025"));
    }

    void fileNames_data()
    {
        // The title goes in and the expected file name comes out. Each name is a fixed prefix, the
        // cleaned title, then the ISO start and end dates joined by "_to_".
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        // Spaces become underscores, and "&" is kept.
        QTest::newRow("sales") << "Sales Register"
                               << "Velmora_Sales_Register_2025-04-01_to_2025-04-13.pdf";
        QTest::newRow("ampersand stays") << "Profit & Loss"
                                         << "Velmora_Profit_&_Loss_2025-04-01_to_2025-04-13.pdf";
        // Each character that file systems reserve becomes one underscore.
        QTest::newRow("reserved") << "a/b\\c:d*e?f\"g<h>i|j"
                                  << "Velmora_a_b_c_d_e_f_g_h_i_j_2025-04-01_to_2025-04-13.pdf";
        // Slashes become underscores, so the title cannot add directory levels; the dots are kept.
        QTest::newRow("path") << "../../etc/x"
                              << "Velmora_.._.._etc_x_2025-04-01_to_2025-04-13.pdf";
        // Tab, newline, DEL and U+0085 each become an underscore. The last one then sits next to
        // the separator, giving "D__".
        QTest::newRow("controls") << QString::fromUtf8("A\tB\nC\x7f"
                                                       "D") +
                                         QChar(0x85)
                                  << "Velmora_A_B_C_D__2025-04-01_to_2025-04-13.pdf";
        // An empty title leaves two underscores between the prefix and the dates.
        QTest::newRow("empty") << ""
                               << "Velmora__2025-04-01_to_2025-04-13.pdf";
        // Non-Latin letters are kept.
        QTest::newRow("unicode") << QStringLiteral("बिक्री report")
                                 << QStringLiteral(
                                        "Velmora_बिक्री_report_2025-04-01_to_2025-04-13.pdf");
    }
    void fileNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(fileName(title, {QDate(2025, 4, 1), QDate(2025, 4, 13)}), name);
    }

    // ---- the inRegister list model ----

    void registerModelFiltersAndOpens()
    {
        // Eight sales with totals i×100, where odd rows share one customer name, and a ninth
        // hsn-only row with no extras.
        std::vector<json::object> rows;
        for (int i = 0; i < 8; ++i)
            rows.push_back(obj(QStringLiteral(R"({"invoice_no":"INV-%1","customer_name":"%2",
                "total":%3,"status":"paid"})")
                                   .arg(i)
                                   .arg(i % 2 ? "Ravi Kumar" : "Asha")
                                   .arg(i * 100)
                                   .toUtf8()
                                   .constData()));
        rows.push_back(obj(R"({"hsn":"8517"})"));
        // nullptr is passed as the model's parent.
        RegisterModel model(refsOf(rows), nullptr);
        QCOMPARE(model.rowCount(), 9);
        QCOMPARE(model.data(model.index(2), RegisterModel::TitleRole).toString(),
                 QStringLiteral("INV-2"));
        QCOMPARE(model.data(model.index(2), RegisterModel::AmountRole).toString(),
                 QStringLiteral("₹200.00"));

        // toggle returns true when a row has extras to show and flips its open state. Row 8 has
        // none, so it stays closed.
        QVERIFY(model.toggle(1));
        QVERIFY(model.isExpanded(1));
        QVERIFY(!model.toggle(8)); // nothing more to show
        QVERIFY(!model.isExpanded(8));

        // The search ignores case. It matches rows 1, 3, 5 and 7, shown row 0 maps back to source
        // row 1, and the open state follows the source row through the filter.
        model.setQuery(QStringLiteral("ravi"));
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.sourceRow(0), 1);
        QVERIFY(model.isExpanded(0)); // still open under the filter
        // "700" matches only INV-7, whose total is 700.
        model.setQuery(QStringLiteral("700"));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.line(0).title, QStringLiteral("INV-7"));
        model.setQuery(QStringLiteral("nobody"));
        QCOMPARE(model.rowCount(), 0);
        // With no rows shown, toggle refuses.
        QVERIFY(!model.toggle(0));
        model.setQuery(QString());
        QCOMPARE(model.rowCount(), 9);
        // Clearing the query shows all 9 rows again. Toggling row 1 a second time closes it and
        // still returns true.
        QVERIFY(model.toggle(1));
        QVERIFY(!model.isExpanded(1));
    }

    // A long section searches only once its texts are handed over (they are made away from the
    // window): a search set before then filters when they come.
    void longSectionSearchesWithTextsMadeElsewhere()
    {
        // Exactly searchAsideFrom rows are built, the size at which the model waits for search
        // texts made elsewhere. Every fourth row has the upper-case customer.
        std::vector<json::object> rows;
        const int n = RegisterModel::searchAsideFrom;
        for (int i = 0; i < n; ++i)
            rows.push_back(json::object{{"invoice_no", "INV-" + std::to_string(i)},
                                        {"customer", i % 4 ? "Asha" : "Ravi KUMAR"},
                                        {"total", i},
                                        {"status", "paid"}});
        const std::vector<const json::object *> refs = refsOf(rows);
        RegisterModel model(refs, nullptr);
        // The query is stored but not applied until texts arrive. Toggling still works on the
        // unfiltered rows.
        QVERIFY(model.waitsForTexts());
        model.setQuery(QStringLiteral("ravi k"));
        QCOMPARE(model.rowCount(), n); // not yet filtered
        QVERIFY(model.toggle(4));

        // Texts of another length belong to other rows: refused.
        model.setSearchTexts(std::make_shared<const std::vector<QString>>(
            RegisterModel::searchTexts({refs.begin(), refs.begin() + 10})));
        QVERIFY(model.waitsForTexts());
        QCOMPARE(model.rowCount(), n);

        // Texts for every row are accepted, and the stored query now applies. "ravi k" matches the
        // rows where i % 4 is 0, giving n / 4 rows.
        model.setSearchTexts(
            std::make_shared<const std::vector<QString>>(RegisterModel::searchTexts(refs)));
        QVERIFY(!model.waitsForTexts());
        QCOMPARE(model.rowCount(), n / 4);
        // Source row 4 is now shown at index 1 and is still open from before. shownRow gives -1
        // for a row the filter hides.
        QCOMPARE(model.line(1).title, QStringLiteral("INV-4"));
        QVERIFY(model.isExpanded(1));
        QCOMPARE(model.shownRow(4), 1);
        QCOMPARE(model.shownRow(5), -1);
        // From now on each search filters at once.
        model.setQuery(QStringLiteral("inv-5000"));
        QCOMPARE(model.rowCount(), 0);
        model.setQuery(QStringLiteral("inv-4996"));
        QCOMPARE(model.rowCount(), 1);
        model.setQuery(QString());
        QCOMPARE(model.rowCount(), n);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, which is enough because only models
// and texts are checked.
QTEST_GUILESS_MAIN(TestReportRecords)
#include "tst_report_records.moc"
