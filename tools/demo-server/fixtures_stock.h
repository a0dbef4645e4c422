#pragma once
// One shop's stock, the one place every count comes from: its products, each phone by IMEI with
// the purchase bill it came in on and the bill that took it out, the quantity of each accessory,
// and each product's history of movements. Purchases, bills, returns, replacements and hand
// adjustments change it through the operations below; the stock list, the counter, the IMEI
// search, the dashboard and the reports read it. The demo shop has its products; a shop
// registered in the run has none.

#include "base/json.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace demo::stock {

// How long before today the demo shop counted the stock it opened its books with.
inline constexpr int openingDaysAgo = 60;

// One phone. A phone is on the shelf, and can be sold or given as a replacement, while it is
// "in_stock", or after it came back: "returned" by the customer, or "replaced" (swapped out
// and put back in stock). A "sold" or "defective" phone is not.
struct Phone {
    qint64 id = 0;
    qint64 product = 0;
    QString imei1;
    QString imei2;
    QString status;
    double rate = 0;      // what the shop paid for it, before GST
    qint64 purchase = 0;  // the purchase bill it came in on; 0 for opening stock
    qint64 sale = 0;      // the bill that took it out last; 0 when none did
    QDate in;             // the day it came in
    bool swapped = false; // taken off its bill by a replacement
    QDate moved;          // the day it last came in, went out or came back
};
bool onShelf(const Phone &phone);

// What a movement records besides the quantity.
struct Entry {
    QDate date;
    QString type; // "opening", "purchase", "sale", "return", "replacement", "exchange", ...
    QString reference;
    QString notes;
    qint64 purchase = 0; // the purchase bill that brought it, so that deleting the bill undoes it
};

// The shop's products as GET /products lists them, with the stock worked out now.
std::vector<json::object> products(const QString &shop);
std::optional<json::object> product(const QString &shop, qint64 id);
// The product as a bill line or a phone's record carries it: its brand as a record, no stock.
// A product the shop no longer has is named by its id.
json::object onLine(const QString &shop, qint64 id);
bool isMobile(const json::object &product);
// A product's name on a bill line and in the reports: the brand, then the name.
QString lineName(const json::object &product);

std::vector<Phone> phones(const QString &shop);
std::optional<Phone> phone(const QString &shop, qint64 id);
std::optional<Phone> phoneByImei(const QString &shop, const QString &imei);
// A phone on the shelf as the counter finds it (a GET /lookup hit).
json::object hit(const QString &shop, const Phone &phone);
// Every phone on the shelf as a GET /lookup hit, oldest first.
json::array phonesOnShelf(const QString &shop);

// Stock in: a phone by its IMEIs (its id), an accessory by quantity. The id may be chosen (the
// examples the counter keeps); 0 takes the next.
qint64 receivePhone(const QString &shop, qint64 product, const QString &imei1, const QString &imei2,
                    double rate, const Entry &entry, qint64 id = 0);
void receive(const QString &shop, qint64 product, double qty, const Entry &entry);
// The phone a bill of the demo's past took: of the product's phones never sold, the one that
// came in first, by the bill's day; leaves the counter's examples (ids below 1000) alone. When
// the shop had none, it is one of the stock it opened its books with.
qint64 pastPhone(const QString &shop, qint64 product, const QDate &date);
// Stock out on a bill, and back again after it.
void sellPhone(const QString &shop, qint64 id, qint64 sale, const Entry &entry);
void sell(const QString &shop, qint64 product, double qty, const Entry &entry);
// The phone comes back off a bill as `status` ("returned", "replaced", "defective",
// "in_stock"); a "defective" one does not go back on the shelf.
void takeBack(const QString &shop, qint64 id, const QString &status, const Entry &entry);
void takeBack(const QString &shop, qint64 product, double qty, const Entry &entry);
// Undoes what a purchase bill brought in: its phones, its quantities and their movements.
void undoPurchase(const QString &shop, qint64 purchase);

// A used phone taken in exchange on a bill and put in stock: a product of its brand and model
// in used condition (made the first time), the phone at the value allowed for it.
qint64 takeInExchange(const QString &shop, qint64 brandId, const QString &model,
                      const QString &imei1, double value, const Entry &entry);

} // namespace demo::stock
