#pragma once
// One entry of a product's stock history (GET /products/<id>/movements) as its row shows it.

#include "base/json.h"

#include <QString>

namespace stock {

struct MovementRow {
    double qty = 0;
    bool in = true;   // into stock (qty 0 or more): a green down arrow; else a red up arrow
    QString title;    // the humanised type, else reason
    QString subtitle; // date, reference and notes that are not empty, joined with " · "
    QString qtyText;  // "+1.5", "0", "-2"
};

MovementRow movementOf(const json::object &movement);

} // namespace stock
