// Where a change on its way holds: the screen it belongs to and the dialog the user started it
// from, with nothing written for it in the dialog; a dialog open when the program starts a step
// by itself (a question before closing) stays the user's to answer. A press refused meanwhile
// moves no keyboard, a date's box looks held as every input does, and "Saving… wait for the
// answer" ends with the change it was said of.

#include "components/date_pick.h"
#include "components/field.h"
#include "testing.h"
#include "ui/dialogs.h"
#include "ui/leave.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/save_runner.h"

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {

// A dialog over the window with a Quantity field and a button.
struct Dialog {
    QDialog *dialog;
    Field *field;
    QPushButton *button;
};

Dialog dialogOver(QWidget *window, const QString &button)
{
    auto *dialog = new QDialog(window);
    auto *layout = new QVBoxLayout(dialog);
    auto *field = new Field(QStringLiteral("Quantity"), 1, dialog);
    auto *press = new QPushButton(button, dialog);
    layout->addWidget(field);
    layout->addWidget(press);
    dialog->resize(380, 200);
    return {dialog, field, press};
}

// The framed box a field's input sits in.
QWidget *boxOf(QWidget *input)
{
    for (QWidget *w = input->parentWidget(); w; w = w->parentWidget())
        if (w->property("inputFrame").toBool())
            return w;
    return nullptr;
}

QColor colourInside(QWidget *box)
{
    return box->grab().toImage().pixelColor(4, box->height() / 2);
}

} // namespace

class TestHolds : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    void init() { env->reset(); }

    // The screen's save pressed in a dialog over it (a runner of the screen, the dialog's own
    // Save): the dialog is held as the screen is. Its input takes no typing and looks held, a
    // press on it does nothing and says why, and it is all as it was once the answer is in.
    void theDialogAChangeWasStartedFromIsHeld()
    {
        auto *screen = new QWidget();
        auto *behind = new QLineEdit(screen);
        QWidget *window = testing::showInWindow(screen);
        QVERIFY(QTest::qWaitForWindowActive(window));
        Dialog d = dialogOver(window, QStringLiteral("Save"));
        std::unique_ptr<save::Hold> hold;
        QObject scope;
        connect(d.button, &QPushButton::clicked, &scope,
                [&hold, screen] { hold = std::make_unique<save::Hold>(screen); });
        auto answer = dialogs::open(d.dialog);
        QVERIFY(QTest::qWaitForWindowActive(d.dialog));
        QLineEdit *qty = d.field->lineEdit();
        QTest::mouseClick(qty, Qt::LeftButton);
        QTest::keyClicks(qty, QStringLiteral("2"));

        QTest::mouseClick(d.button, Qt::LeftButton);
        QVERIFY(hold);
        QVERIFY(save::underway(behind));
        QVERIFY(save::underway(qty));
        QVERIFY(save::underway(d.dialog));
        QVERIFY(qty->isReadOnly());
        QVERIFY(qty->property("held").toBool());
        QVERIFY(d.dialog->findChild<QWidget *>(QStringLiteral("heldVeil")));
        QTest::keyClicks(qty, QStringLiteral("9"));
        QTest::mouseClick(qty, Qt::LeftButton);
        QCOMPARE(qty->text(), QStringLiteral("2"));
        // Said in the window behind, where it covers none of the dialog's buttons.
        QCOMPARE(testing::toastText(window), leave::waitText());
        QVERIFY(testing::toastText(d.dialog).isEmpty());

        hold.reset();
        QVERIFY(!save::underway(qty));
        QVERIFY(!qty->isReadOnly());
        QVERIFY(!qty->property("held").toBool());
        QVERIFY(!d.dialog->findChild<QWidget *>(QStringLiteral("heldVeil")));
        QVERIFY(testing::toastText(window).isEmpty());
        QTest::keyClicks(qty, QStringLiteral("9"));
        QCOMPARE(qty->text(), QStringLiteral("29"));
        d.dialog->reject();
    }

    // A step the program takes by itself while a question is open over the screen (the payment
    // after the bill was read, with the log-out's question up): the screen is held, the question
    // is not, and it still answers. So also where the step comes on an answer that lands in the
    // turn of the event loop that handles a press in the question, queued before it: the press
    // was not where the step started.
    void aDialogOpenWhenTheProgramStartsAStepIsNotHeld_data()
    {
        QTest::addColumn<bool>("inTheTurnOfThePress");
        QTest::newRow("after a press") << false;
        QTest::newRow("in the turn of a press") << true;
    }
    void aDialogOpenWhenTheProgramStartsAStepIsNotHeld()
    {
        QFETCH(bool, inTheTurnOfThePress);
        auto *screen = new QWidget();
        new QLineEdit(screen);
        QWidget *window = testing::showInWindow(screen);
        Dialog d = dialogOver(window, QStringLiteral("Yes"));
        auto answer = dialogs::open(d.dialog);
        QVERIFY(QTest::qWaitForWindowActive(d.dialog));
        std::unique_ptr<save::Hold> step;
        QObject scope;
        const auto takeStep = [&step, screen] { step = std::make_unique<save::Hold>(screen); };
        if (inTheTurnOfThePress)
            QMetaObject::invokeMethod(&scope, takeStep, Qt::QueuedConnection);
        // The user was in the question a moment ago.
        QTest::mouseClick(d.field->lineEdit(), Qt::LeftButton);
        testing::flushPostedEvents();
        if (!inTheTurnOfThePress)
            takeStep();

        QVERIFY(step);
        QVERIFY(save::underway(screen));
        QVERIFY(!save::underway(d.field));
        QVERIFY(!d.field->lineEdit()->isReadOnly());
        QVERIFY(!d.dialog->findChild<QWidget *>(QStringLiteral("heldVeil")));
        bool pressed = false;
        connect(d.button, &QPushButton::clicked, &scope, [&pressed] { pressed = true; });
        QTest::mouseClick(d.button, Qt::LeftButton);
        QVERIFY(pressed);
        d.dialog->reject();
    }

    // A press on a held screen, on a field, a button or the page around them, leaves the
    // keyboard where it was, also where a part around the screen would take it; once the answer
    // is in, a press moves it again.
    void aRefusedPressMovesNoKeyboard()
    {
        auto *navigator = new nav::Navigator();
        navigator->push(new QWidget());
        auto *screen = new QWidget();
        auto *layout = new QVBoxLayout(screen);
        auto *first = new QLineEdit(screen);
        auto *second = new QLineEdit(screen);
        auto *button = new QPushButton(QStringLiteral("Go"), screen);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(button);
        layout->addStretch(1);
        navigator->push(screen);
        QWidget *window = testing::showInWindow(navigator);
        window->setFocusPolicy(Qt::ClickFocus);
        QVERIFY(QTest::qWaitForWindowActive(window));
        first->setFocus();
        QCOMPARE(QApplication::focusWidget(), first);

        auto hold = std::make_unique<save::Hold>(screen);
        for (QWidget *w :
             {static_cast<QWidget *>(second), static_cast<QWidget *>(button), screen}) {
            QTest::mouseClick(w, Qt::LeftButton);
            QTest::mouseDClick(w, Qt::LeftButton);
            QVERIFY2(QApplication::focusWidget() == first,
                     qPrintable(w->metaObject()->className()));
        }
        QCOMPARE(testing::toastText(screen), leave::waitText());

        hold.reset();
        QCOMPARE(window->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(second->focusPolicy(), Qt::StrongFocus);
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), second);
    }

    // A date's box, read-only by itself, looks held while its screen is, as the other inputs
    // do, and is a date's box again afterwards.
    void aDateBoxLooksHeld()
    {
        auto *screen = new QWidget();
        auto *layout = new QVBoxLayout(screen);
        auto *date = new Field(QStringLiteral("Date paid"), 1, screen);
        dates::makeDateBox(date, [] {});
        date->setText(QStringLiteral("01 Apr 2024"));
        auto *amount = new Field(QStringLiteral("Amount"), 1, screen);
        layout->addWidget(date);
        layout->addWidget(amount);
        testing::showInWindow(screen);
        QWidget *box = boxOf(date->lineEdit());
        QVERIFY(box);
        const QColor free = colourInside(box);

        auto hold = std::make_unique<save::Hold>(screen);
        QVERIFY(date->lineEdit()->property("held").toBool());
        QVERIFY(box->property("held").toBool());
        QCOMPARE(amount->lineEdit()->property("held").toBool(), true);
        // Drawn as the amount's box is while held.
        QCOMPARE(colourInside(box), colourInside(boxOf(amount->lineEdit())));
        QVERIFY(colourInside(box) != free);

        hold.reset();
        QVERIFY(!date->lineEdit()->property("held").toBool());
        QVERIFY(!box->property("held").toBool());
        QVERIFY(date->lineEdit()->isReadOnly());
        QVERIFY(!amount->lineEdit()->isReadOnly());
        QCOMPARE(colourInside(box), free);
    }

    // What the screen's own code sets meanwhile is its own: a page of text it makes read-only
    // during the wait stays read-only once the answer is in, as does a line it makes editable and
    // then read-only again; a line it makes editable stays so; an input it leaves alone is given
    // back editable, as it was.
    void whatTheScreenSetsMeanwhileStays_data()
    {
        QTest::addColumn<bool>("page");       // a page of text, else a line
        QTest::addColumn<QList<bool>>("set"); // the read-only states its code sets, in turn
        QTest::addColumn<bool>("after");
        QTest::newRow("page made read-only") << true << QList<bool>{true} << true;
        QTest::newRow("line made editable, then read-only")
            << false << QList<bool>{false, true} << true;
        QTest::newRow("line made editable") << false << QList<bool>{false} << false;
        QTest::newRow("page left alone") << true << QList<bool>{} << false;
        QTest::newRow("line left alone") << false << QList<bool>{} << false;
    }
    void whatTheScreenSetsMeanwhileStays()
    {
        QFETCH(bool, page);
        QFETCH(QList<bool>, set);
        QFETCH(bool, after);
        auto *screen = new QWidget();
        auto *layout = new QVBoxLayout(screen);
        auto *line = page ? nullptr : new QLineEdit(screen);
        auto *text = page ? new QPlainTextEdit(screen) : nullptr;
        layout->addWidget(line ? static_cast<QWidget *>(line) : text);
        testing::showInWindow(screen);
        const auto readOnly = [line, text] {
            return line ? line->isReadOnly() : text->isReadOnly();
        };

        auto hold = std::make_unique<save::Hold>(screen);
        QVERIFY(readOnly());
        for (const bool on : std::as_const(set)) {
            if (line)
                line->setReadOnly(on);
            else
                text->setReadOnly(on);
        }
        hold.reset();
        QCOMPARE(readOnly(), after);
    }

    // "Saving… wait for the answer" stays while a change of the window is on its way, and goes
    // with the last one; a notice of the answer stays.
    void theWaitNoticeEndsWithItsHold()
    {
        auto *screen = new QWidget();
        auto *layout = new QVBoxLayout(screen);
        auto *button = new QPushButton(QStringLiteral("Go"), screen);
        layout->addWidget(button);
        QWidget *window = testing::showInWindow(screen);
        auto first = std::make_unique<save::Hold>(screen);
        auto second = std::make_unique<save::Hold>(screen, save::Hold::Kind::Step);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(testing::toastText(window), leave::waitText());
        first.reset();
        QCOMPARE(testing::toastText(window), leave::waitText());
        second.reset();
        QVERIFY(testing::toastText(window).isEmpty());

        save::Hold third(screen);
        QTest::mouseClick(button, Qt::LeftButton);
        common::toast(screen, QStringLiteral("Not enough stock."));
        third.release();
        testing::flushPostedEvents();
        QCOMPARE(testing::toastText(window), QStringLiteral("Not enough stock."));
    }
};

QTEST_MAIN(TestHolds)
#include "tst_holds.moc"
