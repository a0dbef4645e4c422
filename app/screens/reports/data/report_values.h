#pragma once
// How a report writes a value it knows only by its key. Report rows are flat objects whose keys
// the server chooses, so the view and the report document decide from the key alone whether a
// column holds money, a count, a date, a percentage or plain text. The report document and the
// report view both call these functions: a column is money in both or in neither.

#include "base/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace reports {

// Where a money column is asked about: the register lines, the key figures and the report
// document count net and margin as money; the on-screen table does not (it writes them as plain
// numbers).
enum class MoneyIn { Register, Table };

// True when the key names a money column: it contains one of amount, total, value, taxable, gst,
// cgst, sgst, igst, profit, cost, price, sales, due, paid (and, in the register, net or margin),
// case-sensitive and anywhere in the key, and it neither contains "percent" or "gstin" nor is
// "gst_rate".
bool isMoneyColumn(const QString &key, MoneyIn where = MoneyIn::Register);

// True when the key names a code read as one piece, which neither the report document nor the
// on-screen table ever breaks or takes for a name. Compared without case: a GSTIN (the key is
// "gstin" or ends in "_gstin"), an HSN or SAC code ("hsn", "hsn_code", "sac", "sac_code", or a
// key ending in one of them after an underscore), an IMEI ("imei", "imei_1", "imei2"), a
// document ("invoice", "bill") and a number ("invoice_no", "bill_number") unless what it
// numbers is an amount or a quantity ("amount_no", "qty_no"). So "gstin_legal_name" is a name,
// "billed_by" a name and "credit_notes" an amount.
bool isIdentifierColumn(const QString &key);

// The text of a value in a register line: money for a number in a money column; a count in
// pieces for a number under a quantity key; a date under a key that contains "date"; a
// percentage under "gst_rate" or a key ending in "percent"; otherwise the value's text.
QString valueText(const QString &key, const json::value *value);

// The text of a table cell: money for a number in a money column of the table, a date under a
// key that contains "date", else the value's text ("" for none). No " pcs" and no "%".
QString tableText(const QString &key, const json::value *value);
// Whether the table draws the cell in bold (a number in a money column).
bool tableBold(const QString &key, const json::value *value);

// One row of a report as a register line: a title, a grey line under it (date and party), an
// amount at the right and the other keys for the expanded box.
struct RegisterLine {
    QString title;          // "—" when the row shows nothing
    QString sub;            // "" when the row has neither date nor party
    QString amount;         // "" when the row has no amount
    bool negative = false;  // the amount is below 0
    QStringList extraKeys;  // in the row's order
    QStringList extraNames; // the keys humanized
    QStringList extraTexts; // valueText of each
    bool expandable() const { return !extraKeys.isEmpty(); }
};
RegisterLine registerLine(const json::object &row);

// The columns of a table over rows: every key met in the rows' order, except "id" and a key
// whose value in the row being read is an object or a list; numeric columns are those whose
// value in the first row is a number.
//
// Where the table is short of room, the words of a row (its dates, names, states) may leave
// their columns and show under the first column, which names the row; figures and the first
// column always keep theirs. Free text (a description, a note) gives up its room before that.
struct TableShape {
    QStringList keys;
    QStringList titles;     // humanized
    QList<bool> numeric;    // aligned to the right
    QList<bool> folds;      // may show under the first column instead
    QList<bool> freeText;   // may be cut short where room runs out
    QList<bool> wraps;      // a name (a party's, a product's): takes a second line rather than
                            // push the figures out of view
    QList<bool> foldsFirst; // the row's party (as the register line names it): the first to
                            // fold under the first column and the last to leave it
};
TableShape tableShape(const std::vector<json::object> &rows);
// The same over rows read where they lie.
TableShape tableShapeOf(const std::vector<const json::object *> &rows);

// One line of a flat object shown as label and value (the B2C figures): members whose value is
// an object or a list are left out; numbers are money unless the key says "count" or "invoices".
struct KeyValue {
    QString label;
    QString value;
};
QList<KeyValue> keyValues(const json::object &data);

// The text a query is searched in: every value's text, lower-cased, joined by line breaks.
QString searchText(const json::object &row);

} // namespace reports
