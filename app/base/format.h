#pragma once
// Lenient readers of server values and the shared text forms: rupees with Indian grouping,
// counts, dates, labels and GST lines. Everything here is plain text work, usable by the
// documents and by every screen.

#include "base/json.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace common {

// Lenient readers.
QString str(const json::value &v); // "" for null, else the text form
QString str(const json::value *v); // "" for nullptr too
QString str(const json::object &rec, std::string_view key);
double numOf(const json::value &v); // numbers, numeric text (blanks allowed); else 0
double numOf(const json::value *v);
double numOf(const json::object &rec, std::string_view key);
double numOf(const QString &text); // the same rule for typed text
// The number a value holds, read by the rule of numOf; nothing for none, null, or anything that
// is neither a finite number nor numeric text. Where 0 for "unreadable" would be taken as a real
// figure (a running total that a payment builds on), this tells the two apart.
std::optional<double> numberIn(const json::value *v);
// A record's id as the server gave it: nothing when it is missing, null or blank, so that no
// record without one is handed on (a party to a bill, a member to a payment).
// The first `most` characters of a text, one fewer where the last would be half of a pair
// (an emoji): never half a character.
QString leftWhole(const QString &text, qsizetype most);
std::optional<json::value> idOf(const json::object &record);
std::optional<json::value> idOf(const json::value &id); // the id itself

// An amount is rounded once, to whole paise with halves away from zero, and every figure and
// the words of that amount come from that one number. Nothing when the amount is not finite
// or holds more paise than 64 bits do (beyond 9 x 10^16 rupees).
std::optional<qint64> paiseOf(double amount);
// Whether an amount is above zero as it is shown, once rounded to paise: a balance of 0.004
// (or the 5.5e-17 that 0.30000000000000004 less 0.3 leaves) shows as ₹0.00 and is nothing
// owed. Not finite is not above zero (it shows as ₹0.00 too).
bool aboveZero(double amount);
// The digits of an amount with Indian grouping and two decimals, without a sign
// ("1,23,456.70"); `negative` tells whether it is below zero once rounded. Not finite is 0.
QString rupeeDigits(double amount, bool *negative = nullptr);
// A whole number as plain digits, whatever its size ("10000000000000000000"); not finite is 0.
QString wholeText(double n);

// Rupees: "₹1,23,456.00", "-₹5.00".
QString money(double amount);
QString money(const json::value &v);
QString money(const json::value *v);
// Whole counts with Indian grouping: "12,34,567".
QString count(double n);
// The shared en_IN locale.
const QLocale &inLocale();

QString ymd(const QDate &date); // "2024-03-05"
// A date shown alone is the calendar date the server wrote: for a zoned time the date in its
// own offset ("2024-04-01T02:00:00+05:30" is 1 April, "...Z" the UTC date), for an unzoned one
// or a date alone the date as written. Nothing depends on the device's time zone.
QString niceDate(const json::value &v); // "05 Mar 2024", else the text itself
QString niceDate(const QString &text);
QDate parseDate(const QString &text); // that date; invalid when the text is none

// A date or time as the server writes it: "yyyy-MM-dd", or a date and a time joined by "T" or
// a blank, with seconds, a fraction of a second (cut to milliseconds) and a zone ("Z",
// "+05:30") each optional. A time with a zone names a moment and comes back in UTC; a time
// without a zone, and a date alone (at midnight), is taken as written, in local time. Screens
// that show a clock time or an age convert the result to local time; a date shown alone comes
// from parseDate, not from this moment. Invalid for anything else (an impossible day, a number,
// other text).
QDateTime serverTime(const QString &text);

QString humanize(const QString &text); // "in_stock" -> "In stock"
// Parts of a sentence joined as it is written: "a", "a and b", "a, b and c".
QString andList(const QStringList &parts);
// What leaving an entry would lose, from its parts: {"the 3 lines", "the customer"} gives "The 3
// lines and the customer you typed will be lost."; no parts, "".
QString typedLoss(const QStringList &parts);
// Whether an amount input holds something the user typed: not empty and not a zero ("0",
// "0.00"); what is no number counts as typed.
bool amountTyped(const QString &text);
// "the line" for one, "the 3 lines" for more (`many`: the plural), "" for none.
QString theCount(qsizetype n, const QString &one, const QString &many);
QString countText(double n, const QString &label);
QString figureText(const json::value &v, const QString &label);
bool isMoneyLabel(const QString &label);
QString gstSplitText(const json::object &item, std::optional<bool> igst = std::nullopt);
QString _pct(double n); // 18 -> "18", 2.5 -> "2.5"

// Typed numbers, as an input field reads them: an integer or a decimal with an optional sign,
// blanks around allowed; a typographic minus counts as the sign. Anything else, grouping commas
// ("1,500") and exponents ("1e5") included, is no number.
std::optional<double> readDecimal(const QString &text);
std::optional<qint64> readWhole(const QString &text);
// The number as the user typed it, for request bodies: an integer stays an integer, a decimal
// stays a real. No number gives null.
json::value typedDecimal(const QString &text);

// True when the text holds a control character (C0 or C1, DEL) or a line or paragraph
// separator: such text never goes into a header or a file name.
bool hasControlChars(const QString &text);

} // namespace common
