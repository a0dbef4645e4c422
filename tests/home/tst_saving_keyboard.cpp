// A save on its way inside the desktop shell, on every form and sheet that saves: the user clicks
// Save, then presses Enter, Esc, a shortcut of the shell and Tab while the server holds the reply.
// Nothing else opens and nothing else is sent: the keyboard stays on the form, also from a field
// of several lines. The server then refuses the save (422): the message stands under its field,
// the keyboard is on that field and what was typed is still there. A second save, answered 201,
// ends as the form's success does.
// A click anywhere on the screen while its save is out (every button, check box, drop-down, link,
// row and card, and the keys that would change a value) does nothing: the screen shows what went
// out until the answer comes.

#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/pill_choice.h"
#include "components/save_bar.h"
#include "demo_shell.h"
#include "screens/expenses/expense_form_screen.h"
#include "screens/parties/party_form_screen.h"
#include "screens/products/product_detail_screen.h"
#include "screens/products/product_form_screen.h"
#include "screens/purchases/purchase_detail_screen.h"
#include "screens/purchases/purchase_form_screen.h"
#include "screens/sales/invoice_screen.h"
#include "screens/sales/pos_screen.h"
#include "screens/sales/replace_screen.h"
#include "screens/sales/return_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/staff/staff_detail_screen.h"
#include "screens/staff/staff_form_screen.h"
#include "screens/support/new_ticket_screen.h"
#include "screens/support/ticket_screen.h"
#include "ui/leave.h"
#include "ui/nav.h"
#include "ui/save_runner.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QtTest>
#include <functional>

using fake::Reply;

namespace {

const QString kRefusal = QStringLiteral("Refused by the server.");

// A visible dialog of the name, the newest when several.
QDialog *dialogNamed(const QString &name)
{
    QDialog *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && d->objectName() == name)
            found = d;
    return found;
}

// A dialog of the name once shown and given the keyboard.
QDialog *waitForDialog(const QString &name)
{
    QDialog *found = nullptr;
    testing::waitUntil([&] {
        found = dialogNamed(name);
        return found && QApplication::activeWindow() == found;
    });
    return found;
}

// The widget and its parents by name, for a failure's message.
QString lineage(const QWidget *w)
{
    QStringList names;
    for (; w; w = w->parentWidget())
        names << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                            : w->objectName());
    return names.join(QStringLiteral(" < "));
}

bool holds(const QWidget *outer, const QWidget *w)
{
    return outer && w && (outer == w || outer->isAncestorOf(w));
}

json::object firstRow(const QString &path, const std::function<bool(const json::object &)> &ok,
                      json::object query = {})
{
    const json::value reply = testing::await(Api::get(path, std::move(query)));
    for (const json::value &row : json::rows(reply))
        if (row.is_object() && ok(row.as_object()))
            return row.as_object();
    return {};
}

json::object recordAt(const QString &path)
{
    return api::recordOf(testing::await(Api::get(path)));
}

// One form of the table.
struct Entry {
    QPointer<QWidget> screen;            // the screen in the shell's content area
    std::function<QWidget *()> form;     // where the entry is now (the screen, or its dialog)
    std::function<void()> save;          // presses its Save with the mouse
    std::function<QWidget *()> field;    // the input the refused key stands under
    std::function<QString()> fieldError; // what stands under it
    std::function<QString()> typed;      // what was typed in the form
    QString typedValue;
};

struct Case {
    const char *name;
    QByteArray method;
    QString route; // the held route
    QString key;   // the key the server refuses
    json::value saved;
    std::function<Entry(DesktopShell *)> open;
    // The form's success: the form or dialog closed, its screen shown again.
    std::function<bool(const Entry &)> done;
};

QAbstractButton *saveBarButton(QWidget *form)
{
    auto *bar = form ? form->findChild<SaveBar *>() : nullptr;
    return bar ? bar->button() : nullptr;
}

void click(QAbstractButton *button)
{
    QVERIFY(button);
    QVERIFY(button->isVisible() && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// A form screen pushed on the shell's content area, with a field typed into.
Entry formScreen(DesktopShell *shell, QWidget *screen, const QString &fieldName,
                 const QString &text)
{
    shell->inner()->push(screen);
    testing::DemoShells::settle();
    QPointer<QWidget> s = screen;
    auto *field = testing::find<Field>(screen, fieldName);
    if (field)
        field->setText(text);
    Entry e;
    e.screen = screen;
    e.form = [s] { return s.data(); };
    e.save = [s] { click(saveBarButton(s)); };
    e.field = [s, fieldName]() -> QWidget * { return testing::find<Field>(s, fieldName); };
    e.fieldError = [s, fieldName] {
        auto *f = testing::find<Field>(s, fieldName);
        return f ? f->errorText() : QString();
    };
    e.typed = [s, fieldName] {
        auto *f = testing::find<Field>(s, fieldName);
        return f ? f->text() : QString();
    };
    e.typedValue = text;
    return e;
}

// An entry made in a dialog (or sheet) opened over the screen: the dialog is found anew each
// time, since a refused payment opens it again.
Entry dialogEntry(QWidget *screen, const QString &dialog, const QString &fieldName,
                  const QString &saveName, const QString &text)
{
    testing::find<Field>(waitForDialog(dialog), fieldName)->setText(text);
    auto field = [dialog, fieldName] {
        return testing::find<Field>(dialogNamed(dialog), fieldName);
    };
    Entry e;
    e.screen = screen;
    e.form = [dialog] { return dialogNamed(dialog); };
    e.save = [dialog, saveName] {
        click(testing::find<QPushButton>(waitForDialog(dialog), saveName));
    };
    e.field = [field]() -> QWidget * { return field(); };
    e.fieldError = [field] { return field() ? field()->errorText() : QString(); };
    e.typed = [field] { return field() ? field()->text() : QString(); };
    e.typedValue = text;
    return e;
}

// The same, for a screen pushed in the shell whose button `opener` opens the dialog.
Entry dialogOver(DesktopShell *shell, QWidget *screen, const char *opener, const QString &dialog,
                 const QString &fieldName, const QString &saveName, const QString &text)
{
    shell->inner()->push(screen);
    testing::DemoShells::settle();
    click(testing::find<QPushButton>(screen, opener));
    return dialogEntry(screen, dialog, fieldName, saveName, text);
}

bool screenGone(const Entry &e)
{
    return !e.screen || !e.screen->isVisible();
}

QList<Case> cases()
{
    return {
        {"expense", "POST", "/expenses", "amount",
         json::object{{"data", json::object{{"id", 931}}}},
         [](DesktopShell *shell) {
             return formScreen(shell, new ExpenseFormScreen(std::nullopt), "amount", "4321");
         },
         screenGone},
        {"customer", "POST", "/customers", "name",
         json::object{{"data", json::object{{"id", 977}, {"name", "Kavya Reddy"}}}},
         [](DesktopShell *shell) {
             return formScreen(shell,
                               new PartyFormScreen(QStringLiteral("customers"), std::nullopt),
                               "name", "Kavya Reddy");
         },
         screenGone},
        {"supplier", "POST", "/suppliers", "name",
         json::object{{"data", json::object{{"id", 978}, {"name", "Deccan Digital"}}}},
         [](DesktopShell *shell) {
             return formScreen(shell,
                               new PartyFormScreen(QStringLiteral("suppliers"), std::nullopt),
                               "name", "Deccan Digital");
         },
         screenGone},
        {"product", "POST", "/products", "name",
         json::object{{"data", json::object{{"id", 979}, {"name", "Clear Case"}}}},
         [](DesktopShell *shell) {
             Entry e =
                 formScreen(shell, new ProductFormScreen(QStringLiteral("accessory"), std::nullopt),
                            "name", "Clear Case");
             if (auto *sale = testing::find<DecimalField>(e.screen, "sale_price"))
                 sale->setText(QStringLiteral("499"));
             return e;
         },
         screenGone},
        {"staff", "POST", "/staff", "mobile",
         json::object{{"data", json::object{{"id", 980}, {"name", "Rohit"}}}},
         [](DesktopShell *shell) {
             Entry e = formScreen(shell, new StaffFormScreen(std::nullopt), "mobile", "9823012345");
             testing::find<Field>(e.screen, "name")->setText(QStringLiteral("Rohit"));
             return e;
         },
         screenGone},
        {"settings", "POST", "/settings", "shop_name", json::object{{"data", demo::shop()}},
         [](DesktopShell *shell) {
             return formScreen(shell, new SettingsScreen(), "shop_nameField", "Sri Ganesh Mobiles");
         },
         [](const Entry &e) {
             return e.screen && e.screen->isVisible() &&
                    testing::toastText(e.screen) == QLatin1String("Settings saved");
         }},
        {"purchase", "POST", "/purchases", "bill_no",
         json::object{{"data", json::object{{"id", 981}}}},
         [](DesktopShell *shell) {
             auto *form = new PurchaseFormScreen();
             Entry e = formScreen(shell, form, "bill_no", "SGM/24-25/0412");
             form->setSupplier(firstRow("/suppliers", [](const json::object &) { return true; }));
             form->addProduct(firstRow(
                 "/products",
                 [](const json::object &p) { return common::str(p, "type") != "mobile"; },
                 json::object{{"type", "accessory"}}));
             testing::DemoShells::settle();
             return e;
         },
         screenGone},
        {"return", "POST", "/sales/*", "reason",
         json::object{{"data", json::object{{"credit_note_no", "CN9"}}}},
         [](DesktopShell *shell) {
             const json::object sale = recordAt(
                 QStringLiteral("/sales/") +
                 common::str(firstRow("/sales", [](const json::object &) { return true; }), "id"));
             Entry e = formScreen(shell, new ReturnScreen(sale), "reason", "Display cracked");
             click(testing::find<QPushButton>(e.screen, "plus_0"));
             e.save = [s = e.screen] { click(testing::find<QPushButton>(s, "saveReturnButton")); };
             return e;
         },
         screenGone},
        {"replacement", "POST", "/sales/*", "reason",
         json::object{{"data", json::object{{"id", 1}}}},
         [](DesktopShell *shell) {
             // A phone sold on a bill, and a phone of the same model in stock to give instead.
             json::object sale;
             json::object phone;
             for (const json::value &row :
                  json::rows(testing::await(Api::get(QStringLiteral("/sales"))))) {
                 sale = recordAt(QStringLiteral("/sales/") + common::str(row.as_object(), "id"));
                 for (const json::value &item : json::rows(json::value(sale.at("items"))))
                     if (!common::str(item.as_object(), "imei").isEmpty())
                         phone = item.as_object();
                 if (!phone.empty())
                     break;
             }
             Entry e = formScreen(shell, new ReplaceScreen(sale.at("id"), phone), "reason",
                                  "Speaker fault");
             testing::waitUntil(
                 [&] { return testing::find<QWidget>(e.screen, "option_0") != nullptr; });
             if (auto *radio = testing::find<QRadioButton>(e.screen, "optionRadio"))
                 radio->setChecked(true);
             if (auto *reason = testing::find<Field>(e.screen, "reason"))
                 reason->setText(e.typedValue);
             e.save = [s = e.screen] { click(testing::find<QPushButton>(s, "replaceButton")); };
             return e;
         },
         screenGone},
        {"collect", "POST", "/sales/*", "amount", json::object{{"data", json::object{{"id", 1}}}},
         [](DesktopShell *shell) {
             const json::object sale = firstRow("/sales", [](const json::object &s) {
                 return common::numOf(s, "due") > 0 || common::numOf(s, "balance_due") > 0;
             });
             auto *screen = new InvoiceScreen(sale.at("id"), false);
             return dialogOver(shell, screen, "mainButton", QStringLiteral("collectDialog"),
                               QStringLiteral("collectAmount"), QStringLiteral("collectSave"),
                               QStringLiteral("150"));
         },
         [](const Entry &e) {
             return !dialogNamed(QStringLiteral("collectDialog")) && e.screen &&
                    testing::toastText(e.screen) == QLatin1String("Payment recorded");
         }},
        {"supplier payment", "PATCH", "/purchases/*", "paid_amount",
         json::object{{"data", json::object{{"id", 1}}}},
         [](DesktopShell *shell) {
             const json::object bill = firstRow(
                 "/purchases", [](const json::object &p) { return common::numOf(p, "due") > 0; });
             auto *screen = new PurchaseDetailScreen(bill.at("id"));
             return dialogOver(shell, screen, "payButton", QStringLiteral("paySheet"),
                               QStringLiteral("amountField"), QStringLiteral("savePayment"),
                               QStringLiteral("1500"));
         },
         [](const Entry &e) {
             return !dialogNamed(QStringLiteral("paySheet")) && e.screen &&
                    testing::toastText(e.screen) == QLatin1String("Payment recorded");
         }},
        {"salary payment", "POST", "/salary", "amount",
         json::object{{"data", json::object{{"id", 1}}}},
         [](DesktopShell *shell) {
             const json::object member =
                 firstRow("/staff", [](const json::object &) { return true; });
             auto *screen = new StaffDetailScreen(member.at("id"));
             return dialogOver(shell, screen, "payButton", QStringLiteral("salaryPaySheet"),
                               QStringLiteral("amount"), QStringLiteral("savePayment"),
                               QStringLiteral("2500"));
         },
         [](const Entry &) { return !dialogNamed(QStringLiteral("salaryPaySheet")); }},
        {"stock adjustment", "POST", "/products/*", "qty",
         json::object{{"data", json::object{{"id", 1}}}},
         [](DesktopShell *shell) {
             const json::object product = firstRow(
                 "/products",
                 [](const json::object &p) { return common::str(p, "type") != "mobile"; },
                 json::object{{"type", "accessory"}});
             auto *screen = new ProductDetailScreen(product.at("id"));
             shell->inner()->push(screen);
             testing::DemoShells::settle();
             click(testing::find<QAbstractButton>(screen, "adjustAction"));
             return dialogEntry(screen, QStringLiteral("adjustDialog"), QStringLiteral("adjustQty"),
                                QStringLiteral("adjustSave"), QStringLiteral("3"));
         },
         [](const Entry &) { return !dialogNamed(QStringLiteral("adjustDialog")); }},
        {"ticket reply", "POST", "/tickets/*", "message",
         json::object{{"data", json::object{{"id", 1}}}},
         [](DesktopShell *shell) {
             const json::object ticket =
                 firstRow("/tickets", [](const json::object &) { return true; });
             auto *screen = new TicketScreen(ticket.at("id"));
             shell->inner()->push(screen);
             testing::DemoShells::settle();
             auto *reply = testing::find<QPlainTextEdit>(screen, "replyField");
             reply->setPlainText(QStringLiteral("The screen flickers again."));
             QPointer<QWidget> s = screen;
             Entry e;
             e.screen = screen;
             e.form = [s] { return s.data(); };
             e.save = [s] { click(testing::find<QAbstractButton>(s, "sendButton")); };
             e.field = [s] { return testing::find<QWidget>(s, "replyField"); };
             e.fieldError = [s] {
                 auto *error = testing::find<QLabel>(s, "replyError");
                 return error && error->isVisible() ? error->text() : QString();
             };
             e.typed = [s] {
                 auto *f = testing::find<QPlainTextEdit>(s, "replyField");
                 return f ? f->toPlainText() : QString();
             };
             e.typedValue = QStringLiteral("The screen flickers again.");
             return e;
         },
         [](const Entry &e) {
             auto *f = e.screen ? testing::find<QPlainTextEdit>(e.screen, "replyField") : nullptr;
             return f && f->toPlainText().isEmpty();
         }},
    };
}

// The server's refusal of the case's save, at its key.
Reply refusalOf(const Case &c)
{
    return Reply::json(json::object{{"message", json::js(kRefusal)},
                                    {"errors", json::object{{c.key.toStdString(),
                                                             json::array{json::js(kRefusal)}}}}},
                       422);
}

json::object lookup(const char *query)
{
    json::object params;
    params["q"] = query;
    const json::array hits =
        json::rows(testing::await(Api::get(QStringLiteral("/lookup"), params)));
    return hits.empty() ? json::object{} : hits.front().as_object();
}

// The screens whose clicks are tried besides the forms above: the counter with two lines and a
// split payment, and a new support ticket.
QList<Case> clickCases()
{
    QList<Case> all = cases();
    all.append(
        {"counter", "POST", "/sales", "items.1.quantity",
         json::object{{"data", json::object{{"id", 1}}}},
         [](DesktopShell *shell) {
             testing::DemoShells::open(shell, QStringLiteral("e_sale"));
             testing::DemoShells::settle();
             auto *pos = qobject_cast<PosScreen *>(shell->rootPage());
             Entry e;
             if (!pos)
                 return e;
             pos->_add(lookup("356789104567891"));
             pos->_add(lookup("8904355100218"));
             if (auto *mobile = pos->findChild<QLineEdit *>(QStringLiteral("customerMobile")))
                 mobile->setText(QStringLiteral("9822012345"));
             if (auto *split = pos->findChild<QAbstractButton *>(QStringLiteral("splitPayment")))
                 split->click();
             testing::DemoShells::settle();
             QPointer<QWidget> s = pos;
             e.screen = pos;
             e.form = [s] { return s.data(); };
             e.save = [s] { click(testing::find<QAbstractButton>(s, "createBill")); };
             return e;
         },
         screenGone});
    all.append({"new ticket", "POST", "/tickets", "subject",
                json::object{{"data", json::object{{"id", 1}}}},
                [](DesktopShell *shell) {
                    auto *screen = new NewTicketScreen();
                    shell->inner()->push(screen);
                    testing::DemoShells::settle();
                    screen->subjectField()->lineEdit()->setText(QStringLiteral("Printer"));
                    screen->messageField()->textEdit()->setPlainText(
                        QStringLiteral("The thermal printer prints blank bills."));
                    Drop *topic = screen->topicDrop();
                    topic->combo()->setCurrentIndex(1);
                    Q_EMIT topic->combo()->activated(1);
                    QPointer<NewTicketScreen> s = screen;
                    Entry e;
                    e.screen = screen;
                    e.form = [s] { return s.data(); };
                    e.save = [s] { click(s->submitButton()); };
                    return e;
                },
                screenGone});
    return all;
}

// What the screen shows: each visible part's kind and name with what it says, holds or marks.
QStringList shown(const QWidget *screen)
{
    QStringList out;
    if (!screen)
        return out;
    for (const QWidget *w : screen->findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != screen->window() ||
            w->objectName() == QLatin1String("heldVeil") ||
            w->objectName() == QLatin1String("toast"))
            continue;
        QString what =
            QString::fromLatin1(w->metaObject()->className()) + u':' + w->objectName() + u'=';
        if (auto *l = qobject_cast<const QLabel *>(w))
            what += l->text();
        else if (auto *b = qobject_cast<const QAbstractButton *>(w))
            what += b->text() + (b->isChecked() ? QStringLiteral(" [on]") : QString());
        else if (auto *edit = qobject_cast<const QLineEdit *>(w))
            what += edit->text();
        else if (auto *drop = qobject_cast<const QComboBox *>(w))
            what += drop->currentText();
        else if (auto *text = qobject_cast<const QPlainTextEdit *>(w))
            what += text->toPlainText();
        else if (auto *box = qobject_cast<const QAbstractSpinBox *>(w))
            what += box->text();
        out << what;
    }
    return out;
}

// The windows of the program in view: the main one, and any dialog, menu or list opened.
int windowsShown()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            ++n;
    return n;
}

} // namespace

class TestSavingKeyboard : public QObject {
    Q_OBJECT
    testing::Env env;
    testing::DemoShells shells;

    // The shell at 1366 x 820 on its dashboard, in front.
    DesktopShell *dashboard()
    {
        DesktopShell *shell = shells.at(QSize(1366, 820));
        [&] {
            QVERIFY(shell);
            shell->window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(shell->window()));
            QVERIFY(testing::DemoShells::open(shell, QStringLiteral("dash")));
        }();
        testing::DemoShells::settle();
        return shell;
    }

private Q_SLOTS:
    void initTestCase() { shells.signIn(env); }
    void cleanupTestCase() { shells.closeAll(); }

    void aKeyWhileSavingOpensNothingAndTheRefusalStandsUnderItsField_data()
    {
        QTest::addColumn<int>("index");
        const QList<Case> all = cases();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all.at(i).name) << i;
    }
    void aKeyWhileSavingOpensNothingAndTheRefusalStandsUnderItsField()
    {
        QFETCH(int, index);
        const Case c = cases().at(index);
        DesktopShell *shell = dashboard();
        QVERIFY(shell && !QTest::currentTestFailed());
        fake::Gate gate = env->server.hold(c.method, c.route, refusalOf(c));
        Entry e = c.open(shell);
        QVERIFY(e.screen);
        QVERIFY(e.form());
        const int depth = shell->inner()->depth();
        e.save();
        QVERIFY(gate.waitForArrival());
        const qsizetype sent = env->server.log().size();

        // Keys pressed while the save is out reach nothing but the form.
        for (const int key :
             {int(Qt::Key_Return), int(Qt::Key_Escape), int(Qt::Key_F9), int(Qt::Key_Tab),
              int(Qt::Key_Tab), int(Qt::Key_Backtab), int(Qt::Key_Return)}) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY2(focus, "the keyboard is nowhere");
            QVERIFY2(holds(e.screen, focus) || holds(e.form(), focus),
                     qPrintable(
                         QStringLiteral("the keyboard left the form for %1").arg(lineage(focus))));
            QTest::keyClick(focus, Qt::Key(key));
            testing::flushPostedEvents();
        }
        QVERIFY(e.screen);
        QCOMPARE(shell->currentId(), QStringLiteral("dash"));
        QCOMPARE(shell->inner()->depth(), depth);
        QCOMPARE(env->server.log().size(), sent);
        QVERIFY(gate.waiting() == 1);

        // The refusal stands under its field, with the keyboard there and the entry kept.
        gate.release(0);
        QVERIFY2(testing::waitUntil([&] { return e.fieldError() == kRefusal; }),
                 qPrintable(e.fieldError()));
        QWidget *field = e.field();
        QVERIFY(field);
        QVERIFY(testing::waitUntil([&] { return holds(field, QApplication::focusWidget()); }));
        QCOMPARE(e.typed(), e.typedValue);

        // Saved the second time.
        e.save();
        QVERIFY(gate.waitForArrival(2));
        gate.release(1, Reply::json(c.saved, 201));
        QVERIFY(testing::waitUntil([&] { return c.done(e); }));
        testing::DemoShells::settle();
    }

    // While the save is out, every part of the screen is clicked, double-clicked and given the
    // keys that change a value: nothing changes, opens or is sent, and the screen still shows
    // what went out when the server's refusal comes in.
    void aClickWhileSavingChangesNothing_data()
    {
        QTest::addColumn<int>("index");
        const QList<Case> all = clickCases();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all.at(i).name) << i;
    }
    void aClickWhileSavingChangesNothing()
    {
        QFETCH(int, index);
        const Case c = clickCases().at(index);
        DesktopShell *shell = dashboard();
        QVERIFY(shell && !QTest::currentTestFailed());
        fake::Gate gate = env->server.hold(c.method, c.route, refusalOf(c));
        Entry e = c.open(shell);
        QVERIFY(e.screen);
        const QString current = shell->currentId();
        const int depth = shell->inner()->depth();
        e.save();
        QVERIFY(gate.waitForArrival());
        const qsizetype sent = env->server.log().size();
        const int windows = windowsShown();
        // A failure below leaves no save held and nothing open over the shell for the next row.
        const auto answered = qScopeGuard([&gate, shell] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && w != shell->window())
                    w->close();
            gate.open();
        });
        // What holds the save: the screen, and the dialog it was started from where that stays
        // open until the answer, whose own controls are then the ones tried (the window behind
        // a dialog takes no click anyway).
        QPointer<QWidget> held = e.screen;
        if (QWidget *form = e.form(); form && form->isWindow()) {
            QVERIFY2(save::underway(form), "the dialog the save was started from is not held");
            held = form;
        }
        const QStringList before = shown(held);
        QVERIFY(!before.isEmpty());
        // A refused press leaves the keyboard where it is.
        const QPointer<QWidget> focus = QApplication::focusWidget();
        QVERIFY(focus);

        QList<QPointer<QWidget>> parts;
        // Each part where it can be seen: a click at a part scrolled out of view would land
        // on whatever stands there.
        for (QWidget *w : held->findChildren<QWidget *>())
            if (w->isVisible() && w->isEnabled() && w->visibleRegion().contains(w->rect().center()))
                parts << w;
        for (const QPointer<QWidget> &w : std::as_const(parts)) {
            if (!w || !held)
                break;
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
            QTest::mouseDClick(w, Qt::LeftButton, {}, w->rect().center());
            QVERIFY2(QApplication::focusWidget() == focus,
                     qPrintable(QStringLiteral("a press on %1 moved the keyboard to %2")
                                    .arg(lineage(w), lineage(QApplication::focusWidget()))));
            if (w && (w->focusPolicy() & Qt::TabFocus))
                for (const int key : {int(Qt::Key_Down), int(Qt::Key_Up), int(Qt::Key_Space),
                                      int(Qt::Key_Delete), int(Qt::Key_Plus), int(Qt::Key_9)})
                    QTest::keyClick(w, Qt::Key(key));
            testing::flushPostedEvents();
            QVERIFY2(windowsShown() == windows,
                     qPrintable(QStringLiteral("%1 opened a window").arg(lineage(w))));
        }
        QVERIFY(held);
        QCOMPARE(shown(held), before);
        QCOMPARE(windowsShown(), windows);
        QCOMPARE(shell->currentId(), current);
        QCOMPARE(shell->inner()->depth(), depth);
        QCOMPARE(env->server.log().size(), sent);
        QCOMPARE(testing::toastText(save::noticeHost(held)), leave::waitText());

        // The refusal comes in on the screen as it went out, and the same goes out again: saved
        // the second time. A press while that save is out says to wait, and the notice goes
        // with the save (the counter's with the bill, before its invoice shows).
        gate.release(0);
        QVERIFY(testing::waitUntil([&] { return !held || !save::underway(held); }));
        QVERIFY(e.screen && nav::isOpen(e.screen));
        QVERIFY(testing::toastText(held) != leave::waitText());
        QVERIFY(testing::toastText(e.screen) != leave::waitText());
        e.save();
        QVERIFY(gate.waitForArrival(2));
        const fake::Request first = gate.request(0);
        const fake::Request second = gate.request(1);
        if (!first.json().is_null())
            QCOMPARE(QString::fromStdString(boost::json::serialize(second.json())),
                     QString::fromStdString(boost::json::serialize(first.json())));
        QPointer<QWidget> heldAgain = e.screen;
        if (QWidget *form = e.form(); form && form->isWindow())
            heldAgain = form;
        QVERIFY(save::underway(heldAgain));
        QTest::mouseClick(heldAgain, Qt::LeftButton);
        QCOMPARE(testing::toastText(save::noticeHost(heldAgain)), leave::waitText());
        gate.release(1, Reply::json(c.saved, 201));
        QVERIFY(testing::waitUntil([&] { return c.done(e); }));
        QVERIFY(testing::toastText(shell) != leave::waitText());
        QVERIFY(!heldAgain || testing::toastText(heldAgain) != leave::waitText());
        testing::DemoShells::settle();
    }

    // The stock adjustment's own controls while its change is out: "Add" pressed, "9" typed into
    // Quantity, Save and Enter pressed change nothing and send nothing more. The refusal stands
    // under Quantity with what was sent, and Save sends the same again; the dialog closes on
    // the success showing what was sent.
    void theStockAdjustmentShowsWhatItSent()
    {
        DesktopShell *shell = dashboard();
        QVERIFY(shell && !QTest::currentTestFailed());
        const QString refusal = QStringLiteral("Not enough stock.");
        fake::Gate gate = env->server.hold(
            "POST", "/products/*",
            Reply::json(
                json::object{{"message", json::js(refusal)},
                             {"errors", json::object{{"qty", json::array{json::js(refusal)}}}}},
                422));
        const json::object product = firstRow(
            "/products", [](const json::object &p) { return common::str(p, "type") != "mobile"; },
            json::object{{"type", "accessory"}});
        auto *screen = new ProductDetailScreen(product.at("id"));
        shell->inner()->push(screen);
        testing::DemoShells::settle();
        click(testing::find<QAbstractButton>(screen, "adjustAction"));
        QPointer<QDialog> dialog = waitForDialog(QStringLiteral("adjustDialog"));
        QVERIFY(dialog);
        const auto answered = qScopeGuard([&gate, dialog] {
            gate.open();
            if (dialog)
                dialog->done(QDialog::Rejected);
        });
        auto *way = testing::find<PillChoice>(dialog, "adjustWay");
        auto *qty = testing::find<Field>(dialog, "adjustQty");
        auto *reason = testing::find<Field>(dialog, "adjustReason");
        auto *add = testing::find<QAbstractButton>(dialog, "pill_add");
        auto *saveButton = testing::find<QPushButton>(dialog, "adjustSave");
        QVERIFY(way && qty && reason && add && saveButton);
        QTest::mouseClick(qty->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(qty->lineEdit(), QStringLiteral("2"));
        QTest::mouseClick(reason->lineEdit(), Qt::LeftButton);
        QTest::keyClicks(reason->lineEdit(), QStringLiteral("damaged"));
        const auto shows = [&] { return QStringList{way->value(), qty->text(), reason->text()}; };
        const QStringList sent{QStringLiteral("remove"), QStringLiteral("2"),
                               QStringLiteral("damaged")};
        QStringList closing;
        QObject scope;
        connect(dialog, &QDialog::finished, &scope, [&] { closing = shows(); });
        // What a user does to the dialog while its change is out.
        const auto meddle = [&] {
            QTest::mouseClick(add, Qt::LeftButton);
            QTest::mouseClick(qty->lineEdit(), Qt::LeftButton);
            QTest::keyClicks(qty->lineEdit(), QStringLiteral("9"));
            QTest::keyClick(qty->lineEdit(), Qt::Key_Backspace);
            QTest::mouseClick(saveButton, Qt::LeftButton);
            QTest::keyClick(qty->lineEdit(), Qt::Key_Return);
            testing::flushPostedEvents();
        };

        QTest::mouseClick(saveButton, Qt::LeftButton);
        QVERIFY(gate.waitForArrival());
        QVERIFY(save::underway(qty));
        meddle();
        QCOMPARE(shows(), sent);
        // Said behind the dialog, whose buttons it would cover.
        QCOMPARE(testing::toastText(screen), leave::waitText());
        QCOMPARE(QString::fromUtf8(gate.request(0).body),
                 QStringLiteral(R"({"qty":-2,"notes":"damaged"})"));

        gate.release(0);
        QVERIFY(testing::waitUntil([&] { return qty->errorText() == refusal; }));
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!save::underway(qty));
        QCOMPARE(shows(), sent);
        QCOMPARE(testing::toastText(screen), refusal);
        QCOMPARE(gate.arrived(), 1);

        QTest::mouseClick(saveButton, Qt::LeftButton);
        QVERIFY(gate.waitForArrival(2));
        meddle();
        QCOMPARE(gate.request(1).body, gate.request(0).body);
        gate.release(1, Reply::json(json::object{{"message", "Adjusted"}}, 200));
        QVERIFY(testing::waitUntil([&] { return !dialog || !dialog->isVisible(); }));
        QCOMPARE(closing, sent);
        QCOMPARE(gate.arrived(), 2);
        testing::DemoShells::settle();
    }
};

QTEST_MAIN(TestSavingKeyboard)
#include "tst_saving_keyboard.moc"
