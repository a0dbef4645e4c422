// Counts the requests an IMEI list of 50 phones costs against the fake server: once the way
// each card looked for its own sale (up to 17 requests a card, all at once, again whenever the
// card is built again), and once with the list's trace book (each phone looked for once for
// the list's life, replies shared between phones, at most 4 requests on their way). Prints the
// counts, the most requests on their way at once and the time until every card has its answer.
// Not part of the test run.

#include "base/format.h"
#include "components/chip_button.h"
#include "kit/paged_list.h"
#include "net/api.h"
#include "screens/stock/data/phone_trace.h"
#include "screens/stock/imei_search_screen.h"
#include "screens/stock/phone_card.h"
#include "screens/stock/trace_book.h"
#include "session/meta.h"
#include "testing.h"
#include "ui/nav.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTextStream>
#include <vector>

namespace {

constexpr int phoneCount = 50;

QString imeiOf(int n)
{
    return QStringLiteral("35291511%1").arg(n, 7, 10, QChar(u'0'));
}

QString day(int daysAgo)
{
    return QDate(2025, 3, 31).addDays(-daysAgo).toString(Qt::ISODate);
}

struct Shop {
    json::array units;
    std::vector<json::object> sales; // newest first
};

json::object saleOf(int id, int daysAgo, const QStringList &imeis, int returnedFrom = -1)
{
    json::array items;
    for (int i = 0; i < imeis.size(); ++i)
        items.push_back(json::object{{"qty", 1},
                                     {"returned_qty", i == returnedFrom ? 1 : 0},
                                     {"imei", json::object{{"imei1", json::js(imeis[i])}}}});
    items.push_back(json::object{{"product_name", "Tempered Glass 9H"}, {"qty", 2}});
    return json::object{{"id", id},
                        {"invoice_no", json::js(QStringLiteral("SM/24-25/%1").arg(id))},
                        {"invoice_date", json::js(day(daysAgo))},
                        {"customer_name", "Walk-in"},
                        {"total", 18999},
                        {"items", items}};
}

// 50 phones: 10 in stock; 20 sold and found by their IMEI (16 bills, some with two phones);
// 5 sold with their bill in the record; 5 returned; 5 sold that the IMEI search misses but the
// sales since their purchase hold; 5 defective that no bill holds any more.
Shop makeShop()
{
    Shop shop;
    int n = 0;
    int saleId = 2000;
    auto unit = [&](const char *status, int boughtDaysAgo) {
        ++n;
        return json::object{
            {"id", n},
            {"imei1", json::js(imeiOf(n))},
            {"status", status},
            {"product", json::object{{"id", 201}, {"name", "Galaxy A15 5G"}}},
            {"purchase",
             json::object{{"id", 100 + n % 7}, {"bill_date", json::js(day(boughtDaysAgo))}}}};
    };
    for (int i = 0; i < 10; ++i)
        shop.units.push_back(unit("in_stock", 5 + i));
    for (int i = 0; i < 20; ++i) {
        shop.units.push_back(unit("sold", 20 + i % 5));
        if (i % 5 == 4) // every fifth phone went on the bill of the one before
            shop.sales.back() = saleOf(saleId - 1, 2 + i % 9, {imeiOf(n - 1), imeiOf(n)});
        else
            shop.sales.push_back(saleOf(saleId++, 2 + i % 9, {imeiOf(n)}));
    }
    for (int i = 0; i < 5; ++i) {
        json::object u = unit("sold", 15);
        u["sale"] = saleOf(3000 + i, 3, {});
        shop.units.push_back(u);
    }
    for (int i = 0; i < 5; ++i) {
        shop.units.push_back(unit("returned", 30));
        shop.sales.push_back(saleOf(saleId++, 10 + i, {imeiOf(n)}, 0));
    }
    // Bought 12, 13 or 14 days ago; sold on bills the IMEI search does not find.
    QStringList missed;
    for (int i = 0; i < 5; ++i) {
        shop.units.push_back(unit("sold", 12 + i % 3));
        missed << imeiOf(n);
    }
    for (int i = 0; i < 5; ++i)
        shop.units.push_back(unit("defective", 12 + i % 3));
    // Newest first: the dated lists start with these.
    std::sort(shop.sales.begin(), shop.sales.end(),
              [](const json::object &a, const json::object &b) {
                  return common::str(a, "invoice_date") > common::str(b, "invoice_date");
              });
    // Twenty bills of the last days, the missed phones among them.
    for (int i = 0; i < 20; ++i) {
        QStringList held;
        if (i % 4 == 1 && !missed.isEmpty())
            held << missed.takeFirst();
        shop.sales.insert(shop.sales.begin() + i, saleOf(4000 + i, i / 2, held));
    }
    return shop;
}

void install(fake::FakeServer &server, const Shop &shop)
{
    server.on("GET", "/stock/imeis", [shop](const fake::Request &r) {
        json::array rows;
        for (const json::value &u : shop.units)
            if (!r.hasQuery(QStringLiteral("status")) ||
                common::str(json::at(u, "status")) == r.queryValue(QStringLiteral("status")))
                rows.push_back(u);
        return fake::Reply::json(
            json::object{{"data", rows}, {"current_page", 1}, {"last_page", 1}});
    });
    server.on("GET", "/sales", [shop](const fake::Request &r) {
        json::array rows;
        const QString q = r.queryValue(QStringLiteral("q"));
        const QString from = r.queryValue(QStringLiteral("from"));
        for (const json::object &s : shop.sales) {
            // The missed bills (4000 and up) are not found by IMEI.
            if (!q.isEmpty() &&
                (common::numOf(s, "id") >= 4000 || !json::serialize(s).contains(q.toUtf8())))
                continue;
            if (!from.isEmpty() && common::str(s, "invoice_date") < from)
                continue;
            if (rows.size() < 30)
                rows.push_back(
                    json::object{{"id", s.at("id")}, {"invoice_no", s.at("invoice_no")}});
        }
        return fake::Reply::json(
            json::object{{"data", rows}, {"current_page", 1}, {"last_page", 1}});
    });
    server.on("GET", "/sales/*", [shop](const fake::Request &r) {
        for (const json::object &s : shop.sales)
            if (QStringLiteral("/sales/") + common::str(s, "id") == r.path)
                return fake::Reply::json(json::object{{"data", s}});
        return fake::Reply::error(404, QStringLiteral("Sale not found."));
    });
}

// The way each card looked for its sale on its own: the first hit of the IMEI search taken
// unchecked, else the first 15 sales since the purchase read at once.
QCoro::Task<void> cardOnItsOwn(json::object unit, int *done)
{
    if (!stock::needsSearch(unit)) {
        ++*done;
        co_return;
    }
    try {
        json::object q;
        q["q"] = json::js(stock::imeiOf(unit));
        const json::value hits = co_await Api::get(QStringLiteral("/sales"), q);
        const auto rows = stock::saleRows(hits);
        if (rows && rows->isEmpty()) {
            json::object since;
            since["from"] = json::js(common::str(stock::purchaseOf(unit), "bill_date"));
            const json::value dated = co_await Api::get(QStringLiteral("/sales"), since);
            std::vector<QCoro::Task<json::value>> reads;
            if (const auto list = stock::saleRows(dated))
                for (const json::object &s : list->mid(0, 15))
                    reads.push_back(Api::get(QStringLiteral("/sales/") + Api::seg(s.at("id"))));
            for (auto &read : reads) {
                try {
                    co_await std::move(read);
                } catch (...) {
                }
            }
        }
    } catch (...) {
    }
    ++*done;
}

int salesRequests(const fake::FakeServer &server)
{
    int c = 0;
    for (const fake::Request &r : server.log())
        if (r.path == QLatin1String("/sales") || r.path.startsWith(QLatin1String("/sales/")))
            ++c;
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testing::Env env;
    QTextStream out(stdout);
    const Shop shop = makeShop();
    install(env.server, shop);
    Meta::data = json::object{
        {"imei_statuses", json::array{"in_stock", "sold", "returned", "replaced", "defective"}}};

    // Peak of requests on their way at the server: arrivals minus answers is not visible, so
    // the book's own count stands for the new way; the old way sends everything at once.
    out << "IMEI list of " << phoneCount << " phones (" << shop.sales.size() << " bills)\n\n";

    // The old way, for one build of the cards and for each build after.
    {
        QElapsedTimer t;
        t.start();
        int done = 0;
        for (const json::value &u : shop.units)
            cardOnItsOwn(u.as_object(), &done);
        testing::waitUntil([&] { return done == phoneCount; }, 120000);
        const int once = salesRequests(env.server);
        out << "each card on its own:  " << once
            << " requests to /sales for one build of the cards (" << t.elapsed() << " ms), "
            << once * 3 << " for three builds (a reload, another chip)\n";
        env.server.clearLog();
    }

    // With the list's trace book.
    {
        auto *navigator = new nav::Navigator();
        QWidget *window = testing::showInWindow(navigator, 412, 915);
        auto *screen = new ImeiSearchScreen();
        QElapsedTimer t;
        t.start();
        navigator->push(screen);
        auto allTraced = [&] {
            if (screen->list()->isLoading() || screen->list()->rows().isEmpty())
                return false;
            for (QWidget *row : screen->list()->rows())
                if (auto *card = qobject_cast<PhoneCard *>(row); card && card->finding())
                    return false;
            return true;
        };
        testing::waitUntil(allTraced, 120000);
        const qint64 ms = t.elapsed();
        const int first = salesRequests(env.server);
        int found = 0;
        for (QWidget *row : screen->list()->rows())
            found += qobject_cast<PhoneCard *>(row)->sale() ? 1 : 0;
        screen->list()->reload();
        testing::waitUntil(
            [&] { return env.server.count("GET", "/stock/imeis") == 2 && allTraced(); }, 60000);
        screen->chips().at(0)->click();
        for (ChipButton *chip : screen->chips())
            if (chip->property("status").toString() == QLatin1String("sold"))
                chip->click();
        testing::waitUntil(
            [&] { return env.server.count("GET", "/stock/imeis") == 3 && allTraced(); }, 60000);
        const int three = salesRequests(env.server);
        out << "the list's trace book: " << first << " requests to /sales for the first build ("
            << ms << " ms, " << screen->book()->searches() << " phones looked for, " << found
            << " bills found), " << three << " after three builds; at most "
            << screen->book()->peakInFlight() << " on their way at once\n";
        delete window;
    }
    return 0;
}
