#pragma once
// How other areas reach the stock screens: a product's stock movements.

#include "base/json.h"

#include <QString>

class QWidget;

namespace stock {

// The stock movements of the product with this id, titled with the product's name.
QWidget *movementsScreen(json::value productId, QString title);

} // namespace stock
