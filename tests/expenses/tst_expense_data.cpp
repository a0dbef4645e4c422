// The expense records without widgets: the reader of every GET /expenses reply shape, the save
// body and the upload parts in the server's order, the list query, the receipt rule, the
// category lines' figures and the desktop table's cells.

#include "base/format.h"
#include "base/record_model.h"
#include "screens/expenses/data/expense_data.h"
#include "screens/expenses/data/expense_record.h"
#include "session/meta.h"

#include <QtTest>

namespace {

json::object obj(const char *text)
{
    // Parses a JSON literal and takes its object, for records built inline in the tests.
    return json::parse(QByteArray(text)).as_object();
}

// The keys of an object in order.
QStringList keys(const json::object &o)
{
    QStringList out;
    // Iteration follows the object's stored order, which lets a test check the key order.
    for (const auto &e : o)
        out << json::qs(e.key());
    return out;
}

// "category=total[:label]" per category total, joined by ",".
QString categoriesText(const json::array &list)
{
    QStringList out;
    for (const json::value &c : list) {
        const json::object &o = c.as_object();
        // json::text tells computed from sent figures apart. Totals summed from rows are doubles
        // shown with a decimal ("100.0"), while a server figure of 250 stays "250". A missing
        // total is rendered from a null value.
        QString line = common::str(o, "category") + u'=' +
                       json::text(o.contains("total") ? o.at("total") : json::value());
        // The label is added only when the key exists, as in "tea=50:Tea".
        if (o.contains("label"))
            line += u':' + common::str(o, "label");
        out << line;
    }
    return out.join(u',');
}

} // namespace

class TestExpenseData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // init runs before each test function and resets the global Meta lookup that every label
        // call reads. "nolabel" has a key but no label, and cash and upi are the only modes.
        Meta::data = obj(R"({"expense_categories": [{"key": "rent", "label": "Rent"},
            {"key": "tea", "label": "Tea & snacks"}, {"key": "nolabel"}],
            "expense_modes": [{"key": "cash", "label": "Cash"}, {"key": "upi", "label": "UPI"}]})");
    }

    // ---- The reader ----

    void reader_data()
    {
        // Each row gives a raw reply and the expected row count, total and categories in the
        // categoriesText form.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("categories");

        // A reply that is an empty list, null, a string or a number yields no rows, a zero total
        // and no categories.
        QTest::newRow("empty list") << "[]" << 0 << 0.0 << "";
        QTest::newRow("none") << "null" << 0 << 0.0 << "";
        QTest::newRow("text") << R"("server busy")" << 0 << 0.0 << "";
        QTest::newRow("number") << "42" << 0 << 0.0 << "";
        QTest::newRow("bare list of rows")
            << R"([{"amount": 100, "category": "tea"}, {"amount": "250.5", "category": "rent"}])"
            << 2 << 350.5 << "rent=250.5,tea=100.0";
        // A row without a category is grouped as "other". The text amount "250" is summed as a
        // double, hence "250.0".
        QTest::newRow("rows under data, missing category counts as other")
            << R"({"data": [{"amount": "250", "category": "rent"}, {"amount": 100}]})" << 2 << 350.0
            << "rent=250.0,other=100.0";
        // Rows nested in a paginated data.data object are found. The summary total arrives as text
        // "300", and by_category entries may be a bare figure or an object with total and label,
        // both kept as sent.
        QTest::newRow("paginated rows with a summary")
            << R"({"data": {"data": [{"amount": 250, "category": "rent"},
                  {"amount": 50, "category": "tea"}], "current_page": 1},
                  "summary": {"total": "300", "by_category": {"rent": 250,
                  "tea": {"total": 50, "label": "Tea"}}}})"
            << 2 << 300.0 << "rent=250,tea=50:Tea";
        // A total that does not parse is replaced by the sum of the rows. The row with amount "x"
        // adds 0 but is still counted, giving 2 rows and 10.
        QTest::newRow("a total that is no number is summed from the rows")
            << R"({"total": "n/a", "data": [{"amount": 10}, {"amount": "x"}]})" << 2 << 10.0
            << "other=10.0";
        // A list whose objects carry no row keys, here only category and total, is passed over.
        // The search goes on to expenses.
        QTest::newRow("a list of category totals is not a list of rows")
            << R"({"data": [{"category": "rent", "total": 10}],
                  "expenses": [{"amount": 5, "category": "tea"}]})"
            << 1 << 5.0 << "tea=5.0";
        // A list is searched for down to three nested data keys; the next row shows that a fourth
        // level is not reached.
        QTest::newRow("rows three keys deep are found")
            << R"({"data": {"data": {"data": [{"amount": 5}]}}})" << 1 << 5.0 << "other=5.0";
        QTest::newRow("rows four keys deep are not found")
            << R"({"data": {"data": {"data": {"data": [{"amount": 5}]}}}})" << 0 << 0.0 << "";
        QTest::newRow("every row key in turn")
            << R"({"results": [{"expense_date": "2024-03-01", "amount": 3}]})" << 1 << 3.0
            << "other=3.0";
        // An empty list under data does not end the search, so records supplies the one row with
        // 9.
        QTest::newRow("an empty list under data is an empty list")
            << R"({"data": [], "records": [{"amount": 9}]})" << 1 << 9.0 << "other=9.0";
        // When the only list is an empty page, the result is zero rows and the top-level total of
        // 0.
        QTest::newRow("an empty paginated page")
            << R"({"expenses": {"data": [], "current_page": 1}, "total": 0})" << 0 << 0.0 << "";
        // Elements that are not objects are dropped before counting and summing: 7 + 1 = 8 over 2
        // rows.
        QTest::newRow("elements that are no maps are dropped")
            << R"([{"amount": 7}, 5, "x", null, {"amount": 1}])" << 2 << 8.0 << "other=8.0";
        // The top-level total is preferred over data.total and summary.total, and it is not
        // checked against the rows.
        QTest::newRow("top-level total wins over data and summary")
            << R"({"total": 70, "data": {"total": 5, "rows": [{"amount": 1}]},
                  "summary": {"total": 9}})"
            << 1 << 70.0 << "other=1.0";
        // total_amount sent as text "1500.50" is parsed to 1500.5. A server total keeps the
        // computed categories out of the total.
        QTest::newRow("total_amount and sum are totals too")
            << R"({"total_amount": "1500.50", "items": [{"amount": 1}]})" << 1 << 1500.5
            << "other=1.0";
        QTest::newRow("sum inside summary")
            << R"({"summary": {"sum": 12}, "list": []})" << 0 << 12.0 << "";
        // A null total counts as absent, so summary.total (44) is used.
        QTest::newRow("a null total falls through to the summary")
            << R"({"total": null, "summary": {"total": 44}, "data": []})" << 0 << 44.0 << "";
        // A server list of category totals is kept in its order, and its non-object element 3 is
        // dropped.
        QTest::newRow("server categories keep their order, unsorted")
            << R"({"categories": [{"category": "tea", "total": 5}, 3,
                  {"category": "rent", "total": 50}], "data": []})"
            << 0 << 0.0 << "tea=5,rent=50";
        QTest::newRow("categories found inside data")
            << R"({"data": {"category_totals": {"rent": "500"}, "entries": [{"amount": 500}]}})"
            << 1 << 500.0 << "rent=500";
        // An entry that carries its own category replaces the map key, so "k1" never appears.
        QTest::newRow("a category inside the figures replaces the key")
            << R"({"by_categories": {"k1": {"category": "rent", "total": 3}}})" << 0 << 0.0
            << "rent=3";
        // A by_category that is neither a map nor a list gives no server categories, so the
        // categories are computed from the rows.
        QTest::newRow("categories of the wrong kind give none, then computed")
            << R"({"by_category": "rent", "data": [{"amount": 2, "category": "tea"}]})" << 1 << 2.0
            << "tea=2.0";
        // Computed groups sum by category: tea is 5 + 7 = 12. They are sorted by total in
        // descending order, and equal totals keep first-seen order. The numeric category 5 shows
        // as "5" and the null one as "other", and the total is 5 + 50 + 7 + 12 + 12 = 86.
        QTest::newRow("computed totals, largest first, ties in first-seen order")
            << R"([{"amount": 5, "category": "tea"}, {"amount": 50, "category": "rent"},
                  {"amount": 7, "category": "tea"}, {"amount": 12, "category": 5},
                  {"amount": 12, "category": null}])"
            << 5 << 86.0 << "rent=50.0,tea=12.0,5=12.0,other=12.0";
        QTest::newRow("a server total differing from the rows is kept")
            << R"({"total": 999, "data": [{"amount": 1}]})" << 1 << 999.0 << "other=1.0";
    }
    void reader()
    {
        QFETCH(QString, reply);
        QFETCH(int, rows);
        QFETCH(double, total);
        QFETCH(QString, categories);
        // ExpenseData::of takes the parsed reply. The loop below requires every kept row to be an
        // object.
        const ExpenseData d = ExpenseData::of(json::parse(reply));
        QCOMPARE(int(d.rows.size()), rows);
        QCOMPARE(d.total, total);
        QCOMPARE(categoriesText(d.categories), categories);
        for (const json::value &r : d.rows)
            QVERIFY(r.is_object());
    }

    void categoryFiguresStayAsSent()
    {
        // Text totals stay text (the screens read them), and the category key leads the map.
        const ExpenseData d = ExpenseData::of(
            json::parse(QByteArray(R"({"by_category": {"rent": "500", "tea": {"label": "Tea",
                "total": 20}}})")));
        QVERIFY(d.categories.at(0).as_object().at("total").is_string());
        // A map entry becomes an object whose first key is category, followed by the entry's own
        // keys in their order.
        QCOMPARE(keys(d.categories.at(1).as_object()), (QStringList{"category", "label", "total"}));
    }

    void findListAndPick()
    {
        // A list under an unknown key is not found, and neither is a top-level list whose objects
        // lack row keys.
        QVERIFY(!ExpenseData::_findList(json::parse(QByteArray(R"({"x": [{"amount": 1}]})"))));
        QVERIFY(!ExpenseData::_findList(json::parse(QByteArray(R"([{"total": 1}])"))));
        // An empty list under a known key is found and returned as empty.
        const auto empty = ExpenseData::_findList(json::parse(QByteArray(R"({"list": []})")));
        QVERIFY(empty && empty->empty());
        // Having the key expense_date is enough to make an object a row, even when its value is
        // null. A non-object is never a row.
        QVERIFY(ExpenseData::_isRow(json::parse(QByteArray(R"({"expense_date": null})"))));
        QVERIFY(!ExpenseData::_isRow(json::parse(QByteArray(R"([1])"))));
        // _pick skips the null top-level sum and finds sum inside data. A reply that is not an
        // object yields null.
        const json::value reply = json::parse(QByteArray(R"({"data": {"sum": 1}, "sum": null})"));
        const json::value *picked = ExpenseData::_pick(reply, {"total", "sum"});
        QVERIFY(picked);
        QCOMPARE(json::text(*picked), QStringLiteral("1"));
        QVERIFY(!ExpenseData::_pick(json::parse(QByteArray("[1]")), {"total"}));
    }

    // ---- Records ----

    void receiptRule_data()
    {
        QTest::addColumn<QString>("expense");
        QTest::addColumn<bool>("receipt");
        // Only a boolean true flag counts as a receipt.
        QTest::newRow("flag true") << R"({"has_receipt": true})" << true;
        // A non-empty receipt path counts even when the flag is false; receipt_url counts the same
        // way.
        QTest::newRow("flag false, receipt path")
            << R"({"has_receipt": false, "receipt": "r/1.png"})" << true;
        QTest::newRow("receipt url") << R"({"receipt_url": "receipts/r.pdf"})" << true;
        // The number 1 is not taken as a flag.
        QTest::newRow("flag 1 is no flag") << R"({"has_receipt": 1})" << false;
        // Empty text and null count as no receipt.
        QTest::newRow("empty texts") << R"({"receipt": "", "receipt_url": null})" << false;
        QTest::newRow("nothing") << "{}" << false;
    }
    void receiptRule()
    {
        QFETCH(QString, expense);
        QFETCH(bool, receipt);
        QCOMPARE(expenses::hasReceipt(json::parse(expense).as_object()), receipt);
    }

    void shownTexts()
    {
        const json::object e = obj(R"({"expense_date": "2024-03-05T10:00:00", "category": "tea",
            "mode": "upi", "paid_to": "Ganesh Tea Stall"})");
        // Labels come from the Meta lookup set in init.
        QCOMPARE(expenses::categoryLabel(e), QStringLiteral("Tea & snacks"));
        QCOMPARE(expenses::modeLabel(e), QStringLiteral("UPI"));
        // detailLine joins the date as "dd MMM yyyy", the mode label and paid_to with " · ". The
        // date part is taken from a date-time text.
        QCOMPARE(expenses::detailLine(e), QStringLiteral("05 Mar 2024 · UPI · Ganesh Tea Stall"));
        // Missing parts are left out; a key the lookup lacks shows itself; no key shows nothing.
        QCOMPARE(expenses::detailLine(obj(R"({"mode": "cheque"})")), QStringLiteral("cheque"));
        QCOMPARE(expenses::categoryLabel(obj("{}")), QString());
        // A date that does not parse is shown as sent.
        QCOMPARE(expenses::detailLine(obj(R"({"expense_date": "someday"})")),
                 QStringLiteral("someday"));
    }

    void startDate_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QDate>("date");
        const QDate fallback(2025, 7, 14);
        // Dates and date-times in ISO form parse, including the leap day. Any other form, or no
        // date at all, gives the fallback passed as the second argument.
        QTest::newRow("a date") << "2024-02-29" << QDate(2024, 2, 29);
        QTest::newRow("a date and time") << "2024-02-03 18:30:00" << QDate(2024, 2, 3);
        QTest::newRow("no date") << "03/02/2024" << fallback;
        QTest::newRow("empty") << "" << fallback;
    }
    void startDate()
    {
        QFETCH(QString, value);
        QFETCH(QDate, date);
        json::object e;
        // An empty value leaves expense_date out entirely, so the "empty" row tests a missing key
        // rather than an empty string.
        if (!value.isEmpty())
            e["expense_date"] = json::js(value);
        QCOMPARE(expenses::startDate(e, QDate(2025, 7, 14)), date);
    }

    void query_data()
    {
        QTest::addColumn<bool>("period");
        QTest::addColumn<QString>("category"); // "" for none
        QTest::addColumn<QString>("sent");
        // from and to are ISO dates and come first. category is always sent, as null when no
        // category is chosen.
        QTest::newRow("period only")
            << true << ""
            << R"({"from":"2025-07-01","to":"2025-07-14","category":null})";
        QTest::newRow("period and category")
            << true << "tea"
            << R"({"from":"2025-07-01","to":"2025-07-14","category":"tea"})";
        // Without a period, only category is sent.
        QTest::newRow("all dates with a category") << false << "rent"
                                                   << R"({"category":"rent"})";
        QTest::newRow("all dates, no filter") << false << ""
                                              << R"({"category":null})";
    }
    void query()
    {
        QFETCH(bool, period);
        QFETCH(QString, category);
        QFETCH(QString, sent);
        const std::optional<DateRange> range =
            period ? std::optional(DateRange{QDate(2025, 7, 1), QDate(2025, 7, 14)}) : std::nullopt;
        // An empty category column becomes nullopt, meaning no category filter.
        const json::object q = expenses::query(
            range, category.isEmpty() ? std::nullopt : std::optional<QString>(category));
        QCOMPARE(QString::fromUtf8(json::serialize(q)), sent);
    }

    void body_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("paidTo");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("body");
        // Amount and paid_to are trimmed, and the trailing newline of notes is removed. Keys
        // follow the order date, category, amount, mode, paid_to, reference, notes.
        QTest::newRow("every field, trimmed")
            << " 1500.50 "
            << " MSEDCL "
            << "CA 1700"
            << "two months\n"
            << R"({"expense_date":"2025-07-03","category":"electricity","amount":"1500.50",)"
               R"("mode":"upi","paid_to":"MSEDCL","reference":"CA 1700","notes":"two months"})";
        // Optional texts that are empty after trimming, such as a reference of spaces, are left
        // out of the body.
        QTest::newRow("empty texts are left out")
            << "640"
            << ""
            << "   "
            << ""
            << R"({"expense_date":"2025-07-03","category":"electricity","amount":"640","mode":"upi"})";
        // amount is always sent, even when empty, while the optional fields stay optional.
        QTest::newRow("an empty amount is still sent")
            << ""
            << "Ganesh"
            << ""
            << ""
            << R"({"expense_date":"2025-07-03","category":"electricity","amount":"",)"
               R"("mode":"upi","paid_to":"Ganesh"})";
        // The amount goes out as the typed text and is not parsed into a number.
        QTest::newRow("the amount as typed, not a number")
            << "1,500"
            << ""
            << ""
            << ""
            << R"({"expense_date":"2025-07-03","category":"electricity","amount":"1,500","mode":"upi"})";
    }
    void body()
    {
        QFETCH(QString, amount);
        QFETCH(QString, paidTo);
        QFETCH(QString, reference);
        QFETCH(QString, notes);
        QFETCH(QString, body);
        // Draft fields in order: date, category, amount, mode, paid_to, reference, notes.
        expenses::Draft d{QDate(2025, 7, 3), "electricity", amount, "upi", paidTo,
                          reference,         notes};
        QCOMPARE(QString::fromUtf8(json::serialize(d.body())), body);
    }

    void uploadParts()
    {
        expenses::Draft d{QDate(2025, 7, 3),  "rent", "18000", "bank",
                          "Shree Properties", "",     "Rent"};
        using Parts = QList<std::pair<QString, QString>>;
        // The parts follow the body's key order, and the empty reference is left out.
        const Parts added = {{"expense_date", "2025-07-03"},
                             {"category", "rent"},
                             {"amount", "18000"},
                             {"mode", "bank"},
                             {"paid_to", "Shree Properties"},
                             {"notes", "Rent"}};
        QCOMPARE(d.parts(false), added);
        Parts edited = added;
        // An edit appends _method=PUT as the last part, after all the fields.
        edited.append(std::pair<QString, QString>("_method", "PUT"));
        QCOMPARE(d.parts(true), edited);
    }

    void receiptFileName_data()
    {
        QTest::addColumn<QString>("id"); // JSON
        QTest::addColumn<QString>("name");
        // A numeric id is written as digits, giving receipt-12.pdf.
        QTest::newRow("a number") << "12"
                                  << "receipt-12.pdf";
        // A text id is used without its quotes, and letters, digits, '-' and '_' are kept.
        QTest::newRow("a text id") << R"("EXP-7_a")"
                                   << "receipt-EXP-7_a.pdf";
        // Each '.' and '/' becomes '_': "../../" gives six underscores, then "etc", "_" and "x".
        QTest::newRow("a path is flattened") << R"("../../etc/x")"
                                             << "receipt-______etc_x.pdf";
        // A null id leaves the name part empty.
        QTest::newRow("none") << "null"
                              << "receipt-.pdf";
    }
    void receiptFileName()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QCOMPARE(expenses::receiptFileName(json::parse(id)), name);
    }

    void categoryLineFigures_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("amount");
        // A non-empty label from the server is used as the name.
        QTest::newRow("label wins") << R"({"category": "tea", "label": "Chai", "total": 50})"
                                    << "tea"
                                    << "Chai" << 50.0;
        // An empty label falls back to the Meta label, and the text total "75.5" is parsed.
        QTest::newRow("empty label: lookup label")
            << R"({"category": "tea", "label": "", "total": "75.5"})"
            << "tea"
            << "Tea & snacks" << 75.5;
        // A key unknown to the lookup is shown as the name, and amount serves as the figure when
        // total is absent.
        QTest::newRow("key unknown to the lookup") << R"({"category": "fuel", "amount": 9})"
                                                   << "fuel"
                                                   << "fuel" << 9.0;
        // The key falls back to "key", but the name stays empty even though "rent" has a lookup
        // label. The figure is 0 when there is none.
        QTest::newRow("key instead of category, no figure") << R"({"key": "rent"})"
                                                            << "rent"
                                                            << "" << 0.0;
        // A figure that does not parse gives 0, while the name still comes from the lookup.
        QTest::newRow("figure that is no number") << R"({"category": "rent", "total": "abc"})"
                                                  << "rent"
                                                  << "Rent" << 0.0;
    }
    void categoryLineFigures()
    {
        QFETCH(QString, total);
        QFETCH(QString, key);
        QFETCH(QString, name);
        QFETCH(double, amount);
        const json::object t = json::parse(total).as_object();
        QCOMPARE(expenses::totalKey(t), key);
        QCOMPARE(expenses::totalName(t), name);
        QCOMPARE(expenses::totalAmount(t), amount);
    }

    void scale_data()
    {
        QTest::addColumn<QString>("totals");
        QTest::addColumn<double>("scale");
        // The scale is the largest figure, with text such as "250" counted. It is never below 1,
        // so an empty list, figures up to 1 or negative figures all give 1.
        QTest::newRow("largest total")
            << R"([{"total": 50}, {"total": "250"}, {"amount": 90}])" << 250.0;
        QTest::newRow("all at most 1 keeps 1") << R"([{"total": 0.5}, {"total": 0}])" << 1.0;
        QTest::newRow("none") << "[]" << 1.0;
        QTest::newRow("below zero") << R"([{"total": -40}])" << 1.0;
    }
    void scale()
    {
        QFETCH(QString, totals);
        QFETCH(double, scale);
        QCOMPARE(expenses::totalScale(json::parse(totals).as_array()), scale);
    }

    void tableCells()
    {
        // Columns are found by key through columnOf, so the test does not depend on column
        // positions.
        table::RecordModel model(expenses::listColumns());
        model.setRecords({obj(R"({"id": 1, "expense_date": "2025-07-03", "category": "tea",
                            "amount": "640", "mode": "cash", "paid_to": "Ganesh Tea Stall",
                            "notes": "week one\nand two", "has_receipt": true})"),
                          obj(R"({"id": 2, "category": "rent"})")});
        auto text = [&](int row, const char *key) {
            return model.shownText(row, model.columnOf(QString::fromLatin1(key)));
        };
        QCOMPARE(text(0, "date"), QStringLiteral("03 Jul 2025"));
        QCOMPARE(text(0, "category"), QStringLiteral("Tea & snacks"));
        // The category cell's sub line shows the notes with the newline replaced by a space.
        QCOMPARE(model.cell(0, model.columnOf("category")).sub, QStringLiteral("week one and two"));
        QCOMPARE(text(0, "mode"), QStringLiteral("Cash"));
        QCOMPARE(text(0, "paid_to"), QStringLiteral("Ganesh Tea Stall"));
        // The receipt column reads "Receipt" when hasReceipt holds for the row.
        QCOMPARE(text(0, "receipt"), QStringLiteral("Receipt"));
        QCOMPARE(text(0, "amount"), QStringLiteral("₹640.00"));
        // Amounts are shown with the rupee sign and two decimals, in the red tone.
        QCOMPARE(model.cell(0, model.columnOf("amount")).tone, table::Tone::Red);
        // Missing values: dashes, and the amount as ₹0.00.
        QCOMPARE(text(1, "date"), QStringLiteral("—"));
        QCOMPARE(text(1, "receipt"), QStringLiteral("—"));
        QCOMPARE(text(1, "amount"), QStringLiteral("₹0.00"));
        // The amount sorts by value, not by its text.
        const int amount = model.columnOf("amount");
        // lessThan takes the column and then two row indices. Row 1 (amount 0) must sort before
        // row 0 (640).
        QVERIFY(model.lessThan(amount, 1, 0));
    }
};

// The model and formatting run without a GUI application, so QTEST_GUILESS_MAIN provides a core
// application only.
QTEST_GUILESS_MAIN(TestExpenseData)
#include "tst_expense_data.moc"
