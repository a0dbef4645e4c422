// The period chips on fixed dates, and the custom period through our date-range picker.

#include "components/chip_button.h"
#include "components/date_presets.h"
#include "components/date_range_picker.h"
#include "testing.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QtTest>

// Registers std::optional<DateRange> with Qt's meta-type system, which QTest::addColumn and QFETCH
// need to carry the optional through the data tables.
Q_DECLARE_METATYPE(std::optional<DateRange>)

namespace {
// Wraps two dates into an engaged optional so data rows and constructors take a period in one
// call; a becomes the start, as the custom label "1 Mar – 15 Mar" further down relies on.
std::optional<DateRange> range(QDate a, QDate b)
{
    return DateRange{a, b};
}
} // namespace

// Every expected date below is worked out from the "today" pinned in init, so the presets give the
// same periods on any machine and any day.
class TestDatePresets : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    void init()
    {
        // The shared test environment is reset before today is pinned, so each test starts without
        // state left by the one before.
        env->reset();
        DatePresets::setToday(QDate(2025, 1, 10));
    }
    // Clears the pinned day so nothing after this test computes periods from 10 Jan 2025.
    void cleanup() { DatePresets::setToday(std::nullopt); }

    // Worked from today = 10 Jan 2025: seven days ending today start six days earlier, on 4 Jan,
    // both ends included; this month runs from the 1st to today; last month seen from January
    // falls in the previous year, 1–31 Dec 2024; "all" is an empty optional, meaning no period.
    void chipsGiveTheirPeriods_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<std::optional<DateRange>>("expected");
        QTest::newRow("All") << "all" << std::optional<DateRange>();
        QTest::newRow("Today") << "today" << range(QDate(2025, 1, 10), QDate(2025, 1, 10));
        QTest::newRow("7 days") << "7days" << range(QDate(2025, 1, 4), QDate(2025, 1, 10));
        QTest::newRow("This month") << "thisMonth" << range(QDate(2025, 1, 1), QDate(2025, 1, 10));
        QTest::newRow("Last month in January")
            << "lastMonth" << range(QDate(2024, 12, 1), QDate(2024, 12, 31));
    }
    void chipsGiveTheirPeriods()
    {
        QFETCH(QString, chip);
        QFETCH(std::optional<DateRange>, expected);
        QList<std::optional<DateRange>> got;
        // The initial value is this month, so a click on another chip is a change of selection;
        // the callback appends each reported value so the test can count reports as well as read
        // them.
        auto *presets = new DatePresets(DatePresets::thisMonth(),
                                        [&](std::optional<DateRange> r) { got << r; });
        testing::showInWindow(presets, 412, 100);
        QTest::mouseClick(presets->chip(chip), Qt::LeftButton);
        // Exactly one report per click; a second entry would mean the chip reported twice.
        QCOMPARE(got.size(), 1);
        // Emptiness is compared first so the dereferences below only run when both sides hold a
        // period.
        QCOMPARE(got.first().has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(got.first()->start, expected->start);
            QCOMPARE(got.first()->end, expected->end);
        }
    }

    // Cases around the end of a month: on 31 Mar 2024, February of a leap year ends on the 29th;
    // on 1 May 2025, the first day of a month, last month is all of April, ending on the 30th.
    void lastMonthAcrossOtherMonths_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("March, leap year")
            << QDate(2024, 3, 31) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        QTest::newRow("first of month")
            << QDate(2025, 5, 1) << QDate(2025, 4, 1) << QDate(2025, 4, 30);
    }
    void lastMonthAcrossOtherMonths()
    {
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        // Calls the static list builder with an explicit day instead of the pinned one, so other
        // months can be tried without touching setToday.
        const auto list = DatePresets::presets(today, false);
        // The test relies on lastMonth being the final entry of the list.
        QCOMPARE(list.last().key, QStringLiteral("lastMonth"));
        QCOMPARE(list.last().range->start, first);
        QCOMPARE(list.last().range->end, last);
    }

    void thisMonthIsTheDefaultPeriod()
    {
        // Uses the pinned day: 1 Jan 2025 to 10 Jan 2025.
        const DateRange r = DatePresets::thisMonth();
        QCOMPARE(r.start, QDate(2025, 1, 1));
        QCOMPARE(r.end, QDate(2025, 1, 10));
        // The query form of a period is an object with "from" and "to" as ISO dates.
        QCOMPARE(r.query(), (json::object{{"from", "2025-01-01"}, {"to", "2025-01-10"}}));
    }

    void theValueSelectsItsChip()
    {
        // No callback is given, and the widget is never shown: only the selection state is read.
        DatePresets presets(range(QDate(2025, 1, 10), QDate(2025, 1, 10)), {});
        // A one-day period on today matches the "today" preset exactly, so that chip is selected
        // and the custom chip keeps its plain label.
        QVERIFY(presets.chip(QStringLiteral("today"))->isSelected());
        QVERIFY(!presets.chip(QStringLiteral("all"))->isSelected());
        QVERIFY(!presets.chip(QStringLiteral("custom"))->isSelected());
        QCOMPARE(presets.customText(), QStringLiteral("Custom"));
        // An empty value moves the selection to "all".
        presets.setValue(std::nullopt);
        QVERIFY(presets.chip(QStringLiteral("all"))->isSelected());
        QVERIFY(!presets.chip(QStringLiteral("today"))->isSelected());
    }

    void aCustomPeriodShowsOnTheLastChip()
    {
        // 1–15 March 2025 matches no preset, so it can only be shown as a custom period.
        DatePresets presets(range(QDate(2025, 3, 1), QDate(2025, 3, 15)), {});
        // The label gives day and short month name for each end, joined by an en dash.
        QCOMPARE(presets.customText(), QStringLiteral("1 Mar – 15 Mar"));
        QCOMPARE(presets.chip(QStringLiteral("custom"))->text(), QStringLiteral("1 Mar – 15 Mar"));
        QVERIFY(presets.chip(QStringLiteral("custom"))->isSelected());
        for (const char *key : {"all", "today", "7days", "thisMonth", "lastMonth"})
            QVERIFY(!presets.chip(QLatin1String(key))->isSelected());
    }

    void withoutAllAndNoValueNothingIsSelected()
    {
        // The third argument false builds the chips without "all", so chip("all") returns null.
        DatePresets presets(std::nullopt, {}, false);
        QVERIFY(!presets.chip(QStringLiteral("all")));
        // With no value and no "all" chip, no chip matches, so none is selected.
        for (const char *key : {"today", "7days", "thisMonth", "lastMonth", "custom"})
            QVERIFY(!presets.chip(QLatin1String(key))->isSelected());
        QCOMPARE(presets.customText(), QStringLiteral("Custom"));
    }

    void tappingTheSelectedChipReportsAgain()
    {
        int calls = 0;
        // Starts on today's period, so the first click lands on an already-selected chip.
        auto *presets = new DatePresets(range(QDate(2025, 1, 10), QDate(2025, 1, 10)),
                                        [&](std::optional<DateRange>) { ++calls; });
        testing::showInWindow(presets, 600, 100);
        QTest::mouseClick(presets->chip(QStringLiteral("today")), Qt::LeftButton);
        QTest::mouseClick(presets->chip(QStringLiteral("today")), Qt::LeftButton);
        // Two clicks give two reports: selecting the chip that is already selected still reports.
        QCOMPARE(calls, 2);
    }

    void customOpensThePickerAndReportsTheConfirmedPeriod()
    {
        QList<std::optional<DateRange>> got;
        auto *presets = new DatePresets(DatePresets::thisMonth(),
                                        [&](std::optional<DateRange> r) { got << r; });
        testing::showInWindow(presets, 600, 500);
        // The picker opens asynchronously, so the loop below polls the window until it is found by
        // its object name and is visible.
        QTest::mouseClick(presets->chip(QStringLiteral("custom")), Qt::LeftButton);
        DateRangePicker *picker = nullptr;
        QVERIFY(testing::waitUntil([&] {
            picker =
                presets->window()->findChild<DateRangePicker *>(QStringLiteral("dateRangePicker"));
            return picker && picker->isVisible();
        }));
        // Picking is bounded from 1 Jan 2020 up to the pinned today.
        QCOMPARE(picker->calendar()->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(picker->calendar()->maximumDate(), QDate(2025, 1, 10));
        // Preselected with the value.
        QCOMPARE(picker->range()->start, QDate(2025, 1, 1));
        // Days after today cannot be picked; a day before the first restarts the period.
        picker->choose(QDate(2024, 12, 20));
        // Traced: 20 Dec begins a period; 1 Feb is past the 10 Jan maximum and is ignored; 5 Dec
        // comes before 20 Dec and begins anew; 24 Dec closes it, giving 5–24 Dec.
        picker->choose(QDate(2025, 2, 1));
        picker->choose(QDate(2024, 12, 5));
        picker->choose(QDate(2024, 12, 24));
        QCOMPARE(picker->range()->start, QDate(2024, 12, 5));
        QCOMPARE(picker->range()->end, QDate(2024, 12, 24));
        // The confirmed period reaches the callback only after Save, and asynchronously, hence the
        // wait.
        picker->saveButton()->click();
        QVERIFY(testing::waitUntil([&] { return got.size() == 1; }));
        QCOMPARE(got.first()->start, QDate(2024, 12, 5));
        QCOMPARE(got.first()->end, QDate(2024, 12, 24));
    }

    void cancellingThePickerChangesNothing()
    {
        int calls = 0;
        // With no value there is nothing to preselect, so the picker opens without a range.
        auto *presets = new DatePresets(std::nullopt, [&](std::optional<DateRange>) { ++calls; });
        testing::showInWindow(presets, 600, 500);
        QTest::mouseClick(presets->chip(QStringLiteral("custom")), Qt::LeftButton);
        DateRangePicker *picker = nullptr;
        QVERIFY(testing::waitUntil([&] {
            picker = presets->window()->findChild<DateRangePicker *>();
            return picker && picker->isVisible();
        }));
        // Save stays disabled until a period is chosen.
        QVERIFY(!picker->saveButton()->isEnabled());
        testing::find<QPushButton>(picker, QStringLiteral("cancelButton"))->click();
        // Cancel closes the picker; the wait ends once no picker is left in the window.
        QVERIFY(
            testing::waitUntil([&] { return !presets->window()->findChild<DateRangePicker *>(); }));
        // Lets any queued report be delivered before checking that none came.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }
};

QTEST_MAIN(TestDatePresets)
#include "tst_date_presets.moc"
