#pragma once
// The first tab of the phone-style home: the shop's header with the notification bell, six key
// figures, the daily sales chart of the week or the month, and the latest bills. F5 and the
// header's refresh button reload everything (the desktop stand-in for pull-to-refresh); a
// newer load always wins over an older one still under way.

#include "base/json.h"
#include "screens/dashboard/charts.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <qcoro/qcorotask.h>

class AppLoader;
class QComboBox;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace dashboard {
class Bell;
}

class Dashboard final : public QWidget {
    Q_OBJECT
public:
    explicit Dashboard(std::function<void()> onNewSale, QWidget *parent = nullptr);

    QCoro::Task<void> reload();
    QCoro::Task<void> _loadChart();
    // The chart period: true for this week, false for this month.
    void setWeek(bool week);

    const json::object &data() const { return m_data; }
    bool loading() const { return m_loading; }
    std::exception_ptr error() const { return m_error; }
    bool week() const { return m_week; }
    const QList<Pt> &points() const { return m_points; }
    bool chartLoading() const { return m_chartLoading; }

    // The figure cells by label ("Today's sales", ...).
    QWidget *cell(const QString &label) const;
    QString cellValue(const QString &label) const;
    ChartPainter *chart() const { return m_chart; }
    QComboBox *periodDrop() const { return m_period; }
    // The badge text of the bell ("" when hidden).
    QString badgeText() const;
    static QString badgeFor(int count);

protected:
    void showEvent(QShowEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    void buildHeader();
    void refreshHeader();
    void updateCells();
    void updateChart();
    void updateBills();
    void updateError();
    QWidget *kpiCell(const QString &label, const QString &icon, QRgb colour,
                     std::function<void()> onTap);
    QCoro::Task<void> _openBell();
    QCoro::Task<void> _refreshShop();

    std::function<void()> m_onNewSale;
    json::object m_data;
    bool m_loading = true;
    std::exception_ptr m_error;
    bool m_week = false;
    QList<Pt> m_points;
    bool m_chartLoading = true;
    bool m_started = false;
    quint64 m_run = 0;
    quint64 m_chartRun = 0;

    QWidget *m_header = nullptr;
    QVBoxLayout *m_headerRow = nullptr;
    QToolButton *m_bellButton = nullptr;
    QLabel *m_badge = nullptr;
    QHash<QString, QWidget *> m_cells;
    QStackedWidget *m_chartStack = nullptr;
    AppLoader *m_chartLoader = nullptr;
    ChartPainter *m_chart = nullptr;
    QComboBox *m_period = nullptr;
    QVBoxLayout *m_billsBox = nullptr;
    QVBoxLayout *m_errorBox = nullptr;
};
