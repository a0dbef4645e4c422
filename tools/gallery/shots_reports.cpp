// The reports: the hub, and each report of the demo shop with this month's figures and for a
// period before the shop opened (nothing recorded).

#include "gallery.h"
#include "screens/reports/data/report_info.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/reports_screen.h"

#include <QDate>

namespace {

const DateRange beforeOpening{QDate(2023, 6, 1), QDate(2023, 6, 30)};

ReportInfo infoOf(const char *key)
{
    return reports::reportInfo(QString::fromLatin1(key)).value_or(ReportInfo{});
}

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

} // namespace
