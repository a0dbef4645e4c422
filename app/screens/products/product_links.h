#pragma once
// The one way screens outside the products area open a product's detail.

#include "base/json.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace products {

// Opens the detail of the product with this id; completes with true when the product was
// changed there.
QCoro::Task<bool> openDetail(QWidget *context, json::value id);

} // namespace products
