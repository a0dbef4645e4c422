#pragma once
// A staff member as the staff screens read one (GET /staff, GET /staff/<id>): whether the
// member is active and may sign in, the initials and the grey line of a list row, this month's
// figures and recent bills of the detail, the team's head count and monthly payroll, the desktop
// table of the staff list, and the body the staff form sends.
//
// The flags active, is_active and can_login count as false only when they are the JSON false:
// a missing flag, 0, "0" or "false" leave the member active and able to sign in.

#include "base/json.h"
#include "base/table_columns.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace staff {

// The maps of a list reply: the reply itself when it is a list, else the list under the first
// non-null of "data", "staff", "items" and "rows"; anything else gives none.
QList<json::object> _listOf(const json::value &reply);
// The same, moving the maps out of a reply that is no longer needed instead of copying them.
QList<json::object> _listOf(json::value &&reply);

// The record of GET /staff/<id>: its "data" when that is a map, else the reply (empty when the
// reply is no map).
json::object recordOf(const json::value &reply);

// False only when the key holds the JSON false.
bool flagOn(const json::object &record, std::string_view key);
// Neither "active" nor "is_active" is false.
bool isActive(const json::object &member);
// "can_login" is not false.
bool canLogin(const json::object &member);

// The first letters of the first two words of the trimmed name, upper-cased; "?" for none.
QString initials(const QString &name);
// The detail's avatar: the trimmed name's first character upper-cased; "?" for none.
QString initial(const QString &name);
// "+91 " and the mobile, "" when there is none.
QString mobileText(const json::object &member);
// The designation and "+91 <mobile>", the non-empty ones joined by "  ·  ".
QString lineOf(const json::object &member);

// The small tag of a list row: "INACTIVE", else "NO LOGIN" when the member may not sign in,
// else "ACTIVE".
QString tagOf(const json::object &member);
// The detail's status line: "Active · can log in", "Active · no app login" or "Inactive".
QString statusOf(const json::object &member);

// The team figures the staff list works out itself.
int activeCount(const QList<json::object> &members);
// The sum of monthly_salary (numbers or numeric text; anything else 0) over active members.
double payroll(const QList<json::object> &members);

// This month's bills and sales of the detail, when the record says anything about them.
struct MonthFigures {
    QString bills; // "Bills this month"
    QString sales; // "Sales this month", as money
};
// From the "month" (else "this_month") map when it is not empty, else from the flat
// "bills_this_month" and "month_sales" when either is present; otherwise nothing.
std::optional<MonthFigures> monthOf(const json::object &member);

// The first non-null of "recent_bills", "sales" and "bills" when it is a list: its maps, at most
// `max` of them. Anything else gives none.
QList<json::object> recentBills(const json::object &member, int max = 20);

// The staff list's table: Name (designation under it), Mobile, Monthly salary, Status.
const table::Columns &listColumns();

// What the staff form holds when it saves.
struct Draft {
    QString name;
    QString mobile;
    QString designation;
    json::value salary; // the typed number; null when the box is empty
    std::optional<QDate> joined;
    bool canLogin = true;
};
// The body of POST /staff and PUT /staff/<id>, keys in this order: name (always, trimmed),
// mobile and designation (trimmed, only when not empty), monthly_salary (0 when none was
// typed), joining_date ("yyyy-MM-dd", only when set), can_login.
json::object formBody(const Draft &draft);
// The salary box's first text: monthly_salary as it stands in the record ("" when absent or
// null).
QString salaryText(const json::object &member);
// The joining date of a record, when its text reads as a date.
std::optional<QDate> joinedOf(const json::object &member);

} // namespace staff
