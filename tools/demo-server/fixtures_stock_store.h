#pragma once
// Inside the demo server's stock: the records one shop keeps (what they are is told in
// fixtures_stock.h), shared by the operations every area calls (fixtures_stock_store.cpp) and
// the routes that read and change them (fixtures_stock_routes.cpp). Other areas go through
// demo::stock alone.

#include "fixtures_stock.h"

#include "base/json.h"

#include <QDate>
#include <QString>
#include <map>
#include <vector>

namespace demo::stock::kept {

struct Move {
    json::object record; // as GET /products/{id}/movements lists it
    QDate date;
    qint64 purchase = 0;
};

struct Store {
    std::vector<json::object> products; // as saved: the stock is worked out when read
    std::map<qint64, double> quantity;  // accessories on hand, by product
    std::vector<Phone> phones;
    std::map<qint64, std::vector<Move>> movements;
    std::vector<json::object> catalog;
    std::map<qint64, int> openingMade; // opening phones made so far, by product
    qint64 nextId = 1001;
    qint64 nextPhone = 5001;
    qint64 nextMove = 1;
};

// The shop's stock, made the first time it is asked for: the demo shop's products and the
// accessory catalog.
Store &storeOf(const QString &shop);
qint64 idOf(const json::object &o);
json::object *find(Store &s, qint64 id);
// On hand now: an accessory's quantity, a model's phones on the shelf.
double quantityOf(const Store &s, const json::object &p);
// The product with its stock worked out now, as the stock list shows it.
json::object withStock(const Store &s, json::object p);
bool active(const json::object &p);
void addMove(Store &s, qint64 product, double qty, const Entry &e);
// A figure as the server writes it: whole numbers as integers.
json::value number(double n);
// The lookup list's brands by id (fixtures_core.cpp), for searching by brand; a product's brand.
QString brandById(qint64 id);
QString brandName(const json::object &p);

} // namespace demo::stock::kept
