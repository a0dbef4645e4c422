/*
 * Builds the desktop table's column list once, each column reading its text from a bill record
 * through the purchase_record readers, and several giving a sort value of their own instead of the
 * shown text. The Date and Items columns name bill in foldInto, and Balance names amount, each
 * holding the key of another column in this list.
 */
#include "screens/purchases/data/purchase_columns.h"

#include "base/format.h"
#include "screens/purchases/data/purchase_record.h"

namespace purchases {

// The same static list is returned on every call. The Balance column reads listDue, so a row
// without due or balance_due shows 0, never total minus paid.
const table::Columns &listColumns()
{
    using table::Cell;
    using table::Kind;
    using table::Record;
    using table::Tone;
    static const table::Columns cols = {
        {.key = QStringLiteral("bill"),
         .title = QStringLiteral("Bill No"),
         .flex = 2,
         .cell = [](const Record &p) -> Cell {
             // billNoCell gives "#" and the id when the row has no bill number, so this cell is
             // not left blank for a row that has an id.
             return {.text = billNoCell(p), .tone = Tone::Brand, .bold = true};
         }},
        {.key = QStringLiteral("date"),
         .title = QStringLiteral("Date"),
         .flex = 2,
         .cell = [](const Record &p) -> Cell { return {.text = dateText(p)}; },
         .sortValue = [](const Record &p) -> QVariant {
             // Sorts on the raw bill_date text through table::dateSortValue, not on the formatted
             // text that dateText shows.
             return table::dateSortValue(common::str(json::at(p, "bill_date")));
         },
         .foldInto = QStringLiteral("bill")},
        // A long name takes a second line before the table scrolls sideways.
        {.key = QStringLiteral("supplier"),
         .title = QStringLiteral("Supplier"),
         .kind = Kind::Wrap,
         .flex = 4,
         .cell = [](const Record &p) -> Cell { return {.text = supplierName(p)}; }},
        {.key = QStringLiteral("items"),
         .title = QStringLiteral("Items"),
         .flex = 1,
         .align = Qt::AlignRight,
         .cell = [](const Record &p) -> Cell {
             // itemsCount gives nothing when the row has neither items_count nor an items list,
             // and the cell then stays empty rather than showing 0.
             const std::optional<qint64> n = itemsCount(p);
             return {.text = n ? QString::number(*n) : QString()};
         },
         .sortValue = [](const Record &p) -> QVariant {
             const std::optional<qint64> n = itemsCount(p);
             // An absent count sorts as an empty QVariant, kept apart from a real count of 0.
             return n ? QVariant(*n) : QVariant();
         },
         // Under the bill's number and date: the supplier's name may need both its lines.
         .foldInto = QStringLiteral("bill")},
        {.key = QStringLiteral("amount"),
         .title = QStringLiteral("Amount"),
         .kind = Kind::Money,
         .flex = 2,
         .cell = [](const Record &p) -> Cell {
             // total() takes total, else grand_total; a row with neither shows the money text of
             // 0.
             return {.text = common::money(total(p)), .bold = true};
         },
         .sortValue = [](const Record &p) -> QVariant { return total(p); }},
        {.key = QStringLiteral("balance"),
         .title = QStringLiteral("Balance"),
         .kind = Kind::Money,
         .flex = 2,
         .cell = [](const Record &p) -> Cell { return table::dueCell(listDue(p)); },
         .sortValue = [](const Record &p) -> QVariant { return listDue(p); },
         .foldInto = QStringLiteral("amount")},
    };
    return cols;
}

} // namespace purchases
