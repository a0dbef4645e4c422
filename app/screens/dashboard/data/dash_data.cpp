/*
 * Reads the dashboard's server replies into plain figures. Each value is found by trying several
 * key names in order. The functions page list replies, sum sales per day and lay those sums out as
 * a day series, then derive the comparison, stock, top-seller and expense figures. None of them
 * keeps state: the caller feeds each page's rows through addSales into one DaySums, and then asks
 * series, lastMonthToDate and yesterdaySales for different views of those same sums. The two
 * column sets are built once as function-local statics and returned by reference.
 */
#include "screens/dashboard/data/dash_data.h"

#include "base/format.h"
#include "screens/expenses/data/expense_data.h"
#include "screens/products/data/product_names.h"
#include "session/meta.h"

#include <algorithm>
#include <cmath>

namespace dash {

json::object payload(const json::value &reply)
{
    // A reply wrapped as {"data": {...}} gives the inner map and a bare map is used as it is.
    // Anything else, such as a list or null, gives an empty map, so every figure read from it is
    // 0.
    if (const json::object *inner = json::objectAt(reply, "data"))
        return *inner;
    if (const json::object *o = reply.if_object())
        return *o;
    return {};
}

double v(const json::object &data, std::initializer_list<std::string_view> keys)
{
    return common::numOf(json::first(data, keys));
}

std::optional<json::array> recentBills(const json::object &data)
{
    const json::value *list = json::first(data, {"recent_bills", "recent_sales", "recent"});
    // With no key at all, an empty list replaces the bills on show. A key holding something other
    // than a list gives nullopt, which the caller treats as keeping what it already shows.
    if (!list)
        return json::array{};
    if (!list->is_array())
        return std::nullopt;
    json::array out;
    for (const json::value &e : list->get_array())
        if (e.is_object())
            out.push_back(e);
    return out;
}

namespace {

QString numberText(double n)
{
    // Whole values below 1e15 print as integers, so 42.0 gives "42". The bound keeps the cast
    // inside the range of long long.
    if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15)
        return QString::number(static_cast<long long>(n));
    // Other values get six decimals, and trailing zeros are then removed: 2.5 becomes "2.500000"
    // and ends as "2.5". 3.0000001 formats as "3.000000", loses its zeros and then its point, and
    // ends as "3".
    QString s = QString::number(n, 'f', 6);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

// last_page: absent (or null) is 1; otherwise its text read as a number, truncated; text that
// is not a number is 0.
int lastPageOf(const json::object &reply)
{
    const json::value *last = json::first(reply, {"last_page"});
    if (!last)
        return 1;
    const double n = common::numOf(common::str(*last));
    // A non-finite reading gives last page 0. The paging loops treat that as the end after the
    // first page.
    if (!std::isfinite(n))
        return 0;
    // The value is truncated and clamped to ±1e9 before the conversion to int, so 2.9 becomes 2
    // and a huge value cannot overflow.
    return int(std::clamp(std::trunc(n), -1e9, 1e9));
}

json::array mapsOf(const json::value *list)
{
    json::array out;
    // A null pointer or a value that is not a list gives an empty array. Elements that are not
    // maps are skipped.
    if (const json::array *a = list ? list->if_array() : nullptr)
        for (const json::value &e : *a)
            if (e.is_object())
                out.push_back(e);
    return out;
}

} // namespace

QString plainNumber(const json::object &data, std::initializer_list<std::string_view> keys)
{
    // total 1500.0 gives "1500"; 12.75 gives "12.75".
    return numberText(v(data, keys));
}

Page deskPage(const json::value &reply)
{
    Page page;
    if (const json::object *o = reply.if_object()) {
        page.rows = mapsOf(json::at(*o, "data"));
        page.last = lastPageOf(*o);
    } else if (reply.is_array()) {
        page.rows = mapsOf(&reply);
        page.last = 1;
    }
    return page;
}

Page phonePage(const json::value &reply)
{
    Page page;
    if (const json::object *o = reply.if_object()) {
        page.rows = mapsOf(json::at(*o, "data"));
        page.last = lastPageOf(*o);
    } else {
        // Here a reply that is not a map is marked as last page 0. deskPage instead leaves a null
        // or scalar reply at the default of 1. Either way there are no rows and paging stops.
        page.last = 0;
    }
    return page;
}

QString dayKey(const json::object &sale)
{
    QString text = common::str(json::first(sale, {"invoice_date", "date"}));
    // A timestamp loses its time part at the "T", and a "date time" form loses it at the blank, so
    // both forms fall under the same day key.
    if (const qsizetype t = text.indexOf(u'T'); t >= 0)
        text.truncate(t);
    if (const qsizetype b = text.indexOf(u' '); b >= 0)
        text.truncate(b);
    return text;
}

double saleAmount(const json::object &sale)
{
    return common::numOf(common::str(json::first(sale, {"total", "grand_total"})));
}

void addSales(DaySums &sums, const json::array &rows)
{
    for (const json::value &row : rows)
        if (const json::object *sale = row.if_object())
            sums[dayKey(*sale)] += saleAmount(*sale);
}

QList<Day> series(const DaySums &sums, const QDate &from, const QDate &to)
{
    QList<Day> out;
    // An invalid date at either end gives an empty series, and the dashboard shows its loader for
    // that.
    if (!from.isValid() || !to.isValid())
        return out;
    // Calendar days: a day is never 23 or 25 hours long here.
    for (QDate d = from; d <= to; d = d.addDays(1))
        out.push_back({d, sums.value(common::ymd(d), 0)});
    return out;
}

QDate periodStart(const QString &range, const QDate &today)
{
    // Today is one of the counted days: "week" starts 6 days back to cover 7, and "30" starts 29
    // back. "month" and any unknown range start on the first of the month.
    if (range == QLatin1String("week"))
        return today.addDays(-6);
    if (range == QLatin1String("30"))
        return today.addDays(-29);
    return QDate(today.year(), today.month(), 1);
}

QDate lastMonthStart(const QDate &today)
{
    // Stepping to the first of the month before going back a month avoids addMonths clamping a
    // late day such as the 31st.
    return QDate(today.year(), today.month(), 1).addMonths(-1);
}

double lastMonthToDate(const DaySums &sums, const QDate &today)
{
    double total = 0;
    const QDate first = lastMonthStart(today);
    // The loop stops at the end of last month or after today's day number, whichever comes first.
    // On the 31st after a 30-day month it sums all 30 days; on the 10th it sums days 1 to 10.
    for (QDate d = first; d.month() == first.month() && d.day() <= today.day(); d = d.addDays(1))
        total += sums.value(common::ymd(d), 0);
    return total;
}

double yesterdaySales(const DaySums &sums, const QDate &today)
{
    return sums.value(common::ymd(today.addDays(-1)), 0);
}

long long roundHalfAway(double x)
{
    // NaN and infinities give 0, and the clamp keeps the cast inside long long. std::round rounds
    // halves away from zero, so -2.5 becomes -3.
    if (!std::isfinite(x))
        return 0;
    return static_cast<long long>(std::clamp(std::round(x), -9e15, 9e15));
}

std::optional<QString> changeText(double current, double base, const QString &word)
{
    // A base of 0, a negative base or NaN has no percentage, so the tile gets no change line.
    if (!(base > 0))
        return std::nullopt;
    // current 125 against base 100 gives 25, written "+25% vs yday". A result of 0 also gets the
    // plus sign, and negative results carry their own minus.
    const long long p = roundHalfAway((current - base) / base * 100);
    return (p >= 0 ? QStringLiteral("+") : QString()) + QString::number(p) +
           QStringLiteral("% vs ") + word;
}

QString financialYear(const QDate &today)
{
    // January to March belong to the year that began in the April before.
    const int y = today.month() >= 4 ? today.year() : today.year() - 1;
    return QStringLiteral("Financial Year : %1 - %2").arg(y).arg(y + 1);
}

QString rupeesNoPaise(double amount)
{
    return common::money(amount).remove(QStringLiteral(".00"));
}

bool flagOn(const json::object &rec, std::string_view key)
{
    const json::value *v = json::at(rec, key);
    return !(v && v->is_bool() && !v->get_bool());
}

json::array activeProducts(const json::array &rows)
{
    json::array out;
    for (const json::value &row : rows)
        if (const json::object *p = row.if_object(); p && flagOn(*p, "active"))
            out.push_back(row);
    return out;
}

StockTotals stockTotals(const json::array &products)
{
    StockTotals t;
    for (const json::value &row : products) {
        const json::object *p = row.if_object();
        if (!p)
            continue;
        const double qty = common::numOf(*p, "stock_qty");
        // Zero and negative stock is skipped, so oversold items do not lower the totals. Value is
        // counted at purchase_price: 3 units at 200 add 600.
        if (qty <= 0)
            continue;
        t.qty += qty;
        t.value += qty * common::numOf(*p, "purchase_price");
    }
    return t;
}

bool isStockAlert(const json::object &product)
{
    const double qty = common::numOf(product, "stock_qty");
    const double alert = common::numOf(product, "low_stock_alert");
    const json::value *low = json::at(product, "low_stock");
    // Only a boolean true low_stock counts as flagged. An alert level of 0 or less turns off the
    // threshold test, leaving only out of stock and the flag.
    const bool flagged = low && low->is_bool() && low->get_bool();
    return qty <= 0 || flagged || (alert > 0 && qty <= alert);
}

json::array stockAlerts(const json::array &products)
{
    std::vector<json::object> alerts;
    for (const json::value &row : products)
        if (const json::object *p = row.if_object(); p && isStockAlert(*p))
            alerts.push_back(*p);
    // The sort is stable, so products with equal stock keep the order they had in the list.
    std::stable_sort(alerts.begin(), alerts.end(), [](const auto &a, const auto &b) {
        return common::numOf(a, "stock_qty") < common::numOf(b, "stock_qty");
    });
    json::array out;
    for (auto &p : alerts)
        out.push_back(std::move(p));
    return out;
}

QString categoryText(const json::object &product)
{
    if (common::str(product, "type") == QLatin1String("mobile"))
        return QStringLiteral("Mobiles");
    const json::value *category = json::at(product, "category");
    // A product with no category passes a null value to Meta::label.
    return Meta::label(Meta::categories(), category ? *category : json::value());
}

std::optional<json::array> topProducts(const json::value &reply)
{
    const json::object data = payload(reply);
    const json::value *list = json::first(data, {"top_products", "top_items"});
    // rows is looked into only when neither top_products nor top_items exists at the top of the
    // payload.
    if (!list)
        if (const json::object *rows = json::objectAt(data, "rows"))
            list = json::first(*rows, {"top_products", "items", "products"});
    // A key that is found but is not a list, or no key anywhere, gives nullopt, and the caller
    // keeps the table it has.
    if (!list || !list->is_array())
        return std::nullopt;
    return mapsOf(list);
}

QString topName(const json::object &row)
{
    return common::str(json::first(row, {"name", "product_name", "product", "label"}));
}

double topQty(const json::object &row)
{
    // Quantities are truncated toward zero, so 2.9 shows as 2.
    return std::trunc(common::numOf(json::first(row, {"qty", "quantity", "count"})));
}

double topValue(const json::object &row)
{
    return common::numOf(json::first(row, {"total", "amount", "value", "sales"}));
}

QList<Slice> expenseSlices(const ExpenseData &data)
{
    QList<Slice> out;
    const json::array categories = Meta::expenseCategories();
    for (const json::value &entry : data.categories) {
        // There are at most seven slices, one for each colour in the dashboard's palette.
        if (out.size() >= 7)
            break;
        const json::object *c = entry.if_object();
        if (!c)
            continue;
        Slice s;
        s.label = common::str(*c, "label");
        // A category with no label text falls back to the meta name for its "category" key.
        if (s.label.isEmpty()) {
            const json::value *key = json::at(*c, "category");
            s.label = Meta::label(categories, key ? *key : json::value());
        }
        s.amount = common::numOf(json::first(*c, {"total", "amount"}));
        out.push_back(s);
    }
    return out;
}

std::optional<QString> shareText(double amount, double total)
{
    if (!(total > 0))
        return std::nullopt;
    // amount 30 of total 70 is 42.857, which rounds to 43 and prints "43%". The rounded shares of
    // all slices need not add up to 100.
    return QString::number(roundHalfAway(amount / total * 100)) + QStringLiteral("%");
}

// The small tables share their width by fixed ratios whatever the cells hold: each cell is
// set at the left of its share, and every cell but the name is drawn smaller where its share is
// too narrow, so that no figure is ever cut.
const table::Columns &stockAlertColumns()
{
    using table::Cell;
    using table::Record;
    // Built on the first call and shared after that. The cell lambdas capture nothing, so they
    // stay valid for as long as the static does.
    static const table::Columns cols = {
        {.key = QStringLiteral("name"),
         .title = QStringLiteral("Product"),
         .kind = table::Kind::Wrap,
         .flex = 5,
         .cell =
             [](const Record &p) {
                 // A product with no brand-qualified name falls back to its title, so the bold
                 // name cell is not left blank.
                 QString name = products::nameWithBrand(p);
                 if (name.isEmpty())
                     name = products::productTitle(p);
                 return Cell{.text = name, .bold = true};
             }},
        {.key = QStringLiteral("category"),
         .title = QStringLiteral("Category"),
         .flex = 3,
         .cell =
             [](const Record &p) {
                 return Cell{.text = categoryText(p), .tone = table::Tone::Slate};
             },
         .shrinks = true},
        {.key = QStringLiteral("stock"),
         .title = QStringLiteral("Stock"),
         .flex = 2,
         .cell =
             [](const Record &p) {
                 const double qty = common::numOf(p, "stock_qty");
                 // Stock shows in whole units, always in red, because the rows of this table come
                 // from stockAlerts.
                 return Cell{.text = QString::number(static_cast<long long>(std::trunc(qty))),
                             .tone = table::Tone::Red,
                             .bold = true};
             },
         .shrinks = true},
        {.key = QStringLiteral("alert"),
         .title = QStringLiteral("Alert"),
         .kind = table::Kind::Pill,
         .flex = 3,
         .cell =
             [](const Record &p) {
                 // Stock of 0 or less reads Out of Stock, which is isStockAlert's first case.
                 // Every other alert, whether flagged or under its level, reads Low Stock.
                 return Cell{.text = common::numOf(p, "stock_qty") <= 0
                                         ? QStringLiteral("Out of Stock")
                                         : QStringLiteral("Low Stock"),
                             .tone = table::Tone::Red};
             },
         .shrinks = true},
    };
    return cols;
}

const table::Columns &topSellerColumns()
{
    using table::Cell;
    using table::Record;
    // Like the alert columns, these are built once and shared by every top-sellers table.
    static const table::Columns cols = {
        {.key = QStringLiteral("name"),
         .title = QStringLiteral("Product"),
         .kind = table::Kind::Wrap,
         .flex = 6,
         .cell = [](const Record &r) { return Cell{.text = topName(r), .bold = true}; }},
        {.key = QStringLiteral("qty"),
         .title = QStringLiteral("Qty"),
         .flex = 2,
         .cell =
             [](const Record &r) {
                 // topQty has already truncated the value, so the cast drops no fraction.
                 return Cell{.text = QString::number(static_cast<long long>(topQty(r))),
                             .bold = true};
             },
         .shrinks = true},
        {.key = QStringLiteral("value"),
         .title = QStringLiteral("Sales Value"),
         .flex = 3,
         .cell =
             [](const Record &r) {
                 return Cell{
                     .text = common::money(topValue(r)), .tone = table::Tone::Green, .bold = true};
             },
         .shrinks = true},
    };
    return cols;
}

} // namespace dash
