// A row of chips that scrolls sideways: an arrow shows at each edge where chips lie out of view
// (and none where they all fit), pressing an arrow scrolls that way, and the chosen chip (a
// period chosen before the row was shown, a chip reached by Tab) comes whole into view.

#include "components/chip_button.h"
#include "components/chip_row.h"
#include "components/date_presets.h"
#include "testing.h"

#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

namespace {

const QStringList labels = {QStringLiteral("All"),       QStringLiteral("In stock"),
                            QStringLiteral("Low stock"), QStringLiteral("Out of stock"),
                            QStringLiteral("Inactive"),  QStringLiteral("Recently added")};

// Whether the widget stands whole inside the row's view, clear of the arrows.
bool wholeInView(ChipRow *row, QWidget *chip)
{
    const QRect seen(row->viewport()->mapTo(row, QPoint()), row->viewport()->size());
    const QRect at(chip->mapTo(row, QPoint()), chip->size());
    QRect clear = seen;
    if (row->startArrow()->isVisible())
        clear.setLeft(row->startArrow()->geometry().right() + 1);
    if (row->endArrow()->isVisible())
        clear.setRight(row->endArrow()->geometry().left() - 1);
    return clear.contains(at);
}

} // namespace

class TestChipRow : public QObject {
    Q_OBJECT
    testing::Env env;

    ChipRow *rowOf(int width, QList<ChipButton *> *chips = nullptr)
    {
        auto *row = new ChipRow();
        for (const QString &label : labels) {
            auto *chip = new ChipButton(label);
            chip->setObjectName(QStringLiteral("chip_") + label);
            row->addChip(chip);
            if (chips)
                *chips << chip;
        }
        row->addStretch();
        row->setFixedHeight(40);
        testing::showInWindow(row, width, 60);
        testing::flushPostedEvents();
        return row;
    }

private Q_SLOTS:
    void init() { env->reset(); }

    void arrowsShowWhereChipsAreCut_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cut");
        QTest::newRow("phone width") << 300 << true;
        QTest::newRow("room for every chip") << 1000 << false;
    }
    void arrowsShowWhereChipsAreCut()
    {
        QFETCH(int, width);
        QFETCH(bool, cut);
        ChipRow *row = rowOf(width);
        // At the start nothing lies before the first chip.
        QVERIFY(!row->startArrow()->isVisible());
        QCOMPARE(row->endArrow()->isVisible(), cut);
        QCOMPARE(row->cutAtEnd(), cut);
        if (!cut)
            return;
        // The end arrow scrolls a step; at the far end the start arrow shows instead.
        QTest::mouseClick(row->endArrow(), Qt::LeftButton);
        QVERIFY(row->horizontalScrollBar()->value() > 0);
        QVERIFY(row->startArrow()->isVisible());
        while (row->endArrow()->isVisible())
            QTest::mouseClick(row->endArrow(), Qt::LeftButton);
        QCOMPARE(row->horizontalScrollBar()->value(), row->horizontalScrollBar()->maximum());
        QTest::mouseClick(row->startArrow(), Qt::LeftButton);
        QVERIFY(row->endArrow()->isVisible());
    }

    void chosenChipComesIntoView_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::newRow("the last chip") << int(labels.size() - 1);
        QTest::newRow("a middle chip") << 3;
        QTest::newRow("back to the first") << 0;
    }
    void chosenChipComesIntoView()
    {
        QFETCH(int, chosen);
        QList<ChipButton *> chips;
        ChipRow *row = rowOf(260, &chips);
        row->showChip(chips.last());
        row->showChip(chips.at(chosen));
        QVERIFY(wholeInView(row, chips.at(chosen)));
    }

    void chipReachedByTabComesIntoView()
    {
        QList<ChipButton *> chips;
        ChipRow *row = rowOf(260, &chips);
        QVERIFY(!wholeInView(row, chips.last()));
        chips.last()->setFocus(Qt::TabFocusReason);
        QVERIFY(wholeInView(row, chips.last()));
    }

    // A period chosen before the strip is shown is in sight once it is.
    void chosenPeriodInSightAtPhoneWidth()
    {
        DatePresets::setToday(QDate(2025, 4, 13));
        auto *presets = new DatePresets(DateRange{QDate(2025, 3, 1), QDate(2025, 3, 31)}, {});
        testing::showInWindow(presets, 300, 60);
        testing::flushPostedEvents();
        auto *row = presets->findChild<ChipRow *>();
        QVERIFY(row);
        ChipButton *lastMonth = presets->chip(QStringLiteral("lastMonth"));
        QVERIFY(lastMonth->isSelected());
        QVERIFY(wholeInView(row, lastMonth));
        QVERIFY(row->startArrow()->isVisible());
        DatePresets::setToday(std::nullopt);
    }
};

QTEST_MAIN(TestChipRow)
#include "tst_chip_row.moc"
