/*
 * Turns a loaded stock summary, the server's summary plus product pages, into the figures the
 * summary page shows. summarize counts every active product by its stock state through the
 * products rules and sums units and values for those not out of stock. It then prefers the
 * server's value at cost and restock list where they are given. The helpers below turn those
 * figures into shares, percents and text.
 */
#include "screens/stock/data/stock_summary.h"

#include "base/format.h"
#include "screens/products/data/product_record.h"

#include <algorithm>
#include <cmath>

namespace stock {

namespace {

QString wholeText(double n)
{
    // NaN or infinite values show as "0"; the rest lose their fraction toward zero (7.9 becomes 7,
    // -7.9 becomes -7) before qtyText formats them.
    const double t = std::trunc(n);
    return std::isfinite(t) ? products::qtyText(t) : QStringLiteral("0");
}

QList<json::object> maps(const json::value *list)
{
    QList<json::object> out;
    // An absent or non-list value gives an empty list; non-map entries are dropped.
    if (!list || !list->is_array())
        return out;
    for (const json::value &v : list->get_array())
        if (v.is_object())
            out.push_back(v.get_object());
    return out;
}

} // namespace

json::object summaryOf(const json::value &reply)
{
    if (!reply.is_object())
        return {};
    if (const json::object *data = json::objectAt(reply, "data"))
        return *data;
    return reply.get_object();
}

SummaryFigures summarize(const json::value &loaded)
{
    SummaryFigures f;
    json::object summary;
    if (const json::object *s = json::objectAt(loaded, "summary"))
        summary = *s;
    const QList<json::object> all = maps(json::at(loaded, "products"));
    const json::value *cut = json::at(loaded, "cut");
    f.cut = cut && cut->is_bool() && cut->get_bool();

    QList<json::object> lowOrOut;
    double computedValue = 0;
    for (const json::object &p : all) {
        if (!products::isActiveProduct(p))
            continue;
        ++f.activeProducts;
        switch (products::stateOf(p)) {
        // An out-of-stock product is counted and kept for restock but skips the units, values and
        // top list below.
        case products::StockState::Out:
            ++f.out;
            lowOrOut << p;
            continue;
        case products::StockState::Low:
            ++f.low;
            lowOrOut << p;
            break;
        case products::StockState::In:
            ++f.healthy;
            break;
        }
        const double qty = products::qtyOf(p);
        (products::isMobile(p) ? f.mobileUnits : f.accessoryUnits) += qty;
        const double value = products::valueAtCost(p);
        computedValue += value;
        f.saleValue += products::valueAtSale(p);
        f.top.push_back({p, value});
    }
    f.totalUnits = f.mobileUnits + f.accessoryUnits;

    // Only a JSON number counts; a text in the first key present stops the search there.
    const json::value *given = json::first(summary, {"value_at_cost", "stock_value", "value"});
    if (given && given->is_number()) {
        f.valueAtCost = given->to_number<double>();
        f.valueFromServer = true;
    } else {
        f.valueAtCost = computedValue;
    }
    f.margin = f.saleValue - f.valueAtCost;

    f.restock = maps(json::first(summary, {"low_stock", "low_stock_list"}));
    // An empty or absent server list falls back to the counted low and out products, in load
    // order.
    f.restockFromServer = !f.restock.isEmpty();
    if (!f.restockFromServer)
        f.restock = lowOrOut;

    // Stable, so products of equal value keep their load order.
    std::stable_sort(f.top.begin(), f.top.end(),
                     [](const TopEntry &a, const TopEntry &b) { return a.value > b.value; });
    return f;
}

double shareOf(double units, double totalUnits)
{
    return totalUnits > 0 ? units / totalUnits : 0;
}

int percentOf(double share)
{
    // Halves round up: a share of 0.125 is 12.5, and 12.5 plus 0.5 floors to 13; the clamp keeps
    // the cast within int.
    const double p = std::floor(share * 100 + 0.5);
    return std::isfinite(p) ? int(std::clamp(p, -1e9, 1e9)) : 0;
}

double valueShare(double value, double valueAtCost)
{
    // A zero, negative or NaN total gives 0 instead of a division.
    if (!(valueAtCost > 0))
        return 0;
    return std::clamp(value / valueAtCost, 0.0, 1.0);
}

QString alertFigures(const json::object &product)
{
    return wholeText(products::qtyOf(product)) + QStringLiteral(" / ") +
           wholeText(products::alertOf(product)) + QStringLiteral(" alert");
}

QString unitsText(const json::object &product)
{
    return wholeText(products::qtyOf(product)) + QStringLiteral(" units");
}

} // namespace stock
