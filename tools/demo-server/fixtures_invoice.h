#pragma once
// The demo shop's saved bills: the sales list, full bills with items, payments, customers and
// exchanges, payments against a balance, returns and phone replacements.

#include "base/json.h"

#include <QDate>
#include <QString>
#include <utility>
#include <vector>

namespace demo::invoice {

// A bill with a balance still due, a customer with GSTIN and an old phone in exchange.
inline constexpr int dueSaleId = 1042;
// A paid walk-in bill of accessories.
inline constexpr int walkInSaleId = 1041;

// The demo shop's bill as GET /sales/{id} answers (without the "data" envelope); empty when
// unknown.
json::object sale(int id);

// The id and number of the shop's next bill, in the series of its saved bills.
std::pair<int, QString> nextBill(const QString &shop, const QDate &date);
int nextPaymentId(const QString &shop);

// Keeps a bill made at the counter with the shop's saved bills, so that it is listed, opened,
// paid against and returned like them. The bill is complete, as GET /sales/{id} answers.
void addSale(const QString &shop, json::object sale);

// Every saved bill of a shop (the demo shop's when none is named), newest first (as
// GET /sales/{id} answers, without the envelope).
std::vector<json::object> all(const QString &shop = QString());

// A customer's bills in the demo shop as GET /sales lists them, newest first.
json::array customerSales(int customerId);

} // namespace demo::invoice
