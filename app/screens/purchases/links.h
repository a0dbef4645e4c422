#pragma once
// How other areas reach the purchases screens: open a purchase bill, start a new one (the stock
// screens' Restock and Add stock), and show a bill in a list (the IMEI search's phone cards, the
// supplier's page).

#include "base/json.h"

#include <functional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace purchases {

// Opens the purchase bill with this id; completes with true when it was changed there (a
// payment recorded, the bill deleted).
QCoro::Task<bool> openDetail(QWidget *context, json::value id);
// Opens a new, empty purchase bill; completes with true when one was saved.
QCoro::Task<bool> openForm(QWidget *context);
// One purchase bill of a list: bill number, supplier, date, amount and what is still due. A tap
// opens the bill and, when it was changed there, runs onChanged.
QWidget *tile(const json::object &purchase, std::function<void()> onChanged,
              QWidget *parent = nullptr);

} // namespace purchases
