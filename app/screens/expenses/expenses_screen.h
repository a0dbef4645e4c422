#pragma once
// The shop's expenses of a chosen period: the total, the totals by category (each also a filter)
// and the entries, from one GET /expenses read through ExpenseData::of. From here an expense is
// added, or opened to be edited or deleted; a form that saved or deleted makes one fresh load.
// Period and filter last as long as the screen.

#include "base/date_range.h"
#include "base/json.h"
#include "components/add_button.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class DatePresets;
class ExpensesView;
class Loader;
class QVBoxLayout;

class ExpensesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ExpensesScreen(QWidget *parent = nullptr);

    const std::optional<DateRange> &range() const { return m_range; }
    const std::optional<QString> &category() const { return m_category; }
    int reloads() const { return m_reloads; }

    // The query of the request: "from" and "to" with a period, "category" with a filter.
    json::object _q() const;
    // The loader's key: the query's text, "_" and the reload count. A new key makes a new
    // loader that loads afresh.
    QString loaderKey() const;

    // A chosen period (none for "All").
    void setRange(std::optional<DateRange> range);
    // A category line pressed: the same category again clears the filter, another sets it.
    void toggleCategory(const json::object &total);

    // Opens the expense form (none: a new expense); a form that closes with true reloads.
    QCoro::Task<void> _open(std::optional<json::object> expense);

    Loader *loader() const { return m_loader; }
    // The shown content, once a load has been shown.
    ExpensesView *view() const;
    DatePresets *presets() const { return m_presets; }
    AddButton *addButton() const { return m_add; }

private:
    void rekey();

    std::optional<DateRange> m_range;
    std::optional<QString> m_category;
    int m_reloads = 0;
    bool m_opening = false;     // a form is open: a second press opens nothing
    bool m_placedFocus = false; // the first load has put the keyboard on the entries
    QString m_key;
    QVBoxLayout *m_holder = nullptr;
    Loader *m_loader = nullptr;
    DatePresets *m_presets = nullptr;
    AddButton *m_add = nullptr;
};
