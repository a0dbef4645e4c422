// The stock screens: the stock list on both tabs (owner and staff, filtered and searched), the
// product detail of a phone and of an accessory, the product form (new, edit, with errors), the
// stock adjustment, the accessory catalog, the stock summary and a product's history.

#include "gallery.h"
#include "net/api.h"
#include "screens/catalog/catalog_screen.h"
#include "screens/products/adjust_stock.h"
#include "screens/products/product_detail_screen.h"
#include "screens/products/product_form_screen.h"
#include "screens/stock/movements_screen.h"
#include "screens/stock/stock_summary_screen.h"
#include "screens/stock_list/product_list.h"
#include "screens/stock_list/products_tabs.h"
#include "session/shop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <qcoro/qcorotask.h>

namespace {

// Shows its screen as a staff member sees it, and gives the owner back when it goes.
class AsStaff : public QWidget {
public:
    // The role is set before make() is called, so the screen is built already seeing the staff
    // role; the screen then fills the wrapper through a margin-free layout.
    explicit AsStaff(std::function<QWidget *()> make)
    {
        Shop::role = QStringLiteral("staff");
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(make());
    }
    // Sets the role to owner when the wrapper goes, whatever it was before the wrapper was made.
    ~AsStaff() override { Shop::role = QStringLiteral("owner"); }
};

// Pumps events in slices of up to 20 ms until done() is true or ms (3000 by default) have passed;
// it returns either way, so callers check again for what they waited for. When done() is already
// true, no events are pumped at all.
void waitFor(const std::function<bool()> &done, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// One product's record, fetched and waited for before the form that takes it is built.
json::object product(int id)
{
    return json::record(QCoro::waitFor(Api::get(QStringLiteral("/products/%1").arg(id))));
}

// With no name, the first child of type T; with a name, the child with that object name; null when
// none matches.
template <typename T> T *find(QWidget *root, const QString &name = {})
{
    return name.isEmpty() ? root->findChild<T *>() : root->findChild<T *>(name);
}

// Clicks the named button; a name with no such button does nothing.
void press(QWidget *root, const QString &name)
{
    if (auto *b = root->findChild<QAbstractButton *>(name))
        b->click();
}

// ---- The stock list ----

const gallery::Registrar tabs({QStringLiteral("ProductsTabs"),
                               [] { return gallery::inNavigator(new ProductsTabs(false, 0)); },
                               900,
                               {}});
// The tabs built with 1 in place of 0, for the accessories shot.
const gallery::Registrar
    accessories({QStringLiteral("ProductsTabsAccessories"),
                 [] { return gallery::inNavigator(new ProductsTabs(false, 1)); },
                 900,
                 {}});
// The navigator is made inside AsStaff's constructor, after the role is set to staff, and the
// owner role returns when the wrapper is destroyed.
const gallery::Registrar staff(
    {QStringLiteral("ProductsTabsStaff"),
     [] { return new AsStaff([] { return gallery::inNavigator(new ProductsTabs(false, 1)); }); },
     900,
     {}});
const gallery::Registrar
    lowSorted({QStringLiteral("ProductsTabsLow"),
               [] { return gallery::inNavigator(new ProductsTabs(false, 0)); }, 900,
               [](QWidget *content) {
                   // The phone list is found by its object name, then filtered to low stock and
                   // given the stockHigh sort.
                   if (auto *list = find<ProductList>(content, QStringLiteral("mobileList"))) {
                       list->setFilter(stock_list::StockFilter::low);
                       list->setSort(stock_list::StockSort::stockHigh);
                   }
               }});
const gallery::Registrar
    nothing({QStringLiteral("ProductsTabsSearchEmpty"),
             [] { return gallery::inNavigator(new ProductsTabs(false, 0)); }, 900,
             [](QWidget *content) {
                 auto *list = find<ProductList>(content, QStringLiteral("mobileList"));
                 if (!list)
                     return;
                 // The search is set off as Enter would set it off, by emitting returnPressed
                 // after the text; the shot then waits up to 3 s for the list to stop loading.
                 list->searchBox()->setText(QStringLiteral("pixel"));
                 Q_EMIT list->searchBox()->returnPressed();
                 waitFor([list] { return !list->isLoading(); });
             }});

// ---- The product detail ----

const gallery::Registrar detail({QStringLiteral("ProductDetailScreen"),
                                 [] { return gallery::inNavigator(new ProductDetailScreen(11)); },
                                 700,
                                 {}});
// The same screen for products 302 and 13, and for 12 as staff through AsStaff; these shots differ
// in the id and, for 12, the role.
const gallery::Registrar
    detailAccessory({QStringLiteral("ProductDetailScreenAccessory"),
                     [] { return gallery::inNavigator(new ProductDetailScreen(302)); },
                     700,
                     {}});
const gallery::Registrar
    detailOut({QStringLiteral("ProductDetailScreenOut"),
               [] { return gallery::inNavigator(new ProductDetailScreen(13)); },
               700,
               {}});
const gallery::Registrar detailStaff(
    {QStringLiteral("ProductDetailScreenStaff"),
     [] { return new AsStaff([] { return gallery::inNavigator(new ProductDetailScreen(12)); }); },
     700,
     {}});

// ---- The product form ----

const gallery::Registrar newMobile({QStringLiteral("ProductFormScreen"),
                                    [] {
                                        // std::nullopt: a new phone with no record.
                                        return gallery::inNavigator(new ProductFormScreen(
                                            QStringLiteral("mobile"), std::nullopt));
                                    },
                                    300,
                                    {}});
const gallery::Registrar
    newAccessory({QStringLiteral("ProductFormScreenAccessory"),
                  [] {
                      return gallery::inNavigator(
                          new ProductFormScreen(QStringLiteral("accessory"), std::nullopt));
                  },
                  300,
                  [](QWidget *content) {
                      // The charger category is chosen before any field is typed.
                      auto *form = find<ProductFormScreen>(content);
                      form->_chooseCategory(json::value("charger"));
                      // Each key is a field's object name; the first line edit inside that field
                      // gets the text, and a key with no such field or edit is passed over.
                      for (const auto &[key, text] :
                           {std::pair{"name", "65W GaN Charger"}, std::pair{"color", "White"},
                            std::pair{"purchase_price", "1150"}, std::pair{"sale_price", "1799"},
                            std::pair{"mrp", "2499"}}) {
                          if (auto *field = content->findChild<QWidget *>(QString::fromLatin1(key)))
                              if (auto *edit = field->findChild<QLineEdit *>())
                                  edit->setText(QString::fromLatin1(text));
                      }
                  }});
const gallery::Registrar editProduct({QStringLiteral("ProductFormScreenEdit"),
                                      [] {
                                          // Product 12's record is fetched while the shot's widget
                                          // is made, and the form opens on it as a phone.
                                          return gallery::inNavigator(new ProductFormScreen(
                                              QStringLiteral("mobile"), product(12)));
                                      },
                                      300,
                                      {}});
const gallery::Registrar formErrors(
    {QStringLiteral("ProductFormScreenErrors"),
     [] {
         return gallery::inNavigator(new ProductFormScreen(QStringLiteral("mobile"), std::nullopt));
     },
     300,
     [](QWidget *content) {
         auto *form = find<ProductFormScreen>(content);
         // The purchase price is typed with a grouping comma and the sale price plain, with the
         // name and the rest left empty; _save is then called directly rather than through a
         // button.
         if (auto *edit = content->findChild<QWidget *>(QStringLiteral("purchase_price"))
                              ->findChild<QLineEdit *>())
             edit->setText(QStringLiteral("15,400"));
         if (auto *edit = content->findChild<QWidget *>(QStringLiteral("sale_price"))
                              ->findChild<QLineEdit *>())
             edit->setText(QStringLiteral("17999"));
         form->_save();
     }});
const gallery::Registrar formServerErrors({QStringLiteral("ProductFormScreenServerErrors"),
                                           [] {
                                               return gallery::inNavigator(new ProductFormScreen(
                                                   QStringLiteral("mobile"), std::nullopt));
                                           },
                                           300,
                                           [](QWidget *content) {
                                               // Save on an empty phone form, then up to 3 s for
                                               // isBusy to fall, so the save's reply has come in
                                               // before the shot.
                                               auto *form = find<ProductFormScreen>(content);
                                               form->_save();
                                               waitFor([form] { return !form->isBusy(); });
                                           }});

// ---- The adjustment dialog, shown in place ----

const gallery::Registrar adjust({QStringLiteral("AdjustDialog"),
                                 [] {
                                     // The dialog is put inside a plain host widget rather than
                                     // opened as a window.
                                     auto *host = new QWidget();
                                     auto *l = new QHBoxLayout(host);
                                     auto *dialog = new products::AdjustDialog(host, 302);
                                     // Qt::Widget clears the window flags, so the dialog becomes a
                                     // child of host laid out in its middle, and the shot takes it
                                     // together with the host.
                                     dialog->setWindowFlags(Qt::Widget);
                                     l->addWidget(dialog, 0, Qt::AlignCenter);
                                     // The page property and WA_StyledBackground go together: a
                                     // plain QWidget paints a style sheet's background only with
                                     // that attribute set.
                                     host->setProperty("page", true);
                                     host->setAttribute(Qt::WA_StyledBackground);
                                     return host;
                                 },
                                 100,
                                 {}});

// ---- Catalog, summary, history ----

const gallery::Registrar catalogShot({QStringLiteral("CatalogScreen"),
                                      [] { return gallery::inNavigator(new CatalogScreen()); },
                                      800,
                                      {}});
const gallery::Registrar catalogPicked(
    {QStringLiteral("CatalogScreenPicked"),
     [] { return gallery::inNavigator(new CatalogScreen()); }, 800,
     [](QWidget *content) {
         auto *screen = find<CatalogScreen>(content);
         // Two picks through the price dialog, the second at a price of the shop's own.
         const json::value page = QCoro::waitFor(Api::get(QStringLiteral("/catalog")));
         // Counts the picks made; once it reaches 2, the loop keeps running but skips every item,
         // as it does items already imported.
         int taken = 0;
         for (const json::value &item : json::rows(page)) {
             if (catalog::isImported(item.as_object()) || taken == 2)
                 continue;
             // Each pick opens the price dialog as a top-level widget; it is found by object name
             // among the visible top-level widgets, polled for up to 3 s.
             screen->_pick(item.as_object());
             QWidget *dialog = nullptr;
             waitFor([&dialog] {
                 for (QWidget *w : QApplication::topLevelWidgets())
                     if (w->objectName() == QLatin1String("priceDialog") && w->isVisible())
                         dialog = w;
                 return dialog != nullptr;
             });
             // No dialog within the wait ends all picking, even after one pick.
             if (!dialog)
                 return;
             // Only the second pick has its sale price set, to 899; the first keeps what the
             // dialog shows.
             if (taken == 1)
                 dialog->findChild<QWidget *>(QStringLiteral("salePrice"))
                     ->findChild<QLineEdit *>()
                     ->setText(QStringLiteral("899"));
             // The pick is confirmed, then the shot waits up to 3 s for the dialog to hide before
             // the next item is picked.
             press(dialog, QStringLiteral("priceSelect"));
             waitFor([dialog] { return !dialog->isVisible(); });
             ++taken;
         }
     }});
const gallery::Registrar summary({QStringLiteral("StockSummaryScreen"),
                                  [] { return gallery::inNavigator(new StockSummaryScreen()); },
                                  900,
                                  {}});
const gallery::Registrar history({QStringLiteral("MovementsScreen"),
                                  [] {
                                      // Product 302's history, with its name passed alongside the
                                      // id.
                                      return gallery::inNavigator(new MovementsScreen(
                                          302, QStringLiteral("Samsung 25W Travel Adapter")));
                                  },
                                  700,
                                  {}});

} // namespace
