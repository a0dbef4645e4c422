#pragma once
// The screens the home screens open, by name. Every menu item, tab, tile and shortcut of the
// two shells names the screen it opens (the class name) and the arguments it takes, and gets
// the screen from here. A screen that is not part of this version yet opens a page with the
// entry's title and "Not available in this version yet", which sends no request.
//
// Plugging a screen in is one line in the table of screen_registry.cpp, for example:
//   {"StockSummaryScreen", [](const Args &) -> QWidget * { return new StockSummaryScreen(); }},
//
// Names the shells use, with the arguments they pass:
//   PosScreen, SalesListScreen {embedded}, PartiesScreen {kind}, PartyFormScreen {kind},
//   PagesScreen, PageScreen {slug, title}, ProductsTabs {embedded, initialIndex},
//   StockSummaryScreen, ImeiSearchScreen, PurchasesListScreen, PurchaseFormScreen,
//   ProductFormScreen {type}, CatalogScreen, ReportsScreen, ReportDetailScreen {key},
//   ExpensesScreen, ExpenseFormScreen, StaffListScreen, SalaryScreen, SettingsScreen,
//   SupportScreen, NotificationsScreen, DeleteAccountScreen; and from a notification:
//   TicketScreen {id} (the ticket's id as the server gave it), StockSummaryScreen.
// An argument "embedded" true asks for the screen without an app bar of its own (a tab page).

#include "base/json.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace home {

using Args = json::object;
using Factory = std::function<QWidget *(const Args &)>;

// Whether the named screen is part of this version.
bool available(const QString &name);
// The named screen, or the "not available" page titled with the entry's title.
QWidget *screen(const QString &name, const Args &args, const QString &title);

// Readers of the arguments.
bool flag(const Args &args, std::string_view key);
QString text(const Args &args, std::string_view key);
int number(const Args &args, std::string_view key);

} // namespace home
