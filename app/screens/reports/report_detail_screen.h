#pragma once
// One server report for one period. What it shows follows from the members of the reply: a
// header with the period and what the report means, the key figures, the GST payable table, the
// B2C figures, the profit-and-loss statement, sales by staff, the money received by payment
// mode, and every list of rows, each shown as register lines or as a sortable table. From here
// the report document is printed, or saved through the share action. The body is read like a
// page: it takes no Tab stop itself and scrolls by the keyboard wherever the keyboard is on the
// screen, but on a list, a table or a search field.
//
// Each period gets a fresh load; the reply kept for the document is always the reply of the
// period shown, whatever order late replies come back in.

#include "base/date_range.h"
#include "base/json.h"
#include "screens/reports/data/register_model.h"
#include "screens/reports/data/report_info.h"
#include "screens/reports/report_document.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

class DatePresets;
class Loader;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QShortcut;
class QToolButton;
class QVBoxLayout;
class RegisterList;
class Spinner;
class VAppBar;
class ReportTable;

class ReportDetailScreen : public QWidget {
    Q_OBJECT
public:
    // Without a period the view opens on the current month.
    explicit ReportDetailScreen(ReportInfo info, std::optional<DateRange> range = std::nullopt,
                                QWidget *parent = nullptr);
    ~ReportDetailScreen() override;

    const ReportInfo &info() const { return m_info; }
    const DateRange &range() const { return m_range; }
    // The reply kept for the document: none before the period's reply has come. It is the
    // loader's own (a long report is not copied).
    const json::object *data() const;
    bool isBusy() const { return m_busy; }
    bool asTable() const { return m_asTable; }
    QString query() const { return m_query; }
    Loader *loader() const;
    DatePresets *presets() const { return m_presets; }

    // A period chip was chosen (the current month when it hands back none).
    void setRange(std::optional<DateRange> range);
    // Every section as a table, or as register lines.
    void setAsTable(bool asTable);
    // The one search of the register lists (trimmed and lower-cased here).
    void setQuery(const QString &text);

    QCoro::Task<json::value> _load();
    QString _period() const;
    QCoro::Task<QByteArray> _pdf();
    QCoro::Task<void> _download();
    QCoro::Task<void> _print();

protected:
    void showEvent(QShowEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void focusInEvent(QFocusEvent *) override;

private:
    static reports::Build documentFor(QPointer<ReportDetailScreen> screen);
    void newLoader();
    // The first thing to choose here is the period: the chip chosen takes the focus.
    void focusPeriod();
    QWidget *_body(const json::object &reply);
    void setBodyOf(const json::value &reply);
    QCoro::Task<void> searchTextsAside();
    void rebuildBody();
    void redrawActions();
    void building(int delta);
    int listHeight() const;

    ReportInfo m_info;
    DateRange m_range;
    bool m_held = false;
    bool m_busy = false;
    bool m_asTable = false;
    QString m_query;
    QString m_queryText; // as typed, for search fields built again
    int m_building = 0;

    VAppBar *m_bar = nullptr;
    QToolButton *m_printButton = nullptr;
    QToolButton *m_saveButton = nullptr;
    Spinner *m_saveSpinner = nullptr;
    QProgressBar *m_progress = nullptr;
    DatePresets *m_presets = nullptr;
    QVBoxLayout *m_slot = nullptr;
    QPointer<Loader> m_loader;
    QPointer<QScrollArea> m_scroll;
    // The keys that scroll the body, off while the keyboard is on a control that moves by them.
    QList<QShortcut *> m_scrollKeys;
    QMetaObject::Connection m_focusWatch;
    QList<QPointer<QLineEdit>> m_searches;
    QList<QPointer<RegisterList>> m_lists;
    QList<QPointer<ReportTable>> m_tables;
    // The reply the body reads its rows from, and the search texts of its long sections.
    std::shared_ptr<const json::value> m_reply;
    std::vector<reports::RegisterModel::Texts> m_texts;
    QSet<int> m_textsAside; // sections whose texts are being made
    bool m_shown = false;
};
