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
// A bill with a bill discount, paid in cash and on finance.
inline constexpr int discountedSaleId = 1040;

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

// What a bill's lines come to, as the server bills them.
struct Priced {
    double taxable = 0, cgst = 0, sgst = 0, igst = 0;
    double total = 0; // the lines' totals: the bill before its round-off and exchange

    // Puts the bill's taxable value and taxes on it, and its discount: none beside its lines'.
    void putOn(json::object &sale) const;
};

// Prices the lines of a bill in place. The bill discount is shared among the lines in
// proportion to their nets (rate x pieces less the line's own discount, one per item in line
// order), the last line taking what is left, and each share becomes part of its line's
// discount: a line's discount, taxable value, GST and total are all after it, so that a line's
// total is its taxable value and GST, and what a returned piece gives back is its total divided
// by its pieces. The GST is split out of the rest (prices that include it) or put on top, at
// each item's gst_percent, as IGST or as CGST (the half, rounded) and SGST (the rest).
Priced price(json::array &items, const std::vector<double> &nets, double billDiscount,
             bool inclusive, bool interState);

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
    double roundOff = 0;  // to the rupee, as the refund was suggested
    double value() const; // taxable value, GST and round off: what the note is worth
};

// A period's business as every figure of the shop counts it (see book() for the rule).
struct Book {
    std::vector<json::object> bills; // oldest first, none cancelled
    std::vector<CreditNote> returns; // oldest first
};
Book book(const QString &shop, const QDate &from, const QDate &to);

} // namespace demo::invoice
