#pragma once
// The browsable list of sale bills: server-paged, searchable, filtered by a period chosen with
// the period chips. Embedded in the phone-style home it has no app bar of its own.

#include "base/date_range.h"

#include <QWidget>
#include <optional>

class PagedList;
class QKeyEvent;
class DatePresets;

class SalesListScreen : public QWidget {
    Q_OBJECT
public:
    explicit SalesListScreen(bool embedded = false, QWidget *parent = nullptr);

    bool embedded() const { return m_embedded; }
    const std::optional<DateRange> &period() const { return m_period; }
    // A chosen period (none for "All"): the list starts again from its first page.
    void setPeriod(std::optional<DateRange> period);
    PagedList *list() const { return m_list; }
    DatePresets *presets() const { return m_presets; }

protected:
    // F5 from anywhere on the screen reloads the list, as the list's own F5 does.
    void keyPressEvent(QKeyEvent *) override;

private:
    json::object query() const;

    bool m_embedded;
    std::optional<DateRange> m_period;
    PagedList *m_list = nullptr;
    DatePresets *m_presets = nullptr;
};
