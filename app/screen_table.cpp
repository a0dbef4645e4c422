/*
 * Registers each screen the app can open by name. Each entry pairs a name string with a lambda
 * that builds that screen's widget from an Args JSON object. The lambdas read their inputs through
 * registry::flag, registry::text and registry::number, or ignore Args for screens that take none.
 * install hands the whole list to the registry in one call, together with a fallback factory.
 */
#include "screen_table.h"

#include "screens/catalog/catalog_screen.h"
#include "screens/expenses/expense_form_screen.h"
#include "screens/expenses/expenses_screen.h"
#include "screens/home/unavailable_screen.h"
#include "screens/info/page_screen.h"
#include "screens/info/pages_screen.h"
#include "screens/notifications/notifications_screen.h"
#include "screens/parties/parties_screen.h"
#include "screens/parties/party_form_screen.h"
#include "screens/products/product_form_screen.h"
#include "screens/purchases/purchase_form_screen.h"
#include "screens/purchases/purchases_list_screen.h"
#include "screens/reports/data/report_info.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/reports_screen.h"
#include "screens/sales/pos_screen.h"
#include "screens/sales/sales_list_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/staff/salary_screen.h"
#include "screens/staff/staff_list_screen.h"
#include "screens/stock/imei_search_screen.h"
#include "screens/stock/stock_summary_screen.h"
#include "screens/stock_list/products_tabs.h"
#include "screens/support/delete_account_screen.h"
#include "screens/support/support_screen.h"
#include "screens/support/ticket_screen.h"
#include "ui/screen_registry.h"

namespace screenTable {

using registry::Args;
using registry::Factory;

// install itself constructs no screen: the lambdas are only passed on, and a screen's constructor
// runs when the registry invokes its factory.
void install()
{
    // One line per screen. The screens of later versions add theirs here.
    registry::install(
        {
            {QStringLiteral("PosScreen"),
             [](const Args &) -> QWidget * { return new PosScreen(); }},
            {QStringLiteral("SalesListScreen"),
             [](const Args &a) -> QWidget * {
                 // The "embedded" flag is forwarded unchanged as the constructor's only argument;
                 // ProductsTabs reads the same key.
                 return new SalesListScreen(registry::flag(a, "embedded"));
             }},
            {QStringLiteral("PartiesScreen"),
             [](const Args &a) -> QWidget * {
                 // The "kind" text goes straight through; the second argument is fixed to false,
                 // so nothing in Args can set it.
                 return new PartiesScreen(registry::text(a, "kind"), false);
             }},
            {QStringLiteral("PartyFormScreen"),
             [](const Args &a) -> QWidget * {
                 // Takes the same "kind" argument as PartiesScreen; std::nullopt as the second
                 // argument means a form opened by name is never handed a value for it.
                 return new PartyFormScreen(registry::text(a, "kind"), std::nullopt);
             }},
            {QStringLiteral("PurchasesListScreen"),
             [](const Args &) -> QWidget * { return new PurchasesListScreen(); }},
            {QStringLiteral("PurchaseFormScreen"),
             [](const Args &) -> QWidget * { return new PurchaseFormScreen(); }},
            {QStringLiteral("ImeiSearchScreen"),
             [](const Args &) -> QWidget * { return new ImeiSearchScreen(); }},
            {QStringLiteral("SupportScreen"),
             [](const Args &) -> QWidget * { return new SupportScreen(); }},
            {QStringLiteral("TicketScreen"),
             [](const Args &a) -> QWidget * {
                 // json::at gives a null pointer when "id" is absent. That case is caught here, so
                 // TicketScreen then gets a default-constructed json::value and no null is
                 // dereferenced.
                 const json::value *id = json::at(a, "id");
                 return new TicketScreen(id ? *id : json::value());
             }},
            {QStringLiteral("PagesScreen"),
             [](const Args &) -> QWidget * { return new PagesScreen(); }},
            {QStringLiteral("PageScreen"),
             [](const Args &a) -> QWidget * {
                 // Neither slug nor title is checked here; a missing one reaches PageScreen as
                 // whatever registry::text yields for it.
                 return new PageScreen(registry::text(a, "slug"), registry::text(a, "title"));
             }},
            {QStringLiteral("SettingsScreen"),
             [](const Args &) -> QWidget * { return new SettingsScreen(); }},
            {QStringLiteral("NotificationsScreen"),
             [](const Args &) -> QWidget * { return new NotificationsScreen(); }},
            {QStringLiteral("DeleteAccountScreen"),
             [](const Args &) -> QWidget * { return new DeleteAccountScreen(); }},
            {QStringLiteral("ProductsTabs"),
             [](const Args &a) -> QWidget * {
                 // initialIndex is passed with the embedded flag and its range is not checked
                 // here, so ProductsTabs receives it as given.
                 return new ProductsTabs(registry::flag(a, "embedded"),
                                         registry::number(a, "initialIndex"));
             }},
            {QStringLiteral("StockSummaryScreen"),
             [](const Args &) -> QWidget * { return new StockSummaryScreen(); }},
            {QStringLiteral("ProductFormScreen"),
             [](const Args &a) -> QWidget * {
                 // The "type" text is passed with std::nullopt, as the other form screens here
                 // are.
                 return new ProductFormScreen(registry::text(a, "type"), std::nullopt);
             }},
            {QStringLiteral("CatalogScreen"),
             [](const Args &) -> QWidget * { return new CatalogScreen(); }},
            {QStringLiteral("ReportsScreen"),
             [](const Args &) -> QWidget * { return new ReportsScreen(); }},
            // A report of the catalogue, on the current month; an unknown key has no screen.
            {QStringLiteral("ReportDetailScreen"),
             [](const Args &a) -> QWidget * {
                 // reportInfo turns the key into the report's description as an optional.
                 const std::optional<ReportInfo> info =
                     reports::reportInfo(registry::text(a, "key"));
                 // The optional is tested before *info is read, so for a key reportInfo returns
                 // nothing for, this factory returns nullptr rather than a screen built on an
                 // empty description.
                 return info ? new ReportDetailScreen(*info) : nullptr;
             }},
            {QStringLiteral("ExpensesScreen"),
             [](const Args &) -> QWidget * { return new ExpensesScreen(); }},
            {QStringLiteral("ExpenseFormScreen"),
             [](const Args &) -> QWidget * { return new ExpenseFormScreen(std::nullopt); }},
            {QStringLiteral("StaffListScreen"),
             [](const Args &) -> QWidget * { return new StaffListScreen(); }},
            {QStringLiteral("SalaryScreen"),
             [](const Args &) -> QWidget * { return new SalaryScreen(); }},
        },
        [](const QString &title, bool embedded) -> QWidget * {
            // The fallback factory ignores Args and builds an UnavailableScreen from only a title
            // and the embedded flag, so it looks the same whatever name it is used for.
            return new UnavailableScreen(title, embedded);
        });
}

} // namespace screenTable
