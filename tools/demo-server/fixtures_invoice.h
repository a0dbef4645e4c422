#pragma once
// The demo shop's saved bills: the sales list, full bills with items, payments, customers and
// exchanges, payments against a balance, returns and phone replacements.

#include "base/json.h"

#include <vector>

namespace demo::invoice {

// A bill with a balance still due, a customer with GSTIN and an old phone in exchange.
inline constexpr int dueSaleId = 1042;
// A paid walk-in bill of accessories.
inline constexpr int walkInSaleId = 1041;

// The bill as GET /sales/{id} answers (without the "data" envelope); empty when unknown.
json::object sale(int id);

// Every saved bill, newest first (as GET /sales/{id} answers, without the envelope).
std::vector<json::object> all();

// A customer's bills as GET /sales lists them, newest first.
json::array customerSales(int customerId);

// Keeps a bill made at the counter with the saved bills, so that it is listed, opened, paid
// against and returned like them.
void addSale(json::object sale);

} // namespace demo::invoice
