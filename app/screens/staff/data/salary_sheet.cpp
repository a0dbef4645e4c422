/*
 * Turns the monthly salary sheet reply into rows and works out what the sheet screens show from
 * them. Rows come from rowsOf, which hands the list reading to staff::_listOf. Each row's member
 * is reached through memberOf, and nameOf, staffIdOf and payTarget look in the member first and
 * then in the row's flat keys. Every money value is read through figure, so totalsOf, the table
 * cells and payTarget all agree on a row's numbers. Months are kept as their first day, and
 * monthKey and monthOf convert them to and from the "yyyy-MM" text.
 */
#include "screens/staff/data/salary_sheet.h"

#include "base/format.h"
#include "screens/staff/data/staff_record.h"
#include "session/meta.h"

#include <QLocale>
#include <cmath>

namespace salary {

QList<json::object> rowsOf(const json::value &reply)
{
    // json::first passes over a null "sheet", so {"sheet": null, "data": [...]} still yields the
    // rows under "data".
    if (reply.is_object()) {
        if (const json::value *sheet = json::first(reply.get_object(), {"sheet"}))
            return staff::_listOf(*sheet);
    }
    return staff::_listOf(reply);
}

QList<json::object> rowsOf(json::value &&reply)
{
    // Only the located sheet value is moved from, so the reply is left partly emptied and should
    // not be read again.
    if (reply.is_object()) {
        if (const json::value *sheet = json::first(reply.get_object(), {"sheet"}))
            return staff::_listOf(std::move(*const_cast<json::value *>(sheet)));
    }
    return staff::_listOf(std::move(reply));
}

const json::object &memberOf(const json::object &row)
{
    // The result may refer into `row` itself, so it lives only as long as `row`; payTarget copies
    // it before changing anything.
    if (const json::object *member = json::objectAt(row, "staff"))
        return *member;
    return row;
}

QString nameOf(const json::object &row)
{
    const json::object &member = memberOf(row);
    // A row like {"staff": {"id": 4}, "staff_name": "A"} has no member name, so "A" comes from the
    // flat key.
    if (const json::value *name = json::first(member, {"name"}))
        return common::str(*name);
    return common::str(row, "staff_name");
}

json::value staffIdOf(const json::object &row)
{
    const json::object &member = memberOf(row);
    if (const json::value *id = json::first(member, {"id"}))
        return *id;
    // The member's id wins over the row's staff_id. Returning a JSON null instead of nothing lets
    // payTarget always write an "id" key.
    if (const json::value *id = json::first(row, {"staff_id"}))
        return *id;
    return nullptr;
}

QList<json::object> entriesOf(const json::object &row)
{
    QList<json::object> out;
    // "entries" is tried before "payments"; items of the list that are not maps are dropped
    // without notice.
    const json::value *list = json::first(row, {"entries", "payments"});
    if (!list || !list->is_array())
        return out;
    for (const json::value &v : list->get_array()) {
        if (v.is_object())
            out.append(v.get_object());
    }
    return out;
}

double figure(const json::object &row, std::string_view key)
{
    return common::numOf(row, key);
}

// Only payable, paid and balance are summed; with no rows all three stay 0.
Totals totalsOf(const QList<json::object> &rows)
{
    Totals t;
    for (const json::object &row : rows) {
        t.payable += figure(row, "payable");
        t.paid += figure(row, "paid");
        t.balance += figure(row, "balance");
    }
    return t;
}

QString shortMoney(double amount)
{
    return common::money(amount).replace(QStringLiteral(".00"), QString());
}

QDate monthStart(const QDate &date)
{
    // An invalid date stays invalid instead of becoming a real first day, so monthKey on it gives
    // empty text.
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

QDate shift(const QDate &month, int delta)
{
    // Going to the first day before adding months avoids day clamping. 31 January plus one month
    // would land on the last day of February, while 1 January lands on 1 February.
    return monthStart(month).addMonths(delta);
}

QString monthKey(const QDate &month)
{
    return month.toString(QStringLiteral("yyyy-MM"));
}

QString monthTitle(const QDate &month)
{
    // A fixed English locale keeps month names the same whatever the system locale is, and being
    // static it is built only once.
    static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    return english.toString(month, QStringLiteral("MMMM yyyy"));
}

QDate monthOf(const QString &key)
{
    // "2024-03" becomes "2024-03-01", which parses to 1 March 2024; "2024-13" or "March" fail to
    // parse and give an invalid date.
    return QDate::fromString(key + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
}

json::object payTarget(const json::object &row)
{
    // When the row has no "staff" map, the copy is the whole row, so its other keys come along
    // too. The id is overwritten and the balance is replaced by the row's figure, while the name
    // is added only when missing.
    json::object target = memberOf(row);
    target["id"] = staffIdOf(row);
    if (!json::first(target, {"name"}))
        target["name"] = json::js(nameOf(row));
    target["balance"] = figure(row, "balance");
    return target;
}

namespace {
// The label of the entry's key in a lookup list ("" for a missing key).
QString labelOf(const json::array &list, const json::object &entry, std::string_view key)
{
    // A missing key is passed on as a default JSON value, not as a null pointer.
    const json::value *v = json::at(entry, key);
    return Meta::label(list, v ? *v : json::value());
}
} // namespace

QString entryTitle(const json::object &entry)
{
    // Unlike shortMoney, this keeps the full money text, ".00" included.
    return labelOf(Meta::salaryTypes(), entry, "type") + QStringLiteral(" · ") +
           common::money(json::at(entry, "amount"));
}

QString entrySubtitle(const json::object &entry)
{
    QStringList parts;
    // "paid_on" is preferred over "date". A day that niceDate renders as empty adds nothing, so
    // the subtitle can be only the mode, or empty.
    if (const json::value *day = json::first(entry, {"paid_on", "date"})) {
        if (const QString d = common::niceDate(*day); !d.isEmpty())
            parts << d;
    }
    if (const QString m = labelOf(Meta::salaryModes(), entry, "mode"); !m.isEmpty())
        parts << m;
    return parts.join(QStringLiteral(" · "));
}

QString deleteQuestion(const json::object &entry)
{
    return QStringLiteral("Delete this ") + labelOf(Meta::salaryTypes(), entry, "type").toLower() +
           QStringLiteral(" entry?");
}

const table::Columns &sheetColumns()
{
    using table::Cell;
    using table::Kind;
    using table::Record;
    using table::Tone;
    // One column per figure of the strip, in its order and colours.
    auto figureColumn = [](const char *key, const char *title, Tone tone) {
        // The key is copied into a std::string that both lambdas capture, so each column owns its
        // key for as long as the static table lives.
        const std::string k = key;
        return table::Column{
            .key = QString::fromLatin1(key),
            .title = QString::fromLatin1(title),
            .kind = Kind::Money,
            .flex = 2,
            .cell = [k, tone](const Record &r) -> Cell {
                return {.text = shortMoney(figure(r, k)), .tone = tone};
            },
            .sortValue = [k](const Record &r) -> QVariant { return figure(r, k); }};
    };
    // Built on the first call and kept, so every caller gets the same columns and the returned
    // reference stays valid.
    static const table::Columns cols = {
        {.key = QStringLiteral("staff"),
         .title = QStringLiteral("Staff"),
         .kind = Kind::TwoLine,
         .flex = 4,
         .cell = [](const Record &r) -> Cell {
             return {.text = nameOf(r),
                     .sub = QStringLiteral("Payable ") + common::money(figure(r, "payable")),
                     .bold = true};
         }},
        figureColumn("salary", "Salary", Tone::Ink),
        figureColumn("bonus", "Bonus", Tone::Green),
        figureColumn("deductions", "Deduct", Tone::Red),
        figureColumn("advances", "Advance", Tone::Ink),
        figureColumn("paid", "Paid", Tone::Green),
        {.key = QStringLiteral("balance"),
         .title = QStringLiteral("Balance"),
         .kind = Kind::Money,
         .flex = 2,
         .cell = [](const Record &r) -> Cell {
             // Red when the balance is above zero as common::aboveZero judges it, green for zero
             // or below.
             const double b = figure(r, "balance");
             return {.text = common::money(b),
                     .tone = common::aboveZero(b) ? Tone::Red : Tone::Green,
                     .bold = true};
         },
         .sortValue = [](const Record &r) -> QVariant { return figure(r, "balance"); }},
        {.key = QStringLiteral("status"),
         .title = QStringLiteral("Status"),
         .kind = Kind::Tag,
         .width = 130,
         .cell = [](const Record &r) -> Cell {
             // The same test as the balance colour, so the tag and the balance always agree.
             const bool due = common::aboveZero(figure(r, "balance"));
             return {.text = due ? QStringLiteral("Balance due") : QStringLiteral("Settled"),
                     .tone = due ? Tone::Red : Tone::Green};
         }},
    };
    return cols;
}

json::object paymentBody(const Payment &p)
{
    json::object body;
    // staff_id and amount go in as the JSON values the caller gave; only paid_on is formatted
    // through common::ymd.
    body["staff_id"] = p.staffId;
    body["month"] = json::js(p.month);
    body["type"] = json::js(p.type);
    body["amount"] = p.amount;
    body["mode"] = json::js(p.mode);
    body["paid_on"] = json::js(common::ymd(p.paidOn));
    return body;
}

QString startAmount(const json::object &member)
{
    const double balance = common::numOf(member, "balance");
    // std::isfinite keeps out an infinite balance, which would pass `> 0`. A balance of 1499.5
    // becomes floor(1500.0) = 1500. A balance of 0 or below falls through to the salary.
    if (balance > 0 && std::isfinite(balance))
        return common::wholeText(std::floor(balance + 0.5));
    if (common::numOf(member, "monthly_salary") > 0)
        return staff::salaryText(member);
    return {};
}

} // namespace salary
