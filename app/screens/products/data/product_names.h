#pragma once
// Display names and brands of products, from the product record and the brand list.

#include "base/json.h"

#include <QString>
#include <optional>

namespace products {

QString productTitle(const json::object &product);
QString nameWithBrand(const json::object &product);
QString brandOf(const json::object &product);
std::optional<json::object> _brandFromName(const json::object &product);
// The brand id, or null.
json::value brandIdOf(const json::object &product);

} // namespace products
