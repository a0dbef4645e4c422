/*
 * Derives stock figures from a product record, reading every field leniently so that missing
 * fields count as 0 or empty. The state checks isOut before isLow, so a product with nothing in
 * stock is Out even when the server flags it low. The value, pricing and bar helpers build on
 * qtyOf and the price fields.
 */
#include "screens/products/data/product_record.h"

#include "base/format.h"

#include <algorithm>
#include <cmath>

namespace products {

double qtyOf(const json::object &product)
{
    return common::numOf(product, "stock_qty");
}

double alertOf(const json::object &product)
{
    return common::numOf(product, "low_stock_alert");
}

bool isOut(const json::object &product)
{
    return qtyOf(product) <= 0;
}

bool isLow(const json::object &product)
{
    // Out comes first: a quantity of 0 against an alert level of 0 would otherwise also pass the
    // low test below.
    if (isOut(product))
        return false;
    const json::value *flag = json::at(product, "low_stock");
    if (flag && flag->is_bool() && flag->get_bool())
        return true;
    // Without the server flag the alert level decides. With no alert level (0), a positive
    // quantity never counts as low here.
    return qtyOf(product) <= alertOf(product);
}

StockState stateOf(const json::object &product)
{
    if (isOut(product))
        return StockState::Out;
    return isLow(product) ? StockState::Low : StockState::In;
}

QString stateText(StockState state)
{
    switch (state) {
    case StockState::Out:
        return QStringLiteral("Out of stock");
    case StockState::Low:
        return QStringLiteral("Low stock");
    case StockState::In:
        break;
    }
    return QStringLiteral("In stock");
}

double valueOf(const json::object &product)
{
    return qtyOf(product) * common::numOf(product, "purchase_price");
}

double valueAtCost(const json::object &product)
{
    const double qty = qtyOf(product);
    return qty > 0 ? qty * common::numOf(product, "purchase_price") : 0;
}

double valueAtSale(const json::object &product)
{
    const double qty = qtyOf(product);
    return qty > 0 ? qty * common::numOf(product, "sale_price") : 0;
}

bool isActiveProduct(const json::object &product)
{
    const json::value *active = json::at(product, "active");
    return !(active && active->is_bool() && !active->get_bool());
}

bool isMobile(const json::object &product)
{
    return common::str(product, "type") == QLatin1String("mobile");
}

QString qtyText(double qty)
{
    if (!std::isfinite(qty))
        return QStringLiteral("0");
    // A whole number has a remainder of exactly 0. The explicit 0 case also catches a negative
    // zero.
    if (std::fmod(qty, 1.0) == 0)
        return qty == 0 ? QStringLiteral("0") : QString::number(qty, 'f', 0);
    // Plain decimals, never the exponent form: enough places for any typed quantity, then
    // the trailing zeros dropped.
    QString out = QString::number(qty, 'f', 6);
    // For example, 2.5 prints as "2.500000" and ends as "2.5". A tiny value such as 0.0000001
    // prints as "0.000000", loses its zeros to "0." and then its dot to "0".
    while (out.endsWith(u'0'))
        out.chop(1);
    if (out.endsWith(u'.'))
        out.chop(1);
    return out;
}

double beforeGst(double sale, double gstPercent)
{
    // For example, sale 118 at 18% gives 118 / 1.18 = 100.
    return gstPercent > 0 ? sale / (1 + gstPercent / 100) : sale;
}

Pricing pricingOf(const json::object &product)
{
    Pricing p;
    p.sale = common::numOf(product, "sale_price");
    p.cost = common::numOf(product, "purchase_price");
    p.mrp = common::numOf(product, "mrp");
    p.gst = common::numOf(product, "gst_percent");
    p.beforeGst = beforeGst(p.sale, p.gst);
    // The margin sets the price without GST against the cost: sale 118, GST 18 and cost 80 give a
    // margin of 20 per unit and 25% on cost.
    p.margin = p.beforeGst - p.cost;
    p.marginOnCost = p.cost > 0 ? p.margin / p.cost * 100 : 0;
    // For example, MRP 150 and sale 120 give 20% below MRP.
    p.belowMrp = p.mrp > p.sale && p.mrp > 0 ? (p.mrp - p.sale) / p.mrp * 100 : 0;
    return p;
}

double barFill(double qty, double alert)
{
    // With alert 5 a full bar is 15 units, so 6 units fill 0.4. A negative quantity is held at 0,
    // and a quantity that is not finite gives an empty bar.
    const double full = alert > 0 ? alert * 3 : 10;
    const double fill = qty / full;
    if (!std::isfinite(fill))
        return 0;
    return std::clamp(fill, 0.0, 1.0);
}

} // namespace products
