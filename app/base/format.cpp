/*
 * Reads loosely typed server values and typed input into numbers, dates and ids, and turns them
 * into the display texts the screens share. Every numOf overload and numberIn go through
 * numberInValue and numberInText, so they agree on what counts as a number. money, rupeeDigits and
 * aboveZero round once through paiseOf. Dates try dateOnly first and writtenTime otherwise:
 * parseDate keeps the calendar date as written, while serverTime turns zoned times into UTC. The
 * label helpers pick money or count forms from words found in a label.
 */
#include "base/format.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>
#include <optional>

namespace common {

QString str(const json::value &v)
{
    // Null gives empty text instead of json::text's "null"; a double comes back in json::text's
    // form, so 5.0 reads "5.0".
    return v.is_null() ? QString() : json::text(v);
}

QString str(const json::value *v)
{
    return v ? str(*v) : QString();
}

QString str(const json::object &rec, std::string_view key)
{
    return str(json::at(rec, key));
}

namespace {

std::optional<double> numberInText(const QString &text)
{
    // Blanks around the number are dropped, so " 12 " reads 12; a blank text is no number.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong i = t.toLongLong(&ok);
    if (ok)
        return double(i);
    const double d = t.toDouble(&ok);
    // A result that is not finite is refused, so nothing infinite reaches the totals.
    if (ok && std::isfinite(d))
        return d;
    return std::nullopt;
}

std::optional<double> numberInValue(const json::value &v)
{
    switch (v.kind()) {
    // Whole numbers become doubles. Bools, null, objects and arrays fall to the default and give
    // nothing. A string is read as text, so "250.50" gives 250.5.
    case boost::json::kind::int64:
        return double(v.get_int64());
    case boost::json::kind::uint64:
        return double(v.get_uint64());
    case boost::json::kind::double_:
        if (std::isfinite(v.get_double()))
            return v.get_double();
        return std::nullopt;
    case boost::json::kind::string:
        return numberInText(json::qs(v.get_string()));
    default:
        return std::nullopt;
    }
}

} // namespace

double numOf(const QString &text)
{
    // Unreadable text collapses to 0 here, the same as a real zero; numberIn keeps the two apart.
    return numberInText(text).value_or(0.0);
}

double numOf(const json::value &v)
{
    return numberInValue(v).value_or(0.0);
}

QString leftWhole(const QString &text, qsizetype most)
{
    // Example: "ab😀" is four UTF-16 units. With most 3, unit 2 is the high half of the emoji, so
    // most drops to 2 and "ab" comes back. A zero or negative most gives "".
    if (text.size() <= most)
        return text;
    if (most > 0 && text.at(most - 1).isHighSurrogate())
        --most;
    return text.left(qMax<qsizetype>(0, most));
}

std::optional<json::value> idOf(const json::value &id)
{
    // The blank test works on the text form, so a numeric id 0 reads "0" and is kept, while "  "
    // is refused. The value comes back unchanged, so a number stays a number.
    if (str(id).trimmed().isEmpty())
        return std::nullopt;
    return id;
}

std::optional<json::value> idOf(const json::object &record)
{
    // json::first skips a null "id", so a null id gives nothing before idOf(value) is reached.
    const json::value *id = json::first(record, {"id"});
    return id ? idOf(*id) : std::nullopt;
}

std::optional<double> numberIn(const json::value *v)
{
    if (!v)
        return std::nullopt;
    return numberInValue(*v);
}

double numOf(const json::value *v)
{
    return v ? numOf(*v) : 0;
}

double numOf(const json::object &rec, std::string_view key)
{
    return numOf(json::at(rec, key));
}

const QLocale &inLocale()
{
    // Built on the first call and shared by every later caller.
    static const QLocale locale(QLocale::English, QLocale::India);
    return locale;
}

std::optional<qint64> paiseOf(double amount)
{
    // Example: 0.004 becomes 0.4 paise and rounds to 0; -0.004 rounds to -0.0, which the cast
    // makes 0. The bound of 9.2e18 sits just below the 64-bit limit, so the cast always fits, and
    // so does the negation in rupeeDigits.
    const double paise = std::round(amount * 100);
    // Within 64 bits with room to spare; NaN fails both tests.
    if (!(paise >= -9.2e18 && paise <= 9.2e18))
        return std::nullopt;
    return qint64(paise);
}

bool aboveZero(double amount)
{
    if (const std::optional<qint64> p = paiseOf(amount))
        return *p > 0;
    // Beyond the paise 64 bits hold, the amount is whole rupees anyway.
    return std::isfinite(amount) && amount > 0;
}

QString rupeeDigits(double amount, bool *negative)
{
    if (!std::isfinite(amount))
        amount = 0;
    // Example: 123456.7 gives 12345670 paise, which is 123456 rupees and 70 paise, so
    // "1,23,456.70". The sign comes from the rounded paise, so -0.004 is not negative.
    if (const std::optional<qint64> p = paiseOf(amount)) {
        const qint64 whole = *p < 0 ? -*p : *p;
        if (negative)
            *negative = *p < 0;
        const qint64 rupees = whole / 100;
        const qint64 paise = whole % 100;
        return inLocale().toString(rupees) + u'.' + QString::number(paise).rightJustified(2, u'0');
    }
    // So large that no paise are left to round: the digits group the same way.
    if (negative)
        *negative = amount < 0;
    // std::round drops any fraction before formatting, so the two decimals read ".00".
    return inLocale().toString(std::fabs(std::round(amount)), 'f', 2);
}

QString wholeText(double n)
{
    if (!std::isfinite(n))
        return QStringLiteral("0");
    // Truncation goes toward zero: 2.9 gives "2" and -2.9 gives "-2". -0.4 truncates to -0.0, and
    // the test turns it into 0.0 so plainNumber writes "0", not "-0".
    const double r = std::trunc(n);
    return json::plainNumber(r == 0 ? 0.0 : r);
}

QString money(double amount)
{
    // Rounded to paise first, so that -0.004 shows as ₹0.00, not -₹0.00.
    bool negative = false;
    const QString digits = rupeeDigits(amount, &negative);
    // Example: -5 gives paise -500, negative true and digits "5.00", so "-₹5.00".
    return (negative ? QStringLiteral("-₹") : QStringLiteral("₹")) + digits;
}

QString money(const json::value &v)
{
    return money(numOf(v));
}

QString money(const json::value *v)
{
    return money(numOf(v));
}

QString count(double n)
{
    // Beyond the range of a 64-bit integer the digits still group the same way.
    if (!std::isfinite(n))
        n = 0;
    QString out = inLocale().toString(std::round(n), 'f', 0);
    // Rounding -0.3 leaves -0, which the locale writes "-0", so that case is replaced by "0".
    return out == QLatin1String("-0") ? QStringLiteral("0") : out;
}

QString ymd(const QDate &date)
{
    // An invalid date gives an empty text.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

// A text that is a date alone, "yyyy-MM-dd" in ASCII digits: that date (invalid for a day that
// does not exist); nothing for any other text.
std::optional<QDate> dateOnly(QStringView text)
{
    // The length and the two dashes are checked before any digit, so "2024-3-5" fails at once.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    auto field = [text](qsizetype from, qsizetype to) {
        int n = 0;
        for (qsizetype i = from; i < to; ++i) {
            const char16_t c = text[i].unicode();
            // Only ASCII digits count; a Devanagari or full-width digit makes the field -1 and the
            // text no date.
            if (c < u'0' || c > u'9')
                return -1;
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    const int y = field(0, 4), m = field(5, 7), d = field(8, 10);
    if (y < 0 || m < 0 || d < 0)
        return std::nullopt;
    // A field out of range, such as 2024-02-30, makes an invalid QDate; callers turn that into "no
    // date" rather than trying the other formats.
    return QDate(y, m, d);
}

// The date or time as written: a zoned time keeps the offset it was written in (so its date and
// time of day are those written), an unzoned one is local time. Invalid for anything else.
QDateTime writtenTime(const QString &raw)
{
    QString text = raw.trimmed();
    if (text.isEmpty())
        return {};
    if (const std::optional<QDate> d = dateOnly(text))
        return d->isValid() ? d->startOfDay() : QDateTime();
    // "2024-03-05 10:00" becomes "2024-03-05T10:00", the separator the ISO formats expect.
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    // More than three digits of a second (as some servers write) are cut to milliseconds.
    static const QRegularExpression longFraction(QStringLiteral("(\\.\\d{3})\\d+"));
    // Example: "10:00:00.1234567Z" is cut to "10:00:00.123Z".
    text.replace(longFraction, QStringLiteral("\\1"));
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The form without milliseconds is tried only when the first parse fails.
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    return t;
}

} // namespace

QDateTime serverTime(const QString &raw)
{
    const QDateTime t = writtenTime(raw);
    // Example: "2024-04-01T02:00:00+05:30" comes back as 2024-03-31 20:30 UTC. Local times,
    // including a date alone at midnight, are returned unconverted.
    if (t.timeSpec() == Qt::UTC || t.timeSpec() == Qt::OffsetFromUTC)
        return t.toUTC();
    return t;
}

QDate parseDate(const QString &raw)
{
    // A date alone is read without a time of day: placing midnight in the local zone asks the
    // system for its zone each time, once per date cell of a long report.
    if (const std::optional<QDate> d = dateOnly(QStringView(raw).trimmed()))
        return d->isValid() ? *d : QDate();
    // The calendar date the server wrote, in the offset it wrote it in: "Z" gives the UTC date,
    // "+05:30" the Indian date. Converting first would put a bill written at 2 in the morning
    // in India on the day before.
    const QDateTime t = writtenTime(raw);
    return t.isValid() ? t.date() : QDate();
}

QString niceDate(const QString &text)
{
    const QDate d = parseDate(text);
    // Text that holds no date is shown as it came.
    if (!d.isValid())
        return text;
    // An English locale keeps month names fixed, so "2024-03-05" shows as "05 Mar 2024".
    return QLocale(QLocale::English).toString(d, QStringLiteral("dd MMM yyyy"));
}

QString niceDate(const json::value &v)
{
    return niceDate(str(v));
}

bool hasControlChars(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A tab counts as well, since it lies below 0x20.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

QString humanize(const QString &text)
{
    QString out = text;
    out.replace(u'_', u' ');
    // Only an ASCII first letter or digit is raised; a text starting with another script keeps its
    // first character.
    if (!out.isEmpty() && out.at(0).unicode() < 128 && out.at(0).isLetterOrNumber())
        out[0] = out.at(0).toUpper();
    return out;
}

QString andList(const QStringList &parts)
{
    if (parts.size() <= 1)
        return parts.isEmpty() ? QString() : parts.front();
    // Example: {"a", "b", "c"} joins "a, b", then adds " and c".
    return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           parts.back();
}

bool amountTyped(const QString &text)
{
    const QString t = text.trimmed();
    // value_or(1) makes text that is no number count as typed: "abc" is typed, while "0.00" reads
    // 0 and is not.
    return !t.isEmpty() && readDecimal(t).value_or(1) != 0;
}

QString typedLoss(const QStringList &parts)
{
    if (parts.isEmpty())
        return {};
    QString list = andList(parts);
    // The first letter is raised so the list can open the sentence: "the 3 lines" becomes "The 3
    // lines".
    list[0] = list.at(0).toUpper();
    return list + QStringLiteral(" you typed will be lost.");
}

QString theCount(qsizetype n, const QString &one, const QString &many)
{
    if (n <= 0)
        return {};
    // Example: theCount(3, "line", "lines") gives "the 3 lines".
    return n == 1 ? QStringLiteral("the ") + one
                  : QStringLiteral("the %1 %2").arg(QString::number(n), many);
}

QString countText(double n, const QString &label)
{
    QString out;
    // Whole counts get Indian grouping (1234567 gives "12,34,567"); fractions get two plain
    // decimals with no grouping.
    if (std::fmod(n, 1.0) == 0)
        out = count(n);
    else
        out = QString::number(n, 'f', 2);
    const QString l = label.toLower();
    static const char *pieceWords[] = {"stock", "qty",     "quantity",    "units",
                                       "pcs",   "mobiles", "accessories", "phones"};
    for (const char *w : pieceWords) {
        // Words match anywhere in the lowercased label, so "Qty sold" with 12 gives "12 pcs"; at
        // most one suffix is added.
        if (l.contains(QLatin1String(w))) {
            out += QStringLiteral(" pcs");
            break;
        }
    }
    return out;
}

bool isMoneyLabel(const QString &label)
{
    const QString l = label.toLower();
    auto any = [&](std::initializer_list<const char *> words) {
        for (const char *w : words)
            if (l.contains(QLatin1String(w)))
                return true;
        return false;
    };
    const bool countWord =
        any({"qty",       "quantity",    "count",       "units",     "pcs",       "pieces",
             "items",     "bills",       "invoices",    "number",    "models",    "phones",
             "mobiles",   "accessories", "products",    "customers", "suppliers", "in stock",
             "stock qty", "low stock",   "out of stock"});
    // A count word wins unless the label also says value or amount. "Stock qty" is a count; "Stock
    // value" skips this test and then matches "value". A label with no word from either list is a
    // count.
    if (countWord && !l.contains(QLatin1String("value")) && !l.contains(QLatin1String("amount")))
        return false;
    return any({"sale",     "sales",   "value",    "amount",   "total",   "collected",
                "received", "pending", "due",      "paid",     "refund",  "profit",
                "loss",     "cost",    "price",    "gst",      "tax",     "cgst",
                "sgst",     "igst",    "purchase", "discount", "revenue", "cash",
                "upi",      "card",    "bank",     "margin",   "balance", "credit",
                "payable",  "output",  "input",    "net",      "taxable", "exchange"});
}

QString figureText(const json::value &v, const QString &label)
{
    // A numeric string is not a number here, so "500" is shown as written, without rupees or
    // grouping.
    if (!v.is_number())
        return str(v);
    const double n = numOf(v);
    return isMoneyLabel(label) ? money(n) : countText(n, label);
}

QString _pct(double n)
{
    if (n == 0)
        return QStringLiteral("0"); // also for -0
    // Example: rate 18 split in half gives 9, shown "9"; rate 5 gives 2.5, shown "2.5".
    if (std::fmod(n, 1.0) == 0)
        return QString::number(n, 'f', 0);
    return QString::number(n, 'f', 1);
}

QString gstSplitText(const json::object &item, std::optional<bool> igst)
{
    const double rate = numOf(item, "gst_percent");
    const double c = numOf(item, "cgst");
    const double s = numOf(item, "sgst");
    const double i = numOf(item, "igst");
    // When the caller does not say, IGST is taken from an IGST amount with no CGST amount.
    const bool isIgst = igst ? *igst : (i > 0 && c == 0);
    // With IGST chosen but no IGST amount, the CGST and SGST line or the bare rate follows.
    // Example: rate 18, cgst 90, sgst 90 gives "CGST 9% ₹90.00 · SGST 9% ₹90.00".
    if (isIgst && i > 0)
        return QStringLiteral("IGST %1% %2").arg(_pct(rate), money(i));
    if (c > 0 || s > 0)
        return QStringLiteral("CGST %1% %2  ·  SGST %3% %4")
            .arg(_pct(rate / 2), money(c), _pct(rate / 2), money(s));
    if (rate > 0)
        return QStringLiteral("GST %1%").arg(_pct(rate));
    return QStringLiteral("No GST");
}

namespace {
// The typed text with a typographic minus read as the sign.
QString typed(const QString &text)
{
    QString t = text.trimmed();
    // Only a leading U+2212 is read as a sign, so "−5" reads -5.
    if (t.startsWith(QChar(0x2212)))
        t[0] = u'-';
    return t;
}
} // namespace

std::optional<double> readDecimal(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString t = typed(text);
    if (!re.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<qint64> readWhole(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d+$"));
    const QString t = typed(text);
    if (!re.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Digits that match the pattern but pass the 64-bit range leave ok false and give nothing.
    const qint64 n = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

json::value typedDecimal(const QString &text)
{
    // Whole numbers are tried first, so "12" is sent as integer 12 and "12.50" as the real 12.5.
    if (auto n = readWhole(text))
        return std::int64_t(*n);
    if (auto d = readDecimal(text))
        return *d;
    return json::value();
}

} // namespace common
