// The list that builds only the rows in view: how many rows a long list makes, rows of
// different heights measured as they come, the view held still when rows above it change,
// more rows at the end, the keyboard walking the rows in order, and header and footer.

#include "components/card_list.h"
#include "testing.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Row i as a button of a fixed height (heights may differ by row).
CardList::Builder buttons(std::function<int(int)> height)
{
    return [height](int i) -> QWidget * {
        auto *b = new QPushButton(QStringLiteral("Row %1").arg(i));
        b->setObjectName(QStringLiteral("row_%1").arg(i));
        b->setFocusPolicy(Qt::StrongFocus);
        b->setFixedHeight(height(i));
        return b;
    };
}

// Row i as a label, which takes no keyboard (a row with the keyboard is kept wherever it is).
CardList::Builder labels(std::function<int(int)> height)
{
    return [height](int i) -> QWidget * {
        auto *l = new QLabel(QStringLiteral("Row %1").arg(i));
        l->setFixedHeight(height(i));
        return l;
    };
}

int indexOf(QWidget *w)
{
    return w ? w->objectName().mid(4).toInt() : -1;
}

} // namespace

class TestCardList : public QObject {
    Q_OBJECT
    testing::Env env;

    CardList *show(CardList::Builder builder, int count, int height = 600)
    {
        auto *list = new CardList();
        list->setBuilder(std::move(builder));
        list->setCount(count);
        testing::showInWindow(list, 400, height);
        testing::flushPostedEvents();
        return list;
    }

private Q_SLOTS:
    void init() { env->reset(); }

    void aLongListMakesOnlyTheRowsInViewAndAMargin_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("3,000 rows") << 3000;
        QTest::newRow("100,000 rows") << 100000;
    }
    void aLongListMakesOnlyTheRowsInViewAndAMargin()
    {
        QFETCH(int, count);
        CardList *list = show(labels([](int) { return 50; }), count);
        // 600 px of view and a margin below: about two dozen rows, not thousands.
        QVERIFY(list->rowsBuilt() > 0);
        QVERIFY2(list->rowsBuilt() <= 30, qPrintable(QString::number(list->rowsBuilt())));
        QCOMPARE(list->madeIndexes().first(), 0);
        QCOMPARE(list->contentHeight(), count * 50);
        QCOMPARE(list->verticalScrollBar()->maximum(), count * 50 - list->viewport()->height());

        // Far down: the rows there are made, those left behind are let go of.
        QScrollBar *bar = list->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        const int middle = bar->value() / 50;
        QVERIFY(list->rowWidget(middle));
        QVERIFY(!list->rowWidget(0));
        QVERIFY(list->madeRows().size() <= 40);
        bar->setValue(bar->maximum());
        QVERIFY(list->rowWidget(count - 1));
        QVERIFY(list->madeRows().size() <= 40);
        QVERIFY(list->rowsBuilt() <= 100);
        // What is shown sits where it belongs: the last row at the bottom of the view.
        QWidget *last = list->rowWidget(count - 1);
        QCOMPARE(last->geometry().bottom(), list->viewport()->height() - 1);
    }

    // The rows in view are made at once; the margin follows a few rows per turn of the event
    // loop, so that a jump far down holds the window up only for what can be seen.
    void theMarginIsMadeOverTheNextTurns()
    {
        auto *list = new CardList();
        list->setBuilder(labels([](int) { return 50; }));
        list->setCount(1000);
        testing::showInWindow(list, 400, 600);
        QScrollBar *bar = list->verticalScrollBar();
        const int before = list->rowsBuilt();
        bar->setValue(500 * 50); // rows 500 to 511 in view
        QList<int> made = list->madeIndexes();
        for (int i = 500; i < 512; ++i)
            QVERIFY2(made.contains(i), qPrintable(QString::number(i)));
        QVERIFY(list->rowsBuilt() - before <= 12 + 2);
        testing::flushPostedEvents();
        QTRY_VERIFY(list->madeIndexes().contains(500 - 6) && list->madeIndexes().contains(511 + 6));
    }

    // Rows are styled as they are shown rather than as they are built (styling a row as it
    // was built, and again when the list placed it, was most of what a row cost): what shows
    // has the sheet's look all the same, and is measured with it.
    void rowsShowWithTheSheetsLook()
    {
        auto *list = new CardList();
        list->setBuilder([](int i) -> QWidget * {
            auto *row = new QWidget();
            auto *column = new QVBoxLayout(row);
            auto *l = new QLabel(QStringLiteral("Row %1").arg(i));
            l->setObjectName(QStringLiteral("figure_%1").arg(i));
            theme::text(l, theme::Text::FigureLarge, QColor(theme::red));
            column->addWidget(l);
            return row;
        });
        list->setCount(50);
        testing::showInWindow(list, 400, 600);
        testing::flushPostedEvents();
        auto *figure = list->findChild<QLabel *>(QStringLiteral("figure_0"));
        QVERIFY(figure);
        QCOMPARE(figure->font().pixelSize(), theme::look(theme::Text::FigureLarge).px);
        QCOMPARE(figure->palette().color(QPalette::WindowText), QColor(theme::red));
        QVERIFY(list->rowWidget(0)->height() >= QFontMetrics(figure->font()).height());
    }

    // Heights are known only once a row is made: the range follows what was measured, and the
    // rows in view stay put when rows above them turn out taller than counted.
    void rowsAreMeasuredAsTheyComeAndTheViewHoldsStill()
    {
        CardList *list = show(labels([](int i) { return i < 1000 ? 40 : 90; }), 2000);
        QCOMPARE(list->contentHeight(), 2000 * 40); // counted at the first rows' height
        QScrollBar *bar = list->verticalScrollBar();
        bar->setValue(1500 * 40); // row 1500 at the top, as counted
        QWidget *top = list->rowWidget(1500);
        QVERIFY(top);
        const int y = top->y();
        // Rows above it that come into the margin are measured; the row keeps its place.
        bar->setValue(bar->value() - 200);
        bar->setValue(bar->value() + 200);
        QCOMPARE(top->y(), y);
        QVERIFY(list->contentHeight() > 2000 * 40);
    }

    // A row kept beyond the margin (made when the view was lower, not yet let go of) that
    // changes its height is placed at its new height, not at the one it had.
    void aRowKeptBeyondTheMarginIsMeasuredWhenItChanges()
    {
        CardList *list = show(labels([](int) { return 50; }), 100);
        QScrollBar *bar = list->verticalScrollBar();
        bar->setValue(300); // rows down to 1,200 px are made
        testing::flushPostedEvents();
        bar->setValue(0); // 900 px measured again, rows down to 1,200 px kept
        testing::flushPostedEvents();
        auto *kept = qobject_cast<QLabel *>(list->rowWidget(20));
        QVERIFY(kept);
        kept->setFixedHeight(80);
        testing::flushPostedEvents();
        QVERIFY(list->rowWidget(21));
        QCOMPARE(list->rowWidget(21)->y(), kept->y() + 80);
        QCOMPARE(list->contentHeight(), 99 * 50 + 80);
    }

    void moreRowsKeepTheRowsMadeAndAResetMakesThemAnew()
    {
        int made = 0;
        auto builder = buttons([](int) { return 50; });
        CardList *list = show(
            [&](int i) {
                ++made;
                return builder(i);
            },
            3);
        QCOMPARE(made, 3);
        QWidget *first = list->rowWidget(0);
        list->setCount(5);
        QCOMPARE(made, 5);
        QCOMPARE(list->rowWidget(0), first);
        list->reset(2);
        QCOMPARE(made, 7);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->madeIndexes(), (QList<int>{0, 1}));
        list->setCount(0);
        QVERIFY(list->madeRows().isEmpty());
    }

    // Tab and Shift+Tab go from row to row in order, past the rows made at first; the row
    // with the keyboard is in view and is never let go of.
    void theKeyboardWalksTheRowsInOrder()
    {
        CardList *list = show(buttons([](int i) { return 40 + (i % 3) * 10; }), 500, 300);
        list->rowWidget(0)->setFocus(Qt::TabFocusReason);
        for (int i = 1; i <= 60; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            QCOMPARE(indexOf(focus), i);
            QVERIFY(list->viewport()->rect().contains(
                QRect(focus->mapTo(list->viewport(), QPoint(0, 0)), focus->size())));
        }
        QVERIFY(!list->rowWidget(0));
        for (int i = 59; i >= 40; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(indexOf(QApplication::focusWidget()), i);
        }
        // Scrolled far away, the row with the keyboard stays.
        QWidget *focus = QApplication::focusWidget();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QCOMPARE(list->rowWidget(40), focus);
    }

    void headerAndFooterScrollWithTheRows()
    {
        auto *list = new CardList();
        auto *header = new QLabel(QStringLiteral("Summary"));
        header->setFixedHeight(80);
        auto *footer = new QLabel(QStringLiteral("Loading"));
        footer->setFixedHeight(30);
        list->setHeader(header);
        list->setFooter(footer);
        list->setRowMargins(QMargins(12, 10, 12, 20));
        list->setSpacing(6);
        list->setBuilder(labels([](int) { return 50; }));
        list->setCount(100);
        testing::showInWindow(list, 400, 600);
        testing::flushPostedEvents();
        QCOMPARE(header->y(), 0);
        QCOMPARE(list->rowWidget(0)->geometry(), QRect(12, 90, list->viewport()->width() - 24, 50));
        QCOMPARE(list->rowWidget(1)->y(), 90 + 56);
        QCOMPARE(list->contentHeight(), 80 + 10 + 100 * 56 - 6 + 20 + 30);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        QCOMPARE(footer->geometry().bottom(), list->viewport()->height() - 1);
        // A footer that hides takes no room.
        footer->hide();
        testing::flushPostedEvents();
        QCOMPARE(list->contentHeight(), 80 + 10 + 100 * 56 - 6 + 20);
    }
};

QTEST_MAIN(TestCardList)
#include "tst_card_list.moc"
