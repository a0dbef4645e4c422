#pragma once
// Display names and brands of products, and opening a screen on the nearest stack.

#include "json.h"

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace products {

QString productTitle(const json::object &product);
QString nameWithBrand(const json::object &product);
QString brandOf(const json::object &product);
std::optional<json::object> _brandFromName(const json::object &product);
// The brand id, or null.
json::value brandIdOf(const json::object &product);

// Pushes a screen on the nearest screen stack; completes with the value it closes with (null
// when it is closed by back).
QCoro::Task<json::value> go2(QWidget *context, QWidget *page);

} // namespace products
