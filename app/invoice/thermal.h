#pragma once
// The receipt for an 80 mm thermal roll: one page as wide as the roll and as tall as its
// content.

#include "base/json.h"
#include "doc/block.h"

#include <QImage>

namespace invoice::thermal {

inline constexpr double margin = 6;

// The framed receipt. Throws doc::DocumentError when items or payments are present but are
// not lists.
doc::Ptr content(const json::object &bill, const json::object &settings, const QImage &logo,
                 bool rupeeSign);

// The printed item name: the product's title, else product_name, name, description.
QString nameOf(const json::object &item);
// The IMEIs of a line; a plain text imei counts when there is no imei1.
QString imeiTxt(const json::object &item);
// "@ rate   HSN code   GST n%   Disc amount".
QString detailLine(const json::object &item);

} // namespace invoice::thermal
