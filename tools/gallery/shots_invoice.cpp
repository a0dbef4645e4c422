// The saved-bill screens: invoice detail, returns, phone replacement, the sales list and the
// bill viewer in both layouts, with the demo shop's bills.

#include "fixtures_crores.h"
#include "fixtures_invoice.h"
#include "gallery.h"
#include "screens/bill_viewer/bill_viewer_screen.h"
#include "screens/sales/data/sale_fields.h"
#include "screens/sales/invoice_screen.h"
#include "screens/sales/replace_screen.h"
#include "screens/sales/return_screen.h"
#include "screens/sales/sales_list_screen.h"

#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {

using demo::invoice::dueSaleId;

// Opens the invoice for demo::invoice::dueSaleId with the second flag set to true. The empty
// braces give it no preparing callback, so nothing touches the screen in this entry.
const gallery::Registrar
    invoice({QStringLiteral("InvoiceScreen"),
             [] { return gallery::inNavigator(new InvoiceScreen(json::value(dueSaleId), true)); },
             900,
             {}});

// A bill with a bill discount: each line's share of it is in the line's discount, and the
// summary comes to the grand total.
const gallery::Registrar invoiceDiscount(
    {QStringLiteral("InvoiceScreenDiscount"),
     [] {
         // The same screen for the discounted sale, with the flag false where the due and crores
         // entries pass true.
         return gallery::inNavigator(
             new InvoiceScreen(json::value(demo::invoice::discountedSaleId), false));
     },
     900,
     [](QWidget *root) {
         // Down to the summary.
         if (auto *area = root->findChild<QScrollArea *>())
             area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
     }});

// A dealer's bill of more than a crore, just made: the ticket's cells hold it whole.
const gallery::Registrar invoiceCrores({QStringLiteral("InvoiceScreenCrores"),
                                        [] {
                                            // The sale id comes from the crores fixtures rather
                                            // than the invoice ones, and this entry also carries a
                                            // list of three sizes.
                                            return gallery::inNavigator(new InvoiceScreen(
                                                json::value(demo::crores::saleId), true));
                                        },
                                        900,
                                        {},
                                        {QSize(1366, 820), QSize(1024, 768), QSize(412, 915)}});

// ReturnScreen takes the sale record itself, fetched through demo::invoice::sale, not a json id as
// the invoice screens do.
const gallery::Registrar returns(
    {QStringLiteral("ReturnScreen"),
     [] { return gallery::inNavigator(new ReturnScreen(demo::invoice::sale(dueSaleId))); }, 300,
     [](QWidget *root) {
         // If no ReturnScreen is found under the root, the callback does nothing and the built
         // screen is left untouched.
         if (auto *screen = root->findChild<ReturnScreen *>()) {
             // step is called with 0 and then 2, each with +1, so the entry leaves the screen
             // after those two changes rather than in its opening state.
             screen->step(0, +1);
             screen->step(2, +1);
         }
     }});

const gallery::Registrar replace({QStringLiteral("ReplaceScreen"),
                                  [] {
                                      // The sale is loaded here only to take its first item
                                      // through sales::itemsOf and value(0). The screen itself
                                      // still gets the sale by id.
                                      const json::object sale = demo::invoice::sale(dueSaleId);
                                      return gallery::inNavigator(new ReplaceScreen(
                                          json::value(dueSaleId), sales::itemsOf(sale).value(0)));
                                  },
                                  900,
                                  [](QWidget *root) {
                                      // Radio buttons come back in findChildren order. The second
                                      // is clicked only when there are at least two, so a screen
                                      // with fewer is left as built.
                                      const auto radios = root->findChildren<QRadioButton *>();
                                      if (radios.size() > 1)
                                          radios.at(1)->click();
                                  }});

const gallery::Registrar salesList({QStringLiteral("SalesListScreen"),
                                    [] { return gallery::inNavigator(new SalesListScreen(false)); },
                                    900,
                                    {}});

// The bill viewer gets the sale record and false; the thermal entry below is identical except that
// it passes true.
const gallery::Registrar viewer({QStringLiteral("BillViewerScreen"),
                                 [] {
                                     return gallery::inNavigator(new BillViewerScreen(
                                         demo::invoice::sale(dueSaleId), false));
                                 },
                                 1500,
                                 {}});

const gallery::Registrar viewerThermal({QStringLiteral("BillViewerScreenThermal"),
                                        [] {
                                            return gallery::inNavigator(new BillViewerScreen(
                                                demo::invoice::sale(dueSaleId), true));
                                        },
                                        1500,
                                        {}});

} // namespace
