#pragma once
// The one way the stock screens open a new purchase bill (Restock, Add stock). Completes with
// true when a purchase was saved, so that the opener reloads.

#include <qcoro/qcorotask.h>

class QWidget;

namespace stock {

QCoro::Task<bool> openPurchaseForm(QWidget *context);

} // namespace stock
