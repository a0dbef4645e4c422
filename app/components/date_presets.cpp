/*
 * Shows date-range presets as chips in a scrolling ChipRow, followed by a Custom chip that opens a
 * range picker. The presets are computed from today's date, which setToday can fix for every
 * instance. m_chips holds one chip per preset in list order, with Custom last. A tap only reports
 * a range through m_onChanged; the selection changes when the owner calls setValue, which reruns
 * rebuild. rebuild marks the matching chip, sets the Custom chip's text and scrolls the selected
 * chips into view.
 */
#include "components/date_presets.h"

#include "components/chip_button.h"
#include "components/chip_row.h"
#include "components/date_range_picker.h"
#include "ui/nav.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>

namespace {

std::optional<QDate> &fixedToday()
{
    // One shared slot: a fixed date set here applies to every instance until it is cleared with
    // nullopt.
    static std::optional<QDate> d;
    return d;
}

} // namespace

DatePresets::DatePresets(std::optional<DateRange> value, OnChanged onChanged, bool allowAll,
                         QWidget *parent)
    : QWidget(parent), m_value(value), m_onChanged(std::move(onChanged)), m_allowAll(allowAll)
{
    setObjectName(QStringLiteral("datePresets"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_strip = new ChipRow(this);
    m_strip->setObjectName(QStringLiteral("presetScroll"));
    m_strip->strip()->setObjectName(QStringLiteral("presetStrip"));
    m_strip->row()->setContentsMargins(0, 4, 0, 4);
    m_strip->setFixedHeight(42);
    outer->addWidget(m_strip);
    setFixedHeight(42);

    QList<Preset> list = presets(today(), m_allowAll);
    for (const Preset &p : list) {
        auto *chip = new ChipButton(p.label, {}, m_strip->strip());
        chip->setObjectName(QStringLiteral("chip_") + p.key);
        m_strip->addChip(chip);
        m_chips << chip;
        // Only the key is captured; the range is worked out again at tap time, so a chip built
        // yesterday still reports today's period.
        connect(chip, &QAbstractButton::clicked, this, [this, key = p.key] {
            // The period is taken from today's date at the moment of the tap.
            for (const Preset &now : presets(today(), m_allowAll)) {
                if (now.key == key && m_onChanged)
                    m_onChanged(now.range);
            }
        });
    }
    auto *custom =
        new ChipButton(QStringLiteral("Custom"), QStringLiteral("date_range"), m_strip->strip());
    custom->setObjectName(QStringLiteral("chip_custom"));
    m_strip->addChip(custom);
    m_chips << custom;
    connect(custom, &QAbstractButton::clicked, this, [this] { _pickCustom(); });
    m_strip->addStretch();
    rebuild();
}

QDate DatePresets::today()
{
    return fixedToday() ? *fixedToday() : QDate::currentDate();
}

void DatePresets::setToday(std::optional<QDate> fixed)
{
    fixedToday() = fixed;
}

DateRange DatePresets::thisMonth()
{
    const QDate t = today();
    // On 15 March this gives 1 March to 15 March.
    return DateRange{QDate(t.year(), t.month(), 1), t};
}

QList<DatePresets::Preset> DatePresets::presets(QDate t, bool allowAll)
{
    QList<Preset> out;
    if (allowAll)
        out.push_back({QStringLiteral("all"), QStringLiteral("All"), std::nullopt});
    out.push_back({QStringLiteral("today"), QStringLiteral("Today"), DateRange{t, t}});
    // Both ends are included, so today 10 March gives 4 to 10 March.
    out.push_back({QStringLiteral("7days"), QStringLiteral("7 days"), DateRange{t.addDays(-6), t}});
    const QDate firstOfMonth(t.year(), t.month(), 1);
    out.push_back(
        {QStringLiteral("thisMonth"), QStringLiteral("This month"), DateRange{firstOfMonth, t}});
    const QDate firstOfLast = firstOfMonth.addMonths(-1);
    out.push_back({QStringLiteral("lastMonth"), QStringLiteral("Last month"),
                   DateRange{firstOfLast, firstOfMonth.addDays(-1)}});
    return out;
}

void DatePresets::setValue(std::optional<DateRange> value)
{
    m_value = value;
    rebuild();
}

QString DatePresets::customText() const
{
    if (!m_value)
        return QStringLiteral("Custom");
    for (const Preset &p : presets(today(), m_allowAll)) {
        // A value that equals a preset is shown by that preset's chip, so Custom keeps its own
        // label.
        if (p.range && *p.range == *m_value)
            return QStringLiteral("Custom");
    }
    const QLocale en(QLocale::English);
    // Any other range is written in English as "3 Jan – 9 Feb".
    return en.toString(m_value->start, QStringLiteral("d MMM")) + QStringLiteral(" – ") +
           en.toString(m_value->end, QStringLiteral("d MMM"));
}

ChipButton *DatePresets::chip(const QString &key) const
{
    // Looks the chip up by its object name; an unknown key gives null.
    return findChild<ChipButton *>(QStringLiteral("chip_") + key);
}

void DatePresets::rebuild()
{
    // The day is recorded so that showEvent can tell when the chips are out of date.
    m_builtFor = today();
    const QList<Preset> list = presets(m_builtFor, m_allowAll);
    bool anyPreset = false;
    for (int i = 0; i < list.size(); ++i) {
        const Preset &p = list.at(i);
        const bool selected =
            (!p.range && !m_value) || (p.range && m_value && *p.range == *m_value);
        anyPreset = anyPreset || selected;
        // The chip at index i matches preset i. The list keeps its length because m_allowAll is
        // fixed at construction.
        m_chips.at(i)->setSelected(selected);
    }
    ChipButton *custom = m_chips.last();
    custom->setText(customText());
    // Custom is selected only for a set value that matches no preset, which is exactly when its
    // text is not "Custom".
    custom->setSelected(m_value.has_value() && customText() != QLatin1String("Custom"));
    custom->updateGeometry();
    // On the first of a month, Today and This month hold the same range and both are selected.
    // ChipRow keeps the last chip passed, so This month is the one scrolled into view.
    for (ChipButton *chip : m_chips)
        if (chip->isSelected())
            m_strip->showChip(chip);
}

void DatePresets::showEvent(QShowEvent *)
{
    // Chips are built from today's date each time they are drawn; a day may have passed.
    if (m_builtFor != today())
        rebuild();
}

QCoro::Task<void> DatePresets::_pickCustom()
{
    QPointer<DatePresets> self = this;
    // The picker allows days from 1 January 2020 to today and starts at the current value.
    const auto picked = co_await DateRangePicker::pick(this, QDate(2020, 1, 1), today(), m_value);
    // Nothing is reported when the widget is gone or closed, or when the user cancelled.
    if (!self || !nav::isOpen(self) || !picked)
        co_return;
    if (m_onChanged)
        m_onChanged(picked);
}
