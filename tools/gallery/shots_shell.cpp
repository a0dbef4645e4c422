// The desktop shell as the owner works in it: every item of its menus, entry bar and reports
// list inside the real shell at 1366 x 820 and at 1024 x 768 (the dashboard and the counter also
// at 1920 x 1080), the counter with a bill rung up, and the pages those items open: a bill, a
// purchase bill, a product, a party, a staff member and a ticket thread.
//
// Shots are named DesktopShell<Item>, the item's label in UpperCamelCase ("Sales & Invoices" is
// DesktopShellSalesInvoices). Each report is also shown with its sections as tables, as
// DesktopShell<Report>Table (a report only the hub lists goes by its title), and the sale
// register's table scrolled sideways as DesktopShellSaleRegisterTableScrolled.

#include "fixtures_invoice.h"
#include "gallery.h"

#include "base/format.h"
#include "components/table_view.h"
#include "screens/desktop/desk_items.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/home/home_screen.h"
#include "screens/parties/party_detail_screen.h"
#include "screens/products/product_detail_screen.h"
#include "screens/purchases/purchase_detail_screen.h"
#include "screens/reports/data/report_info.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/sales/invoice_screen.h"
#include "screens/staff/staff_detail_screen.h"
#include "screens/support/ticket_screen.h"
#include "shell_names.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const std::vector<QSize> shellSizes{QSize(1366, 820), QSize(1024, 768)};
const std::vector<QSize> allSizes{QSize(1366, 820), QSize(1024, 768), QSize(1920, 1080)};

QWidget *home()
{
    return gallery::inNavigator(new HomeScreen());
}

DesktopShell *shellIn(QWidget *content)
{
    return content->findChild<DesktopShell *>();
}

// An item of the shell, and a page opened over it in the content area.
struct Page {
    const char *name;
    const char *item;
    std::function<QWidget *()> make;
};

// The report shown in the shell, once its figures are in, with every section as a table and
// scrolled to the first of them.
void asTables(QWidget *content)
{
    ReportDetailScreen *view = nullptr;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        for (ReportDetailScreen *s : content->findChildren<ReportDetailScreen *>())
            if (s->isVisible() && s->data())
                view = s;
        if (view)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    if (!view)
        return;
    view->setAsTable(true);
    QCoreApplication::processEvents();
    auto *body = view->findChild<QScrollArea *>(QStringLiteral("reportBody"));
    QWidget *first = view->findChild<QWidget *>(QStringLiteral("section_0"));
    if (body && first)
        body->verticalScrollBar()->setValue(first->mapTo(body->widget(), QPoint(0, 0)).y() - 8);
}

// Every report with sections: those of the shell's reports list, then those only the hub lists.
void registerReportTables()
{
    QStringList keys;
    for (const desktop::Item &item : desktop::_reports()) {
        const QString key = common::str(item.args, "key");
        if (key.isEmpty())
            continue;
        keys << key;
        gallery::Registrar({QStringLiteral("DesktopShell") + shellnames::camel(item.label) +
                                QStringLiteral("Table"),
                            home, 900,
                            [id = item.id](QWidget *c) {
                                if (DesktopShell *shell = shellIn(c)) {
                                    shell->open(id);
                                    asTables(c);
                                }
                            },
                            allSizes});
    }
    // The sale register at 1024 x 768, its table scrolled sideways to the far end: the invoice
    // number stays at the left.
    gallery::Registrar({QStringLiteral("DesktopShellSaleRegisterTableScrolled"),
                        home,
                        900,
                        [](QWidget *c) {
                            if (DesktopShell *shell = shellIn(c)) {
                                shell->open(QStringLiteral("r_sales"));
                                asTables(c);
                                QCoreApplication::processEvents();
                                for (TableView *view : c->findChildren<TableView *>())
                                    if (view->isVisible())
                                        view->horizontalScrollBar()->setValue(
                                            view->horizontalScrollBar()->maximum());
                            }
                        },
                        {QSize(1024, 768)}});
    for (const ReportInfo &info : reports::reportList()) {
        if (keys.contains(info.key))
            continue;
        gallery::Registrar({QStringLiteral("DesktopShell") + shellnames::camel(info.title) +
                                QStringLiteral("Table"),
                            home, 900,
                            [info](QWidget *c) {
                                if (DesktopShell *shell = shellIn(c)) {
                                    shell->open(QStringLiteral("r_all"));
                                    shell->_push(new ReportDetailScreen(info));
                                    asTables(c);
                                }
                            },
                            allSizes});
    }
}

const bool registered = [] {
    for (const desktop::Item &item : desktop::_all()) {
        const QString id = item.id;
        const bool big = id == QLatin1String("dash") || id == QLatin1String("e_sale");
        gallery::Registrar({QStringLiteral("DesktopShell") + shellnames::camel(item.label), home,
                            900,
                            [id](QWidget *c) {
                                if (DesktopShell *shell = shellIn(c))
                                    shell->open(id);
                            },
                            big ? allSizes : shellSizes});
    }
    gallery::Registrar({QStringLiteral("DesktopShellSaleEntryBill"), home, 900,
                        [](QWidget *c) {
                            if (DesktopShell *shell = shellIn(c)) {
                                shell->open(QStringLiteral("e_sale"));
                                gallery::ringUp(shell);
                            }
                        },
                        allSizes});

    const Page pages[] = {
        {"Bill", "sales",
         [] { return new InvoiceScreen(json::value(demo::invoice::dueSaleId), false); }},
        {"PurchaseBill", "purchases", [] { return new PurchaseDetailScreen(json::value(129)); }},
        {"Product", "stock", [] { return new ProductDetailScreen(json::value(33)); }},
        {"Party", "customers",
         [] { return new PartyDetailScreen(QStringLiteral("customers"), json::value(13)); }},
        {"StaffMember", "staff", [] { return new StaffDetailScreen(json::value(1)); }},
        {"Ticket", "support", [] { return new TicketScreen(json::value(1048)); }},
    };
    for (const Page &page : pages) {
        const QString item = QString::fromLatin1(page.item);
        const std::function<QWidget *()> make = page.make;
        gallery::Registrar({QStringLiteral("DesktopShell") + QString::fromLatin1(page.name), home,
                            900,
                            [item, make](QWidget *c) {
                                if (DesktopShell *shell = shellIn(c)) {
                                    shell->open(item);
                                    shell->_push(make());
                                }
                            },
                            shellSizes});
    }
    registerReportTables();
    return true;
}();

} // namespace
