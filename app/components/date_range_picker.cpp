/*
 * Builds the modal period dialog and runs its two-click selection. The constructor lays out title,
 * summary, calendar and buttons, then seeds m_start and m_end from the initial period, clamped
 * into the selectable span. Each calendar click goes to choose(), which moves the two dates, and
 * refresh() then repaints the highlighted days, the summary line and whether Save is enabled.
 * range() turns the two dates into a period, treating a lone first day as a one-day period. pick()
 * creates a self-deleting dialog and awaits dialogs::open, handing it a callback that reads
 * range().
 */
#include "components/date_range_picker.h"

#include "components/ui.h"
#include "ui/dialogs.h"
#include "ui/theme.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {
// Shows a two-digit day, short month name and four-digit year in English, whatever the system
// locale is; an invalid date (no day picked yet) shows a dash.
QString day(QDate d)
{
    return d.isValid() ? QLocale(QLocale::English).toString(d, QStringLiteral("dd MMM yyyy"))
                       : QStringLiteral("—");
}
} // namespace

DateRangePicker::DateRangePicker(QDate first, QDate last, std::optional<DateRange> initial,
                                 QWidget *parent)
    : QDialog(parent), m_first(first), m_last(last)
{
    setObjectName(QStringLiteral("dateRangePicker"));
    setWindowTitle(QStringLiteral("Select period"));
    setModal(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);
    auto *title = ui::label(QStringLiteral("Select period"), theme::Text::Title,
                            QColor(theme::inkStrong), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(title);
    m_summary = ui::label(QString(), theme::Text::BodyStrong, QColor(theme::ink), this);
    m_summary->setObjectName(QStringLiteral("rangeSummary"));
    column->addWidget(m_summary);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("calendar"));
    m_calendar->setLocale(QLocale(QLocale::English));
    m_calendar->setMinimumDate(first);
    m_calendar->setMaximumDate(last);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setMinimumSize(320, 260);
    column->addWidget(m_calendar);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setProperty("flat", true);
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_save->setProperty("filled", true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateRangePicker::choose);
    // Start is clamped first and the end is then clamped against that start, so start never comes
    // after end. An initial period that ends before its clamped start becomes a one-day period,
    // and the calendar opens on the end's month.
    if (initial && initial->start.isValid() && initial->end.isValid()) {
        m_start = std::clamp(initial->start, first, last);
        m_end = std::clamp(initial->end, m_start, last);
        m_calendar->setSelectedDate(m_end);
    } else {
        // With no usable initial period nothing is picked, so Save starts disabled; the calendar
        // still opens on the last selectable day.
        m_calendar->setSelectedDate(last);
    }
    refresh();
}

void DateRangePicker::choose(QDate d)
{
    // Out-of-span clicks are dropped here as well as by the calendar's minimum and maximum, so
    // choose() holds the span rule when it is called directly.
    if (!d.isValid() || d < m_first || d > m_last)
        return;
    // Three cases start over from the clicked day: nothing picked yet, a full period already
    // picked (a third click), or a click before the start. Any other click sets the end, which may
    // equal the start.
    if (!m_start.isValid() || m_end.isValid() || d < m_start) {
        m_start = d;
        m_end = QDate();
    } else {
        m_end = d;
    }
    refresh();
}

std::optional<DateRange> DateRangePicker::range() const
{
    if (!m_start.isValid())
        return std::nullopt;
    // A start with no end yet gives a one-day period, so Save can confirm a single day.
    return DateRange{m_start, m_end.isValid() ? m_end : m_start};
}

void DateRangePicker::refresh()
{
    // Clear the span painted before, then paint the current one.
    for (QDate d = m_painted.start; d.isValid() && d <= m_painted.end; d = d.addDays(1))
        m_calendar->setDateTextFormat(d, QTextCharFormat());
    // m_painted remembers exactly the days formatted here, so the next refresh resets only those
    // days and not the whole calendar.
    const auto r = range();
    if (r) {
        QTextCharFormat inside;
        inside.setBackground(QColor(theme::rangeTint));
        inside.setForeground(QColor(theme::navy));
        QTextCharFormat edge;
        edge.setBackground(QColor(theme::navy));
        edge.setForeground(Qt::white);
        edge.setFontWeight(QFont::Bold);
        // Both ends get the edge look; a one-day period is a single edge day.
        for (QDate d = r->start; d <= r->end; d = d.addDays(1))
            m_calendar->setDateTextFormat(d, (d == r->start || d == r->end) ? edge : inside);
        m_painted = *r;
    } else {
        m_painted = DateRange{};
    }
    // While only the start is picked, From and To both show it, matching what range() would
    // return.
    m_summary->setText(QStringLiteral("From  %1    To  %2")
                           .arg(day(m_start), day(m_end.isValid() ? m_end : m_start)));
    // Save is enabled only once a start exists, so accepting always has a period to read.
    m_save->setEnabled(r.has_value());
}

QCoro::Task<std::optional<DateRange>>
DateRangePicker::pick(QWidget *context, QDate first, QDate last, std::optional<DateRange> initial)
{
    // The parent is the context's top-level window; a null context leaves the dialog without a
    // parent. WA_DeleteOnClose frees it on close, so nothing deletes it here.
    auto *dialog = new DateRangePicker(first, last, initial, context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    std::function<std::optional<DateRange>()> read = [dialog] { return dialog->range(); };
    auto done = dialogs::open(dialog, read);
    const std::optional<std::optional<DateRange>> range = co_await done;
    // The awaited value nests two optionals; an empty outer one, or an empty range inside it, both
    // end as nullopt.
    co_return range ? *range : std::nullopt;
}
