#pragma once
// The reports hub: for one period it loads every report the server offers, all at once, shows
// the headline figure of the main four at a glance (sales, purchases, profit and loss, GST) and
// lists every report with its headline, each opening the report view for the same period.
// A load overtaken by a newer one (another period, a refresh) is dropped when it ends.

#include "base/date_range.h"
#include "base/json.h"
#include "screens/reports/data/report_info.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

class DatePresets;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

class ReportsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReportsScreen(QWidget *parent = nullptr);

    const DateRange &range() const { return m_range; }
    bool isLoading() const { return m_loading; }
    // The last reply of each report key (an empty object for a failed one).
    const QHash<QString, json::value> &data() const { return m_data; }
    const QList<ReportInfo> &reports() const { return m_list; }
    DatePresets *presets() const { return m_presets; }

    // A period chip was chosen (the current month when it hands back none).
    void setRange(std::optional<DateRange> range);

    QCoro::Task<void> _load();
    std::optional<std::pair<QString, QString>> _headline(const QString &key) const;
    QString _period() const;
    void _open(const ReportInfo &info);

protected:
    void showEvent(QShowEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void focusInEvent(QFocusEvent *) override;

private:
    void redraw();
    QWidget *_glanceCell(const ReportInfo &info);
    QWidget *_row(const ReportInfo &info);

    DateRange m_range;
    QHash<QString, json::value> m_data;
    bool m_loading = true;
    quint64 m_generation = 0;
    QList<ReportInfo> m_list;
    bool m_started = false;

    DatePresets *m_presets = nullptr;
    QProgressBar *m_progress = nullptr;
    QScrollArea *m_scroll = nullptr;
};
