#pragma once
// The screens the shells open by name. Every menu item, tab, tile and shortcut of the two shells
// (and a notification that leads to a screen) names the screen it opens (the class name) and the
// arguments it takes, and gets the screen from here. A screen that is not part of this version
// yet opens a page with the entry's title and "Not available in this version yet", which sends
// no request.
//
// The lookup lives here so that the shells need not include every area; the table itself is
// filled once by the program (app/screen_table.cpp, where plugging a screen in is one line).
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

#include <QHash>
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace registry {

using Args = json::object;
// Makes the named screen from its arguments; null when these arguments name no screen.
using Factory = std::function<QWidget *(const Args &)>;
// Makes the "not available" page with the entry's title (embedded: without an app bar).
using Unavailable = std::function<QWidget *(const QString &title, bool embedded)>;

// Sets the table of screens and the page for names not in it (once, at start-up).
void install(QHash<QString, Factory> table, Unavailable unavailable);

// Whether the named screen is part of this version.
bool available(const QString &name);
// The named screen, or the "not available" page titled with the entry's title.
QWidget *screen(const QString &name, const Args &args, const QString &title);
// The name screen() made the page for; "" for a page made otherwise.
QString nameOf(const QWidget *page);
// Whether the page is the screen that screen() made for this name and these arguments.
bool madeAs(const QWidget *page, const QString &name, const Args &args);
// nav::push() with screen(name, args, title).
QCoro::Task<json::value> open(QWidget *context, QString name, Args args, QString title);

// Readers of the arguments.
bool flag(const Args &args, std::string_view key);
QString text(const Args &args, std::string_view key);
int number(const Args &args, std::string_view key);

} // namespace registry
