// The staff and salary records read the way the screens rely on: list shapes, the flags that
// count as false only when they are false, the team figures and the payroll, the detail's month
// figures and bills, the form's body, the salary sheet's rows, totals and month arithmetic, the
// texts of a payment entry, the pay sheet's starting amount and its body. Plain tables, no
// server.

#include "base/format.h"
#include "screens/staff/data/salary_sheet.h"
#include "screens/staff/data/staff_record.h"
#include "session/meta.h"

#include <QtTest>

namespace {

// Wraps the literal in a QByteArray so json::parse reads its bytes as written; obj builds on this
// for the many inline JSON rows below.
json::value js(const char *text)
{
    return json::parse(QByteArray(text));
}

json::object obj(const char *text)
{
    const json::value v = js(text);
    // A text that parses to anything but a map gives an empty object, so every caller gets a
    // json::object whatever the row holds.
    return v.is_object() ? v.get_object() : json::object{};
}

// The keys in order and the values, as a server reads them (reals go out in any plain form).
void compareBody(const json::object &actual, const QString &expected)
{
    // The expected body is written as JSON text in the test rows, so it is parsed here before
    // comparing.
    const json::value want = json::parse(expected);
    // QVERIFY2 ends the test function at once if the expected text is not a map, and prints that
    // text as the message.
    QVERIFY2(want.is_object(), qPrintable(expected));
    // The key lists are compared in iteration order before the values, so a body with the right
    // values under keys in another order still fails.
    QStringList keys;
    QStringList wantKeys;
    for (const auto &kv : actual)
        keys << json::qs(kv.key());
    for (const auto &kv : want.get_object())
        wantKeys << json::qs(kv.key());
    QCOMPARE(keys, wantKeys);
    // On a mismatch the message shows the actual body serialized, which makes differing values
    // easy to read in the test log.
    QVERIFY2(json::value(actual) == want, json::serialize(actual).constData());
}

// Reduces rows to their "name" texts so a whole list can be checked with one QCOMPARE against a
// QStringList column.
QStringList names(const QList<json::object> &rows)
{
    QStringList out;
    for (const json::object &r : rows)
        out << common::str(r, "name");
    return out;
}

} // namespace

// Data-driven QtTest cases: each slot ending in _data declares columns and adds named rows, and
// QtTest runs the slot of the same name once per row, where QFETCH reads each column into a local
// of that name.
class TestStaffData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls init before every test function and every data row; clearing Meta::data here
    // keeps the labels set by entryTexts from reaching later cases.
    void init() { Meta::data = {}; }

    // _listOf accepts a bare list or a map holding the list under data, staff, items or rows; a
    // null value is skipped, but the first non-null one decides the result even when it is no
    // list.
    void listShapes_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("names");
        const QStringList two{"Amit", "Pooja"};
        QTest::newRow("bare list") << R"([{"name":"Amit"},{"name":"Pooja"}])" << two;
        QTest::newRow("under data") << R"({"data":[{"name":"Amit"},{"name":"Pooja"}]})" << two;
        QTest::newRow("under staff") << R"({"staff":[{"name":"Amit"},{"name":"Pooja"}]})" << two;
        QTest::newRow("under items") << R"({"items":[{"name":"Amit"},{"name":"Pooja"}]})" << two;
        QTest::newRow("under rows") << R"({"rows":[{"name":"Amit"},{"name":"Pooja"}]})" << two;
        QTest::newRow("null data falls through to staff")
            << R"({"data":null,"staff":[{"name":"Amit"},{"name":"Pooja"}]})" << two;
        // The map under data is non-null, so the lookup stops there and gives no rows, though
        // staff holds a valid list.
        QTest::newRow("first non-null wins even when it is no list")
            << R"({"data":{"x":1},"staff":[{"name":"Amit"}]})" << QStringList{};
        // Of five entries only the two maps survive; 3, "x" and null are dropped and the order of
        // the rest is kept.
        QTest::newRow("entries that are no maps are dropped")
            << R"([{"name":"Amit"},3,"x",null,{"name":"Pooja"}])" << two;
        QTest::newRow("a map with none of the keys")
            << R"({"list":[{"name":"Amit"}]})" << QStringList{};
        QTest::newRow("text") << R"("staff")" << QStringList{};
        QTest::newRow("null") << "null" << QStringList{};
    }
    // Each row is checked twice, once through a const value and once through a temporary, so both
    // ways of passing the reply must agree.
    void listShapes()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, names);
        // Read from a reply that stays, and moved out of one that goes: the same rows.
        const json::value kept = json::parse(reply);
        // The helper is written ::names because the local that QFETCH declares, also called names,
        // hides it inside this function.
        QCOMPARE(::names(staff::_listOf(kept)), names);
        QCOMPARE(::names(staff::_listOf(json::parse(reply))), names);
    }

    // A flag counts as false only when it is JSON false: 0, "0", the text "false" and null all
    // leave a member active or able to log in. Either active or is_active being false makes a
    // member inactive.
    void flags_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("canLogin");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("status");
        QTest::newRow("no flags") << "{}" << true << true << "ACTIVE"
                                  << "Active · can log in";
        // active true does not outweigh is_active false; one false key is enough for INACTIVE.
        QTest::newRow("active true, is_active false")
            << R"({"active":true,"is_active":false})" << false << true << "INACTIVE"
            << "Inactive";
        QTest::newRow("active false") << R"({"active":false})" << false << true << "INACTIVE"
                                      << "Inactive";
        QTest::newRow("active 0 counts as active")
            << R"({"active":0,"is_active":"0"})" << true << true << "ACTIVE"
            << "Active · can log in";
        QTest::newRow("active text false counts as active")
            << R"({"active":"false"})" << true << true << "ACTIVE"
            << "Active · can log in";
        // A member who is active but cannot log in gets the NO LOGIN tag and a status naming the
        // missing app login.
        QTest::newRow("no login") << R"({"can_login":false})" << true << false << "NO LOGIN"
                                  << "Active · no app login";
        QTest::newRow("can_login 0 still logs in")
            << R"({"can_login":0})" << true << true << "ACTIVE"
            << "Active · can log in";
        // Inactivity takes precedence over the login flag in both tag and status, so no row shows
        // NO LOGIN for an inactive member.
        QTest::newRow("inactive without login says inactive")
            << R"({"is_active":false,"can_login":false})" << false << false << "INACTIVE"
            << "Inactive";
        QTest::newRow("null flags")
            << R"({"active":null,"can_login":null})" << true << true << "ACTIVE"
            << "Active · can log in";
    }
    void flags()
    {
        QFETCH(QString, member);
        QFETCH(bool, active);
        QFETCH(bool, canLogin);
        QFETCH(QString, tag);
        QFETCH(QString, status);
        // The QByteArray from toUtf8 lives until the end of the full expression, so the pointer
        // from constData stays valid while obj parses it.
        const json::object m = obj(member.toUtf8().constData());
        QCOMPARE(staff::isActive(m), active);
        QCOMPARE(staff::canLogin(m), canLogin);
        QCOMPARE(staff::tagOf(m), tag);
        QCOMPARE(staff::statusOf(m), status);
    }

    // activeCount counts members that isActive accepts; payroll sums monthly_salary over those
    // members only, reading numeric text and counting anything else as 0.
    void teamFigures_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("payroll");
        // 120 + 80.50 = 200.50; the third member's 90 is left out because active is false, so two
        // are counted.
        QTest::newRow("only active members are paid")
            << R"([{"monthly_salary":120},{"monthly_salary":"80.50"},
                   {"monthly_salary":90,"active":false}])"
            << 2 << "₹200.50";
        // "12,000" does not read as a number and {} has no salary, so both add 0, yet all three
        // are active: the sum is 15000 and the count 3.
        QTest::newRow("a salary that is no number counts as 0")
            << R"([{"monthly_salary":"12,000"},{"monthly_salary":15000},{}])" << 3 << "₹15,000.00";
        QTest::newRow("is_active false leaves the payroll too")
            << R"([{"monthly_salary":18000,"is_active":false},{"monthly_salary":16500}])" << 1
            << "₹16,500.00";
        // 65000 + 72500.5 = 137500.5; common::money groups the last three digits and then pairs,
        // giving 1,37,500.50.
        QTest::newRow("lakhs group the Indian way")
            << R"([{"monthly_salary":65000},{"monthly_salary":72500.5}])" << 2 << "₹1,37,500.50";
        QTest::newRow("none") << "[]" << 0 << "₹0.00";
    }
    void teamFigures()
    {
        QFETCH(QString, members);
        QFETCH(int, active);
        QFETCH(QString, payroll);
        // The members go through _listOf first, so the figures are computed from the same rows the
        // list screen would show.
        const QList<json::object> list = staff::_listOf(json::parse(members));
        QCOMPARE(staff::activeCount(list), active);
        QCOMPARE(common::money(staff::payroll(list)), payroll);
    }

    // initials takes the uppercased first letters of the first two words and initial only the
    // first; whitespace of any kind and length separates words, and a name with no words gives
    // "?".
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<QString>("initial");
        // Surrounding blanks are ignored and the third word is not used, so "amit kumar sharma"
        // gives AK.
        QTest::newRow("three words, blanks around") << "  amit kumar sharma  "
                                                    << "AK"
                                                    << "A";
        QTest::newRow("one word") << "pooja"
                                  << "P"
                                  << "P";
        QTest::newRow("tabs and runs of blanks") << "Sandeep \t  Jadhav"
                                                 << "SJ"
                                                 << "S";
        QTest::newRow("empty") << ""
                               << "?"
                               << "?";
        QTest::newRow("blank") << "   "
                               << "?"
                               << "?";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QFETCH(QString, initial);
        QCOMPARE(staff::initials(name), initials);
        QCOMPARE(staff::initial(name), initial);
    }

    // lineOf joins the designation and "+91 " plus the mobile with a spaced dot; an empty or null
    // part is left out together with its separator and prefix.
    void rowLine_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("line");
        QTest::newRow("both") << R"({"designation":"Sales executive","mobile":"9823012345"})"
                              << "Sales executive  ·  +91 9823012345";
        QTest::newRow("no mobile, no +91") << R"({"designation":"Technician","mobile":""})"
                                           << "Technician";
        QTest::newRow("only the mobile") << R"({"mobile":"9881234567"})"
                                         << "+91 9881234567";
        // With no designation and a null mobile the line is empty, not a lone "+91".
        QTest::newRow("neither") << R"({"mobile":null})"
                                 << "";
    }
    void rowLine()
    {
        QFETCH(QString, member);
        QFETCH(QString, line);
        QCOMPARE(staff::lineOf(obj(member.toUtf8().constData())), line);
    }

    // monthOf takes a non-empty month map first, then this_month, then the flat keys
    // bills_this_month and month_sales; bills read from bills or count, sales from total or sales,
    // and a member with none of these gives no figures.
    void monthFigures_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("bills");
        QTest::addColumn<QString>("sales");
        QTest::newRow("this_month with count and sales")
            << R"({"this_month":{"count":4,"sales":520}})" << true << "4"
            << "₹520.00";
        // The month map wins, so bills are 7 and sales "1250.5" formats as ₹1,250.50, while
        // this_month's count of 4 is ignored.
        QTest::newRow("month wins over this_month")
            << R"({"month":{"bills":7,"total":"1250.5"},"this_month":{"count":4}})" << true << "7"
            << "₹1,250.50";
        // An empty month map counts as absent, so the figures come from month_sales; with no bill
        // key present, bills read "0".
        QTest::newRow("an empty month map falls to the flat keys")
            << R"({"month":{},"month_sales":300})" << true << "0"
            << "₹300.00";
        QTest::newRow("only month_sales") << R"({"month_sales":8999})" << true << "0"
                                          << "₹8,999.00";
        QTest::newRow("only bills_this_month") << R"({"bills_this_month":2})" << true << "2"
                                               << "₹0.00";
        QTest::newRow("a month map without bills says 0")
            << R"({"month":{"total":100}})" << true << "0"
            << "₹100.00";
        // A month that is a number is passed over rather than ending the lookup, unlike the list
        // lookups above.
        QTest::newRow("month that is no map is passed over")
            << R"({"month":5,"bills_this_month":1,"month_sales":10})" << true << "1"
            << "₹10.00";
        // Flat keys that are null count as absent, so no figures are produced.
        QTest::newRow("nulls say nothing")
            << R"({"month_sales":null,"bills_this_month":null})" << false << ""
            << "";
        QTest::newRow("nothing") << "{}" << false << ""
                                 << "";
    }
    void monthFigures()
    {
        QFETCH(QString, member);
        QFETCH(bool, shown);
        QFETCH(QString, bills);
        QFETCH(QString, sales);
        const auto month = staff::monthOf(obj(member.toUtf8().constData()));
        QCOMPARE(month.has_value(), shown);
        // Rows that expect no figures carry empty texts, which are never compared because the
        // optional is empty.
        if (month) {
            QCOMPARE(month->bills, bills);
            QCOMPARE(month->sales, sales);
        }
    }

    // recentBills keeps at most 20 entries in their given order; it reads recent_bills, then
    // sales, then bills, skipping missing or null keys and dropping entries that are no maps.
    void recentBills()
    {
        json::array bills;
        for (int i = 0; i < 25; ++i)
            bills.push_back(json::object{{"id", 1000 + i}});
        json::object m{{"recent_bills", bills}};
        const QList<json::object> first = staff::recentBills(m);
        // Twenty-five bills are cut to 20: ids 1000 to 1019, with 1020 to 1024 dropped.
        QCOMPARE(first.size(), 20);
        QCOMPARE(common::str(first.first(), "id"), QStringLiteral("1000"));
        QCOMPARE(common::str(first.last(), "id"), QStringLiteral("1019"));
        // "sales", then "bills", when the earlier keys are missing or null.
        QCOMPARE(staff::recentBills(obj(R"({"recent_bills":null,"sales":[{"id":1},2]})")).size(),
                 1);
        QCOMPARE(staff::recentBills(obj(R"({"bills":[{"id":1},{"id":2}]})")).size(), 2);
        // A first non-null that is no list gives none, without looking further.
        QVERIFY(staff::recentBills(obj(R"({"sales":5,"bills":[{"id":1}]})")).isEmpty());
    }

    // formBody trims the text fields, omits an empty mobile or designation and an unset joining
    // day, sends a null salary as 0, and always sends name and can_login, with keys in a fixed
    // order.
    void formBodies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("designation");
        QTest::addColumn<QString>("salary"); // JSON of the typed number
        QTest::addColumn<QDate>("joined");
        QTest::addColumn<bool>("canLogin");
        QTest::addColumn<QString>("body");
        // The name is trimmed, and a mobile of blanks only is empty after trimming, so it is left
        // out like the empty designation.
        QTest::newRow("a new member without the optional parts")
            << " Rohit Verma "
            << "  "
            << ""
            << "null" << QDate() << true
            << R"({"name":"Rohit Verma","monthly_salary":0,"can_login":true})";
        QTest::newRow("everything, in order")
            << "Amit Sharma"
            << " 9823012345 "
            << " Sales executive"
            << "18000" << QDate(2023, 6, 12) << false
            << R"({"name":"Amit Sharma","mobile":"9823012345","designation":"Sales executive",)"
               R"("monthly_salary":18000,"joining_date":"2023-06-12","can_login":false})";
        // The salary keeps its fraction: 120.5 goes out as 120.5, not rounded to a whole number.
        QTest::newRow("a decimal salary stays decimal")
            << "Pooja"
            << ""
            << ""
            << "120.5" << QDate() << true
            << R"({"name":"Pooja","monthly_salary":120.5,"can_login":true})";
        // An empty name is not dropped; the body still carries "name" with an empty text.
        QTest::newRow("an empty name still goes out")
            << ""
            << ""
            << ""
            << "null" << QDate() << true << R"({"name":"","monthly_salary":0,"can_login":true})";
    }
    void formBodies()
    {
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QString, designation);
        QFETCH(QString, salary);
        QFETCH(QDate, joined);
        QFETCH(bool, canLogin);
        QFETCH(QString, body);
        staff::Draft d;
        d.name = name;
        d.mobile = mobile;
        d.designation = designation;
        // The salary column holds JSON text, so "null" becomes a JSON null and "120.5" a real.
        d.salary = json::parse(salary);
        // Rows without a joining day carry an invalid QDate; leaving d.joined unset is what keeps
        // joining_date out of the body.
        if (joined.isValid())
            d.joined = joined;
        d.canLogin = canLogin;
        compareBody(staff::formBody(d), body);
    }

    void startingValuesOfTheForm()
    {
        // salaryText gives a number in plain form, 15000 with no decimals, and returns text
        // exactly as written, so "15000.50" keeps both places.
        QCOMPARE(staff::salaryText(obj(R"({"monthly_salary":15000})")), QStringLiteral("15000"));
        QCOMPARE(staff::salaryText(obj(R"({"monthly_salary":"15000.50"})")),
                 QStringLiteral("15000.50"));
        QCOMPARE(staff::salaryText(obj(R"({"monthly_salary":null})")), QString());
        QCOMPARE(staff::salaryText(obj("{}")), QString());
        // joinedOf reads a yyyy-MM-dd text into a QDate; text that is no date, and null, give no
        // value.
        QCOMPARE(staff::joinedOf(obj(R"({"joining_date":"2022-11-01"})")),
                 std::optional<QDate>(QDate(2022, 11, 1)));
        QVERIFY(!staff::joinedOf(obj(R"({"joining_date":"soon"})")));
        QVERIFY(!staff::joinedOf(obj(R"({"joining_date":null})")));
        // idOf gives no id for an empty text or a null, so the form treats such a member as new.
        QVERIFY(!common::idOf(obj(R"({"id":""})")));
        QVERIFY(!common::idOf(obj(R"({"id":null})")));
        QCOMPARE(json::text(*common::idOf(obj(R"({"id":7})"))), QStringLiteral("7"));
    }

    // ---- The salary sheet ----

    void sheetShapes_data()
    {
        // rowsOf takes a bare list, or a sheet that is a list or a map holding data or rows; a
        // null sheet falls to the top-level data.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("rows");
        // One row list is placed in each wrapper through %1, so every shape must yield the same
        // two rows.
        const char *rows = R"([{"staff_name":"A","balance":1},{"staff_name":"B"}])";
        QTest::newRow("bare list") << QString::fromLatin1(rows) << 2;
        QTest::newRow("sheet list") << QStringLiteral(R"({"sheet":%1})").arg(rows) << 2;
        QTest::newRow("sheet map with data")
            << QStringLiteral(R"({"sheet":{"data":%1}})").arg(rows) << 2;
        QTest::newRow("sheet map with rows")
            << QStringLiteral(R"({"sheet":{"rows":%1}})").arg(rows) << 2;
        QTest::newRow("null sheet falls to data")
            << QStringLiteral(R"({"sheet":null,"data":%1})").arg(rows) << 2;
        // A sheet of "x" is non-null but neither list nor map, so no rows come back and data is
        // not consulted.
        QTest::newRow("a sheet that is no list or map") << R"({"sheet":"x","data":[{}]})" << 0;
        QTest::newRow("unexpected shape") << R"({"month":"2024-03"})" << 0;
    }
    void sheetShapes()
    {
        QFETCH(QString, reply);
        QFETCH(int, rows);
        const json::value kept = json::parse(reply);
        const QList<json::object> copied = salary::rowsOf(kept);
        const QList<json::object> moved = salary::rowsOf(json::parse(reply));
        // The four-iterator std::equal also compares lengths, so the const and temporary readings
        // must match row for row.
        QVERIFY(std::equal(copied.begin(), copied.end(), moved.begin(), moved.end()));
        QCOMPARE(salary::rowsOf(json::parse(reply)).size(), rows);
    }

    // totalsOf adds each column separately, reading numeric text and counting other values as 0; a
    // negative balance lowers the balance total.
    void columnSums_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("payable");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("balance");
        // Payable 18000 + 16500 + 12000 = 46500, paid 17500 + 16500 + 12200 = 46200, and balance
        // 500 + 0 − 200 = 300.
        QTest::newRow("a due, a settled and an overpaid row")
            << R"([{"payable":18000,"paid":17500,"balance":500},
                   {"payable":16500,"paid":16500,"balance":0},
                   {"payable":12000,"paid":12200,"balance":-200}])"
            << "₹46,500.00"
            << "₹46,200.00"
            << "₹300.00";
        // "abc" and null count as 0, so paid stays ₹0.00 while the text "1500.25" is added in
        // full.
        QTest::newRow("numbers as text, missing and odd values")
            << R"([{"payable":"1500.25","paid":"abc","balance":"1500.25"},{"paid":null}])"
            << "₹1,500.25"
            << "₹0.00"
            << "₹1,500.25";
        // The balances sum to −200, and common::money puts the minus sign before the rupee sign.
        QTest::newRow("all settled or overpaid") << R"([{"balance":0},{"balance":-200}])"
                                                 << "₹0.00"
                                                 << "₹0.00"
                                                 << "-₹200.00";
        QTest::newRow("no rows") << "[]"
                                 << "₹0.00"
                                 << "₹0.00"
                                 << "₹0.00";
    }
    void columnSums()
    {
        QFETCH(QString, rows);
        QFETCH(QString, payable);
        QFETCH(QString, paid);
        QFETCH(QString, balance);
        const salary::Totals t = salary::totalsOf(salary::rowsOf(json::parse(rows)));
        QCOMPARE(common::money(t.payable), payable);
        QCOMPARE(common::money(t.paid), paid);
        QCOMPARE(common::money(t.balance), balance);
    }

    // shortMoney drops the paise when the amount is whole and keeps two places otherwise, groups
    // digits the Indian way and puts the minus sign before the rupee sign.
    void shortMoney_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 150.0 << "₹150";
        QTest::newRow("paise stay") << 15.5 << "₹15.50";
        QTest::newRow("grouped") << 22000.0 << "₹22,000";
        QTest::newRow("lakh") << 150000.0 << "₹1,50,000";
        QTest::newRow("zero") << 0.0 << "₹0";
        QTest::newRow("negative") << -800.0 << "-₹800";
    }
    void shortMoney()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(salary::shortMoney(amount), text);
    }

    // shift moves by whole months and lands on day 1; monthKey writes yyyy-MM, monthTitle the full
    // month name and year, and monthOf reads a key back.
    void months_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("back over the new year") << QDate(2025, 1, 1) << -1 << "2024-12"
                                                << "December 2024";
        QTest::newRow("on over the new year") << QDate(2024, 12, 1) << 1 << "2025-01"
                                              << "January 2025";
        // From 31 March one month back gives February, and the day becomes 1 rather than 31.
        QTest::newRow("a day inside the month") << QDate(2024, 3, 31) << -1 << "2024-02"
                                                << "February 2024";
        // 27 months back from March 2024: 24 months reach March 2022, and 3 more reach December
        // 2021.
        QTest::newRow("many months back") << QDate(2024, 3, 1) << -27 << "2021-12"
                                          << "December 2021";
        QTest::newRow("no move") << QDate(2024, 3, 1) << 0 << "2024-03"
                                 << "March 2024";
    }
    void months()
    {
        QFETCH(QDate, month);
        QFETCH(int, delta);
        QFETCH(QString, key);
        QFETCH(QString, title);
        const QDate moved = salary::shift(month, delta);
        // Day 1 is required so that the QDate that monthOf reads back from the key equals the
        // shifted date exactly.
        QCOMPARE(moved.day(), 1);
        QCOMPARE(salary::monthKey(moved), key);
        QCOMPARE(salary::monthTitle(moved), title);
        QCOMPARE(salary::monthOf(key), moved);
    }

    // When staff is a map, the name comes from its name, else staff_name, and the id from its id,
    // else staff_id; otherwise the row is the member itself, read from name and id, else
    // staff_name and staff_id.
    void rowMember_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        // The staff map's id 3 is used over the row's own id 90 and its staff_id 7.
        QTest::newRow("staff map") << R"({"id":90,"staff_id":7,"staff":{"id":3,"name":"Amit"}})"
                                   << "Amit"
                                   << "3";
        // The staff map's name is null and it has no id, so the row's staff_name and staff_id fill
        // in.
        QTest::newRow("staff map without id takes staff_id")
            << R"({"staff_id":7,"staff_name":"Pooja","staff":{"name":null}})"
            << "Pooja"
            << "7";
        QTest::newRow("a flat row is its own member")
            << R"({"id":5,"staff_id":7,"name":"Rohit","staff_name":"R"})"
            << "Rohit"
            << "5";
        // staff is a text, not a map, so the row is read flat; lacking id and name, it falls to
        // staff_id 7 and staff_name Neha.
        QTest::newRow("a flat row without id or name")
            << R"({"staff_id":7,"staff_name":"Neha","staff":"x"})"
            << "Neha"
            << "7";
        // With nothing to read the name is empty, and json::text writes the missing id as "null".
        QTest::newRow("nothing") << "{}"
                                 << ""
                                 << "null";
    }
    void rowMember()
    {
        QFETCH(QString, row);
        QFETCH(QString, name);
        QFETCH(QString, id);
        const json::object r = obj(row.toUtf8().constData());
        QCOMPARE(salary::nameOf(r), name);
        QCOMPARE(json::text(salary::staffIdOf(r)), id);
        const json::object target = salary::payTarget(r);
        QCOMPARE(json::text(target.at("id")), id);
        QCOMPARE(common::str(target, "name"), name);
        // payTarget always sets a numeric balance, even for the empty row.
        QVERIFY(target.at("balance").is_number());
    }

    // payTarget copies the staff map's keys in their order and appends the row's balance, turning
    // the text "749.6" into the number 749.6.
    void payTargetKeepsTheMember()
    {
        const json::object target = salary::payTarget(
            obj(R"({"staff":{"id":3,"name":"Amit","monthly_salary":18000},"balance":"749.6"})"));
        compareBody(
            target,
            QStringLiteral(R"({"id":3,"name":"Amit","monthly_salary":18000,"balance":749.6})"));
    }

    // entryTitle uses the type's label from Meta's salary_types, else the raw key, followed by the
    // amount; entrySubtitle writes paid_on or else date as dd MMM yyyy beside the mode's label or
    // key; deleteQuestion uses the label in lower case.
    void entryTexts_data()
    {
        QTest::addColumn<QString>("meta");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("question");
        const QString meta = QStringLiteral(
            R"({"salary_types":[{"key":"salary","label":"Salary"},{"key":"advance","label":"Advance"},)"
            R"({"key":"bonus","label":"Festival Bonus"}],)"
            R"("salary_modes":[{"key":"cash","label":"Cash"},{"key":"upi","label":"UPI"}]})");
        QTest::newRow("advance by UPI")
            << meta << R"({"type":"advance","amount":"2000","paid_on":"2024-03-10","mode":"upi"})"
            << "Advance · ₹2,000.00"
            << "10 Mar 2024 · UPI"
            << "Delete this advance entry?";
        QTest::newRow("date instead of paid_on")
            << meta << R"({"type":"bonus","amount":1500.5,"date":"2024-10-28","mode":"cash"})"
            << "Festival Bonus · ₹1,500.50"
            << "28 Oct 2024 · Cash"
            << "Delete this festival bonus entry?";
        // Neither "incentive" nor "bank" is in the lists, so both keys are shown as written.
        QTest::newRow("a type not in the list shows its key")
            << meta << R"({"type":"incentive","amount":300,"paid_on":"2024-03-01","mode":"bank"})"
            << "incentive · ₹300.00"
            << "01 Mar 2024 · bank"
            << "Delete this incentive entry?";
        QTest::newRow("no day: only the mode")
            << meta << R"({"type":"salary","amount":8000,"mode":"cash"})"
            << "Salary · ₹8,000.00"
            << "Cash"
            << "Delete this salary entry?";
        // With an empty Meta, built-in type and mode lists still give the labels Advance and Cash.
        QTest::newRow("the built-in lists")
            << "{}"
            << R"({"type":"advance","amount":500,"paid_on":"2024-01-05","mode":"cash"})"
            << "Advance · ₹500.00"
            << "05 Jan 2024 · Cash"
            << "Delete this advance entry?";
    }
    void entryTexts()
    {
        QFETCH(QString, meta);
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, question);
        // The salary texts read their labels from Meta::data, so each row sets it before the
        // calls; init clears it again.
        Meta::data = obj(meta.toUtf8().constData());
        const json::object e = obj(entry.toUtf8().constData());
        QCOMPARE(salary::entryTitle(e), title);
        QCOMPARE(salary::entrySubtitle(e), subtitle);
        QCOMPARE(salary::deleteQuestion(e), question);
    }

    // startAmount rounds a positive balance to whole rupees; with a zero, negative or missing
    // balance it gives the monthly salary as written, and gives nothing when that is 0 or missing.
    void startAmount_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("amount");
        // 749.6 rounds to 750, and the text "749.5" also gives 750 because a half rounds up.
        QTest::newRow("balance rounds to whole rupees")
            << R"({"balance":749.6,"monthly_salary":15000})"
            << "750";
        QTest::newRow("a half rounds up") << R"({"balance":"749.5"})"
                                          << "750";
        QTest::newRow("settled: the monthly salary as written")
            << R"({"balance":0,"monthly_salary":15000})"
            << "15000";
        // The balance is negative, so the salary text "15000.50" is used as written, decimals
        // included.
        QTest::newRow("overpaid: the monthly salary as written")
            << R"({"balance":-200,"monthly_salary":"15000.50"})"
            << "15000.50";
        QTest::newRow("from the detail, without balance") << R"({"monthly_salary":18000})"
                                                          << "18000";
        QTest::newRow("neither") << R"({"monthly_salary":0})"
                                 << "";
        QTest::newRow("nothing") << "{}"
                                 << "";
    }
    void startAmount()
    {
        QFETCH(QString, member);
        QFETCH(QString, amount);
        QCOMPARE(salary::startAmount(obj(member.toUtf8().constData())), amount);
    }

    // paymentBody must send its keys in this order, with the amount as a real and paid_on as a
    // yyyy-MM-dd text.
    void paymentBodyOrder()
    {
        salary::Payment p;
        // Given as std::int64_t so the body carries the integer 3 that the expected text shows.
        p.staffId = std::int64_t(3);
        p.month = QStringLiteral("2024-03");
        p.type = QStringLiteral("advance");
        p.amount = 2500.5;
        p.mode = QStringLiteral("upi");
        p.paidOn = QDate(2024, 3, 9);
        compareBody(salary::paymentBody(p),
                    QStringLiteral(R"({"staff_id":3,"month":"2024-03","type":"advance",)"
                                   R"("amount":2500.5,"mode":"upi","paid_on":"2024-03-09"})"));
    }
};

QTEST_GUILESS_MAIN(TestStaffData)
#include "tst_staff_data.moc"
