#pragma once
// Our date-range picker: a calendar on which the first click picks the first day and the second
// the last (clicking before the first day starts over from there). "Save" confirms the period,
// "Cancel" or closing gives nothing. Days outside the selectable span cannot be picked.

#include "base/date_range.h"

#include <QDialog>
#include <optional>
#include <qcoro/qcorotask.h>

class QCalendarWidget;
class QLabel;
class QPushButton;

class DateRangePicker : public QDialog {
    Q_OBJECT
public:
    DateRangePicker(QDate first, QDate last, std::optional<DateRange> initial,
                    QWidget *parent = nullptr);

    // Opens the picker (window-modal, no nested event loop) and completes with the confirmed
    // period, or nullopt when it was cancelled.
    static QCoro::Task<std::optional<DateRange>> pick(QWidget *context, QDate first, QDate last,
                                                      std::optional<DateRange> initial);

    // A click on a day (what the calendar reports).
    void choose(QDate day);
    std::optional<DateRange> range() const;
    QPushButton *saveButton() const { return m_save; }
    QCalendarWidget *calendar() const { return m_calendar; }

private:
    void refresh();

    QCalendarWidget *m_calendar;
    QLabel *m_summary;
    QPushButton *m_save;
    QDate m_first;
    QDate m_last;
    QDate m_start;
    QDate m_end;
    DateRange m_painted; // the span highlighted last, to clear it
};
