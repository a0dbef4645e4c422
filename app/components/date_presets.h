#pragma once
// The row of period chips above lists and reports: All (optional), Today, 7 days, This month,
// Last month and Custom (our date-range picker). It keeps no period of its own: the owner
// stores what onChanged hands over and sets it back as the value.

#include "base/date_range.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class ChipButton;
class ChipRow;

class DatePresets : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(std::optional<DateRange>)>;

    DatePresets(std::optional<DateRange> value, OnChanged onChanged, bool allowAll = true,
                QWidget *parent = nullptr);

    // Today's local date (a fixed day while one is set, for tests and demos).
    static QDate today();
    static void setToday(std::optional<QDate> fixed);
    // The first of this month to today.
    static DateRange thisMonth();

    struct Preset {
        QString key;   // "all", "today", "7days", "thisMonth", "lastMonth"
        QString label; // "All", "Today", ...
        std::optional<DateRange> range;
    };
    static QList<Preset> presets(QDate today, bool allowAll);

    void setValue(std::optional<DateRange> value);
    std::optional<DateRange> value() const { return m_value; }
    // The text of the last chip: "Custom", or the custom period as "1 Mar – 15 Mar".
    QString customText() const;
    // Chips are named "chip_" followed by the preset key, and "chip_custom".
    ChipButton *chip(const QString &key) const;

protected:
    void showEvent(QShowEvent *) override;

private:
    void rebuild();
    QCoro::Task<void> _pickCustom();

    std::optional<DateRange> m_value;
    OnChanged m_onChanged;
    bool m_allowAll;
    ChipRow *m_strip;
    QList<ChipButton *> m_chips;
    QDate m_builtFor;
};
