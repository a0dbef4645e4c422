#pragma once
// The desktop shell's dashboard: the day's and the month's figures with comparisons, the daily
// sales chart, the latest bills, stock alerts, top sellers and (for the owner) the month's
// expenses. One awaited GET /dashboard is followed by independent loads that each fill their
// own panel as they end; a newer load of a kind always wins over an older one still under way.

#include "base/json.h"
#include "screens/dashboard/data/dash_data.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class AreaChart;
class AppLoader;
class Kpi;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

class DeskDashboard final : public QWidget {
    Q_OBJECT
public:
    using OpenLabel = std::function<void(const QString &)>;
    using Push = std::function<QCoro::Task<json::value>(QWidget *)>;

    DeskDashboard(OpenLabel onOpenLabel, Push onPush, QWidget *parent = nullptr);

    // The loads.
    QCoro::Task<void> _load();
    QCoro::Task<void> _loadChart();
    QCoro::Task<void> _loadProducts();
    QCoro::Task<void> _loadTop();
    QCoro::Task<void> _loadExpenses();
    // Every row of a paged list, page by page up to max pages.
    static QCoro::Task<json::array> _allPages(QString path, json::object query, int max = 8);

    // The chart period ("week", "month" or "30"), as the drop-down sets it.
    void setRange(const QString &range);

    const json::object &data() const { return m_data; }
    bool loading() const { return m_loading; }
    QString range() const { return m_range; }
    const QList<dash::Day> &series() const { return m_series; }
    double lastMonthToDate() const { return m_lastMonthToDate; }
    double yesterdaySales() const { return m_yesterday; }
    const json::array &products() const { return m_products; }
    const json::array &recentBills() const { return m_recentBills; }
    const json::object &expenses() const { return m_expenses; }
    const json::array &topProducts() const { return m_topProducts; }

    QList<Kpi *> kpis() const { return m_kpis; }
    Kpi *kpi(const QString &label) const;
    AreaChart *chart() const { return m_chart; }
    QComboBox *rangeDrop() const { return m_rangeDrop; }
    // The panel holders, by title ("Recent Bills", "Low Stock Alerts", ...); null when not shown.
    QWidget *panel(const QString &title) const;

    // How the panels share the width: as drawn (the chart beside the latest bills, three panels
    // in the second row), in pairs under the chart, or one under the other.
    enum class Arrangement { Unset, AsDrawn, Pairs, Stacked };
    static constexpr int wideFrom = 1420;
    static constexpr int pairsFrom = 850;
    static Arrangement arrangementFor(int width);
    Arrangement arrangement() const { return m_arrangement; }

protected:
    void showEvent(QShowEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void arrange();
    void updateKpis();
    void updateChart();
    void updateRecent();
    void updateLowStock();
    void updateTop();
    void updateExpenses();
    void setPanel(const QString &title, QWidget *panel);
    QWidget *recentRow(const json::object &bill);

    OpenLabel m_onOpenLabel;
    Push m_onPush;

    json::object m_data;
    bool m_loading = true;
    QString m_range = QStringLiteral("month");
    QList<dash::Day> m_series;
    double m_lastMonthToDate = 0;
    double m_yesterday = 0;
    json::array m_products;
    json::array m_recentBills;
    json::object m_expenses;
    json::array m_topProducts;
    bool m_started = false;
    bool m_owner = true;

    // Each kind of load counts its runs: an answer counts only for the latest run of its kind.
    quint64 m_dashRun = 0;
    quint64 m_chartRun = 0;
    quint64 m_productsRun = 0;
    quint64 m_topRun = 0;
    quint64 m_expensesRun = 0;

    QWidget *m_body = nullptr;
    QHBoxLayout *m_head = nullptr;
    QWidget *m_dateLine = nullptr;
    QVBoxLayout *m_dateUnder = nullptr;
    QGridLayout *m_kpiGrid = nullptr;
    QVBoxLayout *m_panelRows = nullptr;
    Arrangement m_arrangement = Arrangement::Unset;
    QList<Kpi *> m_kpis;
    AreaChart *m_chart = nullptr;
    AppLoader *m_chartLoader = nullptr;
    QStackedWidget *m_chartStack = nullptr;
    QComboBox *m_rangeDrop = nullptr;
    QHash<QString, QWidget *> m_panels;
    QHash<QString, QWidget *> m_holders;
};
