// The IMEI search (every phone, no match, each status chip), the phone card in each of its
// states, and the pages of a customer and a supplier.

#include "components/chip_button.h"
#include "fixtures_crores.h"
#include "gallery.h"
#include "kit/paged_list.h"
#include "screens/parties/party_detail_screen.h"
#include "screens/stock/imei_search_screen.h"
#include "screens/stock/phone_card.h"
#include "screens/stock/trace_book.h"
#include "ui/theme.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

ImeiSearchScreen *searchOf(QWidget *content)
{
    // Returns null when no search screen is under content; every caller checks before use.
    return content->findChild<ImeiSearchScreen *>();
}

void chooseChip(QWidget *content, const QString &status)
{
    // Clicks each chip whose "status" property equals status. With no match nothing is clicked,
    // and two chips with the same status would both be clicked.
    if (auto *screen = searchOf(content))
        for (ChipButton *chip : screen->chips())
            if (chip->property("status").toString() == status)
                chip->click();
}

// No callback: the search opens on its default list of every phone.
const gallery::Registrar all({QStringLiteral("ImeiSearchScreen"),
                              [] { return gallery::inNavigator(new ImeiSearchScreen()); },
                              1500,
                              {}});

const gallery::Registrar noMatch({QStringLiteral("ImeiSearchScreenNoMatch"),
                                  [] { return gallery::inNavigator(new ImeiSearchScreen()); }, 600,
                                  [](QWidget *content) {
                                      if (auto *screen = searchOf(content)) {
                                          // The field and the search get the same string, so the
                                          // text shown is the query whose results the shot
                                          // captures.
                                          screen->searchField()->setText(QStringLiteral("35999"));
                                          screen->_run(QStringLiteral("35999"));
                                      }
                                  }});

// Pairs a shot name with the chip status it clicks; both are Latin-1 C strings turned into QString
// at registration.
struct ChipShot {
    const char *name;
    const char *status;
};
const ChipShot chipShots[] = {{"ImeiSearchScreenInStock", "in_stock"},
                              {"ImeiSearchScreenSold", "sold"},
                              {"ImeiSearchScreenReturned", "returned"},
                              {"ImeiSearchScreenReplaced", "replaced"},
                              {"ImeiSearchScreenDefective", "defective"}};

// An immediately called lambda, so the loop runs while this file's statics are initialised and
// adds one shot per entry of chipShots; the bool only holds the result.
const bool chipsRegistered = [] {
    for (const ChipShot &c : chipShots) {
        // status is copied into the callback by value, so each of the five shots keeps its own
        // status after the loop moves on.
        const QString status = QString::fromLatin1(c.status);
        gallery::Registrar({QString::fromLatin1(c.name),
                            [] { return gallery::inNavigator(new ImeiSearchScreen()); }, 600,
                            [status](QWidget *content) {
                                chooseChip(content, status);
                                // Let the list and the traces of its cards arrive.
                                QElapsedTimer t;
                                t.start();
                                while (t.elapsed() < 900)
                                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                            }});
    }
    return true;
}();

// ---- One card per state ----

QString day(int daysAgo)
{
    // Dates count back from today, so the fixtures stay recent whenever the gallery runs: day(0)
    // is today and day(24) is the date 24 days earlier, as yyyy-MM-dd text.
    return QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate);
}

json::object galaxy(const char *status)
{
    // Only the status varies between calls; the product, its brand and the purchase with its
    // supplier are the same nested record each time.
    return json::object{
        {"id", 7101},
        {"imei1", "352915114182301"},
        {"imei2", "352915114182319"},
        {"status", status},
        {"product_id", 201},
        {"product", json::object{{"id", 201},
                                 {"type", "mobile"},
                                 {"name", "Galaxy A15 5G"},
                                 {"variant", "8GB/128GB"},
                                 {"color", "Blue Black"},
                                 {"brand_id", 1},
                                 {"brand", json::object{{"id", 1}, {"name", "Samsung"}}}}},
        {"purchase",
         json::object{
             {"id", 130},
             {"bill_no", "SGM/24-25/0412"},
             {"bill_date", json::js(day(24))},
             {"supplier", json::object{{"id", 21}, {"name", "Shree Ganesh Mobile Distributors"}}},
             {"rate", 15400}}}};
}

json::object withSale(json::object unit)
{
    // unit arrives by value, so the caller's record is untouched, and the returned copy carries a
    // sale dated three days back.
    unit["sale"] = json::object{{"id", 1042},
                                {"invoice_no", "SM/25-26/138"},
                                {"invoice_date", json::js(day(3))},
                                {"customer", json::object{{"id", 13}, {"name", "Nikhil Traders"}}},
                                {"total", 17999}};
    return unit;
}

// A page holding one card, as the list shows it.
QWidget *cardPage(json::object unit, int maxRequests = 4)
{
    // The object name, the "page" property and WA_StyledBackground let a style sheet paint the
    // page's background, which a plain QWidget does not draw without that attribute.
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("cardPage"));
    page->setProperty("page", true);
    page->setAttribute(Qt::WA_StyledBackground, true);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(12, 14, 12, 14);
    auto *column = new QWidget(page);
    // The column is capped at 896 pixels wide, inside 12- and 14-pixel margins on the page.
    column->setMaximumWidth(896);
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    // The TraceBook is parented to the page, so it is deleted with it, and it is handed to the
    // card. maxRequests reaches it unchanged and is 4 by default.
    auto *book = new TraceBook(page, maxRequests);
    v->addWidget(new PhoneCard(std::move(unit), book, column));
    // The stretch under the card keeps it at the top of the column instead of spread over the
    // height.
    v->addStretch(1);
    centre->addWidget(column);
    return gallery::inNavigator(page);
}

const gallery::Registrar inStock(
    {QStringLiteral("PhoneCardInStock"), [] { return cardPage(galaxy("in_stock")); }, 300, {}});
const gallery::Registrar sold(
    {QStringLiteral("PhoneCardSold"), [] { return cardPage(withSale(galaxy("sold"))); }, 300, {}});
// No request may start: the card keeps looking.
const gallery::Registrar finding(
    {QStringLiteral("PhoneCardFinding"), [] { return cardPage(galaxy("sold"), 0); }, 300, {}});
const gallery::Registrar notFound({QStringLiteral("PhoneCardNotFound"),
                                   [] {
                                       // Starts from a sold unit and strips it: no first IMEI, no
                                       // product record or id, only a product_name text, and a
                                       // purchase holding just its id.
                                       json::object unit = galaxy("sold");
                                       unit["imei1"] = "";
                                       unit.erase("product");
                                       unit.erase("product_id");
                                       unit["product_name"] = "Moto G64 5G (8GB/128GB)";
                                       unit["purchase"] = json::object{{"id", 125}};
                                       return cardPage(unit);
                                   },
                                   300,
                                   {}});
const gallery::Registrar returned({QStringLiteral("PhoneCardReturned"),
                                   [] { return cardPage(withSale(galaxy("returned"))); },
                                   300,
                                   {}});
const gallery::Registrar replaced({QStringLiteral("PhoneCardReplaced"),
                                   [] { return cardPage(withSale(galaxy("replaced"))); },
                                   300,
                                   {}});
const gallery::Registrar defective({QStringLiteral("PhoneCardDefective"),
                                    [] { return cardPage(withSale(galaxy("defective"))); },
                                    300,
                                    {}});
const gallery::Registrar otherStatus({QStringLiteral("PhoneCardOtherStatus"),
                                      [] {
                                          // A status outside the five chip statuses, with a sale
                                          // but no purchase record.
                                          json::object unit = withSale(galaxy("sent_for_repair"));
                                          unit.erase("purchase");
                                          return cardPage(unit);
                                      },
                                      300,
                                      {}});

// ---- Customers and suppliers ----

const gallery::Registrar customer({QStringLiteral("PartyDetailScreen"),
                                   [] {
                                       // 13 is the customer id of the sale in withSale, and 21
                                       // below is the supplier id of the purchase in galaxy.
                                       return gallery::inNavigator(new PartyDetailScreen(
                                           QStringLiteral("customers"), json::value(13)));
                                   },
                                   700,
                                   {}});
const gallery::Registrar supplier({QStringLiteral("PartyDetailScreenSupplier"),
                                   [] {
                                       return gallery::inNavigator(new PartyDetailScreen(
                                           QStringLiteral("suppliers"), json::value(21)));
                                   },
                                   700,
                                   {}});
// A distributor the shop owes ₹9,87,65,432.10: every figure of its balance in crores.
const gallery::Registrar croreSupplier({QStringLiteral("PartyDetailScreenCroreSupplier"),
                                        [] {
                                            // The only registration here with a fifth value, a
                                            // list of three sizes.
                                            return gallery::inNavigator(new PartyDetailScreen(
                                                QStringLiteral("suppliers"),
                                                json::value(demo::crores::supplierId)));
                                        },
                                        700,
                                        {},
                                        {QSize(1366, 820), QSize(1024, 768), QSize(412, 915)}});
const gallery::Registrar noBills({QStringLiteral("PartyDetailScreenNoBills"),
                                  [] {
                                      // Customer 19 appears in none of the fixtures above.
                                      return gallery::inNavigator(new PartyDetailScreen(
                                          QStringLiteral("customers"), json::value(19)));
                                  },
                                  700,
                                  {}});

} // namespace
