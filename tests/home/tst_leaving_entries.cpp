// Every way of leaving a screen of the desktop shell, over an entry as it opened, one the user
// typed into, and one whose save the server holds and then refuses: an untouched form is left at
// once; a typed one asks, "Stay" keeps everything and "Leave" leaves; while the save is on its way
// nothing leaves (closing and logging out ask), and the refusal then stands under its field with
// the text kept. A narrower window never drops a page: it goes to the phone layout and back, a
// question or a dialog open meanwhile stays and still counts, and the page comes back as the
// shell's current item, laid out as if opened afresh.

#include "base/format.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/pill_choice.h"
#include "components/save_bar.h"
#include "components/text_box.h"
#include "components/toggle.h"
#include "demo_shell.h"
#include "fixtures_invoice.h"
#include "screens/desktop/desk_items.h"
#include "screens/desktop/shell_menus.h"
#include "screens/desktop/shell_parts.h"
#include "screens/expenses/expense_form_screen.h"
#include "screens/home/phone_home.h"
#include "screens/parties/party_form_screen.h"
#include "screens/products/product_form_screen.h"
#include "screens/purchases/purchase_form_screen.h"
#include "screens/purchases/purchase_line_card.h"
#include "screens/sales/invoice_screen.h"
#include "screens/sales/pos/search.h"
#include "screens/sales/pos_screen.h"
#include "screens/staff/staff_form_screen.h"
#include "screens/support/new_ticket_screen.h"
#include "ui/close_guard.h"
#include "ui/dialogs.h"
#include "ui/notices.h"
#include "ui/save_runner.h"
#include "ui/screen_registry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using fake::Reply;

namespace {

const QString kTaken = QStringLiteral("This name is taken.");
const QString kTyped = QStringLiteral("Kavya Reddy");

enum class Way { Menu, EntryBar, Bell, BackArrow, Esc, F3, CtrlN, F5, Narrower, Logout, Close };
enum class Entry { Untouched, Typed, Saving };
// Parts of an entry that are no typed text.
enum class Part { Receipt, Attachment, Priority, AppAccess, ProductType, GstSetting };

// The program's window: the home screen on the program's stack, as "/home" is shown.
struct Window {
    QPointer<QWidget> window;
    QPointer<nav::Navigator> app;
    QPointer<HomeScreen> home;

    DesktopShell *shell() const
    {
        return home ? qobject_cast<DesktopShell *>(home->shell()) : nullptr;
    }
};

Window openWindow(int width = 1366)
{
    Window w;
    w.app = new nav::Navigator();
    w.app->setRoutes({{QStringLiteral("/login"), [] {
                           auto *page = new QWidget();
                           page->setObjectName(QStringLiteral("signInPage"));
                           return page;
                       }}});
    w.home = new HomeScreen();
    w.app->push(w.home);
    w.window = testing::showInWindow(w.app, width, 820);
    w.window->setAttribute(Qt::WA_DeleteOnClose, false);
    closeGuard::install(w.window);
    w.window->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(w.window)); }();
    testing::DemoShells::settle();
    return w;
}

// The question asked before leaving (or logging out, or closing), once it shows.
QDialog *question()
{
    return testing::DemoShells::question();
}

bool anyQuestion()
{
    return testing::DemoShells::shownQuestion() != nullptr;
}

QString textOf(QDialog *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("dialogText"))->text();
}

void answer(QDialog *dialog, bool leave)
{
    QPointer<QDialog> d = dialog;
    QTest::mouseClick(dialog->findChild<QPushButton *>(leave ? QStringLiteral("yesButton")
                                                             : QStringLiteral("cancelButton")),
                      Qt::LeftButton);
    QVERIFY(testing::waitUntil([&] { return !d || !d->isVisible(); }));
}

template <typename T> T *byId(const QList<T *> &items, const QString &id)
{
    for (T *t : items)
        if (t->item().id == id)
            return t;
    return nullptr;
}

// The key as the user presses it, where the keyboard is.
void press(Window &w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != w.window)
        target = w.window;
    QTest::keyClick(target, Qt::Key(key), mods);
}

// Takes the way out of the customer form.
void leaveBy(Window &w, Way way, PartyFormScreen *form)
{
    DesktopShell *shell = w.shell();
    switch (way) {
    case Way::Menu:
        QTest::mouseClick(byId(shell->leftMenu()->items(), QStringLiteral("stock")),
                          Qt::LeftButton);
        break;
    case Way::EntryBar:
        QTest::mouseClick(byId(shell->entryBar()->buttons(), QStringLiteral("e_sale")),
                          Qt::LeftButton);
        break;
    case Way::Bell:
        QTest::mouseClick(shell->titleBar()->bell(), Qt::LeftButton);
        break;
    case Way::BackArrow:
        QTest::mouseClick(testing::find<QToolButton>(form, QStringLiteral("backButton")),
                          Qt::LeftButton);
        break;
    case Way::Esc:
        press(w, Qt::Key_Escape);
        break;
    case Way::F3:
        press(w, Qt::Key_F3);
        break;
    case Way::CtrlN:
        press(w, Qt::Key_N, Qt::ControlModifier);
        break;
    case Way::F5:
        press(w, Qt::Key_F5);
        break;
    case Way::Logout:
        QTest::mouseClick(shell->rightMenu()->logoutTile(), Qt::LeftButton);
        break;
    case Way::Close:
        w.window->close();
        break;
    case Way::Narrower:
        break;
    }
}

// Widens or narrows the window across the width where the layout changes, once the home has
// taken the new one. The shell's menus keep the window from narrowing past their width until the
// phone layout stands, as a window manager would: it is narrowed again then.
void resizeTo(Window &w, int width)
{
    w.window->resize(width, 820);
    const bool wide = width >= 1000;
    [&] {
        QVERIFY(testing::waitUntil(
            [&] { return wide ? w.shell() != nullptr : w.home->phone() != nullptr; }));
    }();
    testing::DemoShells::settle();
    w.window->resize(width, 820);
    testing::DemoShells::settle();
    [&] { QCOMPARE(w.window->width(), width); }();
}

// The window's place on the screen.
QRect windowRect(const Window &w)
{
    return QRect(w.window->mapToGlobal(QPoint(0, 0)), w.window->size());
}

// Whether the form is gone from the screen the way took the user to.
bool leftBy(const Window &w, Way way, const QPointer<PartyFormScreen> &form)
{
    if (way == Way::Close)
        return !w.window->isVisible();
    if (way == Way::Logout)
        return w.app->top() && w.app->top()->objectName() == QLatin1String("signInPage");
    return !form || !nav::isOpen(form);
}

} // namespace

class TestLeavingEntries : public QObject {
    Q_OBJECT
    testing::Env env;
    testing::DemoShells shells;

    // The customer form above the customers list in the shell's content area, with the
    // keyboard in its name.
    PartyFormScreen *customerForm(Window &w)
    {
        DesktopShell *shell = w.shell();
        [&] { QVERIFY(shell); }();
        shell->open(QStringLiteral("customers"));
        auto *form = qobject_cast<PartyFormScreen *>(registry::screen(
            QStringLiteral("PartyFormScreen"), {{"kind", "customers"}}, QStringLiteral("")));
        shell->inner()->push(form);
        testing::DemoShells::settle();
        [&] {
            QVERIFY(testing::waitUntil([&] {
                return testing::find<Field>(form, QStringLiteral("name"))->lineEdit()->hasFocus();
            }));
        }();
        return form;
    }

    // The customer form on the phone layout's stack, above the home, with the keyboard in its
    // name.
    PartyFormScreen *phoneForm(Window &w)
    {
        auto *form = qobject_cast<PartyFormScreen *>(registry::screen(
            QStringLiteral("PartyFormScreen"), {{"kind", "customers"}}, QStringLiteral("")));
        w.app->push(form);
        testing::DemoShells::settle();
        [&] {
            QVERIFY(testing::waitUntil([&] {
                return testing::find<Field>(form, QStringLiteral("name"))->lineEdit()->hasFocus();
            }));
        }();
        return form;
    }

private Q_SLOTS:
    void init()
    {
        shells.signIn(env);
        env->server.on("POST", "/auth/logout", Reply::empty());
    }

    void everyWayOfLeaving_data()
    {
        QTest::addColumn<int>("wayIndex");
        QTest::addColumn<int>("entryIndex");
        const std::pair<const char *, Way> ways[] = {
            {"menu click", Way::Menu},   {"entry bar", Way::EntryBar},
            {"bell", Way::Bell},         {"back arrow", Way::BackArrow},
            {"Esc", Way::Esc},           {"F3", Way::F3},
            {"Ctrl+N", Way::CtrlN},      {"F5", Way::F5},
            {"narrower", Way::Narrower}, {"log out", Way::Logout},
            {"close", Way::Close},
        };
        const std::pair<const char *, Entry> entries[] = {
            {"untouched", Entry::Untouched}, {"typed", Entry::Typed}, {"saving", Entry::Saving}};
        for (const auto &[wayName, way] : ways)
            for (const auto &[entryName, entry] : entries)
                QTest::newRow(qPrintable(
                    QStringLiteral("%1, %2").arg(QLatin1String(wayName), QLatin1String(entryName))))
                    << int(way) << int(entry);
    }

    void everyWayOfLeaving()
    {
        QFETCH(int, wayIndex);
        QFETCH(int, entryIndex);
        const auto way = Way(wayIndex);
        const auto entry = Entry(entryIndex);
        Window w = openWindow();
        QPointer<PartyFormScreen> form = customerForm(w);
        QVERIFY(form);
        auto *name = testing::find<Field>(form, QStringLiteral("name"));
        fake::Gate gate = env->server.hold(
            "POST", "/customers",
            Reply::json(
                json::object{{"message", json::js(kTaken)},
                             {"errors", json::object{{"name", json::array{json::js(kTaken)}}}}},
                422));
        if (entry != Entry::Untouched)
            QTest::keyClicks(name->lineEdit(), kTyped);
        if (entry == Entry::Saving) {
            QTest::mouseClick(testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button(),
                              Qt::LeftButton);
            QVERIFY(gate.waitForArrival());
        }
        const qsizetype sent = env->server.log().size();

        if (way == Way::Narrower) {
            // Across 1000 pixels and back: the form goes to the phone layout and back, as it
            // was, and nothing asks.
            w.window->resize(960, 820);
            QVERIFY(testing::waitUntil([&] { return w.home->phone() != nullptr; }));
            QCOMPARE(w.app->top(), form.data());
            QVERIFY(form->isVisible());
            QVERIFY(!anyQuestion());
            QCOMPARE(name->text(), entry == Entry::Untouched ? QString() : kTyped);
            if (entry == Entry::Saving) {
                // The answer of the save on its way finds the form where it now is.
                gate.release(0);
                QVERIFY(testing::waitUntil([&] { return name->errorText() == kTaken; }));
            }
            w.window->resize(1366, 820);
            QVERIFY(testing::waitUntil([&] { return w.shell() != nullptr; }));
            QVERIFY(testing::waitUntil([&] { return form && form->isVisible(); }));
            QCOMPARE(w.shell()->inner()->top(), form.data());
            QCOMPARE(w.app->top(), w.home.data());
            QCOMPARE(name->text(), entry == Entry::Untouched ? QString() : kTyped);
            if (entry == Entry::Saving)
                QCOMPARE(name->errorText(), kTaken);
            QVERIFY(!anyQuestion());
            return;
        }

        leaveBy(w, way, form);
        if (entry == Entry::Untouched) {
            if (way == Way::Logout)
                answer(question(), true); // the log-out's own question, as ever
            QVERIFY(testing::waitUntil([&] { return leftBy(w, way, form); }));
            return;
        }

        if (entry == Entry::Saving && way != Way::Logout && way != Way::Close) {
            // Nothing leaves while the save is on its way, and the screen says why.
            QCOMPARE(testing::waitForToast(w.window),
                     QStringLiteral("Saving\u2026 wait for the answer"));
            QVERIFY(!anyQuestion());
            QVERIFY(form && nav::isOpen(form) && form->isVisible());
            QCOMPARE(w.shell()->currentId(), QStringLiteral("customers"));
            QCOMPARE(env->server.log().size(), sent);
            gate.release(0);
            QVERIFY(testing::waitUntil([&] { return name->errorText() == kTaken; }));
            QVERIFY(testing::waitUntil([&] { return name->lineEdit()->hasFocus(); }));
            QCOMPARE(name->text(), kTyped);
            QVERIFY(!name->lineEdit()->isReadOnly());
            return;
        }

        // The question says what would be lost; "Stay" keeps everything.
        QDialog *ask = question();
        QVERIFY(ask);
        const QString lost = QStringLiteral("What you entered in Customer name will be lost.");
        const QString expected =
            way == Way::Logout  ? QStringLiteral("Log out of Velmora on this computer? ") + lost
            : way == Way::Close ? QStringLiteral("Close Velmora? ") + lost
                                : QStringLiteral("Leave this form? ") + lost;
        QVERIFY2(textOf(ask).startsWith(expected), qPrintable(textOf(ask)));
        if (entry == Entry::Saving)
            QVERIFY2(textOf(ask).contains(
                         QStringLiteral("\u201CNew Customer\u201D is still on its way")),
                     qPrintable(textOf(ask)));
        answer(ask, false);
        QVERIFY(form && nav::isOpen(form) && form->isVisible());
        QCOMPARE(name->text(), kTyped);
        QCOMPARE(w.shell()->currentId(), QStringLiteral("customers"));
        QVERIFY(w.window->isVisible());
        if (entry == Entry::Saving) {
            gate.release(0);
            QVERIFY(testing::waitUntil([&] { return name->errorText() == kTaken; }));
            QCOMPARE(name->text(), kTyped);
        }

        // Asked again, "Leave" leaves.
        if (way == Way::Esc || way == Way::F3 || way == Way::CtrlN || way == Way::F5)
            name->lineEdit()->setFocus();
        leaveBy(w, way, form);
        ask = question();
        QVERIFY(ask);
        answer(ask, true);
        QVERIFY(testing::waitUntil([&] { return leftBy(w, way, form); }));
    }

    // A form's Cancel and a page opened over the whole window are ways out too: while the save
    // is on its way they wait, with the notice, whether clicked or called; once the refusal is
    // in, Cancel closes the form without a question and the page covers the window.
    void cancelAndCoveringWaitForTheSave_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("new ticket's Cancel") << true;
        QTest::newRow("Delete account over the shell") << false;
    }
    void cancelAndCoveringWaitForTheSave()
    {
        QFETCH(bool, cancel);
        Window w = openWindow();
        DesktopShell *shell = w.shell();
        QVERIFY(shell);
        QPointer<QWidget> screen;
        QPointer<QAbstractButton> save;
        fake::Gate gate;
        const Reply refusal = Reply::json(
            json::object{{"message", json::js(kTaken)},
                         {"errors", json::object{{"subject", json::array{json::js(kTaken)}},
                                                 {"name", json::array{json::js(kTaken)}}}}},
            422);
        if (cancel) {
            auto *ticket = new NewTicketScreen();
            shell->inner()->push(ticket);
            testing::DemoShells::settle();
            gate = env->server.hold("POST", "/tickets", refusal);
            ticket->subjectField()->lineEdit()->setText(QStringLiteral("Printer"));
            ticket->messageField()->textEdit()->setPlainText(QStringLiteral("Prints blank."));
            Drop *topic = ticket->topicDrop();
            topic->combo()->setCurrentIndex(1);
            Q_EMIT topic->combo()->activated(1);
            screen = ticket;
            save = ticket->submitButton();
        } else {
            PartyFormScreen *form = customerForm(w);
            gate = env->server.hold("POST", "/customers", refusal);
            QTest::keyClicks(testing::find<Field>(form, QStringLiteral("name"))->lineEdit(),
                             kTyped);
            screen = form;
            save = testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button();
        }
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(gate.waitForArrival());
        const int appDepth = w.app->depth();
        const int innerDepth = shell->inner()->depth();

        const auto wayOut = [&](bool byMouse) {
            if (cancel) {
                auto *button = testing::find<QPushButton>(screen, QStringLiteral("cancelButton"));
                if (byMouse)
                    QTest::mouseClick(button, Qt::LeftButton);
                else
                    button->click();
            } else {
                QTest::mouseClick(shell->rightMenu()->deleteTile(), Qt::LeftButton);
            }
        };
        for (const bool byMouse : {true, false}) {
            wayOut(byMouse);
            QCOMPARE(testing::toastText(w.window),
                     QStringLiteral("Saving\u2026 wait for the answer"));
            testing::flushPostedEvents();
            QVERIFY(screen && nav::isOpen(screen) && screen->isVisible());
            QCOMPARE(w.app->depth(), appDepth);
            QCOMPARE(shell->inner()->depth(), innerDepth);
            QVERIFY(!anyQuestion());
        }

        gate.release(0);
        QVERIFY(testing::waitUntil([&] { return screen && !save::underway(screen); }));
        testing::DemoShells::settle();
        wayOut(true);
        if (cancel) {
            QVERIFY(testing::waitUntil([&] { return !screen || !nav::isOpen(screen); }));
            QVERIFY(!anyQuestion());
        } else {
            QVERIFY(testing::waitUntil([&] {
                return w.app->top() &&
                       w.app->top()->objectName() == QLatin1String("DeleteAccountScreen");
            }));
        }
    }

    // Whatever an entry holds counts, not only its typed text: a screen with nothing changed but
    // a picked file, a chosen pill or a switch asks before it is lost, naming it; "Stay" keeps
    // it and "Leave" leaves.
    void everyPartOfAnEntryCounts_data()
    {
        QTest::addColumn<int>("partIndex");
        QTest::addColumn<QString>("lost");
        const QString form =
            QStringLiteral("Leave this form? What you entered in %1 will be lost.");
        QTest::newRow("expense, a receipt picked only")
            << int(Part::Receipt) << form.arg("Receipt");
        QTest::newRow("new ticket, an attachment only")
            << int(Part::Attachment) << form.arg("Attachment");
        QTest::newRow("new ticket, the priority only")
            << int(Part::Priority) << form.arg("Priority");
        QTest::newRow("staff member, the app access switch only")
            << int(Part::AppAccess) << form.arg("App access");
        QTest::newRow("product, the type only") << int(Part::ProductType) << form.arg("Type");
        QTest::newRow("counter, the GST switch only")
            << int(Part::GstSetting)
            << QStringLiteral("Leave this bill? The GST setting you typed will be lost.");
    }
    void everyPartOfAnEntryCounts()
    {
        QFETCH(int, partIndex);
        QFETCH(QString, lost);
        Window w = openWindow();
        DesktopShell *shell = w.shell();
        QVERIFY(shell);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("shop-bill.pdf"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4\n");
        }
        auto pushed = [&](QWidget *page) {
            shell->inner()->push(page);
            testing::DemoShells::settle();
            return page;
        };
        QPointer<QWidget> page;
        switch (Part(partIndex)) {
        case Part::Receipt: {
            QVERIFY(shell->open(QStringLiteral("e_expense")));
            testing::DemoShells::settle();
            auto *expense = qobject_cast<ExpenseFormScreen *>(shell->rootPage());
            QVERIFY(expense);
            // What the chooser gives when a file is picked.
            expense->setFile(file);
            page = expense;
            break;
        }
        case Part::Attachment: {
            auto *ticket = new NewTicketScreen();
            page = pushed(ticket);
            ticket->_setFile(file);
            break;
        }
        case Part::Priority: {
            auto *ticket = new NewTicketScreen();
            page = pushed(ticket);
            auto *priority = testing::find<PillChoice>(ticket, QStringLiteral("priority"));
            QTest::mouseClick(priority->option(QStringLiteral("high")), Qt::LeftButton);
            QCOMPARE(priority->value(), QStringLiteral("high"));
            break;
        }
        case Part::AppAccess: {
            auto *member = new StaffFormScreen(std::nullopt);
            page = pushed(member);
            auto *access = testing::find<Toggle>(member, QStringLiteral("can_login"));
            QVERIFY(access->isChecked());
            QTest::mouseClick(access, Qt::LeftButton);
            QVERIFY(!access->isChecked());
            break;
        }
        case Part::ProductType: {
            QVERIFY(shell->open(QStringLiteral("e_product")));
            testing::DemoShells::settle();
            auto *product = qobject_cast<ProductFormScreen *>(shell->rootPage());
            QVERIFY(product);
            auto *type = testing::find<PillChoice>(product, QStringLiteral("typeChoice"));
            QTest::mouseClick(type->option(QStringLiteral("accessory")), Qt::LeftButton);
            QCOMPARE(type->value(), QStringLiteral("accessory"));
            page = product;
            break;
        }
        case Part::GstSetting: {
            QVERIFY(shell->open(QStringLiteral("e_sale")));
            auto *counter = qobject_cast<PosScreen *>(shell->rootPage());
            QVERIFY(counter);
            testing::DemoShells::settle();
            auto *gst = testing::find<Toggle>(counter, QStringLiteral("taxInclusive"));
            QVERIFY(gst->isVisible());
            QTest::mouseClick(gst, Qt::LeftButton);
            QVERIFY(!counter->bill().taxInclusive);
            page = counter;
            break;
        }
        }
        QVERIFY(page && page->isVisible());
        const QString before = shell->currentId();

        // A menu click asks, naming what would be lost; "Stay" keeps it.
        QTest::mouseClick(byId(shell->leftMenu()->items(), QStringLiteral("stock")),
                          Qt::LeftButton);
        QDialog *ask = question();
        QVERIFY(ask);
        QCOMPARE(textOf(ask), lost);
        answer(ask, false);
        QVERIFY(page && nav::isOpen(page) && page->isVisible());
        QCOMPARE(shell->currentId(), before);

        // Asked again, "Leave" leaves.
        QTest::mouseClick(byId(shell->leftMenu()->items(), QStringLiteral("stock")),
                          Qt::LeftButton);
        ask = question();
        QVERIFY(ask);
        answer(ask, true);
        QVERIFY(testing::waitUntil([&] { return !page || !nav::isOpen(page); }));
        QCOMPARE(shell->currentId(), QStringLiteral("stock"));
    }

    // Enter and Esc on the question both stay.
    void enterAndEscStay()
    {
        Window w = openWindow();
        QPointer<PartyFormScreen> form = customerForm(w);
        auto *name = testing::find<Field>(form, QStringLiteral("name"));
        QTest::keyClicks(name->lineEdit(), kTyped);
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
            QVERIFY(QTest::qWaitForWindowActive(w.window));
            press(w, Qt::Key_F7);
            QDialog *ask = question();
            QVERIFY(ask);
            QVERIFY(testing::waitUntil([&] { return QApplication::activeWindow() == ask; }));
            QPointer<QDialog> d = ask;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QVERIFY(testing::waitUntil([&] { return !d || !d->isVisible(); }));
            QVERIFY(form && nav::isOpen(form));
            QCOMPARE(name->text(), kTyped);
            QCOMPARE(w.shell()->currentId(), QStringLiteral("customers"));
        }
    }

    // Typing while the save is held changes nothing: the inputs are held, and what was saved is
    // what the screen shows.
    void typingWhileSavingChangesNothing()
    {
        Window w = openWindow();
        QPointer<PartyFormScreen> form = customerForm(w);
        auto *name = testing::find<Field>(form, QStringLiteral("name"));
        auto *mobile = testing::find<Field>(form, QStringLiteral("mobile"));
        QTest::keyClicks(name->lineEdit(), kTyped);
        fake::Gate gate =
            env->server.hold("POST", "/customers",
                             Reply::json(json::object{{"id", 77}, {"name", "Kavya Reddy"}}, 201));
        QTest::mouseClick(testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button(),
                          Qt::LeftButton);
        QVERIFY(gate.waitForArrival());
        QVERIFY(mobile->lineEdit()->isReadOnly());
        QVERIFY(mobile->lineEdit()->property("held").toBool());
        // The State drop-down looks held as the fields do.
        auto *state = form->findChild<Drop *>();
        QVERIFY(state && state->combo()->property("held").toBool());
        mobile->lineEdit()->setFocus();
        QTest::keyClicks(mobile->lineEdit(), QStringLiteral("9876543210"));
        QCOMPARE(mobile->text(), QString());
        QTest::keyClicks(name->lineEdit(), QStringLiteral(" Rao"));
        QCOMPARE(name->text(), kTyped);
        const fake::Request request = gate.request(0);
        const json::object &sent = request.object();
        QCOMPARE(json::qs(sent.at("name").as_string()), name->text());
        QVERIFY(!sent.contains("mobile"));
        gate.release();
        QVERIFY(testing::waitUntil([&] { return !form || !nav::isOpen(form); }));
    }

    // At the counter Esc first closes the search's results; with a line on the bill, a key of
    // the shell asks before the bill goes, and "Leave" gives the item afresh.
    void theCounterClosesItsResultsThenAsks()
    {
        pos::Search::pauseMs = 0;
        Window w = openWindow();
        press(w, Qt::Key_F2);
        auto *counter = qobject_cast<PosScreen *>(w.shell()->rootPage());
        QVERIFY(counter);
        auto *search = testing::find<QLineEdit>(counter, QStringLiteral("searchField"));
        QVERIFY(testing::waitUntil([&] { return search->hasFocus(); }));
        QTest::keyClicks(search, QStringLiteral("Samsung"));
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(testing::waitUntil([&] { return counter->results().size() > 1; }));
        const json::object hit = counter->results().front().as_object();

        press(w, Qt::Key_Escape);
        QVERIFY(counter->results().empty());
        QVERIFY(!anyQuestion());
        QCOMPARE(w.shell()->rootPage(), counter);
        QCOMPARE(search->selectedText(), QStringLiteral("Samsung"));

        counter->_add(hit);
        QCOMPARE(counter->bill().lines.size(), 1);
        press(w, Qt::Key_F3);
        QDialog *ask = question();
        QVERIFY(ask);
        QCOMPARE(textOf(ask), QStringLiteral("Leave this bill? The line you typed will be lost."));
        answer(ask, false);
        QCOMPARE(w.shell()->rootPage(), counter);
        QCOMPARE(counter->bill().lines.size(), 1);

        press(w, Qt::Key_F2);
        ask = question();
        QVERIFY(ask);
        answer(ask, true);
        QVERIFY(testing::waitUntil([&] { return w.shell()->rootPage() != counter; }));
        auto *fresh = qobject_cast<PosScreen *>(w.shell()->rootPage());
        QVERIFY(fresh);
        QVERIFY(fresh->bill().lines.isEmpty());
    }

    // A dialog open over the window keeps the screen behind it: nothing opens in its place.
    void nothingLeavesBehindAnOpenDialog()
    {
        Window w = openWindow();
        DesktopShell *shell = w.shell();
        QWidget *dashboard = shell->rootPage();
        auto asked = common::confirm(shell, QStringLiteral("Delete?"), QStringLiteral("Sure?"));
        QDialog *dialog = question();
        QVERIFY(dialog);
        w.window->activateWindow();
        QVERIFY(!shell->open(QStringLiteral("e_purchase")));
        shell->refresh();
        QCOMPARE(shell->rootPage(), dashboard);
        QCOMPARE(shell->currentId(), QStringLiteral("dash"));
        QVERIFY(dialog->isVisible());
        answer(dialog, false);
        QVERIFY(shell->open(QStringLiteral("e_purchase")));
    }

    // The question open while the window crosses to its other layout stays, and its answer
    // still counts: "Leave" leaves the form where it now is, "Stay" keeps it as it was; the
    // shell's log-out question, answered on the phone layout, still logs out.
    void aQuestionOpenAcrossALayoutSwitch_data()
    {
        QTest::addColumn<int>("askedAt");
        QTest::addColumn<int>("answeredAt");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<bool>("logout");
        for (const bool leave : {true, false}) {
            const char *answer = leave ? "leave" : "stay";
            QTest::newRow(qPrintable(QStringLiteral("wide to narrow, %1").arg(answer)))
                << 1366 << 412 << leave << false;
            QTest::newRow(qPrintable(QStringLiteral("narrow to wide, %1").arg(answer)))
                << 412 << 1366 << leave << false;
        }
        QTest::newRow("log out, wide to narrow") << 1366 << 412 << true << true;
    }

    void aQuestionOpenAcrossALayoutSwitch()
    {
        QFETCH(int, askedAt);
        QFETCH(int, answeredAt);
        QFETCH(bool, leave);
        QFETCH(bool, logout);
        Window w = openWindow(askedAt);
        QPointer<PartyFormScreen> form = askedAt >= 1000 ? customerForm(w) : phoneForm(w);
        QVERIFY(form);
        auto *name = testing::find<Field>(form, QStringLiteral("name"));
        QTest::keyClicks(name->lineEdit(), kTyped);
        // The shell's menu (or its log-out) at the wide width, the form's back arrow at the
        // narrow one.
        const Way way = logout ? Way::Logout : askedAt >= 1000 ? Way::Menu : Way::BackArrow;
        leaveBy(w, way, form);
        QPointer<QDialog> ask = question();
        QVERIFY(ask);

        resizeTo(w, answeredAt);
        QVERIFY(ask && ask->isVisible());
        QVERIFY(form && nav::isOpen(form));
        answer(ask, leave);
        if (leave) {
            QVERIFY(testing::waitUntil([&] { return leftBy(w, way, form); }));
            QVERIFY(!anyQuestion());
            // What stands in its place is the layout's own: the shell's dashboard for an entry
            // page, the page under it on the phone's stack.
            if (logout)
                QVERIFY(!form || !nav::isOpen(form));
            else if (answeredAt >= 1000)
                QVERIFY(testing::waitUntil(
                    [&] { return w.shell()->currentId() == QLatin1String("dash"); }));
            else
                QVERIFY(w.app->top() && w.app->top()->isVisible());
            return;
        }
        QVERIFY(form && nav::isOpen(form) && form->isVisible());
        QCOMPARE(name->text(), kTyped);
        QVERIFY(!anyQuestion());
    }

    // A dialog or a sheet open while the window crosses to its other layout stays inside the
    // window, where the same one opened afresh at that width stands (a dialog centred over the
    // window, a sheet as that layout presents it).
    void aDialogOpenAcrossALayoutSwitch_data()
    {
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<int>("openedAt");
        QTest::addColumn<int>("seenAt");
        for (const bool sheet : {false, true}) {
            const char *kind = sheet ? "sheet" : "dialog";
            QTest::newRow(qPrintable(QStringLiteral("%1, wide to narrow").arg(kind)))
                << sheet << 1366 << 412;
            QTest::newRow(qPrintable(QStringLiteral("%1, narrow to wide").arg(kind)))
                << sheet << 412 << 1366;
        }
    }

    void aDialogOpenAcrossALayoutSwitch()
    {
        QFETCH(bool, sheet);
        QFETCH(int, openedAt);
        QFETCH(int, seenAt);
        Window w = openWindow(openedAt);
        QPointer<PartyFormScreen> form = openedAt >= 1000 ? customerForm(w) : phoneForm(w);
        QVERIFY(form);
        // A dialog of a screen as the screens make theirs ("Adjust stock", "Collect payment").
        const auto openDialog = [&] {
            auto *dialog = new QDialog(form->window());
            dialog->setObjectName(QStringLiteral("screenDialog"));
            dialog->setMinimumSize(380, 260);
            if (sheet)
                dialogs::presentSheet(dialog, form, 520);
            dialogs::open(dialog);
            [&] { QVERIFY(QTest::qWaitForWindowExposed(dialog)); }();
            testing::DemoShells::settle();
            return QPointer<QDialog>(dialog);
        };
        QPointer<QDialog> dialog = openDialog();
        QVERIFY(dialog);

        resizeTo(w, seenAt);
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(form && form->isVisible());
        const QRect kept = dialog->geometry();
        const auto shownAt = [](const QRect &r) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
        };
        // A sheet is placed by its frame, which the test's window system draws 2 pixels wide.
        QVERIFY2(windowRect(w).adjusted(-2, -2, 2, 2).contains(kept),
                 qPrintable(shownAt(kept) + QStringLiteral(" in ") + shownAt(windowRect(w))));
        dialog->reject();
        QVERIFY(testing::waitUntil([&] { return !dialog; }));

        QPointer<QDialog> fresh = openDialog();
        QVERIFY(fresh);
        if (sheet)
            QCOMPARE(kept, fresh->geometry());
        else
            // Where the window is larger than the test's screen the window system moves a dialog
            // that opens onto the screen; the one kept stands centred over the window.
            QVERIFY(std::abs(kept.center().x() - windowRect(w).center().x()) <= 2);
        fresh->reject();
        QVERIFY(testing::waitUntil([&] { return !fresh; }));
    }

    // A payment typed into "Collect payment" and refused while the window went narrower comes
    // back where the bill now is, in the phone layout, with what was typed and the refusal under
    // it; the window stays as narrow as it was made, and nothing more is sent.
    void aRefusedPaymentComesBackAcrossALayoutSwitch()
    {
        const QString refusal = QStringLiteral("Amount exceeds the balance.");
        Window w = openWindow();
        auto *screen = new InvoiceScreen(json::value(demo::invoice::dueSaleId), false);
        QPointer<InvoiceScreen> invoice = screen;
        w.shell()->inner()->push(screen);
        testing::DemoShells::settle();
        fake::Gate gate = env->server.hold(
            "POST", "/sales/*",
            Reply::json(
                json::object{{"message", json::js(refusal)},
                             {"errors", json::object{{"amount", json::array{json::js(refusal)}}}}},
                422));
        QTest::mouseClick(testing::find<QPushButton>(screen, "mainButton"), Qt::LeftButton);
        const auto collect = [] {
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t->isVisible() && t->objectName() == QLatin1String("collectDialog"))
                    return qobject_cast<QDialog *>(t);
            return static_cast<QDialog *>(nullptr);
        };
        QVERIFY(testing::waitUntil([&] { return collect() != nullptr; }));
        auto *amount = testing::find<Field>(collect(), "collectAmount");
        amount->lineEdit()->selectAll();
        QTest::keyClicks(amount->lineEdit(), QStringLiteral("1500"));
        QTest::mouseClick(testing::find<QPushButton>(collect(), "collectSave"), Qt::LeftButton);
        QVERIFY(gate.waitForArrival());
        const fake::Request sent = gate.request(0);
        QCOMPARE(common::numOf(sent.object(), "amount"), 1500.0);

        // Narrowed as the phone layout takes the bill over (not settled: the payment is out).
        w.window->resize(412, 820);
        QVERIFY(testing::waitUntil([&] { return w.home->phone() != nullptr; }));
        w.window->resize(412, 820);
        QVERIFY(testing::waitUntil([&] { return invoice && invoice->isVisible(); }));
        QVERIFY(save::underway(invoice));
        gate.release(0);
        QVERIFY(testing::waitUntil([&] { return collect() != nullptr; }));
        amount = testing::find<Field>(collect(), "collectAmount");
        QCOMPARE(amount->text(), QStringLiteral("1500"));
        QVERIFY(testing::waitUntil([&] { return amount->errorText() == refusal; }));
        QVERIFY(invoice && invoice->isVisible());
        QCOMPARE(w.window->width(), 412);
        QVERIFY(!anyQuestion());
        QCOMPARE(gate.arrived(), 1);
        QTest::mouseClick(testing::find<QPushButton>(collect(), "collectCancel"), Qt::LeftButton);
        QVERIFY(testing::waitUntil([&] { return collect() == nullptr; }));
    }

    // A page opened from a menu comes back from the phone layout as the shell's current item:
    // its title, its menu's mark, and F5 starting it afresh, with no dashboard under it. So does
    // the same page opened on the phone.
    void aMenuPageIsCurrentAfterTheLayouts_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("read"); // what the page asks for when it starts
        QTest::addColumn<bool>("fromPhone");
        QTest::newRow("customers")
            << QStringLiteral("customers") << QStringLiteral("/customers") << false;
        QTest::newRow("shop settings")
            << QStringLiteral("settings") << QStringLiteral("/settings") << false;
        QTest::newRow("customers opened on the phone")
            << QStringLiteral("customers") << QStringLiteral("/customers") << true;
    }

    void aMenuPageIsCurrentAfterTheLayouts()
    {
        QFETCH(QString, item);
        QFETCH(QString, read);
        QFETCH(bool, fromPhone);
        const desktop::Item menu = *desktop::byId(item);
        Window w = openWindow(fromPhone ? 412 : 1366);
        QPointer<QWidget> page;
        if (fromPhone) {
            page = registry::screen(menu.screen, menu.args, menu.label);
            w.app->push(page);
        } else {
            QVERIFY(w.shell()->open(item));
            page = w.shell()->rootPage();
            resizeTo(w, 412);
            QCOMPARE(w.app->top(), page.data());
        }
        testing::DemoShells::settle();

        resizeTo(w, 1366);
        DesktopShell *shell = w.shell();
        QCOMPARE(shell->currentId(), item);
        QCOMPARE(shell->inner()->depth(), 1);
        QCOMPARE(shell->rootPage(), page.data());
        QVERIFY(page->isVisible());
        QCOMPARE(shell->titleBar()->itemLabel(), menu.label);
        for (const desktop::DarkItem *row : shell->leftMenu()->items())
            QCOMPARE(row->isCurrent(), row->item().id == item);
        for (auto it = shell->rightMenu()->tiles().cbegin();
             it != shell->rightMenu()->tiles().cend(); ++it)
            QCOMPARE(it.value()->isCurrent(), it.key() == item);

        const QMetaObject *kind = page->metaObject();
        const int reads = env->server.count("GET", read);
        const int dashboards = env->server.count("GET", "/dashboard");
        press(w, Qt::Key_F5);
        QVERIFY(testing::waitUntil([&] { return !page; }));
        QCOMPARE(shell->currentId(), item);
        QVERIFY(shell->rootPage());
        QCOMPARE(shell->rootPage()->metaObject(), kind);
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", read) > reads; }));
        QCOMPARE(env->server.count("GET", "/dashboard"), dashboards);
    }

    // After the window crossed to its other layout and back, a form's save bar is as wide as on
    // the same form opened afresh at that width, with its whole label.
    void theSaveBarAfterTheLayoutsIsAsOpenedAfresh_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1920") << 1920;
        QTest::newRow("1366") << 1366;
    }

    void theSaveBarAfterTheLayoutsIsAsOpenedAfresh()
    {
        QFETCH(int, width);
        Window w = openWindow(width);
        const auto bar = [&](QWidget *form) {
            return testing::find<SaveBar>(form, QStringLiteral("saveBar"));
        };
        press(w, Qt::Key_F7);
        QPointer<QWidget> form = w.shell()->rootPage();
        QVERIFY(qobject_cast<PartyFormScreen *>(form));
        testing::DemoShells::settle();
        const int wide = bar(form)->width();
        QVERIFY2(wide > 800, qPrintable(QString::number(wide)));

        if (qEnvironmentVariableIsEmpty("NORESIZE"))
            resizeTo(w, 412);
        QCOMPARE(w.app->top(), form.data());
        const int carried = bar(form)->width();
        QPointer<PartyFormScreen> fresh = phoneForm(w);
        QCOMPARE(carried, bar(fresh)->width());
        nav::closeByProgram(fresh);
        QVERIFY(testing::waitUntil([&] { return !fresh; }));

        resizeTo(w, width);
        QCOMPARE(w.shell()->rootPage(), form.data());
        QCOMPARE(bar(form)->width(), wide);
        QCOMPARE(bar(form)->button()->width(), wide - 28);
    }

    // A purchase of 1,000 phones survives a window snapped to half a screen and widened again.
    void aLongPurchaseSurvivesANarrowerWindow()
    {
        Window w = openWindow();
        press(w, Qt::Key_F4);
        auto *form = qobject_cast<PurchaseFormScreen *>(w.shell()->rootPage());
        QVERIFY(form);
        const json::value products =
            testing::await(Api::get(QStringLiteral("/products"), json::object{{"type", "mobile"}}));
        json::object phone;
        for (const json::value &p : json::rows(products))
            if (p.is_object() && common::str(p.as_object(), "type") == QLatin1String("mobile"))
                phone = p.as_object();
        QVERIFY(!phone.empty());
        form->addProduct(phone);
        QStringList imeis;
        for (int i = 0; i < 1000; ++i)
            imeis << QStringLiteral("35%1").arg(i, 13, 10, QLatin1Char('0'));
        QPlainTextEdit *box = form->lineCard(0)->findChild<QPlainTextEdit *>();
        QVERIFY(box);
        box->setFocus();
        box->setPlainText(imeis.join(u'\n'));
        QCOMPARE(form->bill().pieces(), qint64(1000));

        w.window->resize(960, 820);
        QVERIFY(testing::waitUntil([&] { return w.home->phone() != nullptr; }));
        QCOMPARE(w.app->top(), form);
        QCOMPARE(form->bill().pieces(), qint64(1000));
        QCOMPARE(box->toPlainText(), imeis.join(u'\n'));

        w.window->resize(1366, 820);
        QVERIFY(testing::waitUntil([&] { return w.shell() != nullptr; }));
        QCOMPARE(w.shell()->currentId(), QStringLiteral("e_purchase"));
        QCOMPARE(w.shell()->rootPage(), form);
        QVERIFY(form->isVisible());
        QCOMPARE(box->toPlainText(), imeis.join(u'\n'));
        QCOMPARE(form->bill().pieces(), qint64(1000));
        QVERIFY(!anyQuestion());
    }
};

QTEST_MAIN(TestLeavingEntries)
#include "tst_leaving_entries.moc"
