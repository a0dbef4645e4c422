// The reports: the hub, and each report of the demo shop with this month's figures and for a
// period before the shop opened (nothing recorded); the registers and the GST summary with
// their sections as tables.

#include "gallery.h"
#include "screens/reports/data/report_info.h"
#include "screens/reports/register_list.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/reports_screen.h"

#include <QCoreApplication>
#include <QDate>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// A fixed June 2023 range, passed to ReportDetailScreen by every empty entry built through
// report().
const DateRange beforeOpening{QDate(2023, 6, 1), QDate(2023, 6, 30)};

// Scrolls the report to its first list of rows.
void toSections(QWidget *content)
{
    // Each lookup depends on the one before. Without the screen, its reportBody area or its
    // section_0 widget, the scroll position is left as it is.
    auto *view = content->findChild<ReportDetailScreen *>();
    auto *body = view ? view->findChild<QScrollArea *>(QStringLiteral("reportBody")) : nullptr;
    QWidget *first = view ? view->findChild<QWidget *>(QStringLiteral("section_0")) : nullptr;
    // mapTo gives section_0's top in the scrolled widget's coordinates, and 8 is taken off to
    // leave a small gap above it: a section at y 420 sets the bar to 412. setValue clamps to the
    // bar's range, so a short report stops at its end.
    if (body && first)
        body->verticalScrollBar()->setValue(first->mapTo(body->widget(), QPoint(0, 0)).y() - 8);
}

// The key is copied into a QString captured by value, so the lambda does not keep the char
// pointer. An unknown key falls back to a default ReportInfo through value_or, and empty picks the
// constructor that takes the beforeOpening range.
gallery::Shot report(const char *key, const char *name, bool empty)
{
    const QString k = QString::fromLatin1(key);
    return {QString::fromLatin1(name),
            [k, empty] {
                auto info = reports::reportInfo(k).value_or(ReportInfo{});
                return gallery::inNavigator(empty ? new ReportDetailScreen(info, beforeOpening)
                                                  : new ReportDetailScreen(info));
            },
            900,
            {}};
}

const gallery::Registrar hub({QStringLiteral("ReportsScreen"),
                              [] { return gallery::inNavigator(new ReportsScreen()); },
                              1200,
                              {}});

// Six report keys, each registered twice: with current figures here and, below, over the empty
// range.
const gallery::Registrar sales(report("sales", "ReportDetailScreen-sales", false));
const gallery::Registrar gst(report("gst", "ReportDetailScreen-gst", false));
const gallery::Registrar purchases(report("purchases", "ReportDetailScreen-purchases", false));
const gallery::Registrar profit(report("profit", "ReportDetailScreen-profit", false));
const gallery::Registrar pnl(report("pnl", "ReportDetailScreen-pnl", false));
const gallery::Registrar stock(report("stock", "ReportDetailScreen-stock", false));
const gallery::Registrar salesEmpty(report("sales", "ReportDetailScreen-sales-empty", true));
const gallery::Registrar gstEmpty(report("gst", "ReportDetailScreen-gst-empty", true));
const gallery::Registrar purchasesEmpty(report("purchases", "ReportDetailScreen-purchases-empty",
                                               true));
const gallery::Registrar profitEmpty(report("profit", "ReportDetailScreen-profit-empty", true));
const gallery::Registrar pnlEmpty(report("pnl", "ReportDetailScreen-pnl-empty", true));
const gallery::Registrar stockEmpty(report("stock", "ReportDetailScreen-stock-empty", true));

// The lists of rows: register lines with one opened, and the same section as a table.
const gallery::Registrar salesLines({QStringLiteral("ReportDetailScreen-sales-lines"),
                                     [] {
                                         // Unlike report(), this entry and tables() call value()
                                         // on the lookup rather than value_or, so they have no
                                         // default ReportInfo to fall back on.
                                         return gallery::inNavigator(new ReportDetailScreen(
                                             reports::reportInfo(QStringLiteral("sales")).value()));
                                     },
                                     900,
                                     [](QWidget *content) {
                                         // toggle(1) is applied to the first RegisterList found,
                                         // before scrolling to the sections.
                                         if (auto *list = content->findChild<RegisterList *>())
                                             list->toggle(1);
                                         toSections(content);
                                     }});
// Every section of a report as a table, scrolled to the first of them.
gallery::Shot tables(const char *key, const char *name)
{
    // Only the factory captures the key. The callback switches the view to tables and processes
    // events, so the table widgets are laid out before toSections measures section_0's position.
    const QString k = QString::fromLatin1(key);
    return {QString::fromLatin1(name),
            [k] {
                return gallery::inNavigator(new ReportDetailScreen(reports::reportInfo(k).value()));
            },
            900,
            [](QWidget *content) {
                if (auto *view = content->findChild<ReportDetailScreen *>())
                    view->setAsTable(true);
                QCoreApplication::processEvents();
                toSections(content);
            }};
}

const gallery::Registrar gstTables(tables("gst", "ReportDetailScreen-gst-tables"));
const gallery::Registrar salesTables(tables("sales", "ReportDetailScreen-sales-tables"));
const gallery::Registrar purchasesTables(tables("purchases",
                                                "ReportDetailScreen-purchases-tables"));

} // namespace
