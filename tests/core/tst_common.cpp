// Shared formatting, product naming and the dialog and save helpers of common.

#include "base/format.h"
#include "screens/notifications/data/notification_record.h"
#include "screens/products/data/product_names.h"
#include "session/meta.h"
#include "testing.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/save_runner.h"

#include <QDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>
#include <cmath>
#include <ctime>
#include <limits>

using fake::Reply;

namespace {

// Parses the JSON text of a data row into the value that is handed to the function under test, so
// rows can be written as JSON literals such as "null", "18.0" or quoted strings.
json::value js(const QString &text)
{
    return json::parse(text);
}

// Rows that parse to anything other than an object become an empty object, so object-taking
// functions always get a map. For example, the "{}" row and a scalar row reach them the same way.
json::object obj(const QString &text)
{
    // Parsed once and then branched on, because get_object is only called after is_object has
    // confirmed the type.
    const json::value v = json::parse(text);
    return v.is_object() ? v.get_object() : json::object{};
}

// Brand list that init loads into Meta::data before every test. Several rows depend on its layout:
// ids 2 and 3 have names where one is a prefix of the other, "Generic" is present, ids 5 and 6
// have names equal ignoring case, one entry has a null name and another has no id.
const char *const kBrands = R"({"brands":[
    {"id":1,"name":"Samsung"},{"id":2,"name":"Redmi"},{"id":3,"name":"Redmi Note"},
    {"id":4,"name":"Generic"},{"id":5,"name":"Apple"},{"id":6,"name":"APPLE"},
    {"id":7,"name":"Vivo"},{"id":8,"name":null},{"name":"Nokia"}]})";

// Stands in for a screen's save action passed to busy. With failLocally it throws before any
// request is made, giving the -2 row. Otherwise it posts to /customers and returns whatever reply
// the fake server gives for the row.
QCoro::Task<json::value> saveCustomer(bool failLocally)
{
    // The thrown message is the text that the "other failure" row expects busy to show as the
    // toast.
    if (failLocally)
        throw std::runtime_error("Disk is full");
    json::object body;
    // Filled before the await: GCC 12 does not compile a braced list of string literals written
    // inside an awaiting statement ("array used as initializer").
    body["name"] = "Ravi";
    // The reply value is returned unchanged, so busy's result can be compared with the row's reply
    // JSON.
    co_return co_await Api::post(QStringLiteral("/customers"), std::move(body));
}

} // namespace

// QtTest case: each foo_data slot adds named rows and foo then runs once per row, reading the
// columns through QFETCH. env supplies the fake server that the save and dialog tests talk to.
class TestCommon : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    // QtTest calls this before each test function and each data row. The reset clears server
    // routes that earlier rows registered.
    void init()
    {
        env->reset();
        // Product naming looks brands up in Meta::data, so the brand table is put back before each
        // row in case a test changed it.
        Meta::data = obj(QString::fromUtf8(kBrands));
    }

    // ---- values and texts ----

    void money_data()
    {
        // Money is grouped in the Indian style: the last three digits first, then pairs, for
        // example 123456 becomes 1,23,456. Values round half up to the paisa, so 0.125 becomes
        // 0.13, and 2.675 becomes 2.68 even though its binary value lies just below the half. A
        // minus sign goes before the rupee sign. -0.004 rounds to zero and shows no sign. Any
        // value that is not a number or numeric text shows as ₹0.00.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << "null"
                              << "₹0.00";
        QTest::newRow("no number") << R"("abc")"
                                   << "₹0.00";
        QTest::newRow("zero") << "0"
                              << "₹0.00";
        QTest::newRow("text 1500") << R"("1500")"
                                   << "₹1,500.00";
        QTest::newRow("crore") << "10000000"
                               << "₹1,00,00,000.00";
        QTest::newRow("lakh") << "123456"
                              << "₹1,23,456.00";
        QTest::newRow("negative") << "-5"
                                  << "-₹5.00";
        QTest::newRow("negative lakh") << "-123456.5"
                                       << "-₹1,23,456.50";
        QTest::newRow("paise rounded") << "1234567.891"
                                       << "₹12,34,567.89";
        QTest::newRow("half paisa up") << "0.125"
                                       << "₹0.13";
        QTest::newRow("tiny negative") << "-0.004"
                                       << "₹0.00";
        QTest::newRow("half paisa from binary") << "2.675"
                                                << "₹2.68";
        // Beyond the 64-bit integer range, the grouping still applies to every digit.
        QTest::newRow("beyond 64 bits") << "-1e19"
                                        << "-₹1,00,00,00,00,00,00,00,00,000.00";
        // Numeric text is trimmed before it is read.
        QTest::newRow("blanks") << R"("  12.5 ")"
                                << "₹12.50";
        QTest::newRow("true") << "true"
                              << "₹0.00";
        QTest::newRow("map") << R"({"a":1})"
                             << "₹0.00";
    }
    void money()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        // money receives the parsed JSON value, so text, number, null, bool and object inputs all
        // go through the same call.
        QCOMPARE(common::money(js(value)), shown);
    }

    void numOf_data()
    {
        // numOf trims text and then accepts plain or exponent notation. Grouped text such as
        // "1,200", words, the words nan and inf, empty text, bools, null and lists all give 0, so
        // no row yields a non-finite number.
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("number");
        QTest::newRow("blanks") << R"(" 12 ")" << 12.0;
        QTest::newRow("grouped text") << R"("1,200")" << 0.0;
        QTest::newRow("true") << "true" << 0.0;
        QTest::newRow("none") << "null" << 0.0;
        QTest::newRow("real text") << R"("2.5")" << 2.5;
        QTest::newRow("negative text") << R"("-7")" << -7.0;
        QTest::newRow("integer") << "7" << 7.0;
        QTest::newRow("real") << "18.0" << 18.0;
        QTest::newRow("exponent") << R"("1e3")" << 1000.0;
        QTest::newRow("word") << R"("abc")" << 0.0;
        QTest::newRow("empty") << R"("")" << 0.0;
        QTest::newRow("nan text") << R"("nan")" << 0.0;
        QTest::newRow("inf text") << R"("inf")" << 0.0;
        QTest::newRow("list") << "[1]" << 0.0;
    }
    void numOf()
    {
        QFETCH(QString, value);
        QFETCH(double, number);
        QCOMPARE(common::numOf(js(value)), number);
    }

    // Owed or not, as shown to the paisa.
    void aboveZero_data()
    {
        // The amount is first rounded to the paisa and then compared with zero. 0.005 rounds to
        // 0.01 and counts as owed, 0.004 rounds to 0.00 and does not. The 0.1 + 0.2 - 0.3 residue
        // (about 5.6e-17) is likewise zero. Infinity and NaN are never above zero, while 1e300 is.
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("above");
        QTest::newRow("a paisa") << 0.01 << true;
        QTest::newRow("half a paisa rounds up") << 0.005 << true;
        QTest::newRow("under half a paisa") << 0.004 << false;
        QTest::newRow("a trace left by the arithmetic") << (0.1 + 0.2 - 0.3) << false;
        QTest::newRow("zero") << 0.0 << false;
        QTest::newRow("negative") << -5.0 << false;
        QTest::newRow("beyond paise") << 1e300 << true;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("not a number") << std::nan("") << false;
    }
    void aboveZero()
    {
        QFETCH(double, amount);
        QFETCH(bool, above);
        QCOMPARE(common::aboveZero(amount), above);
    }

    void str_data()
    {
        // str keeps the integer and real forms apart: "18" stays 18 and "18.0" stays 18.0. Null
        // gives empty text and a bool gives its literal.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << "null"
                              << "";
        QTest::newRow("text") << R"("Ravi")"
                              << "Ravi";
        QTest::newRow("integer") << "18"
                                 << "18";
        QTest::newRow("real") << "18.0"
                              << "18.0";
        QTest::newRow("bool") << "false"
                              << "false";
        // Reals never in exponent form.
        QTest::newRow("1e5") << "1e5"
                             << "100000.0";
        QTest::newRow("100000.0") << "100000.0"
                                  << "100000.0";
        QTest::newRow("2e5") << "2e5"
                             << "200000.0";
        QTest::newRow("1e6") << "1e6"
                             << "1000000.0";
        QTest::newRow("1.5e7") << "1.5e7"
                               << "15000000.0";
        QTest::newRow("123456789.5") << "123456789.5"
                                     << "123456789.5";
        // Small reals are also written out in full decimals, so 1e-7 becomes 0.0000001 rather than
        // an exponent.
        QTest::newRow("1e-7") << "1e-7"
                              << "0.0000001";
        QTest::newRow("-2.5e-5") << "-2.5e-5"
                                 << "-0.000025";
        QTest::newRow("1e21") << "1e21"
                              << "1000000000000000000000.0";
        QTest::newRow("0.1") << "0.1"
                             << "0.1";
    }
    void str()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QCOMPARE(common::str(js(value)), text);
        // str also accepts nullptr and gives empty text for it.
        QCOMPARE(common::str(nullptr), QString());
    }

    // Bodies go out with decimals in plain notation and read back the same.
    void serializePlain_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("paise") << R"({"amount":1250.75})"
                               << R"({"amount":1250.75})";
        QTest::newRow("lakh") << R"([100000.0,1e5,250000.5])"
                              << R"([100000.0,100000.0,250000.5])";
        QTest::newRow("small") << R"([0.05,1e-7])"
                               << R"([0.05,0.0000001])";
        QTest::newRow("order and nesting") << "{\"z\":{\"b\":[1,\"x\\\"y\",null,true]},\"a\":-0.5}"
                                           << "{\"z\":{\"b\":[1,\"x\\\"y\",null,true]},\"a\":-0.5}";
        QTest::newRow("key escaped") << "{\"a\\nb\":\"\\u00e9\"}"
                                     << "{\"a\\nb\":\"\u00e9\"}";
    }
    void serializePlain()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        // Parsing the row and serializing it back tests the writer on values the parser produced,
        // including key order.
        const json::value v = json::parse(in);
        const QByteArray wire = json::serialize(v);
        QCOMPARE(QString::fromUtf8(wire), out);
        // The round trip must parse back to an equal value, so the plain notation loses no
        // precision. Note that in the "lakh" row, 1e5 and 100000.0 compare equal.
        QVERIFY(json::parse(wire) == v);
    }
    void countAndYmd()
    {
        // count uses the same Indian grouping as money, but without a currency sign or decimals.
        // It takes values past the int range, for example 1e20 has 21 digits grouped.
        QCOMPARE(common::count(1234567), QStringLiteral("12,34,567"));
        QCOMPARE(common::count(-1234), QStringLiteral("-1,234"));
        QCOMPARE(common::count(1e20), QStringLiteral("10,00,00,00,00,00,00,00,00,000"));
        // ymd always pads the month and day to two digits.
        QCOMPARE(common::ymd(QDate(2024, 3, 5)), QStringLiteral("2024-03-05"));
    }

    void niceDate_data()
    {
        // niceDate shows "dd MMM yyyy" when the text starts with a valid ASCII date, ignoring any
        // time and zone after it. Anything else comes back as given. This covers an impossible
        // day, non-ASCII digits, a letter in place of a digit and a bare number, while null gives
        // empty text.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date") << R"("2024-03-05")"
                              << "05 Mar 2024";
        QTest::newRow("no date") << R"("next week")"
                                 << "next week";
        QTest::newRow("none") << "null"
                              << "";
        QTest::newRow("Z late") << R"("2024-03-05T23:30:00Z")"
                                << "05 Mar 2024";
        QTest::newRow("Z with micros") << R"("2024-12-31T10:20:30.000000Z")"
                                       << "31 Dec 2024";
        // The date is taken as written in the text, before the offset. Converting 20:30 at -05:00
        // to UTC would move it to the next day.
        QTest::newRow("offset, the date written") << R"("2024-03-05T20:30:00-05:00")"
                                                  << "05 Mar 2024";
        QTest::newRow("IST, the date written") << R"("2024-03-06T02:00:00+05:30")"
                                               << "06 Mar 2024";
        QTest::newRow("local date-time") << R"("2024-03-05T23:59:59")"
                                         << "05 Mar 2024";
        QTest::newRow("blank separator") << R"("2024-03-05 10:20:30")"
                                         << "05 Mar 2024";
        QTest::newRow("impossible day") << R"("2024-02-30")"
                                        << "2024-02-30";
        QTest::newRow("date, blanks around") << R"("  2024-03-05 ")"
                                             << "05 Mar 2024";
        QTest::newRow("date, not ASCII digits") << R"("٢٠٢٤-٠٣-٠٥")"
                                                << "٢٠٢٤-٠٣-٠٥";
        QTest::newRow("date, letter for a digit") << R"("2024-O3-05")"
                                                  << "2024-O3-05";
        QTest::newRow("number") << "20240305"
                                << "20240305";
    }
    void niceDate()
    {
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(common::niceDate(js(value)), shown);
    }

    // A date shown alone is the date the server wrote, on a device in India as in UTC: a zoned
    // time in its own offset, an unzoned time and a date alone as written.
    void datesShowAsWritten_data()
    {
        // Each case runs once per zone, and the zone is put into the row name so names stay
        // unique. The expected date is the same in both zones, which shows that the device zone
        // never changes what niceDate prints.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        for (const char *zone : {"Asia/Kolkata", "UTC"}) {
            // Returning the QTestData lets each caller stream the text and expected date after the
            // zone column, matching the column order zone, text, shown.
            auto row = [zone](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(
                           QStringLiteral("%1, %2").arg(QLatin1String(zone), QLatin1String(name))))
                       << QByteArray(zone);
            };
            row("IST after midnight") << "2024-04-01T02:00:00+05:30"
                                      << "01 Apr 2024";
            row("IST before midnight") << "2024-03-31T23:30:00+05:30"
                                       << "31 Mar 2024";
            row("IST, blank and micros") << "2024-04-01 00:10:00.123456+05:30"
                                         << "01 Apr 2024";
            row("Z, the UTC date") << "2024-03-31T20:30:00Z"
                                   << "31 Mar 2024";
            row("behind UTC") << "2024-04-01T22:00:00-05:00"
                              << "01 Apr 2024";
            row("unzoned") << "2024-04-01 02:00:00"
                           << "01 Apr 2024";
            row("date alone") << "2024-04-01"
                              << "01 Apr 2024";
        }
    }
    void datesShowAsWritten()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // The old TZ and whether it was set are both kept, because qgetenv gives empty bytes both
        // for an unset variable and for one set to empty. The restore unsets it only when it was
        // unset before.
        const QByteArray before = qgetenv("TZ");
        const bool had = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", zone);
        // tzset makes the C library reread TZ, so local-time conversions inside the tested code
        // use the row's zone.
        tzset();
        // The guard restores the zone even when a failing QCOMPARE returns early, so later tests
        // are not left in a foreign zone.
        const auto restore = qScopeGuard([&] {
            if (had)
                qputenv("TZ", before);
            else
                qunsetenv("TZ");
            tzset();
        });
        // The QString and JSON overloads must agree. parseDate must give the same QDate that the
        // expected text parses back to.
        QCOMPARE(common::niceDate(text), shown);
        QCOMPARE(common::niceDate(json::value(text.toStdString())), shown);
        // The English locale makes "MMM" read the month abbreviations used in the expected text,
        // whatever the system locale is.
        QCOMPARE(common::parseDate(text),
                 QLocale(QLocale::English).toDate(shown, QStringLiteral("dd MMM yyyy")));
    }

    // The notifications' time line is a moment on the device's clock: its date is the local one.
    void notificationDatesStayLocal_data()
    {
        // The same UTC moment, 20:30Z, falls on the next day in India (+05:30 gives 02:00), so the
        // India row expects the date after the UTC row.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("shown");
        QTest::newRow("India") << QByteArray("Asia/Kolkata") << "01 Apr 2024";
        QTest::newRow("UTC") << QByteArray("UTC") << "31 Mar 2024";
    }
    void notificationDatesStayLocal()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, shown);
        const QByteArray before = qgetenv("TZ");
        const bool had = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", zone);
        tzset();
        const auto restore = qScopeGuard([&] {
            if (had)
                qputenv("TZ", before);
            else
                qunsetenv("TZ");
            tzset();
        });
        // parseTime yields an empty optional for text it cannot read. QVERIFY stops the test
        // before the dereference in that case.
        const std::optional<QDateTime> created =
            notifications::parseTime(QStringLiteral("2024-03-31T20:30:00Z"));
        QVERIFY(created);
        // The second argument is the time treated as now. Seven days later, both rows expect a
        // plain date line.
        QCOMPARE(notifications::timeLine(*created, created->addDays(7)), shown);
    }

    // The one reading of server times: zoned times as moments in UTC, the rest as written.
    void serverTime_data()
    {
        // A zoned time becomes a UTC QDateTime: 02:00 at +05:30 is 20:30 UTC on the day before.
        // Unzoned text and a bare date become local time, with a bare date at midnight.
        // Microseconds are cut to milliseconds (.123456 becomes .123), missing seconds are taken
        // as zero and blanks around the text are trimmed.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("moment"); // "yyyy-MM-dd HH:mm:ss.zzz", "" when invalid
        QTest::addColumn<bool>("utc");
        QTest::newRow("date") << "2024-03-05"
                              << "2024-03-05 00:00:00.000" << false;
        QTest::newRow("Z") << "2024-03-05T23:30:00Z"
                           << "2024-03-05 23:30:00.000" << true;
        QTest::newRow("offset") << "2024-03-06T02:00:00+05:30"
                                << "2024-03-05 20:30:00.000" << true;
        QTest::newRow("no zone") << "2024-03-05T10:20:30"
                                 << "2024-03-05 10:20:30.000" << false;
        QTest::newRow("blank separator") << "2024-03-05 10:20:30"
                                         << "2024-03-05 10:20:30.000" << false;
        QTest::newRow("micros cut") << "2024-12-31T10:20:30.123456Z"
                                    << "2024-12-31 10:20:30.123" << true;
        QTest::newRow("no seconds, blanks around") << "  2024-03-05T10:20  "
                                                   << "2024-03-05 10:20:00.000" << false;
        // Text that is not a full valid date gives an invalid QDateTime, marked here by an empty
        // moment.
        QTest::newRow("impossible day") << "2024-02-30"
                                        << "" << false;
        QTest::newRow("number") << "20240305"
                                << "" << false;
        QTest::newRow("words") << "next week"
                               << "" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
    }
    void serverTime()
    {
        QFETCH(QString, text);
        QFETCH(QString, moment);
        QFETCH(bool, utc);
        const QDateTime t = common::serverTime(text);
        // Validity is checked first, and invalid results stop there, since their fields are not
        // compared.
        QCOMPARE(t.isValid(), !moment.isEmpty());
        if (!t.isValid())
            return;
        QCOMPARE(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), moment);
        // Every valid result is either UTC or local time, never a fixed-offset QDateTime, even
        // when the text carried an offset.
        QCOMPARE(t.timeSpec() == Qt::UTC, utc);
        if (!utc)
            QCOMPARE(t.timeSpec(), Qt::LocalTime);
    }

    void humanize_data()
    {
        // humanize turns underscores into blanks and upper-cases only a lowercase ASCII first
        // letter. A digit, a non-ASCII letter or a leading underscore turned blank stays as it is,
        // and the rest of the text is never lower-cased.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("in_stock") << "in_stock"
                                  << "In stock";
        QTest::newRow("part_paid") << "part_paid"
                                   << "Part paid";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("leading underscore") << "_x"
                                            << " x";
        QTest::newRow("digit") << "9_lives"
                               << "9 lives";
        QTest::newRow("non-ASCII first") << "émigré_x"
                                         << "émigré x";
        QTest::newRow("already upper") << "SOLD"
                                       << "SOLD";
    }
    void humanize()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(common::humanize(text), shown);
    }

    void figureText_data()
    {
        // figureText picks the form from the label. Piece labels get the count with " pcs" and
        // money labels get the money form. Any other label gets the grouped count, for example
        // 1234567 becomes 12,34,567. A value that is already text, a bool or null is shown as its
        // text, so "12" stays 12 even under a money label.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::newRow("phones sold") << "12"
                                     << "Phones sold"
                                     << "12 pcs";
        QTest::newRow("phones value") << "12"
                                      << "Phones value"
                                      << "₹12.00";
        QTest::newRow("numeric text") << R"("12")"
                                      << "Total sales"
                                      << "12";
        QTest::newRow("none") << "null"
                              << "Total"
                              << "";
        QTest::newRow("sales") << "150000.5"
                               << "Total sales"
                               << "₹1,50,000.50";
        QTest::newRow("bills") << "3"
                               << "Bills"
                               << "3";
        // A whole real such as 5.0 loses its decimals in the count form.
        QTest::newRow("in stock real") << "5.0"
                                       << "In stock"
                                       << "5 pcs";
        QTest::newRow("unknown label") << "1234567"
                                       << "Visits"
                                       << "12,34,567";
        QTest::newRow("bool") << "true"
                              << "Sales"
                              << "true";
    }
    void figureText()
    {
        QFETCH(QString, value);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        QCOMPARE(common::figureText(js(value), label), shown);
    }

    void countText_data()
    {
        // Whole numbers are grouped and shown without decimals. Fractions get two decimals and no
        // grouping, for example 1234.5 becomes 1234.50. " pcs" is added when the label names
        // pieces, a match that ignores case and position, as "Low STOCK items" shows.
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bills") << 3.0 << "Bills"
                               << "3";
        QTest::newRow("qty half") << 2.5 << "Qty"
                                  << "2.50 pcs";
        QTest::newRow("units grouped") << 1234567.0 << "Units"
                                       << "12,34,567 pcs";
        QTest::newRow("fraction no grouping") << 1234.5 << "Ratio"
                                              << "1234.50";
        QTest::newRow("stock word inside") << 4.0 << "Low STOCK items"
                                           << "4 pcs";
        QTest::newRow("mobiles") << 2.0 << "Mobiles"
                                 << "2 pcs";
        QTest::newRow("accessories") << 0.0 << "Accessories"
                                     << "0 pcs";
        QTest::newRow("customers") << 7.0 << "Customers"
                                   << "7";
    }
    void countText()
    {
        QFETCH(double, number);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        QCOMPARE(common::countText(number, label), shown);
    }

    void isMoneyLabel_data()
    {
        // Labels naming sales, value, amount, net, GST, exchange or UPI count as money. Stock,
        // sold, item and invoice labels do not, and neither does an empty label. Note that "Total
        // Sales" is money while "Sale count" is not.
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("money");
        QTest::newRow("total sales") << "Total Sales" << true;
        QTest::newRow("phones sold") << "Phones sold" << false;
        QTest::newRow("stock value") << "Stock value" << true;
        QTest::newRow("bills amount") << "Bills amount" << true;
        QTest::newRow("items") << "Items" << false;
        QTest::newRow("in stock") << "In stock" << false;
        QTest::newRow("net") << "Net" << true;
        QTest::newRow("gst payable") << "GST payable" << true;
        QTest::newRow("count of sales") << "Sale count" << false;
        QTest::newRow("nothing known") << "Visits" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("exchange") << "Exchange" << true;
        QTest::newRow("upi") << "UPI" << true;
        QTest::newRow("out of stock") << "Out of stock" << false;
        QTest::newRow("invoices") << "Invoices" << false;
    }
    void isMoneyLabel()
    {
        QFETCH(QString, label);
        QFETCH(bool, money);
        QCOMPARE(common::isMoneyLabel(label), money);
    }

    void gstSplitText_data()
    {
        // The igst column stands for an optional flag, and 552 maps it to std::nullopt, false or
        // true. Amounts may be numbers or numeric text, such as cgst given as "2.5".
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("igst"); // -1 none, 0 false, 1 true
        QTest::addColumn<QString>("shown");
        QTest::newRow("rate only")
            << R"({"gst_percent":5,"cgst":0,"sgst":0,"igst":0})" << -1 << "GST 5%";
        QTest::newRow("empty") << "{}" << -1 << "No GST";
        // With CGST and SGST amounts, each part shows half the rate: 18% splits into 9% and 9%.
        QTest::newRow("split") << R"({"gst_percent":18,"cgst":90,"sgst":90})" << -1
                               << "CGST 9% ₹90.00  ·  SGST 9% ₹90.00";
        QTest::newRow("half rate") << R"({"gst_percent":5,"cgst":"2.5","sgst":2.5})" << -1
                                   << "CGST 2.5% ₹2.50  ·  SGST 2.5% ₹2.50";
        // Without a flag, a non-zero IGST amount selects the IGST form showing the full rate. A
        // false flag turns this off, and since there are no CGST/SGST amounts only the rate is
        // shown.
        QTest::newRow("igst by amounts")
            << R"({"gst_percent":18,"igst":180,"cgst":0})" << -1 << "IGST 18% ₹180.00";
        QTest::newRow("igst amounts but flag false")
            << R"({"gst_percent":18,"igst":180})" << 0 << "GST 18%";
        // A true flag alone does not force IGST: with a zero IGST amount the split is still shown.
        QTest::newRow("flagged igst without amount")
            << R"({"gst_percent":12,"cgst":60,"sgst":60,"igst":0})" << 1
            << "CGST 6% ₹60.00  ·  SGST 6% ₹60.00";
        QTest::newRow("flagged, nothing") << R"({"gst_percent":0})" << 1 << "No GST";
        // Here IGST and CGST are both non-zero and the split is shown. The missing SGST prints as
        // ₹0.00.
        QTest::newRow("igst with cgst") << R"({"gst_percent":28,"igst":5,"cgst":1})" << -1
                                        << "CGST 14% ₹1.00  ·  SGST 14% ₹0.00";
    }
    void gstSplitText()
    {
        QFETCH(QString, item);
        QFETCH(int, igst);
        QFETCH(QString, shown);
        const std::optional<bool> flag = igst < 0 ? std::nullopt : std::optional<bool>(igst == 1);
        QCOMPARE(common::gstSplitText(obj(item), flag), shown);
    }

    void pct_data()
    {
        // _pct drops the decimals of whole numbers, prints -0 as 0 and writes large values in full
        // digits with no exponent.
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("shown");
        QTest::newRow("18") << 18.0 << "18";
        QTest::newRow("2.5") << 2.5 << "2.5";
        QTest::newRow("0") << 0.0 << "0";
        QTest::newRow("-0") << -0.0 << "0";
        QTest::newRow("14.0") << 14.0 << "14";
        QTest::newRow("huge") << 1e20 << "100000000000000000000";
    }
    void pct()
    {
        QFETCH(double, number);
        QFETCH(QString, shown);
        QCOMPARE(common::_pct(number), shown);
    }

    // ---- product naming ----

    void productTitle_data()
    {
        // The title is the brand, then the name, then the variant and colour joined by " · " in
        // parentheses. Empty parts are skipped. The colour is left out when the name already ends
        // with it in any case, and the brand is not prefixed when the name already starts with it
        // in any case. nameWithBrand has no parentheses, and it is empty when only display_name is
        // present.
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("withBrand");
        QTest::newRow("brand, variant and colour")
            << R"({"name":"Galaxy S24","brand":{"name":"Samsung"},"variant":"8/256","color":"Black"})"
            << "Samsung Galaxy S24 (8/256 · Black)"
            << "Samsung Galaxy S24";
        QTest::newRow("colour in the name")
            << R"({"name":"Galaxy S24 Black","brand":{"name":"Samsung"},"color":"black"})"
            << "Samsung Galaxy S24 Black"
            << "Samsung Galaxy S24 Black";
        QTest::newRow("only display name") << R"({"display_name":"Mystery box","variant":""})"
                                           << "Mystery box"
                                           << "";
        QTest::newRow("name starts with brand")
            << R"({"name":"samsung Galaxy A15","brand_name":"Samsung"})"
            << "samsung Galaxy A15"
            << "samsung Galaxy A15";
        // brand_id is looked up in the brand table from init, whether it is a number or numeric
        // text.
        QTest::newRow("brand by id") << R"({"name":"13 Pro","brand_id":3})"
                                     << "Redmi Note 13 Pro"
                                     << "Redmi Note 13 Pro";
        QTest::newRow("brand id as text") << R"({"name":"A15","brand_id":"1"})"
                                          << "Samsung A15"
                                          << "Samsung A15";
        QTest::newRow("brand text")
            << R"({"name":"iPhone 15","brand":"Apple","variant":"128GB","color":"Blue"})"
            << "Apple iPhone 15 (128GB · Blue)"
            << "Apple iPhone 15";
        // The brand found from the name is not prefixed, because the name already starts with it.
        QTest::newRow("brand from name") << R"({"name":"REDMI NOTE 13 5G"})"
                                         << "REDMI NOTE 13 5G"
                                         << "REDMI NOTE 13 5G";
        // A brand map with an id but no name adds no brand, even though that id is in the table.
        QTest::newRow("brand map without name") << R"({"name":"Cover","brand":{"id":1}})"
                                                << "Cover"
                                                << "Cover";
        QTest::newRow("no brand known") << R"({"name":"Tempered glass","color":"Clear"})"
                                        << "Tempered glass (Clear)"
                                        << "Tempered glass";
        QTest::newRow("brand only") << R"({"brand":{"name":"Vivo"}})"
                                    << "Vivo"
                                    << "Vivo";
    }
    void productTitle()
    {
        QFETCH(QString, product);
        QFETCH(QString, title);
        QFETCH(QString, withBrand);
        const json::object p = obj(product);
        QCOMPARE(products::productTitle(p), title);
        QCOMPARE(products::nameWithBrand(p), withBrand);
    }

    void brandOf_data()
    {
        // brandOf tries these sources in order. First the brand map, whose name and id win even
        // when they are empty or missing. Then brand_name, as text, with a number shown as digits.
        // Then brand text. Then the brand_id looked up in the table. Last, a guess from the
        // product name. The id column is compared as JSON, so "null" means a JSON null.
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("id"); // JSON
        QTest::newRow("map wins") << R"({"brand":{"id":2,"name":"Redmi"},"brand_name":"X"})"
                                  << "Redmi"
                                  << "2";
        QTest::newRow("map without name") << R"({"brand":{"id":1},"brand_name":"X"})"
                                          << ""
                                          << "1";
        QTest::newRow("brand_name") << R"({"brand_name":"Oppo","brand_id":7})"
                                    << "Oppo"
                                    << "7";
        QTest::newRow("brand_name null, brand text") << R"({"brand_name":null,"brand":"Vivo"})"
                                                     << "Vivo"
                                                     << "null";
        QTest::newRow("brand_name number") << R"({"brand_name":5})"
                                           << "5"
                                           << "null";
        // A known brand_id beats the name guess, even when the name starts with another brand.
        QTest::newRow("id in list") << R"({"brand_id":2,"name":"Samsung M14"})"
                                    << "Redmi"
                                    << "2";
        // An unknown id is kept as the id, while the brand text comes from the name guess.
        QTest::newRow("unknown id, name guess") << R"({"brand_id":99,"name":"Samsung M14"})"
                                                << "Samsung"
                                                << "99";
        // With no usable id, the guessed brand also supplies the id. When the guessed entry has no
        // id, as in the last row, the id stays null.
        QTest::newRow("null id, name guess") << R"({"brand_id":null,"name":"Samsung M14"})"
                                             << "Samsung"
                                             << "1";
        QTest::newRow("null id, no guess") << R"({"brand_id":null,"name":"Nameless"})"
                                           << ""
                                           << "null";
        QTest::newRow("map id null") << R"({"brand":{"id":null},"name":"apple watch"})"
                                     << ""
                                     << "5";
        QTest::newRow("generic never") << R"({"name":"Generic cable"})"
                                       << ""
                                       << "null";
        QTest::newRow("not a word start") << R"({"name":"Vivobook"})"
                                          << ""
                                          << "null";
        QTest::newRow("brand without id") << R"({"name":"Nokia 105"})"
                                          << "Nokia"
                                          << "null";
    }
    void brandOf()
    {
        QFETCH(QString, product);
        QFETCH(QString, brand);
        QFETCH(QString, id);
        const json::object p = obj(product);
        QCOMPARE(products::brandOf(p), brand);
        // Comparing with js(id) checks the JSON type as well, so a number 2 and a text "2" would
        // differ.
        QCOMPARE(products::brandIdOf(p), js(id));
    }

    void brandFromName_data()
    {
        // The guess compares the start of the name, ignoring case, and needs a blank or the end of
        // the name right after the brand. The longest matching brand wins (3 over 2 for "redmi
        // note"). Among names equal ignoring case, the first in the table wins. "Generic" never
        // matches.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id"); // 0 for none
        QTest::newRow("longest wins") << "redmi note 13 5G" << 3;
        QTest::newRow("any case") << "REDMI Note 13" << 3;
        QTest::newRow("shorter") << "Redmi 13C" << 2;
        QTest::newRow("exact") << "redmi" << 2;
        QTest::newRow("first of equal names") << "Apple iPhone 15" << 5;
        QTest::newRow("generic never") << "Generic charger" << 0;
        QTest::newRow("needs a blank") << "Vivobook" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void brandFromName()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        // The brand field is set to "x", yet the guess still runs from the name alone.
        const auto found =
            products::_brandFromName(json::object{{"name", json::js(name)}, {"brand", "x"}});
        // A zero id means no match is expected. Otherwise the match's id is read through numOf, so
        // a numeric id of either JSON type compares.
        if (id == 0)
            QVERIFY(!found);
        else
            QCOMPARE(common::numOf(found->at("id")), double(id));
    }

    // ---- screen operations ----

    void confirm_data()
    {
        // The answer column names the button to click. An empty answer means Escape, which must
        // also count as no.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("result");
        QTest::newRow("yes") << "yesButton" << true;
        QTest::newRow("cancel") << "cancelButton" << false;
        QTest::newRow("escape") << "" << false;
    }
    void confirm()
    {
        QFETCH(QString, answer);
        QFETCH(bool, result);
        auto *screen = new QWidget();
        QWidget *window = testing::showInWindow(screen, 800, 600);
        // The task is started first, and the dialog appears without blocking the test. It is then
        // found by object name under the window.
        auto task = common::confirm(screen, QStringLiteral("Delete bill"),
                                    QStringLiteral("Delete INV-42 for good?"));
        QDialog *dialog = nullptr;
        // waitUntil polls because the dialog may show only after the event loop runs.
        QVERIFY(testing::waitUntil([&] {
            dialog = window->findChild<QDialog *>(QStringLiteral("confirmDialog"));
            return dialog && dialog->isVisible();
        }));
        QCOMPARE(testing::find<QLabel>(dialog, QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Delete bill"));
        QCOMPARE(testing::find<QLabel>(dialog, QStringLiteral("dialogText"))->text(),
                 QStringLiteral("Delete INV-42 for good?"));
        QCOMPARE(testing::find<QPushButton>(dialog, QStringLiteral("cancelButton"))->text(),
                 QStringLiteral("Cancel"));
        QCOMPARE(testing::find<QPushButton>(dialog, QStringLiteral("yesButton"))->text(),
                 QStringLiteral("Yes"));
        if (answer.isEmpty())
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            testing::find<QPushButton>(dialog, answer)->click();
        // The confirm task resolves only after the dialog closes, giving true only for the yes
        // button.
        QCOMPARE(testing::await(std::move(task)), result);
    }

    void busy_data()
    {
        // withValidation says whether an onValidation handler is passed. validated says whether
        // that handler must receive the 422, and notice is the expected toast text, empty for
        // none.
        QTest::addColumn<int>("status"); // -1 dropped connection, -2 a thrown std::exception
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("withValidation");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("validated");
        const QString invalid =
            R"({"message":"Check the form.","errors":{"mobile":["Enter 10 digits"],"name":["Required","Too short"]}})";
        QTest::newRow("success") << 200 << R"({"id":4})" << true << "" << false;
        // With a handler, a 422 goes to it and the toast shows the top-level message. Without one,
        // the toast lists every field message, one per line.
        QTest::newRow("422 to the form") << 422 << invalid << true << "Check the form." << true;
        QTest::newRow("422 without a form")
            << 422 << invalid << false << "Enter 10 digits\nRequired\nToo short" << false;
        QTest::newRow("500") << 500 << R"({"message":"Database down"})" << true << "Database down"
                             << false;
        // A save refused as a conflict is no delete: it is not worded as one.
        QTest::newRow("409 default")
            << 409 << "{}" << true
            << "Not saved: it conflicts with what the server holds. Reload and try again." << false;
        // 401 and 403 show no toast at all, even when the reply carries a message.
        QTest::newRow("401 silent") << 401 << "{}" << true << "" << false;
        QTest::newRow("403 silent") << 403 << R"({"message":"Blocked"})" << true << "" << false;
        // A save without an answer may have gone through: it never reads as failed.
        QTest::newRow("no connection")
            << -1 << "" << true
            << "No answer from the server. It may have been saved: check before saving again."
            << false;
        QTest::newRow("other failure") << -2 << "" << true << "Disk is full" << false;
    }
    void busy()
    {
        QFETCH(int, status);
        QFETCH(QString, reply);
        QFETCH(bool, withValidation);
        QFETCH(QString, notice);
        QFETCH(bool, validated);
        // No route is set for -2, since saveCustomer throws before sending. For -1 the fake server
        // drops the connection, and other rows reply with the row's JSON and status.
        if (status == -1)
            env->server.on("POST", "/customers", Reply::drop());
        else if (status > 0)
            env->server.on("POST", "/customers", Reply::json(js(reply), status));

        auto *screen = new QWidget();
        testing::showInWindow(screen, 800, 600);
        QList<bool> flags;
        std::optional<ApiException> seen;
        // Left empty when withValidation is false, so busy receives an empty handler.
        std::function<void(const ApiException &)> onValidation;
        if (withValidation)
            onValidation = [&](const ApiException &e) { seen = e; };
        auto action = [status] { return saveCustomer(status == -2); };
        // busy yields a value only when the action succeeds. Every failure path gives an empty
        // optional.
        const std::optional<json::value> result = testing::await(common::busy(
            screen, action, [&](bool on) { flags << on; }, onValidation));

        // In every row the busy callback is called exactly twice: true before the action and false
        // after, even on failure.
        QCOMPARE(flags, (QList<bool>{true, false}));
        QCOMPARE(result.has_value(), status == 200);
        if (result)
            QCOMPARE(*result, js(reply));
        QCOMPARE(seen.has_value(), validated);
        if (seen) {
            // field gives the first message of that field, so the second "name" message never
            // appears here.
            QCOMPARE(seen->status, 422);
            QCOMPARE(seen->field("mobile"),
                     std::optional<QString>(QStringLiteral("Enter 10 digits")));
        }
        // toastText is empty when no notice was shown.
        QCOMPARE(testing::toastText(screen), notice);
    }

    void busyOnAClosedScreenStaysQuiet()
    {
        // hold keeps the POST pending until release, which lets the test close the screen while
        // the request is in flight.
        fake::Gate saving =
            env->server.hold("POST", "/products", Reply::json(js(R"({"message":"Bad"})"), 500));
        auto *navigator = new nav::Navigator();
        testing::showInWindow(navigator, 800, 600);
        auto *first = new QWidget();
        // A first screen is pushed so that closing the second leaves an open screen behind it.
        navigator->push(first);
        auto *screen = new QWidget();
        navigator->push(screen);
        QList<bool> flags;
        auto task = common::busy(
            screen, [] { return Api::post(QStringLiteral("/products")); },
            [&](bool on) { flags << on; });
        // Waiting for arrival makes sure the close happens after the request was sent, not before.
        QVERIFY(saving.waitForArrival());
        nav::closeByProgram(screen); // the user leaves before the reply
        QVERIFY(!nav::isOpen(screen));
        QVERIFY(nav::isOpen(first));
        saving.release();
        // The 500 reply still ends the task empty and clears the busy flag. No toast reaches the
        // navigator, because the screen that asked is closed.
        QVERIFY(!testing::await(std::move(task)));
        QCOMPARE(flags, (QList<bool>{true, false}));
        QVERIFY(testing::toastText(navigator).isEmpty());
    }

    // A handler that throws must neither escape busy nor leave the busy flag on. Without that,
    // await would fail and flags would stop at true.
    void validationHandlerFailureStillClearsBusy()
    {
        env->server.on("POST", "/customers", Reply::json(js(R"({"message":"Bad"})"), 422));
        auto *screen = new QWidget();
        testing::showInWindow(screen, 800, 600);
        QList<bool> flags;
        const auto result = testing::await(common::busy(
            screen, [] { return Api::post(QStringLiteral("/customers")); },
            [&](bool on) { flags << on; },
            [](const ApiException &) { throw std::runtime_error("form gone"); }));
        QVERIFY(!result);
        QCOMPARE(flags, (QList<bool>{true, false}));
    }

    void showError_data()
    {
        // Status 0 and 404 show the exception's message, while 401 and 403 show nothing.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no reply") << 0 << "No internet connection";
        QTest::newRow("401") << 401 << "";
        QTest::newRow("403") << 403 << "";
        QTest::newRow("404") << 404 << "No internet connection";
    }
    void showError()
    {
        QFETCH(int, status);
        QFETCH(QString, notice);
        auto *screen = new QWidget();
        testing::showInWindow(screen, 800, 600);
        common::showError(screen, ApiException(status, QStringLiteral("No internet connection")));
        QCOMPARE(testing::toastText(screen), notice);
        // The exception_ptr overload shows what() of a std::exception. Because it follows the
        // silent rows too, the silence only applies to API statuses.
        common::showError(screen, std::make_exception_ptr(std::runtime_error("Printer jammed")));
        QCOMPARE(testing::toastText(screen), QStringLiteral("Printer jammed"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCommon)
#include "tst_common.moc"
