#pragma once
// One expense as the screens read it and as the expense form sends it, the query of the
// expenses list, the lines of its category totals and its desktop table. Plain data: the
// screens in screens/expenses show what these work out.

#include "base/date_range.h"
#include "base/json.h"
#include "base/table_columns.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace expenses {

// A stored receipt exists: "has_receipt" is true, or "receipt" or "receipt_url" is text that is
// not empty.
bool hasReceipt(const json::object &expense);

// The category and mode of an expense as shown: the label of the key in the lookup list ("" when
// the expense has no key, the key itself when the list lacks it).
QString categoryLabel(const json::object &expense);
QString modeLabel(const json::object &expense);
// The grey line of a listed expense: its date, its mode and whom it was paid to, those that are
// not empty, joined by " · ".
QString detailLine(const json::object &expense);

// The file name a stored PDF receipt is offered under: "receipt-", the id and ".pdf". Characters
// other than letters, digits, "-" and "_" become "_", so that an id cannot lead the name into
// another folder; an id longer than 64 characters is cut there.
QString receiptFileName(const json::value &id);

// The date an expense form starts from: the expense's "expense_date", else the given day.
QDate startDate(const json::object &expense, QDate fallback);

// The query of GET /expenses, in this order: "from" and "to" with a period, "category" (null
// when no filter is set, so that the request leaves it out).
json::object query(const std::optional<DateRange> &range, const std::optional<QString> &category);

// What the expense form holds.
struct Draft {
    QDate date;
    QString category;
    QString amount; // as typed
    QString mode;
    QString paidTo;
    QString reference;
    QString notes;

    // The save body, every value a text, in this order: "expense_date", "category", "amount"
    // (always, also when empty), "mode", then "paid_to", "reference" and "notes" when not
    // empty. Typed texts are trimmed.
    json::object body() const;
    // The same entries as the text parts of an upload; an edit adds "_method" "PUT" last.
    QList<std::pair<QString, QString>> parts(bool editing) const;
};

// A category total of the list: its key ("category", else "key"), its name ("label" when not
// empty, else the lookup label of "category"), its amount ("total", else "amount", read from its
// text; 0 when that is no number).
QString totalKey(const json::object &total);
QString totalName(const json::object &total);
double totalAmount(const json::object &total);
// The scale of the category bars: the largest total (else amount), and at least 1.
double totalScale(const json::array &totals);

// The desktop table of the entries: Date, Category (the notes under it), Paid by, Paid to,
// Receipt, Amount.
const table::Columns &listColumns();

} // namespace expenses
