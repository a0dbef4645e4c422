/*
 * Turns one movement object into the row it shows: the sign of qty gives the direction, and the
 * title, subtitle and quantity text come from the fields found.
 */
#include "screens/stock/data/movements.h"

#include "base/format.h"
#include "screens/products/data/product_record.h"

#include <QStringList>

namespace stock {

MovementRow movementOf(const json::object &m)
{
    MovementRow row;
    row.qty = common::numOf(m, "qty");
    row.in = row.qty >= 0;
    row.title = common::humanize(common::str(json::first(m, {"type", "reason"})));
    QStringList parts;
    if (const json::value *date = json::first(m, {"date", "created_at"}))
        parts << common::niceDate(*date);
    parts << common::str(json::first(m, {"reference", "ref"})) << common::str(m, "notes");
    // Empty parts are dropped, so a movement with a date and notes but no reference joins to "date
    // · notes".
    parts.removeAll(QString());
    row.subtitle = parts.join(QStringLiteral(" · "));
    // Only qty above 0 gets a "+", so 0 shows as plain "0".
    row.qtyText = (row.qty > 0 ? QStringLiteral("+") : QString()) + products::qtyText(row.qty);
    return row;
}

} // namespace stock
