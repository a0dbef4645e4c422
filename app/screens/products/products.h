#pragma once
// Opening a screen on the nearest stack, and the product names that go with the products area.

#include "base/json.h"
#include "screens/products/data/product_names.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace products {

// Pushes a screen on the nearest screen stack; completes with the value it closes with (null
// when it is closed by back).
QCoro::Task<json::value> go2(QWidget *context, QWidget *page);

} // namespace products
