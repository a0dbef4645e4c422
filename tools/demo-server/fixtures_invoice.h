#pragma once
// Each shop's saved bills: the sales list, full bills with items, payments, customers and
// exchanges, payments against a balance, returns and phone replacements. Their phones and
// quantities come out of the shop's stock (fixtures_stock.h), and go back when they return.

#include "base/json.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace demo::invoice {

// A bill of the demo shop with a balance still due, a customer with GSTIN and an old phone in
// exchange.
inline constexpr int dueSaleId = 1042;
// A paid walk-in bill of accessories.
inline constexpr int walkInSaleId = 1041;

// The demo shop's bill as GET /sales/{id} answers (without the "data" envelope); empty when
// unknown.
json::object sale(int id);
// A bill of the shop, as GET /sales/{id} answers.
std::optional<json::object> find(const QString &shop, qint64 id);

// The id and number of the shop's next bill, in the series of its saved bills.
std::pair<int, QString> nextBill(const QString &shop, const QDate &date);
int nextPaymentId(const QString &shop);

// Keeps a bill made at the counter with the shop's saved bills, so that it is listed, opened,
// paid against and returned like them. The bill is complete, as GET /sales/{id} answers.
void addSale(const QString &shop, json::object sale);

// Every saved bill of a shop, newest first (as GET /sales/{id} answers, without the envelope).
std::vector<json::object> all(const QString &shop);

// A customer's bills in the shop as GET /sales lists them, newest first.
json::array customerSales(const QString &shop, qint64 customerId);

// A credit note: what came back of a bill on one day, given back as the bill charged it.
struct CreditNote {
    QString number;
    QDate date;
    json::object bill;                               // the bill it gives back on
    std::vector<std::pair<json::object, int>> lines; // each bill line given back, and its pieces
    double taxable = 0;
    double gst = 0;
    double value() const; // taxable value and GST
};

// A period's business as every figure of the shop counts it (see book() for the rule).
struct Book {
    std::vector<json::object> bills; // oldest first, none cancelled
    std::vector<CreditNote> returns; // oldest first
};
Book book(const QString &shop, const QDate &from, const QDate &to);

} // namespace demo::invoice
