#pragma once
// A purchase bill from a supplier as the server sends it (GET /purchases/{id}, or its "data";
// also the rows of GET /purchases), and one line of it. Amounts are read leniently: absent or
// unreadable values count as 0. The server's figures are the bill's; nothing here adds up lines
// except where a figure is missing.

#include "base/json.h"

#include <QList>
#include <QString>
#include <optional>

namespace purchases {

// The supplier's bill number ("" when missing or empty).
QString billNo(const json::object &bill);
// "Bill " and the number, or "Bill #" and the id when the bill has no number.
QString billTitle(const json::object &bill);
// The number, or "#" and the id (the desktop row).
QString billNoCell(const json::object &bill);
// The supplier: the "supplier" map, else a map holding "supplier_name" as its name.
json::object supplierOf(const json::object &bill);
// The supplier's name; "Supplier" when it has none.
QString supplierName(const json::object &bill);
// "KS" for "Kumar Sales", "?" for nothing (first letters of the first two words).
QString initials(const QString &name);
// The bill date as the lists show it.
QString dateText(const json::object &bill);

double total(const json::object &bill); // total, else grand_total
double paid(const json::object &bill);  // paid_amount, else paid
// The amount paid as the bill states it: nothing when the first of paid_amount and paid that
// is present is no number or one below 0 (or neither is present), where paid() would count 0.
std::optional<double> paidStated(const json::object &bill);
double due(const json::object &bill);      // due, else balance_due, else total - paid
double listDue(const json::object &bill);  // due, else balance_due, else 0 (list rows)
double taxable(const json::object &bill);  // subtotal, else taxable
double gstTotal(const json::object &bill); // gst_amount, else tax, else worked out
double discount(const json::object &bill);
// True for an inter-state bill, false for an intra-state one, nothing when not stated.
std::optional<bool> isIgst(const json::object &bill);
// Paid over the bill amount, within 0..1; 0 for a bill amount of 0 or less.
double paidShare(const json::object &bill);

// "PAID", "PART PAID" or "UNPAID".
enum class PayState { Paid, PartPaid, Unpaid };
PayState payState(const json::object &bill);
QString payStateText(PayState state);

// The line maps of the bill (entries that are not maps are skipped).
QList<json::object> items(const json::object &bill);
// items_count, else the length of the items list; nothing when neither is there.
std::optional<qint64> itemsCount(const json::object &bill);

// One line.
QString itemTitle(const json::object &item); // the product map's title, else product_name/name
double itemQty(const json::object &item);    // qty; 1 when absent
double itemRate(const json::object &item);
double itemAmount(const json::object &item); // total, else amount
QList<json::object> itemImeis(const json::object &item);
// The sum of the lines' quantities.
double pieces(const QList<json::object> &lines);

// A quantity as it is written on the bill: "2", "1.5".
QString qtyText(double qty);

} // namespace purchases
