#pragma once
// The monthly salary sheet as the client reads it (GET /salary?month=yyyy-MM): one row per staff
// member with the month's figures as the server works them out (payable, salary, bonus,
// deductions, advances, paid, balance) and the payment entries of the month. The client adds up
// only the three column totals of the rows shown. Also the month arithmetic of the sheet, the
// texts of an entry, the desktop table of the sheet and the body of a payment (POST /salary).

#include "base/json.h"
#include "base/table_columns.h"

#include <QDate>
#include <QList>
#include <QString>

namespace salary {

// The rows of a reply: its "sheet" when that is not null, read like a staff list (a list, or
// the list under the first non-null of "data", "staff", "items", "rows"); maps only.
QList<json::object> rowsOf(const json::value &reply);
// The same, moving the rows out of a reply that is no longer needed instead of copying them.
QList<json::object> rowsOf(json::value &&reply);

// The member of a row: its "staff" map, else the row itself (a part of the row, not a copy).
const json::object &memberOf(const json::object &row);
// The member's name, else the row's "staff_name".
QString nameOf(const json::object &row);
// The member's id, else the row's "staff_id" (null when neither is there).
json::value staffIdOf(const json::object &row);
// The first non-null of "entries" and "payments" when it is a list: its maps; else none.
QList<json::object> entriesOf(const json::object &row);
// A figure of the row, read leniently (absent or not a number: 0).
double figure(const json::object &row, std::string_view key);

struct Totals {
    double payable = 0;
    double paid = 0;
    double balance = 0;
};
Totals totalsOf(const QList<json::object> &rows);

// Rupees with every ".00" taken out: "₹15,000" for 15000, "₹15.50" for 15.5.
QString shortMoney(double amount);

// The first day of the month of a date.
QDate monthStart(const QDate &date);
// The month `delta` months away from the month of `month` (negative: earlier), as its first day.
QDate shift(const QDate &month, int delta);
// "yyyy-MM", as the requests carry it.
QString monthKey(const QDate &month);
// "March 2024".
QString monthTitle(const QDate &month);
// The month of a "yyyy-MM" text as its first day (invalid when the text is no month).
QDate monthOf(const QString &key);

// What the pay sheet gets for a row: a copy of the member with "id" set to the member's id (else
// the row's staff_id) and "balance" to the row's balance as a number.
json::object payTarget(const json::object &row);

// An entry's line: the label of its type and its amount ("Advance · ₹2,000.00").
QString entryTitle(const json::object &entry);
// The day it was paid and the label of its mode, the non-empty ones joined by " · ".
QString entrySubtitle(const json::object &entry);
// The question before removing it: "Delete this advance entry?".
QString deleteQuestion(const json::object &entry);

// The sheet's table on wide windows: Staff (payable under it), Salary, Bonus, Deduct, Advance,
// Paid, Balance, Status.
const table::Columns &sheetColumns();

// The payment the pay sheet sends.
struct Payment {
    json::value staffId;
    QString month; // "yyyy-MM"
    QString type;
    json::value amount; // a JSON number above 0
    QString mode;
    QDate paidOn;
};
// The body of POST /salary, keys in this order: staff_id, month, type, amount, mode, paid_on.
json::object paymentBody(const Payment &p);
// The amount the pay sheet starts with: a balance above 0 in whole rupees (halves up), else a
// monthly salary above 0 as the record writes it, else "".
QString startAmount(const json::object &member);

} // namespace salary
