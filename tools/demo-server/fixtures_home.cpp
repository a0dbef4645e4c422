// Each shop's home: the dashboard figures, worked out from its saved bills and its stock (the
// unread notifications are in fixtures_account.cpp, the top sellers in the sales report of
// fixtures_reports.cpp, the month's expenses in fixtures_expenses.cpp).

#include "fixtures.h"
#include "fixtures_invoice.h"
#include "fixtures_shops.h"
#include "fixtures_stock.h"

#include "base/format.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace {

// Amounts go out as integers when they are whole rupees, as the server writes them.
using demo::amount;

bool counts(const json::object &sale)
{
    const QString status = common::str(sale, "status");
    return status != QLatin1String("cancelled");
}

json::object listed(const json::object &sale)
{
    json::object row;
    for (const char *key :
         {"id", "invoice_no", "invoice_date", "status", "customer_name", "total", "paid", "due"})
        if (const json::value *v = json::at(sale, key))
            row[key] = *v;
    if (const json::object *c = json::objectAt(sale, "customer"))
        row["customer"] =
            json::object{{"id", c->contains("id") ? c->at("id") : json::value()},
                         {"name", c->contains("name") ? c->at("name") : json::value()}};
    return row;
}

fake::Reply dashboard(const fake::Request &r)
{
    const QString shop = demo::shopKey(r);
    const QDate today = QDate::currentDate();
    // The day's and the month's bills whole, their returns beside them (demo::invoice::book).
    struct Figures {
        double sales = 0;
        int bills = 0;
        double returns = 0;
    };
    auto figures = [&shop, &today](const QDate &from) {
        const demo::invoice::Book book = demo::invoice::book(shop, from, today);
        Figures f;
        for (const json::object &sale : book.bills)
            f.sales += common::numOf(json::at(sale, "total"));
        f.bills = int(book.bills.size());
        for (const demo::invoice::CreditNote &note : book.returns)
            f.returns += note.value();
        return f;
    };
    const Figures day = figures(today);
    const Figures month = figures(QDate(today.year(), today.month(), 1));
    json::array recent;
    for (const json::object &sale : demo::invoice::all(shop)) {
        if (!counts(sale))
            continue;
        if (recent.size() < 8)
            recent.push_back(listed(sale));
    }
    // The stock figures: active products at or under their alert level, and the pieces on the
    // shelf, as the stock list counts them.
    int low = 0;
    double mobiles = 0, accessories = 0;
    for (const json::object &p : demo::stock::products(shop)) {
        const json::value *active = json::at(p, "active");
        if (active && active->is_bool() && !active->get_bool())
            continue;
        const double qty = common::numOf(p, "stock_qty");
        if (qty <= common::numOf(p, "low_stock_alert"))
            ++low;
        (demo::stock::isMobile(p) ? mobiles : accessories) += std::max(0.0, qty);
    }
    return fake::Reply::json(
        json::object{{"data", json::object{{"today_sales", amount(day.sales)},
                                           {"today_bills", day.bills},
                                           {"today_returns", amount(day.returns)},
                                           {"month_sales", amount(month.sales)},
                                           {"month_returns", amount(month.returns)},
                                           {"low_stock_count", low},
                                           {"mobiles_in_stock", amount(mobiles)},
                                           {"accessories_in_stock", amount(accessories)},
                                           {"recent_bills", recent}}}});
}

const demo::Registrar home(5, [](fake::FakeServer &server) {
    server.on("GET", "/dashboard", dashboard);
});

} // namespace
