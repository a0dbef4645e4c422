#pragma once
// The product record as every stock screen reads it: quantity, stock state, values and the
// pricing figures of the detail. One rule for the stock list, the stock cards, the product
// detail and the stock summary, so that they always count a product the same way.

#include "base/json.h"

#include <QString>

namespace products {

enum class StockState { In, Low, Out };

// Units in stock: stock_qty read leniently (missing or unreadable is 0).
double qtyOf(const json::object &product);
// The alert level: low_stock_alert read leniently.
double alertOf(const json::object &product);
// Out: the quantity is 0 or less.
bool isOut(const json::object &product);
// Low: not out, and the server marks it (low_stock exactly true) or the quantity is at or
// below the alert level.
bool isLow(const json::object &product);
StockState stateOf(const json::object &product);
// "Out of stock", "Low stock", "In stock".
QString stateText(StockState state);

// Quantity x cost: the list's sort key, negative when the quantity is.
double valueOf(const json::object &product);
// Quantity x cost, and quantity x sale price, when the quantity is above 0; else 0.
double valueAtCost(const json::object &product);
double valueAtSale(const json::object &product);

// True unless "active" is the boolean false.
bool isActiveProduct(const json::object &product);
bool isMobile(const json::object &product);

// A quantity as shown: whole numbers without decimals ("4"), others with theirs ("2.5").
QString qtyText(double qty);

// The sale price without GST: sale / (1 + gst / 100) when gst is above 0, else the sale price.
double beforeGst(double sale, double gstPercent);

// The figures of the detail's pricing and stock panels.
struct Pricing {
    double sale = 0;
    double cost = 0;
    double mrp = 0;
    double gst = 0;
    double beforeGst = 0;    // the sale price without GST
    double margin = 0;       // per unit: beforeGst - cost
    double marginOnCost = 0; // percent of cost; 0 without a cost
    double belowMrp = 0;     // percent below the printed price; 0 unless mrp > sale and > 0
};
Pricing pricingOf(const json::object &product);

// How full the stock bar is: quantity over three times the alert level (ten units without an
// alert level), held between 0 and 1.
double barFill(double qty, double alert);

} // namespace products
