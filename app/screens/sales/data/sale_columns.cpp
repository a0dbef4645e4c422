/*
 * Reads the customer, bill number and mobile of a listed sale and builds the sales list's table
 * columns. Each column's cell lambda turns a record into display text and a tone. Where a
 * sortValue is given, the column sorts by the underlying date or number instead of the shown text,
 * and foldInto names the column it folds into. The status and balance columns both go through
 * dueAmount, so both read due, else balance_due.
 */
#include "screens/sales/data/sale_columns.h"

#include "base/format.h"

namespace sales {

namespace {

const json::value *dateValue(const json::object &sale)
{
    // Tries invoice_date, then date. With neither, the pointer is null and the date cell stays
    // empty.
    return json::first(sale, {"invoice_date", "date"});
}

double dueAmount(const json::object &sale)
{
    // A sale with neither due nor balance_due passes null to common::numOf.
    return common::numOf(json::first(sale, {"due", "balance_due"}));
}

// The status tag: a returned or cancelled bill says so; otherwise what is still owed.
table::Cell statusCell(const json::object &sale)
{
    const QString status = common::str(sale, "status");
    const QString lower = status.toLower();
    // Case is ignored for the check, but the status is shown exactly as the server sent it, so
    // "CANCELLED" stays upper-case.
    if (lower == QLatin1String("returned") || lower == QLatin1String("cancelled"))
        return {.text = status, .tone = table::Tone::Red};
    // Due only when common::aboveZero holds. A due that is missing, 0, below 0, or too small by
    // that test shows as Paid.
    if (common::aboveZero(dueAmount(sale)))
        return {.text = QStringLiteral("Due"), .tone = table::Tone::Orange};
    return {.text = QStringLiteral("Paid"), .tone = table::Tone::Green};
}

} // namespace

QString customerOf(const json::object &sale)
{
    // A customer map wins even when its name is empty, so such a sale shows a blank name and not
    // Walk-in.
    if (const json::object *customer = json::objectAt(sale, "customer"))
        return common::str(*customer, "name");
    const QString name = common::str(sale, "customer_name");
    // With no customer map, an empty customer_name falls back to "Walk-in".
    return name.isEmpty() ? QStringLiteral("Walk-in") : name;
}

QString billNoOf(const json::object &sale)
{
    // invoice_no wins over number, and a present one is shown even when it is empty.
    if (const json::value *no = json::first(sale, {"invoice_no", "number"}))
        return common::str(*no);
    // With neither number, the id is shown after a "#", for example "#42".
    return QStringLiteral("#") + common::str(sale, "id");
}

QString customerMobileOf(const json::object &sale)
{
    // Unlike the name, an empty mobile in the customer map falls through to customer_mobile.
    if (const json::object *customer = json::objectAt(sale, "customer"))
        if (const QString m = common::str(*customer, "mobile"); !m.isEmpty())
            return m;
    return common::str(sale, "customer_mobile");
}

const table::Columns &listColumns()
{
    using table::Cell;
    using table::Kind;
    using table::Record;
    using table::Tone;
    // The static list is built on the first call, and every later call returns the same list.
    static const table::Columns cols = {
        {.key = QStringLiteral("invoice"),
         .title = QStringLiteral("Invoice No"),
         .flex = 2,
         .cell = [](const Record &s) -> Cell {
             return {.text = billNoOf(s), .tone = Tone::Brand, .bold = true};
         }},
        {.key = QStringLiteral("date"),
         .title = QStringLiteral("Date"),
         .flex = 2,
         .cell = [](const Record &s) -> Cell {
             const json::value *d = dateValue(s);
             return {.text = d ? common::niceDate(*d) : QString()};
         },
         .sortValue = [](const Record &s) -> QVariant {
             // Sorts by the raw date text through table::dateSortValue, not by the niceDate text
             // shown in the cell.
             return table::dateSortValue(common::str(dateValue(s)));
         },
         .foldInto = QStringLiteral("invoice")},
        {.key = QStringLiteral("customer"),
         .title = QStringLiteral("Customer"),
         .kind = Kind::TwoLine,
         .flex = 4,
         .cell = [](const Record &s) -> Cell {
             return {.text = customerOf(s), .sub = customerMobileOf(s)};
         }},
        {.key = QStringLiteral("status"),
         .title = QStringLiteral("Status"),
         .kind = Kind::Tag,
         .flex = 2,
         .cell = statusCell,
         // The balance column beside it says what is owed; short of room the word goes under
         // the customer, whose second line has room to spare.
         .foldInto = QStringLiteral("customer")},
        {.key = QStringLiteral("amount"),
         .title = QStringLiteral("Amount"),
         .kind = Kind::Money,
         .flex = 2,
         .cell = [](const Record &s) -> Cell {
             const json::value *total = json::first(s, {"total", "grand_total"});
             // A sale with neither total nor grand_total passes a null value to common::money.
             return {.text = common::money(total ? *total : json::value()), .bold = true};
         },
         .sortValue = [](const Record &s) -> QVariant {
             // Sorts by the number itself, not by the formatted money text.
             return common::numOf(json::first(s, {"total", "grand_total"}));
         }},
        {.key = QStringLiteral("balance"),
         .title = QStringLiteral("Balance"),
         .kind = Kind::Money,
         .flex = 2,
         .cell = [](const Record &s) -> Cell { return table::dueCell(dueAmount(s)); },
         .sortValue = [](const Record &s) -> QVariant { return dueAmount(s); },
         .foldInto = QStringLiteral("amount")},
    };
    return cols;
}

} // namespace sales
