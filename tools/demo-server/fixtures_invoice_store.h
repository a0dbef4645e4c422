#pragma once
// Inside the demo server's bills: the records one shop keeps (fixtures_invoice.h tells what
// they are), shared by the operations every area calls and the shop's past
// (fixtures_invoice_store.cpp) and the routes that read and change them
// (fixtures_invoice_routes.cpp). Other areas go through demo::invoice alone.

#include "fixtures_invoice.h"
#include "fixtures_stock.h"

#include "base/json.h"

#include <QDate>
#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace demo::invoice::kept {

// The running state of one shop's bills.
struct Store {
    std::map<int, json::object> sales; // by id
    std::vector<int> order;            // newest first
    int nextPaymentId = 9001;
    int nextCreditNote = 7;
    int nextSale = 1; // the id of the next bill made at the counter
};

// The shop's bills, its past made the first time any of them is asked for.
Store &store(const QString &shop);
double round2(double x);
QDate dateOf(const json::object &sale);
json::object *find(Store &shop, qint64 id);
json::object *itemOf(json::object &sale, const QString &itemId);
// A bill as the sales list and a customer's page list it.
json::object listRow(const json::object &sale);

// What pieces of a bill's lines (sale item id, pieces) come to, worked out as the return screen
// suggests a refund: each line's total divided by its pieces, times the pieces back, in the
// bill's order, rounded to the rupee (a half away from zero). It is the most a refund may be,
// and what the credit note for them is worth.
double worthOf(const json::object &sale, const std::vector<std::pair<QString, int>> &lines);

// Takes back the pieces of a bill's lines (sale item id, pieces): a phone goes back on the
// shelf as returned, an accessory's pieces into its quantity; the bill keeps the credit note,
// whose taxable value and GST are the pieces' share of their lines' and whose round off makes
// it worth what worthOf gives. Gives its number.
QString takeReturn(const QString &shop, Store &st, json::object &sale,
                   const std::vector<std::pair<QString, int>> &lines, double refund,
                   const QString &mode, const QString &reason, const QDate &date);
// Gives the customer another phone for the one on a bill line: the new one leaves the shelf on
// the bill; the old one is swapped out, back in stock ("replaced") or defective.
void swapPhone(const QString &shop, json::object &sale, json::object &item,
               const demo::stock::Phone &replacement, const QString &oldStatus,
               const QString &reason, const QDate &date);

} // namespace demo::invoice::kept
