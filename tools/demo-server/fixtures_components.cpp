// Sample rows and images for the component sheets of the gallery: a paged list of bills, a
// summary record, a vector shop logo and a raster product photo.

#include "fixtures.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Always returns 12 rows, with ids counting down across pages: page 1 holds 1048 to 1037 and page
// 3 holds 1024 to 1013. The other fields are the same on every page.
json::array bills(int page)
{
    static const char *customers[] = {"Anita Deshmukh", "Rahul Patil",    "Sneha Kulkarni",
                                      "Imran Shaikh",   "Priya Joshi",    "Vikram Pawar",
                                      "Neha Gaikwad",   "Suresh Jadhav",  "Kavita More",
                                      "Amit Bhosale",   "Farhan Qureshi", "Pooja Shinde"};
    static const char *items[] = {"Samsung Galaxy S24 (8/256, Onyx Black)",
                                  "Redmi Note 13 Pro (8/128, Arctic White)",
                                  "iPhone 15 (128 GB, Blue)",
                                  "Vivo V30 (12/256, Peacock Green)",
                                  "OnePlus Nord CE 4 (8/128)",
                                  "Realme Narzo 70 + Type-C charger"};
    static const double totals[] = {74999, 24999, 79900, 33999, 24999, 12498,
                                    18999, 1299,  64999, 9999,  45999, 2598};
    static const char *statuses[] = {"paid",           "partially_paid", "paid",      "unpaid",
                                     "paid",           "returned",       "paid",      "paid",
                                     "partially_paid", "paid",           "cancelled", "paid"};
    json::array out;
    for (int i = 0; i < 12; ++i) {
        const int n = 1048 - (page - 1) * 12 - i;
        const double total = totals[i];
        const QString status = QString::fromLatin1(statuses[i]);
        // A partially paid bill owes 30% rounded: 24999 * 0.3 = 7499.7, which becomes 7500. An
        // unpaid bill owes its full total, and every other status owes 0.
        const double balance = status == QLatin1String("partially_paid") ? std::round(total * 0.3)
                               : status == QLatin1String("unpaid")       ? total
                                                                         : 0;
        out.push_back(json::object{
            {"id", n},
            {"invoice_no", json::js(QStringLiteral("SM-%1").arg(n))},
            {"customer_name", customers[i]},
            {"item", items[i % 6]},
            {"invoice_date",
             json::js(QStringLiteral("2025-01-%1").arg(12 - (i % 10), 2, 10, QLatin1Char('0')))},
            {"total", total},
            {"balance_due", balance},
            {"status", json::js(status)},
            {"payment_mode", i % 3 == 0 ? "upi" : (i % 3 == 1 ? "cash" : "card")},
        });
    }
    return out;
}

QByteArray logoSvg()
{
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 120">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">
<stop offset="0" stop-color="#1749D6"/><stop offset="1" stop-color="#0A1A44"/></linearGradient></defs>
<rect x="4" y="4" width="112" height="112" rx="28" fill="url(#g)"/>
<rect x="40" y="22" width="40" height="70" rx="9" fill="none" stroke="#fff" stroke-width="6"/>
<circle cx="60" cy="80" r="4" fill="#fff"/>
<path d="M30 100 Q60 84 90 100" fill="none" stroke="#F5A623" stroke-width="7" stroke-linecap="round"/>
</svg>)svg";
}

// Paints a 240 x 240 phone picture (body, screen and camera dot) and returns it encoded as PNG.
QByteArray phonePng()
{
    QImage img(240, 240, QImage::Format_ARGB32);
    img.fill(QColor(0xFFEEF2FB));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(60, 20, 180, 220);
    body.setColorAt(0, QColor(0xFF2B3A67));
    body.setColorAt(1, QColor(0xFF0A1A44));
    p.setBrush(body);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(70, 20, 100, 200), 18, 18);
    QLinearGradient screen(80, 34, 160, 200);
    screen.setColorAt(0, QColor(0xFF3D7BFF));
    screen.setColorAt(1, QColor(0xFF8E2DE2));
    p.setBrush(screen);
    p.drawRoundedRect(QRectF(78, 32, 84, 176), 12, 12);
    p.setBrush(QColor(0xFF0A1A44));
    p.drawEllipse(QPointF(120, 42), 4, 4);
    // Painting must be ended before the image is saved, so that the saved PNG holds every stroke.
    p.end();
    // The PNG is encoded into memory through a QBuffer that writes into bytes.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// The summary, logo and photo replies are built once, when this installer runs, not on each
// request, so the PNG is rendered only once.
const demo::Registrar components(50, [](fake::FakeServer &server) {
    server.on("GET", "/gallery/bills", [](const fake::Request &r) {
        // The page is clamped to 1 to 3: a missing page or 0 gives 1, and 7 gives 3.
        const int page = std::clamp(r.queryValue(QStringLiteral("page")).toInt(), 1, 3);
        json::array rows = bills(page);
        const QString q = r.queryValue(QStringLiteral("q")).toLower();
        // Keeps the rows whose json::text, lowercased, contains the lowercased query. The paging
        // numbers do not change when rows are filtered out.
        if (!q.isEmpty()) {
            json::array kept;
            for (const auto &row : rows)
                if (json::text(row).toLower().contains(q))
                    kept.push_back(row);
            rows = kept;
        }
        return fake::Reply::json(
            json::object{{"data", rows}, {"current_page", page}, {"last_page", 3}});
    });
    server.on("GET", "/gallery/summary",
              fake::Reply::json(json::object{{"data", json::object{{"bills", 18},
                                                                   {"sales", 412750.5},
                                                                   {"collected", 389120},
                                                                   {"due", 23630.5}}}})
                  .delayed(150));
    server.on("GET", "/gallery/logo.svg", fake::Reply::raw(200, logoSvg(), "image/svg+xml"));
    server.on("GET", "/gallery/phone.png", fake::Reply::raw(200, phonePng(), "image/png"));
});

} // namespace
