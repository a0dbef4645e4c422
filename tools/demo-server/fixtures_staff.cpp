// Each shop's staff and their salary sheet. The demo shop has five members (one inactive, one
// without an app login), each with the bills they made, and a sheet per month with salaries, a
// festival bonus, leave deductions, advances and payments; months before anyone joined have no
// rows. A shop registered in the run starts with no staff. Members can be added, edited and
// switched on and off; payments can be recorded and deleted.

#include "fixtures_staff.h"

#include "fixtures.h"
#include "fixtures_figures.h"
#include "fixtures_invoice.h"
#include "fixtures_shops.h"

#include "base/format.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <map>

namespace {

using demo::amount;

// Builds a 422 reply that carries the message at the top and again as the only error under the
// given field.
fake::Reply validation(const char *field, const QString &message)
{
    return fake::Reply::json(
        json::object{{"message", json::js(message)},
                     {"errors", json::object{{field, json::array{json::js(message)}}}}},
        422);
}

// Each shop has one store. nextStaff continues after the seeded ids 1 to 5, and nextEntry numbers
// every salary entry, both made and recorded, from one sequence.
struct Store {
    json::array staff;
    // The entries of each month ("yyyy-MM"), made when a month is first asked for.
    std::map<QString, json::array> entries;
    int nextStaff = 6;
    int nextEntry = 5001;
};

// A null joined gives a null joining_date, which joinedOf treats as missing.
json::object member(int id, const char *name, const char *mobile, const char *designation,
                    double salary, const char *joined, bool canLogin, bool active)
{
    json::object m{{"id", id},
                   {"name", name},
                   {"mobile", mobile},
                   {"designation", designation},
                   {"monthly_salary", amount(salary)},
                   {"joining_date", joined ? json::value(joined) : json::value()},
                   {"can_login", canLogin},
                   {"active", active}};
    return m;
}

// Seeds five members: one inactive, one without an app login, and one with no mobile and no
// joining date.
void seed(Store *s)
{
    s->staff = json::array{
        member(1, "Amit Sharma", "9823012345", "Sales executive", 18000, "2023-06-12", true, true),
        member(2, "Pooja Patil", "9881234567", "Billing & accounts", 16500, "2022-11-01", true,
               true),
        member(3, "Sandeep Venkatesh Jadhav", "9765432109", "Mobile technician", 22000,
               "2021-08-16", false, true),
        member(4, "Neha Kulkarni", "9604512378", "Sales executive", 14500, "2024-02-05", true,
               false),
        member(5, "Rohit Verma", "", "Delivery & stock", 12000, nullptr, true, true),
    };
}

// Only the demo shop is seeded; any other shop starts with no staff and no entries.
Store &storeOf(const QString &shop)
{
    return demo::storeFor<Store>(shop, [&shop](Store &s) {
        if (demo::isDemoShop(shop))
            seed(&s);
    });
}

// Ids are compared as strings, so a path id "3" finds the member whose id is the number 3; returns
// nullptr when none matches.
json::object *findStaff(Store &s, const QString &id)
{
    for (json::value &v : s.staff) {
        if (common::str(v.as_object(), "id") == id)
            return &v.as_object();
    }
    return nullptr;
}

QDate joinedOf(const json::object &m)
{
    const QDate d = QDate::fromString(common::str(m, "joining_date"), Qt::ISODate);
    // Without a joining date a member counts from the shop's first year in the demo.
    return d.isValid() ? d : QDate(2021, 4, 1);
}

// A member counts as active unless active is explicitly false.
bool activeOf(const json::object &m)
{
    const json::value *a = json::at(m, "active");
    return !(a && a->is_bool() && !a->get_bool());
}

// Whether a member is on the sheet of a month: joined by its end, and active (an inactive
// member stays on the months before the current one).
bool onSheet(const json::object &m, const QDate &month)
{
    // The month's last day is its first plus one month less one day: for 2024-02-01 that is
    // 2024-02-29, so a member who joined on 2024-02-05 is on February's sheet.
    if (joinedOf(m) > month.addMonths(1).addDays(-1))
        return false;
    const QDate current(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    // An inactive member stays on months before the current one but leaves the current month and
    // later months.
    return activeOf(m) || month < current;
}

json::object entry(Store &s, int staffId, const char *type, double amt, const QDate &day,
                   const char *mode)
{
    // Each call takes the next entry id, so the order in which months are first made decides their
    // ids.
    return json::object{{"id", s.nextEntry++},
                        {"staff_id", staffId},
                        {"type", type},
                        {"amount", amount(amt)},
                        {"paid_on", json::js(common::ymd(day))},
                        {"mode", mode}};
}

// The month's recorded payments, made once: earlier months are paid in full on the 1st of the
// next month; the current month has advances and one part payment so far.
json::array &entriesOf(Store &s, const QDate &month)
{
    // Each month's entries are made once, from the staff list as it stands at that time; members
    // added later get no made-up entries in a month that was already made.
    const QString key = month.toString(QStringLiteral("yyyy-MM"));
    auto it = s.entries.find(key);
    if (it != s.entries.end())
        return it->second;
    json::array list;
    const QDate today = QDate::currentDate();
    const bool current = month.year() == today.year() && month.month() == today.month();
    // Mid-month payments fall on the 10th, or on today when the 10th has not come yet.
    const QDate mid = std::min(month.addDays(9), today);
    for (const json::value &v : s.staff) {
        const json::object &m = v.as_object();
        if (!onSheet(m, month))
            continue;
        const qint64 id = demo::figures::idOf(m, "id");
        const double salary = common::numOf(m, "monthly_salary");
        // Member 1 gets a 2000 advance every month, the current one included.
        if (id == 1)
            list.push_back(entry(s, id, "advance", 2000, mid, "upi"));
        if (id == 3 && current)
            list.push_back(
                entry(s, id, "advance", 5000, std::min(month.addDays(4), today), "cash"));
        // The current month gets only advances and one part payment of 8000 for member 2, never a
        // full salary.
        if (current) {
            if (id == 2)
                list.push_back(entry(s, id, "salary", 8000, mid, "bank"));
            continue;
        }
        // A past month's salary entry is dated the 1st of the next month and pays what is left
        // after the advance. Example: salary 18000 in October adds a 9000 bonus, less the 2000
        // advance, so 25000 is paid on 1 November.
        const double advances = id == 1 ? 2000 : 0;
        const double bonus = month.month() == 10 ? std::round(salary * 0.5) : 0;
        const double deduction = id == 5 && month.month() % 3 == 0 ? 800 : 0;
        list.push_back(entry(s, id, "salary", salary + bonus - deduction - advances,
                             month.addMonths(1), id == 3 ? "cash" : "bank"));
    }
    return s.entries.emplace(key, std::move(list)).first->second;
}

// One member's line of the month: salary, a festival bonus in October, a leave deduction now and
// then, the advances and payments recorded, and what is still due.
json::object sheetRow(Store &s, const json::object &m, const QDate &month)
{
    // Builds the row from the month's entries (made first if needed), counting advances apart from
    // every other type as paid.
    const qint64 id = demo::figures::idOf(m, "id");
    const double salary = common::numOf(m, "monthly_salary");
    const double bonus = month.month() == 10 ? std::round(salary * 0.5) : 0;
    const double deductions = id == 5 && month.month() % 3 == 0 ? 800 : 0;
    double advances = 0;
    double paid = 0;
    json::array mine;
    for (const json::value &e : entriesOf(s, month)) {
        const json::object &o = e.as_object();
        if (demo::figures::idOf(o, "staff_id") != id)
            continue;
        mine.push_back(e);
        if (common::str(o, "type") == QLatin1String("advance"))
            advances += common::numOf(o, "amount");
        else
            paid += common::numOf(o, "amount");
    }
    // Balance is payable less advances and payments, so a past month made by entriesOf nets to
    // zero: 25000 paid plus 2000 advanced against 27000 payable.
    const double payable = salary + bonus - deductions;
    return json::object{{"staff", m},
                        {"payable", amount(payable)},
                        {"salary", amount(salary)},
                        {"bonus", amount(bonus)},
                        {"deductions", amount(deductions)},
                        {"advances", amount(advances)},
                        {"paid", amount(paid)},
                        {"balance", amount(payable - advances - paid)},
                        {"entries", mine}};
}

fake::Reply sheet(Store &s, const fake::Request &r)
{
    // The month query is read as yyyy-MM with "-01" added, so "2024-05" becomes 1 May 2024; a
    // missing or malformed month is refused.
    QDate month = QDate::fromString(r.queryValue(QStringLiteral("month")) + QStringLiteral("-01"),
                                    QStringLiteral("yyyy-MM-dd"));
    if (!month.isValid())
        return validation("month", QStringLiteral("The month must be in the form yyyy-mm."));
    json::array rows;
    for (const json::value &v : s.staff) {
        if (onSheet(v.as_object(), month))
            rows.push_back(sheetRow(s, v.as_object(), month));
    }
    return fake::Reply::json(
        json::object{{"month", json::js(month.toString("yyyy-MM"))}, {"sheet", rows}});
}

// A member's page: the bills the member made, newest first, and this month's count and sum.
json::object detail(const QString &shop, const json::object &m)
{
    // Only sales whose billed_by carries an id equal to the member's count; a sale without
    // billed_by or without an id there is skipped.
    const qint64 id = demo::figures::idOf(m, "id");
    json::array bills;
    double total = 0;
    int count = 0;
    for (const json::object &sale : demo::invoice::all(shop)) {
        const json::object *by = json::objectAt(sale, "billed_by");
        if (!by || !json::at(*by, "id") || demo::figures::idOf(*by, "id") != id)
            continue;
        bills.push_back(sale);
        const QDate day = QDate::fromString(common::str(sale, "invoice_date"), Qt::ISODate);
        // recent_bills holds every matching bill, but the count and sum cover only bills dated in
        // the current month that are not cancelled, reading the amount from total or grand_total.
        if (day.year() == QDate::currentDate().year() &&
            day.month() == QDate::currentDate().month() &&
            common::str(sale, "status") != QLatin1String("cancelled")) {
            total += common::numOf(json::first(sale, {"total", "grand_total"}));
            ++count;
        }
    }
    json::object out = m;
    out["month"] = json::object{{"bills", count}, {"total", amount(total)}};
    out["recent_bills"] = std::move(bills);
    return out;
}

std::optional<fake::Reply> checkStaff(Store &s, const json::object &body, const QString &self)
{
    // The name must be non-blank after trimming. The mobile may be empty; if given, it must be ten
    // digits starting with 6 to 9.
    if (common::str(body, "name").trimmed().isEmpty())
        return validation("name", QStringLiteral("The name field is required."));
    const QString mobile = common::str(body, "mobile");
    static const QRegularExpression tenDigits(QStringLiteral("^[6-9]\\d{9}$"));
    if (!mobile.isEmpty() && !tenDigits.match(mobile).hasMatch())
        return validation("mobile", QStringLiteral("Enter a valid 10-digit mobile number."));
    for (const json::value &v : s.staff) {
        const json::object &o = v.as_object();
        // Empty mobiles never clash. self excludes the member being edited by its string id, so
        // saving one's own number again is accepted.
        if (!mobile.isEmpty() && common::str(o, "mobile") == mobile && common::str(o, "id") != self)
            return validation("mobile", QStringLiteral("This mobile number is already used by "
                                                       "another staff member."));
    }
    // The monthly salary is refused when figures::read reports a problem with it.
    if (const demo::figures::Figure salary =
            demo::figures::read(json::at(body, "monthly_salary"), demo::figures::money,
                                QStringLiteral("monthly salary"));
        !salary)
        return validation("monthly_salary", salary.problem);
    return std::nullopt;
}

// The store of the shop a request speaks for.
Store *storeFor(const fake::Request &r)
{
    return &storeOf(demo::shopKey(r));
}

const demo::Registrar staffRoutes(35, [](fake::FakeServer &server) {
    server.on("GET", "/staff", [](const fake::Request &r) {
        return fake::Reply::json(json::object{{"data", storeFor(r)->staff}});
    });
    server.on("GET", "/staff/*", [](const fake::Request &r) {
        Store *store = storeFor(r);
        // The id is the third section of the path: "/staff/3" splits into "", "staff" and "3".
        json::object *m = findStaff(*store, r.path.section(u'/', 2, 2));
        if (!m)
            return fake::Reply::error(404, QStringLiteral("Staff member not found."));
        return fake::Reply::json(json::object{{"data", detail(demo::shopKey(r), *m)}});
    });
    server.on("POST", "/staff", [](const fake::Request &r) {
        Store *store = storeFor(r);
        const json::object &body = r.object();
        if (auto refused = checkStaff(*store, body, {}))
            return *refused;
        // The id is the server's, and a new member starts active.
        json::object saved;
        for (const auto &kv : body)
            saved[kv.key()] = kv.value();
        // Any id or active sent in the body is overwritten: the id comes from nextStaff, and the
        // member starts active.
        saved["id"] = store->nextStaff++;
        saved["active"] = true;
        store->staff.push_back(saved);
        return fake::Reply::json(json::object{{"data", saved}}, 201);
    });
    server.on("PUT", "/staff/*", [](const fake::Request &r) {
        Store *store = storeFor(r);
        const QString id = r.path.section(u'/', 2, 2);
        json::object *m = findStaff(*store, id);
        if (!m)
            return fake::Reply::error(404, QStringLiteral("Staff member not found."));
        const json::object &body = r.object();
        if (auto refused = checkStaff(*store, body, id))
            return *refused;
        // Every sent field except id replaces the member's, so active can also be changed through
        // PUT.
        for (const auto &kv : body)
            if (kv.key() != "id")
                (*m)[kv.key()] = kv.value();
        return fake::Reply::json(json::object{{"data", *m}});
    });
    server.on("POST", "/staff/*", [](const fake::Request &r) {
        Store *store = storeFor(r);
        json::object *m = findStaff(*store, r.path.section(u'/', 2, 2));
        // Only "/staff/{id}/toggle" is accepted here; any other path under a member, or an unknown
        // member, gets a 404.
        if (!m || r.path.section(u'/', 3, 3) != QLatin1String("toggle"))
            return fake::Reply::error(404, QStringLiteral("Not found."));
        (*m)["active"] = !activeOf(*m);
        return fake::Reply::json(json::object{
            {"message", activeOf(*m) ? "Staff activated" : "Staff deactivated"}, {"data", *m}});
    });
    server.on("GET", "/salary", [](const fake::Request &r) { return sheet(*storeFor(r), r); });
    server.on("POST", "/salary", [](const fake::Request &r) {
        Store *store = storeFor(r);
        const json::object &body = r.object();
        // staff_id is compared as a string against the stored ids.
        json::object *m = findStaff(*store, common::str(body, "staff_id"));
        if (!m)
            return validation("staff_id", QStringLiteral("Choose a staff member."));
        const QDate month = QDate::fromString(common::str(body, "month") + QStringLiteral("-01"),
                                              QStringLiteral("yyyy-MM-dd"));
        if (!month.isValid())
            return validation("month", QStringLiteral("The month must be in the form yyyy-mm."));
        // The amount is checked with figures::price. The entry then takes type, amount, paid_on
        // and mode from the body, using "salary", 0, null and "cash" when a field is missing.
        if (const demo::figures::Figure a =
                demo::figures::read(json::at(body, "amount"), demo::figures::price,
                                    QStringLiteral("amount"), std::nullopt);
            !a)
            return validation("amount", a.problem);
        json::object e{{"id", store->nextEntry++},
                       {"staff_id", m->at("id")},
                       {"type", json::at(body, "type") ? body.at("type") : json::value("salary")},
                       {"amount", json::at(body, "amount") ? body.at("amount") : json::value(0)},
                       {"paid_on", json::at(body, "paid_on") ? body.at("paid_on") : json::value()},
                       {"mode", json::at(body, "mode") ? body.at("mode") : json::value("cash")}};
        // The entry joins its month's list, and that month's made-up entries are created first if
        // the month was never asked for.
        entriesOf(*store, month).push_back(e);
        return fake::Reply::json(json::object{{"message", "Payment recorded"}, {"data", e}}, 201);
    });
    server.on("DELETE", "/salary/*", [](const fake::Request &r) {
        Store *store = storeFor(r);
        const QString id = r.path.section(u'/', 2, 2);
        // Only months already made are searched. The reply returns right after erase, so the
        // erased iterator is never used again.
        for (auto &[key, list] : store->entries) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (common::str(it->as_object(), "id") == id) {
                    list.erase(it);
                    return fake::Reply::json(json::object{{"message", "Entry deleted"}});
                }
            }
        }
        return fake::Reply::error(404, QStringLiteral("Entry not found."));
    });
});

} // namespace

namespace demo::staff {

std::optional<json::object> member(const QString &shop, qint64 id)
{
    // Returns a copy of the member, or nothing when the id is unknown.
    if (json::object *m = findStaff(storeOf(shop), QString::number(id)))
        return *m;
    return std::nullopt;
}

double paidBetween(const QString &shop, const QDate &from, const QDate &to)
{
    Store &s = storeOf(shop);
    double paid = 0;
    // A month's payments are made in it or on the first of the next: each month that can hold
    // one of the period's days is read.
    for (QDate month(from.year(), from.month(), 1); month <= to; month = month.addMonths(1)) {
        // The loop stops at months that have not begun, so no entries are made for them.
        if (month > QDate::currentDate())
            break;
        for (const QDate sheet : {month.addMonths(-1), month})
            for (const json::value &e : entriesOf(s, sheet)) {
                const QDate day =
                    QDate::fromString(common::str(e.as_object(), "paid_on"), Qt::ISODate);
                // Each day counts only in its own calendar month's pass, so an entry seen on two
                // sheets' reads is never added twice.
                if (day >= from && day <= to && day.month() == month.month() &&
                    day.year() == month.year())
                    paid += common::numOf(e.as_object(), "amount");
            }
    }
    return paid;
}

} // namespace demo::staff
