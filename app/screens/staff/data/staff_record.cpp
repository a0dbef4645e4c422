/*
 * Reads staff replies into maps and works out the texts, flags and figures the staff screens show.
 * _listOf and recordOf unwrap list and detail replies. flagOn underlies isActive and canLogin,
 * which drive tagOf, statusOf, activeCount, payroll and the list table's tones. monthOf and
 * recentBills each try several alternative keys in a fixed order, so replies shaped differently
 * still fill the detail. formBody, salaryText and joinedOf go between a record and the form's
 * Draft.
 */
#include "screens/staff/data/staff_record.h"

#include "base/format.h"

#include <QRegularExpression>

namespace staff {

QList<json::object> _listOf(const json::value &reply)
{
    const json::value *list = &reply;
    // A map without any of these keys, or whose first non-null one is not a list, gives an empty
    // result, as does a number or a text reply.
    if (reply.is_object())
        list = json::first(reply.get_object(), {"data", "staff", "items", "rows"});
    QList<json::object> out;
    if (!list || !list->is_array())
        return out;
    for (const json::value &v : list->get_array()) {
        if (v.is_object())
            out.append(v.get_object());
    }
    return out;
}

QList<json::object> _listOf(json::value &&reply)
{
    // The same list as a copy would give: the first list key that is not null.
    json::value *list = &reply;
    if (reply.is_object())
        list = const_cast<json::value *>(
            json::first(reply.get_object(), {"data", "staff", "items", "rows"}));
    QList<json::object> out;
    if (!list || !list->is_array())
        return out;
    json::array &items = list->get_array();
    // The space reserved counts every item, even those that are not maps and are later skipped.
    out.reserve(qsizetype(items.size()));
    for (json::value &v : items) {
        if (v.is_object())
            out.append(std::move(v.get_object()));
    }
    return out;
}

json::object recordOf(const json::value &reply)
{
    // A reply whose "data" is not a map, for example a list, falls back to the whole reply map.
    if (const json::object *data = json::objectAt(reply, "data"))
        return *data;
    if (reply.is_object())
        return reply.get_object();
    return {};
}

bool flagOn(const json::object &record, std::string_view key)
{
    const json::value *v = json::at(record, key);
    // A missing key gives true, true gives true, 0 or "false" give true; only the JSON false gives
    // false.
    return !(v && v->is_bool() && !v->get_bool());
}

bool isActive(const json::object &member)
{
    // Both flags must pass, so {"active": true, "is_active": false} counts as inactive.
    return flagOn(member, "active") && flagOn(member, "is_active");
}

bool canLogin(const json::object &member)
{
    return flagOn(member, "can_login");
}

QString initials(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // "  a  b c " splits into a, b and c; only the first two count, giving "AB".
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("?");
    QString out;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        out += words[i].at(0);
    return out.toUpper();
}

QString initial(const QString &name)
{
    // A name typed with a leading blank still shows its first letter.
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
}

QString mobileText(const json::object &member)
{
    const QString mobile = common::str(member, "mobile");
    // The prefix is put in front of the mobile text exactly as it is stored.
    return mobile.isEmpty() ? QString() : QStringLiteral("+91 ") + mobile;
}

QString lineOf(const json::object &member)
{
    QStringList parts;
    if (const QString d = common::str(member, "designation"); !d.isEmpty())
        parts << d;
    if (const QString m = mobileText(member); !m.isEmpty())
        parts << m;
    // Two spaces on each side of the dot, unlike the single spaces of the salary subtitle.
    return parts.join(QStringLiteral("  ·  "));
}

QString tagOf(const json::object &member)
{
    // Being inactive outranks the login flag, so an inactive member who may sign in still shows
    // "INACTIVE".
    if (!isActive(member))
        return QStringLiteral("INACTIVE");
    return canLogin(member) ? QStringLiteral("ACTIVE") : QStringLiteral("NO LOGIN");
}

QString statusOf(const json::object &member)
{
    if (!isActive(member))
        return QStringLiteral("Inactive");
    return canLogin(member) ? QStringLiteral("Active · can log in")
                            : QStringLiteral("Active · no app login");
}

int activeCount(const QList<json::object> &members)
{
    int n = 0;
    for (const json::object &m : members)
        n += isActive(m) ? 1 : 0;
    return n;
}

double payroll(const QList<json::object> &members)
{
    double sum = 0;
    for (const json::object &m : members) {
        // An inactive member's salary is left out even when it is set.
        if (isActive(m))
            sum += common::numOf(m, "monthly_salary");
    }
    return sum;
}

std::optional<MonthFigures> monthOf(const json::object &member)
{
    const json::object *month = json::objectAt(member, "month");
    if (!month)
        month = json::objectAt(member, "this_month");
    // An empty "month" map is found by objectAt, so "this_month" is never tried; the flat keys are
    // used instead.
    if (month && !month->empty()) {
        const json::value *bills = json::first(*month, {"bills", "count"});
        // "bills" is preferred over "count"; when neither is present the count shows "0".
        return MonthFigures{bills ? common::str(*bills) : QStringLiteral("0"),
                            common::money(json::first(*month, {"total", "sales"}))};
    }
    const json::value *bills = json::first(member, {"bills_this_month"});
    const json::value *sales = json::first(member, {"month_sales"});
    // Either flat key alone is enough; the one that is missing shows "0" bills or the money text
    // of a null sales figure.
    if (!bills && !sales)
        return std::nullopt;
    return MonthFigures{bills ? common::str(*bills) : QStringLiteral("0"), common::money(sales)};
}

QList<json::object> recentBills(const json::object &member, int max)
{
    QList<json::object> out;
    const json::value *list = json::first(member, {"recent_bills", "sales", "bills"});
    if (!list || !list->is_array())
        return out;
    for (const json::value &v : list->get_array()) {
        // The check comes before appending, so a `max` of 0 gives nothing; non-map items do not
        // count toward `max`.
        if (out.size() >= max)
            break;
        if (v.is_object())
            out.append(v.get_object());
    }
    return out;
}

const table::Columns &listColumns()
{
    using table::Cell;
    using table::Kind;
    using table::Record;
    using table::Tone;
    static const table::Columns cols = {
        {.key = QStringLiteral("name"),
         .title = QStringLiteral("Name"),
         .kind = Kind::TwoLine,
         .flex = 4,
         .cell = [](const Record &m) -> Cell {
             return {.text = common::str(m, "name"),
                     .sub = common::str(m, "designation"),
                     .tone = isActive(m) ? Tone::Ink : Tone::Faint,
                     .bold = true};
         }},
        {.key = QStringLiteral("mobile"),
         .title = QStringLiteral("Mobile"),
         .flex = 2,
         .cell = [](const Record &m) -> Cell { return {.text = mobileText(m)}; },
         .foldInto = QStringLiteral("name")},
        {.key = QStringLiteral("salary"),
         .title = QStringLiteral("Monthly salary"),
         .kind = Kind::Money,
         .flex = 2,
         .cell = [](const Record &m) -> Cell {
             return {.text = common::money(common::numOf(m, "monthly_salary")), .bold = true};
         },
         .sortValue = [](const Record &m) -> QVariant {
             return common::numOf(m, "monthly_salary");
         }},
        {.key = QStringLiteral("status"),
         .title = QStringLiteral("Status"),
         .kind = Kind::Tag,
         .width = 130,
         .cell = [](const Record &m) -> Cell {
             return {.text = tagOf(m), .tone = isActive(m) ? Tone::Green : Tone::Slate};
         }},
    };
    return cols;
}

json::object formBody(const Draft &draft)
{
    json::object body;
    body["name"] = json::js(draft.name.trimmed());
    if (const QString m = draft.mobile.trimmed(); !m.isEmpty())
        body["mobile"] = json::js(m);
    if (const QString d = draft.designation.trimmed(); !d.isEmpty())
        body["designation"] = json::js(d);
    // A null salary is sent as the integer 0, so the key is always present; a typed value goes
    // through unchanged.
    body["monthly_salary"] = draft.salary.is_null() ? json::value(std::int64_t(0)) : draft.salary;
    // A joining date that is set but invalid is left out, just like an unset one.
    if (draft.joined && draft.joined->isValid())
        body["joining_date"] = json::js(common::ymd(*draft.joined));
    body["can_login"] = draft.canLogin;
    return body;
}

QString salaryText(const json::object &member)
{
    const json::value *v = json::first(member, {"monthly_salary"});
    return v ? json::text(*v) : QString();
}

std::optional<QDate> joinedOf(const json::object &member)
{
    // A missing or unreadable joining_date gives an invalid date and so no value.
    const QDate d = common::parseDate(common::str(member, "joining_date"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace staff
