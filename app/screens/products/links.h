#pragma once
// How other areas reach the products screens: a product's detail, a new product's form.

#include "base/json.h"

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace products {

// Opens the detail of the product with this id; completes with true when the product was
// changed there.
QCoro::Task<bool> openDetail(QWidget *context, json::value id);

// The detail of the product with this id (closes with true when the product was changed).
QWidget *detailScreen(json::value id);
// The form of a new product of the type ("mobile", "accessory"); closes with true when saved.
QWidget *newProductScreen(const QString &type);

} // namespace products
