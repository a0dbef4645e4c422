#pragma once
// The figures of the two dashboards, as plain data: reading GET /dashboard, paging GET /sales
// and GET /products, daily sums and the day series, the comparison lines, stock figures and
// alerts, top sellers and the expense slices. The widgets only show what these compute.

#include "base/json.h"
#include "base/table_columns.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>
#include <string_view>

struct ExpenseData;

namespace dash {

// ---- GET /dashboard ----

// The payload: the reply's "data" when that is a map, else the reply when it is a map, else
// an empty map.
json::object payload(const json::value &reply);
// A figure: the first key whose value is present and not null, read as a number; else 0.
double v(const json::object &data, std::initializer_list<std::string_view> keys);
// The recent bills: the first of recent_bills, recent_sales and recent that is not null; none
// when that is not a list (or there is none).
std::optional<json::array> recentBills(const json::object &data);
// A figure written as a number: whole numbers without decimals, others as the server wrote them.
QString plainNumber(const json::object &data, std::initializer_list<std::string_view> keys);

// ---- Paged lists ----

struct Page {
    json::array rows; // map rows only
    int last = 1;     // the last page number the reply names
};
// The reading of the desktop dashboard: rows under "data" of a map, or a bare list as one page;
// the last page from "last_page" (absent: 1; text that is not a number: 0).
Page deskPage(const json::value &reply);
// The reading of the phone chart: only a map has rows (its "data"); anything else is the last
// page, with no rows.
Page phonePage(const json::value &reply);

// ---- Daily sales ----

using DaySums = QHash<QString, double>;
// The day a sale counts for: invoice_date, else date, up to the first "T", then the first blank.
QString dayKey(const json::object &sale);
// total, else grand_total, its text read as a number (0 when it does not read).
double saleAmount(const json::object &sale);
void addSales(DaySums &sums, const json::array &rows);

struct Day {
    QDate day;
    double amount = 0;
    bool operator==(const Day &o) const = default;
};
// One entry per calendar day from `from` to `to`, both included.
QList<Day> series(const DaySums &sums, const QDate &from, const QDate &to);
// The chart period's first day: "week" 7 days with today, "30" 30 days with today, anything
// else the first of the month.
QDate periodStart(const QString &range, const QDate &today);
// The first day of the previous calendar month.
QDate lastMonthStart(const QDate &today);
// Last month's sales from its first day up to today's day number (all of it when shorter).
double lastMonthToDate(const DaySums &sums, const QDate &today);
double yesterdaySales(const DaySums &sums, const QDate &today);

// ---- The KPI tiles ----

// Halves away from zero.
long long roundHalfAway(double x);
// "+25% vs yday": none when the base is 0 or less.
std::optional<QString> changeText(double current, double base, const QString &word);
// "Financial Year : 2025 - 2026" (the year starts in April).
QString financialYear(const QDate &today);
// Rupees with every ".00" removed.
QString rupeesNoPaise(double amount);

// ---- Products ----

// false only for the boolean false; absent, 0, "0" or "false" count as true.
bool flagOn(const json::object &rec, std::string_view key);
// The active products of a list of rows.
json::array activeProducts(const json::array &rows);

struct StockTotals {
    double qty = 0;
    double value = 0;
};
// Over the products with stock above 0: the units and their value at cost.
StockTotals stockTotals(const json::array &products);
// Out (stock at most 0), flagged low, or at or below an alert level above 0.
bool isStockAlert(const json::object &product);
// The alert products, lowest stock first.
json::array stockAlerts(const json::array &products);
// "Mobiles" for phones, else the label of the accessory category.
QString categoryText(const json::object &product);

// ---- Top sellers ----

// The top-product list of a GET /reports/sales reply; none when it holds no list.
std::optional<json::array> topProducts(const json::value &reply);
QString topName(const json::object &row);
// The columns of the low stock panel's table over stockAlerts' products, sharing its width
// 5 : 3 : 2 : 3: the name (with its brand), the category, the whole units left and an "Out of
// Stock" or "Low Stock" tag. All but the name shrink to fit their share.
const table::Columns &stockAlertColumns();
// The columns of the top sellers' table, sharing its width 6 : 2 : 3: the name, the quantity
// sold and the sales value. All but the name shrink to fit their share.
const table::Columns &topSellerColumns();
double topQty(const json::object &row);
double topValue(const json::object &row);

// ---- Expenses ----

struct Slice {
    QString label;
    double amount = 0;
};
// The first seven category totals as slices (they take the palette's colours in order).
QList<Slice> expenseSlices(const ExpenseData &data);
// "42%" of the total; none when the total is 0 or less.
std::optional<QString> shareText(double amount, double total);

} // namespace dash
