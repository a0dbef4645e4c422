// The two pay sheets as sheets: they keep the keyboard while open, also after the window behind
// them was made active, close with the screen that opened them, carry a Cancel beside their main
// button on the desktop, and are cut to their shape where windows cannot be translucent.

#include "components/decimal_field.h"
#include "screens/purchases/pay_sheet.h"
#include "screens/staff/pay_sheet.h"
#include "testing.h"
#include "ui/dialogs.h"
#include "ui/nav.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// What a sheet gave back: "pending" while open, then its result.
struct Result {
    bool done = false;
    bool gaveSomething = false;
};

enum class Kind { Supplier, Salary };

QCoro::Task<void> openSupplier(QWidget *context, std::shared_ptr<Result> out)
{
    auto ask = PaySheet::ask(context, 5000, 20000);
    const std::optional<PaySheet::Payment> payment = co_await ask;
    out->gaveSomething = payment.has_value();
    out->done = true;
}

QCoro::Task<void> openSalary(QWidget *context, std::shared_ptr<Result> out)
{
    json::object member{{"id", 4}, {"name", "Ravi Kumar"}, {"monthly_salary", 15000}};
    auto pay = staff::showPaySheet(context, std::move(member), QStringLiteral("2026-12"));
    out->gaveSomething = co_await pay;
    out->done = true;
}

QDialog *shownSheet()
{
    QDialog *found = nullptr;
    testing::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w);
                d && d->isVisible() &&
                (d->objectName() == QLatin1String("paySheet") ||
                 d->objectName() == QLatin1String("salaryPaySheet")))
                found = d;
        return found != nullptr;
    });
    return found;
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestSheets : public QObject {
    Q_OBJECT
    testing::Env env;
    nav::Navigator *navigator = nullptr;
    QWidget *screen = nullptr;

    // A screen on a stack in a window of the width; the sheet of the kind opened over it.
    std::shared_ptr<Result> open(Kind kind, int width = 1366)
    {
        navigator = new nav::Navigator();
        navigator->push(new QWidget());
        screen = new QWidget();
        auto *line = new QLineEdit(screen); // something of the screen that takes the keyboard
        line->setObjectName(QStringLiteral("screenInput"));
        navigator->push(screen);
        testing::showInWindow(navigator, width, 820);
        auto result = std::make_shared<Result>();
        if (kind == Kind::Supplier)
            openSupplier(screen, result);
        else
            openSalary(screen, result);
        return result;
    }

private Q_SLOTS:
    void init()
    {
        env->reset();
        dialogs::setTranslucencyForTests(std::nullopt);
    }
    void cleanup() { dialogs::setTranslucencyForTests(std::nullopt); }

    void eachSheet_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("supplier payment") << Kind::Supplier;
        QTest::newRow("salary payment") << Kind::Salary;
    }

    // A click on the dimmed window behind makes that window the active one; the keyboard comes
    // back to the sheet, so Esc still closes it.
    void keepsTheKeyboardWhenTheWindowBehindIsActivated_data() { eachSheet_data(); }
    void keepsTheKeyboardWhenTheWindowBehindIsActivated()
    {
        QFETCH(Kind, kind);
        auto result = open(kind);
        QDialog *sheet = shownSheet();
        QVERIFY(sheet);
        QVERIFY(testing::waitUntil([&] { return QApplication::activeWindow() == sheet; }));

        navigator->window()->activateWindow();
        QVERIFY(testing::waitUntil([&] {
            return QApplication::activeWindow() == sheet && QApplication::focusWidget() &&
                   sheet->isAncestorOf(QApplication::focusWidget());
        }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(testing::waitUntil([&] { return result->done; }));
        QVERIFY(!result->gaveSomething);
    }

    // On the desktop the sheet is a dialog with Cancel beside its main button; at phone width
    // it rises from the bottom and has none.
    void cancelBesideTheMainButtonOnTheDesktop_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("supplier, desktop") << Kind::Supplier << 1366 << true;
        QTest::newRow("supplier, phone") << Kind::Supplier << 412 << false;
        QTest::newRow("salary, desktop") << Kind::Salary << 1366 << true;
        QTest::newRow("salary, phone") << Kind::Salary << 412 << false;
    }
    void cancelBesideTheMainButtonOnTheDesktop()
    {
        QFETCH(Kind, kind);
        QFETCH(int, width);
        QFETCH(bool, cancel);
        auto result = open(kind, width);
        QDialog *sheet = shownSheet();
        QVERIFY(sheet);
        auto *cancelButton = sheet->findChild<QPushButton *>(QStringLiteral("sheetCancel"));
        auto *save = sheet->findChild<QPushButton *>(QStringLiteral("savePayment"));
        QVERIFY(cancelButton && save);
        QCOMPARE(cancelButton->isVisible(), cancel);
        if (!cancel) {
            sheet->reject();
            QVERIFY(testing::waitUntil([&] { return result->done; }));
            return;
        }
        // Beside it, on the same line, and left of it.
        const QRect c(cancelButton->mapTo(sheet, QPoint(0, 0)), cancelButton->size());
        const QRect s(save->mapTo(sheet, QPoint(0, 0)), save->size());
        QCOMPARE(c.center().y(), s.center().y());
        QVERIFY(c.right() < s.left());
        QVERIFY(sheet->rect().contains(c) && sheet->rect().contains(s));
        // Enter on it, once Tab has brought the keyboard there, cancels as a click does: the
        // dialog's default button (Save) does not take the key.
        QVERIFY(testing::waitUntil([&] { return QApplication::activeWindow() == sheet; }));
        // With the keyboard it shows the ring.
        save->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const QImage plain = cancelButton->grab().toImage();
        cancelButton->setFocus(Qt::TabFocusReason);
        QVERIFY(cancelButton->hasFocus());
        QCoreApplication::processEvents();
        QVERIFY(cancelButton->grab().toImage() != plain);
        QTest::keyClick(cancelButton, Qt::Key_Return);
        QVERIFY(testing::waitUntil([&] { return result->done; }));
        QVERIFY(!result->gaveSomething);
        QCOMPARE(env->server.log().size(), 0);
    }

    // The screen that opened the sheet closes (the user's back waits for the sheet; the sign-in
    // lost does not): the sheet goes with it, and nothing is sent.
    void closesWithItsScreen_data() { eachSheet_data(); }
    void closesWithItsScreen()
    {
        QFETCH(Kind, kind);
        auto result = open(kind);
        QPointer<QDialog> sheet = shownSheet();
        QVERIFY(sheet);
        QWidget *screen = navigator->top();
        QVERIFY(!navigator->back() || navigator->top() == screen);
        QVERIFY(sheet->isVisible());
        navigator->closeByProgram(screen);
        QVERIFY(testing::waitUntil([&] { return result->done; }));
        QVERIFY(!result->gaveSomething);
        QVERIFY(!sheet || !sheet->isVisible());
        QVERIFY(testing::settle());
        QCOMPARE(env->server.log().size(), 0);
    }

    // Where windows cannot be translucent the sheet is cut to its rounded face: nothing outside
    // the face is drawn, and its corners are not left to show black.
    void cutToShapeWithoutTranslucency_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("width");
        QTest::newRow("supplier, desktop") << Kind::Supplier << 1366;
        QTest::newRow("salary, phone") << Kind::Salary << 412;
    }
    void cutToShapeWithoutTranslucency()
    {
        QFETCH(Kind, kind);
        QFETCH(int, width);
        dialogs::setTranslucencyForTests(false);
        auto result = open(kind, width);
        QDialog *sheet = shownSheet();
        QVERIFY(sheet);
        QVERIFY(!sheet->testAttribute(Qt::WA_TranslucentBackground));
        const QRegion mask = sheet->mask();
        QVERIFY(!mask.isEmpty());
        QVERIFY(!mask.contains(QPoint(0, 0)));
        QVERIFY(!mask.contains(QPoint(sheet->width() - 1, 0)));
        QVERIFY(mask.contains(sheet->rect().center()));
        // A dialog is rounded at every corner, a sheet from the bottom only at the top.
        const bool dialog = dialogs::presentedAsDialog(sheet);
        QCOMPARE(mask.contains(QPoint(0, sheet->height() - 1)), !dialog);
        // The face fills what is left: no corner pixel within the cut is clear.
        const QImage face = sheet->grab().toImage();
        QCOMPARE(qAlpha(face.pixel(sheet->width() / 2, 1)), 255);
        sheet->reject();
        QVERIFY(testing::waitUntil([&] { return result->done; }));

        // With translucency the sheet is left uncut.
        dialogs::setTranslucencyForTests(true);
        result = open(kind, width);
        sheet = shownSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(sheet->mask().isEmpty());
        sheet->reject();
        QVERIFY(testing::waitUntil([&] { return result->done; }));
    }
};

QTEST_MAIN(TestSheets)
#include "tst_sheets.moc"
