#pragma once
// The stock summary's figures, worked out from what its load delivers: the server's summary and
// every product of up to 20 pages. The server's value at cost and restock list are used where
// it gives them; everything else is counted here, by the same stock rules as the stock list.

#include "base/json.h"

#include <QList>
#include <QString>

namespace stock {

// The summary of a GET /stock/summary reply: its "data" when that is a map, an empty map for
// an empty reply or anything that is not a map, else the reply itself.
json::object summaryOf(const json::value &reply);

struct TopEntry {
    json::object product;
    double value = 0; // value at cost
};

struct SummaryFigures {
    double mobileUnits = 0;
    double accessoryUnits = 0;
    double totalUnits = 0;
    double valueAtCost = 0;
    bool valueFromServer = false;
    double saleValue = 0;
    double margin = 0; // sale value less value at cost
    int healthy = 0;
    int low = 0;
    int out = 0;
    int activeProducts = 0;
    QList<json::object> restock; // the whole list; the page shows the first 10
    bool restockFromServer = false;
    QList<TopEntry> top; // every product in stock, largest value at cost first
    bool cut = false;    // products past the last page read are left out of every figure
};

// The figures of a loaded map {"summary": ..., "products": [...], "cut": true when the
// product list went on past the pages read}.
SummaryFigures summarize(const json::value &loaded);

// A tile's share of all units (0 when there are none), and that share as a whole percent,
// halves upwards.
double shareOf(double units, double totalUnits);
int percentOf(double share);
// A rank row's bar: the product's value over the page's value at cost, held between 0 and 1.
double valueShare(double value, double valueAtCost);

// An alert card's figures line: the quantity, " / ", the alert level and " alert", both cut
// towards zero to whole numbers.
QString alertFigures(const json::object &product);
// A rank row's units: the quantity cut towards zero and " units".
QString unitsText(const json::object &product);

inline constexpr int restockShown = 10;
inline constexpr int topShown = 5;

} // namespace stock
