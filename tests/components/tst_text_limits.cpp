// No input takes text without bound, and none cuts what the user brings without a word: a
// megabyte pasted into a field is refused before it reaches the editor (so the window keeps
// answering), a paste or drop that does not fit a one-line input is refused whole, a key typed at
// the limit stops, and each time the input says under it how much was left out and what it
// holds. Every text input of the screens has a limit.

#include "base/format.h"
#include "components/field.h"
#include "components/input_limit.h"
#include "components/text_box.h"
#include "screens/auth/register_screen.h"
#include "screens/catalog/catalog_screen.h"
#include "screens/expenses/expense_form_screen.h"
#include "screens/parties/party_form_screen.h"
#include "screens/products/product_form_screen.h"
#include "screens/purchases/purchase_form_screen.h"
#include "screens/sales/pos_screen.h"
#include "screens/sales/replace_screen.h"
#include "screens/sales/return_screen.h"
#include "screens/sales/sales_list_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/staff/staff_form_screen.h"
#include "screens/stock/imei_search_screen.h"
#include "screens/support/delete_account_screen.h"
#include "screens/support/new_ticket_screen.h"
#include "screens/support/ticket_screen.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QtTest>
#include <functional>

using fake::Reply;

namespace {

// The sold item has id 71 and an IMEI entry. The fake server's replacement-options route is keyed
// on sale 7 and item 71, so the replace screen's load finds it.
json::object phoneItem()
{
    return json::object{{"id", 71},
                        {"product", json::object{{"type", "mobile"}, {"name", "Galaxy A15 5G"}}},
                        {"imei", json::object{{"imei1", "352915114340683"}}},
                        {"imei_id", 5003},
                        {"qty", 1},
                        {"rate", 17999},
                        {"total", 17999}};
}

// Sale 7 holds that single item and is fully paid: paid equals total and due is 0. The return
// screen gets it directly, and the /sales/7 route serves the same object.
json::object sale()
{
    return json::object{{"id", 7},
                        {"invoice_no", "SM/25-26/0142"},
                        {"invoice_date", "2025-03-05"},
                        {"items", json::array{phoneItem()}},
                        {"total", 17999},
                        {"paid", 17999},
                        {"due", 0}};
}

// name is both the QTest row name and the key that named() looks up. make builds a fresh screen
// for each test. ready is looked up first as an input through inputOf, then as any widget with
// that object name.
struct Screen {
    const char *name;
    std::function<QWidget *()> make;
    const char *ready; // a widget that is there once the screen has what it loads
};

const QList<Screen> &screens()
{
    // The function-local static is built once, on the first call. Its order fixes the indices that
    // the rows of everyTextInputHasALimit carry.
    static const QList<Screen> all = {
        {"registration",
         [] { return new RegisterScreen(QStringLiteral("reg-token"), QStringLiteral("98220")); },
         "addressField"},
        {"new customer",
         [] { return new PartyFormScreen(QStringLiteral("customers"), std::nullopt); }, "address"},
        {"new supplier",
         [] { return new PartyFormScreen(QStringLiteral("suppliers"), std::nullopt); }, "address"},
        {"counter", [] { return new PosScreen(); }, "searchField"},
        {"return", [] { return new ReturnScreen(sale()); }, "reason"},
        {"replace phone", [] { return new ReplaceScreen(json::value(7), phoneItem()); }, "reason"},
        {"sales list", [] { return new SalesListScreen(); }, "searchBox"},
        {"new product",
         [] { return new ProductFormScreen(QStringLiteral("mobile"), std::nullopt); }, "name"},
        {"new accessory",
         [] { return new ProductFormScreen(QStringLiteral("accessory"), std::nullopt); }, "name"},
        {"catalog", [] { return new CatalogScreen(); }, "searchBox"},
        {"IMEI search", [] { return new ImeiSearchScreen(); }, "searchField"},
        {"new purchase", [] { return new PurchaseFormScreen(); }, "bill_no"},
        {"new expense", [] { return new ExpenseFormScreen(std::nullopt); }, "notes"},
        {"new staff", [] { return new StaffFormScreen(std::nullopt); }, "name"},
        {"shop settings", [] { return new SettingsScreen(); }, "invoice_terms"},
        {"new ticket", [] { return new NewTicketScreen(); }, "message"},
        {"ticket", [] { return new TicketScreen(json::value(12)); }, "replyField"},
        {"delete account", [] { return new DeleteAccountScreen(); }, "reason"},
    };
    return all;
}

// These routes answer the loads the screens make: shop settings, sale 7, replacement options for
// its item 71, empty sales and catalog lists, and ticket 12 with no messages. init calls this
// after every env->reset(), so each test gets the routes again.
void serve(fake::FakeServer &server)
{
    server.on("GET", "/settings",
              Reply::json(json::object{{"data", json::object{{"shop_name", "Sai Mobiles"},
                                                             {"owner_name", "Ravi Kumar"},
                                                             {"state_code", "27"}}}}));
    server.on("GET", "/sales/7", Reply::json(json::object{{"data", sale()}}));
    server.on("GET", "/sales/7/items/71/replacement-options",
              Reply::json(json::array{json::object{{"imei_id", 9001},
                                                   {"name", "Galaxy A15 5G"},
                                                   {"imei1", "352915114340691"},
                                                   {"sale_price", 17999}}}));
    server.on("GET", "/sales", Reply::json(json::array{}));
    server.on("GET", "/catalog", Reply::json(json::array{}));
    server.on("GET", "/tickets/12",
              Reply::json(json::object{{"data", json::object{{"id", 12},
                                                             {"number", "VS-1012"},
                                                             {"subject", "Printer"},
                                                             {"status", "open"},
                                                             {"messages", json::array{}}}}}));
}

// The text input of a screen by its name: the editor of the field of that name (forms name a
// field by its key, some with "Field" after it), else the input itself.
QWidget *inputOf(QWidget *screen, const QString &name)
{
    // The plain name is tried before the name with "Field" added. The first Field found wins, and
    // its editor is returned instead of the Field itself.
    for (const QString &fieldName : {name, name + QStringLiteral("Field")})
        if (auto *field = testing::find<Field>(screen, fieldName))
            return field->editor();
    // The fallback accepts a child with that object name only if it is a QLineEdit or a
    // QPlainTextEdit; when nothing qualifies the result is null.
    for (QWidget *w : screen->findChildren<QWidget *>(name))
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w))
            return w;
    return nullptr;
}

QString textOf(QWidget *input)
{
    // The input must be a QLineEdit or a QPlainTextEdit, since the second cast is used without a
    // check.
    if (auto *line = qobject_cast<QLineEdit *>(input))
        return line->text();
    return qobject_cast<QPlainTextEdit *>(input)->toPlainText();
}

// What is said under an input, as shown: a field's error line, else the note made for the input;
// "" when nothing shows.
QString shownUnder(QWidget *screen, QWidget *input)
{
    // The walk goes from the input up to the screen. The first Field ancestor decides the answer
    // alone: if it has no error line, the result is empty and notes are not consulted.
    for (QWidget *w = input; w && w != screen; w = w->parentWidget()) {
        if (auto *field = qobject_cast<Field *>(w)) {
            // Requiring the label's parent to be this Field picks the field's own error line, not
            // one belonging to a field nested inside it.
            for (QLabel *line : field->findChildren<QLabel *>())
                if (line->property("fieldError").toBool() && line->parentWidget() == field)
                    return line->isVisible() ? line->text() : QString();
            return {};
        }
    }
    // Inputs outside a Field are matched to the LimitNote whose input() is this input. A hidden
    // note counts as saying nothing.
    for (LimitNote *note : screen->findChildren<LimitNote *>())
        if (note->input() == input)
            return note->isVisible() ? note->text() : QString();
    return {};
}

// Text let go over an input, as a drag from another program brings it.
void dropOn(QWidget *input, const QString &text)
{
    auto *plain = qobject_cast<QPlainTextEdit *>(input);
    // A QPlainTextEdit receives drag events on its viewport, as every QAbstractScrollArea does, so
    // the events go there; a line edit receives them itself.
    QWidget *target = plain ? plain->viewport() : input;
    QMimeData data;
    data.setText(text);
    // The point is near the target's right edge, at half its height, so the drop lands after any
    // text already there.
    const QPointF at(target->width() - 2, target->height() / 2.0);
    // The enter event goes first, as in a real drag. The stack-held mime data outlives both
    // sendEvent calls because they are synchronous.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

void pasteInto(QWidget *input, const QString &text)
{
    // The text goes through the real clipboard and a Ctrl+V key press. The clipboard is cleared
    // afterwards so that no text carries over into a later paste.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->clear();
}

} // namespace

// env is created in initTestCase and destroyed in cleanupTestCase, so one Env serves the whole run
// and is only reset between tests.
class TestTextLimits : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::Env> env;

    QWidget *open(const Screen &s)
    {
        // A blank screen is pushed first, so the screen under test sits above it. The window is
        // shown at a wide 1366 by 820.
        auto *navigator = new nav::Navigator();
        navigator->push(new QWidget());
        testing::showInWindow(navigator, 1366, 820);
        // The window is made active so that setFocus and the key events sent later reach the
        // inputs.
        QApplication::setActiveWindow(navigator->window());
        // The screen is built only after init has registered the routes, so any load it starts on
        // creation finds them.
        QWidget *screen = s.make();
        navigator->push(screen);
        return screen;
    }

    QWidget *openAndWait(const Screen &s)
    {
        QWidget *screen = open(s);
        const QString ready = QString::fromLatin1(s.ready);
        // A null result means the ready widget never became visible within the wait, and the
        // calling test fails on QVERIFY(page).
        if (!testing::waitUntil([&] {
                QWidget *w = inputOf(screen, ready);
                if (!w)
                    w = testing::find<QWidget>(screen, ready);
                return w && w->isVisible();
            }))
            return nullptr;
        return screen;
    }

    // The lookup is a linear search by name. Each caller checks for the null returned when no
    // screen has that name.
    static const Screen *named(const char *name)
    {
        for (const Screen &s : screens())
            if (QLatin1String(s.name) == QLatin1String(name))
                return &s;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { env = std::make_unique<testing::Env>(); }
    void init()
    {
        env->reset();
        serve(env->server);
        // The shop is set to an owner role, with a shop name and state code, before any screen is
        // built.
        Shop::set(
            json::object{{"data", json::object{{"shop_name", "Sai Mobiles"}, {"state_code", "27"}}},
                         {"role", "owner"}});
    }
    void cleanupTestCase() { env.reset(); }

    // A megabyte on the clipboard, pasted with Ctrl+V: nothing of it reaches the editor, and
    // the input says how far over its limit it was. What fits is then taken as before.
    void aPastedMegabyteIsRefusedWhole_data()
    {
        // Each row names a screen, an input on it, and the most characters that input holds.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("most");
        QTest::newRow("customer address") << "new customer"
                                          << "address" << Field::addressLimit;
        QTest::newRow("customer name") << "new customer"
                                       << "name" << Field::lineLimit;
        QTest::newRow("customer mobile") << "new customer"
                                         << "mobile" << 10;
        QTest::newRow("shop address") << "shop settings"
                                      << "address" << Field::addressLimit;
        QTest::newRow("invoice terms") << "shop settings"
                                       << "invoice_terms" << 1000;
        QTest::newRow("registration address") << "registration"
                                              << "address" << Field::addressLimit;
        QTest::newRow("expense notes") << "new expense"
                                       << "notes" << 1000;
        QTest::newRow("support message") << "new ticket"
                                         << "message" << 5000;
        QTest::newRow("ticket reply") << "ticket"
                                      << "replyField" << 5000;
        QTest::newRow("reason for leaving") << "delete account"
                                            << "reason" << 500;
        QTest::newRow("return reason") << "return"
                                       << "reason" << Field::lineLimit;
        QTest::newRow("counter search") << "counter"
                                        << "searchField" << 100;
        QTest::newRow("sales list search") << "sales list"
                                           << "searchBox" << 100;
        QTest::newRow("IMEI search") << "IMEI search"
                                     << "searchField" << 100;
    }
    void aPastedMegabyteIsRefusedWhole()
    {
        QFETCH(QString, screen);
        QFETCH(QString, input);
        QFETCH(int, most);
        const Screen *s = named(screen.toLatin1().constData());
        QVERIFY(s);
        QWidget *page = openAndWait(*s);
        QVERIFY(page);
        QWidget *editor = inputOf(page, input);
        QVERIFY(editor);
        // largest records the longest text the editor ever held. Comparing it with 0 proves that
        // none of the megabyte reached the editor, not even for a moment before a removal.
        qsizetype largest = 0;
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            connect(line, &QLineEdit::textChanged, this,
                    [&largest](const QString &t) { largest = qMax(largest, t.size()); });
        } else {
            QTextDocument *document = qobject_cast<QPlainTextEdit *>(editor)->document();
            connect(document, &QTextDocument::contentsChanged, this, [&largest, document] {
                // characterCount() includes the document's closing paragraph separator, so an
                // empty document counts 1; subtracting 1 gives the text length.
                largest = qMax<qsizetype>(largest, document->characterCount() - 1);
            });
        }
        // The loop adds 11 characters at a time until it reaches 1 << 20 = 1,048,576. After 95,325
        // pieces it holds 1,048,575, so one more piece makes it stop at 1,048,586.
        QString megabyte;
        megabyte.reserve(1 << 20);
        while (megabyte.size() < (1 << 20))
            megabyte += QStringLiteral("9876543210 ");
        editor->setFocus();
        pasteInto(editor, megabyte);
        QCOMPARE(textOf(editor), QString());
        QCOMPARE(largest, qsizetype(0));
        // Measured as the input keeps it: a one-line input's rule first (a mobile's digits, the
        // blanks around a text), a several-line input's text as it came.
        auto *line = qobject_cast<QLineEdit *>(editor);
        const qsizetype kept =
            line ? inputs::kept(LineLimit::of(line)->rule(), megabyte).size() : megabyte.size();
        QCOMPARE(shownUnder(page, editor),
                 QStringLiteral("Not pasted: %1 characters over the limit of %2.")
                     .arg(common::count(double(kept - most)), common::count(most)));
        // What fits goes in whole, and the words go with the change.
        pasteInto(editor, QStringLiteral("98220"));
        // A five-character paste now fits: it goes in whole, and the note disappears with the
        // change.
        QCOMPARE(textOf(editor), QStringLiteral("98220"));
        QCOMPARE(shownUnder(page, editor), QString());
    }

    // A paste or a drop that would take a one-line input past its limit is refused whole: half a
    // mobile number or half a code is worse than none. The same text fits once there is room.
    void aPasteOrDropOverTheLimitIsRefusedWhole_data()
    {
        // start is typed first; brought is then pasted or dropped, depending on the row; said is
        // the note expected under the input. In every row the brought text alone fits, so the
        // second attempt on the emptied input is accepted.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("brought");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("said");
        // Five typed digits plus seven brought ones make 12 against a limit of 10, so the note
        // says 2 over.
        QTest::newRow("mobile, pasted")
            << "new customer"
            << "mobile"
            << "98220"
            << "1234567" << false << "Not pasted: 2 characters over the limit of 10.";
        QTest::newRow("mobile, dropped")
            << "new customer"
            << "mobile"
            << "98220"
            << "1234567" << true << "Not dropped: 2 characters over the limit of 10.";
        // Two typed characters plus 14 brought ones make 16 against 15, so the note says 1 over,
        // with the singular "character".
        QTest::newRow("GSTIN, pasted")
            << "new supplier"
            << "gstin"
            << "27"
            << "AAPFU0939F1ZV1" << false << "Not pasted: 1 character over the limit of 15.";
        // Seven typed characters plus 100 eights make 107 against 100: 7 over. The 100 eights
        // alone exactly fill the input afterwards.
        QTest::newRow("counter search, dropped")
            << "counter"
            << "searchField"
            << "Galaxy " << QString(100, u'8') << true
            << "Not dropped: 7 characters over the limit of 100.";
        // Four plus 252 is 256 against 255, 1 over.
        QTest::newRow("reference, pasted") << "new expense"
                                           << "reference"
                                           << "INV-" << QString(252, u'7') << false
                                           << "Not pasted: 1 character over the limit of 255.";
        // Even in a several-line input, a single line is refused whole: 13 plus 990 is 1,003
        // against 1,000, 3 over.
        QTest::newRow("one long line into notes, dropped")
            << "new expense"
            << "notes"
            << "Diwali lights" << QString(990, u'x') << true
            << "Not dropped: 3 characters over the limit of 1,000.";
        // Seven plus 4,995 is 5,002 against 5,000, 2 over.
        QTest::newRow("one long line into a reply, pasted")
            << "ticket"
            << "replyField"
            << "Thanks " << QString(4995, u'x') << false
            << "Not pasted: 2 characters over the limit of 5,000.";
    }
    void aPasteOrDropOverTheLimitIsRefusedWhole()
    {
        QFETCH(QString, screen);
        QFETCH(QString, input);
        QFETCH(QString, start);
        QFETCH(QString, brought);
        QFETCH(bool, dropped);
        QFETCH(QString, said);
        const Screen *s = named(screen.toLatin1().constData());
        QVERIFY(s);
        QWidget *page = openAndWait(*s);
        QVERIFY(page);
        QWidget *editor = inputOf(page, input);
        QVERIFY(editor);
        editor->setFocus();
        // The typed start is checked first, so the later comparison shows that the brought text
        // was refused and not that the start was lost.
        QTest::keyClicks(editor, start);
        QCOMPARE(textOf(editor), start);
        if (dropped)
            dropOn(editor, brought);
        else
            pasteInto(editor, brought);
        QCOMPARE(textOf(editor), start);
        QCOMPARE(shownUnder(page, editor), said);
        // With room made, the same text goes in whole and nothing is said any more.
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->clear();
        else
            qobject_cast<QPlainTextEdit *>(editor)->clear();
        QCOMPARE(shownUnder(page, editor), QString());
        if (dropped)
            dropOn(editor, brought);
        else
            pasteInto(editor, brought);
        // On the empty input the brought text fits and goes in whole, without a note.
        QCOMPARE(textOf(editor), brought);
        QCOMPARE(shownUnder(page, editor), QString());
    }

    // A text that fits but that the field's filter turns away is said too, pasted or dropped.
    void aTextTheFieldDoesNotTakeIsSaid_data()
    {
        // The input tested is the pincode field of the shop settings screen; dropped chooses
        // between a drop and a paste.
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("said");
        QTest::newRow("pasted") << false << "Not pasted: this field does not take that text.";
        QTest::newRow("dropped") << true << "Not dropped: this field does not take that text.";
    }
    void aTextTheFieldDoesNotTakeIsSaid()
    {
        QFETCH(bool, dropped);
        QFETCH(QString, said);
        QWidget *page = openAndWait(*named("shop settings"));
        QVERIFY(page);
        QWidget *editor = inputOf(page, QStringLiteral("pincode"));
        QVERIFY(editor);
        editor->setFocus();
        // The input is emptied first so that the test starts from an empty field, whatever the
        // settings load put into it.
        qobject_cast<QLineEdit *>(editor)->clear();
        auto bring = [&](const QString &text) {
            if (dropped)
                dropOn(editor, text);
            else
                pasteInto(editor, text);
        };
        // The six characters fit the length, but one of them is a letter where only digits belong.
        // The whole text is refused and the filter's note is shown.
        bring(QStringLiteral("4110O1"));
        QCOMPARE(textOf(editor), QString());
        QCOMPARE(shownUnder(page, editor), said);
        // The all-digit text of the same length is taken, and the change clears the note.
        bring(QStringLiteral("411001"));
        QCOMPARE(textOf(editor), QStringLiteral("411001"));
        QCOMPARE(shownUnder(page, editor), QString());
    }

    // Typing at the limit stops as before, and the input says why; the next change takes the
    // words away.
    void typingAtTheLimitSaysSo_data()
    {
        // The rows show that Field::lineLimit gives 255 and Field::addressLimit gives 500. Larger
        // limits are written with a thousands separator, as in 5,000.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("most");
        QTest::addColumn<QString>("said");
        QTest::newRow("mobile") << "new customer"
                                << "mobile" << 10 << "This field holds at most 10 characters.";
        QTest::newRow("return reason")
            << "return"
            << "reason" << Field::lineLimit << "This field holds at most 255 characters.";
        QTest::newRow("customer address")
            << "new customer"
            << "address" << Field::addressLimit << "This field holds at most 500 characters.";
        QTest::newRow("ticket reply")
            << "ticket"
            << "replyField" << 5000 << "This field holds at most 5,000 characters.";
        QTest::newRow("sales list search")
            << "sales list"
            << "searchBox" << 100 << "This field holds at most 100 characters.";
    }
    void typingAtTheLimitSaysSo()
    {
        QFETCH(QString, screen);
        QFETCH(QString, input);
        QFETCH(int, most);
        QFETCH(QString, said);
        const Screen *s = named(screen.toLatin1().constData());
        QVERIFY(s);
        QWidget *page = openAndWait(*s);
        QVERIFY(page);
        QWidget *editor = inputOf(page, input);
        QVERIFY(editor);
        editor->setFocus();
        // The limit is reached with a single paste, which fits exactly and so shows no note.
        const QString upToTheLimit(most, u'7');
        pasteInto(editor, upToTheLimit);
        QCOMPARE(textOf(editor), upToTheLimit);
        QCOMPARE(shownUnder(page, editor), QString());
        // One more key at the limit is refused: the text is unchanged and the note says how much
        // the field holds.
        QTest::keyClick(editor, Qt::Key_8);
        QCOMPARE(textOf(editor), upToTheLimit);
        QCOMPARE(shownUnder(page, editor), said);
        // Backspace removes the last character, and since that is a change, it also removes the
        // note.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(textOf(editor), upToTheLimit.left(most - 1));
        QCOMPARE(shownUnder(page, editor), QString());
        // With one place free, a typed key is taken without a note.
        QTest::keyClick(editor, Qt::Key_8);
        QCOMPARE(textOf(editor), upToTheLimit.left(most - 1) + u'8');
        QCOMPARE(shownUnder(page, editor), QString());
    }

    // Every line and every text box of the screens stops at a limit of its own.
    void everyTextInputHasALimit_data()
    {
        // There is one row per screen, named after Screen::name, and each row carries its index
        // into screens().
        QTest::addColumn<int>("index");
        for (int i = 0; i < screens().size(); ++i)
            QTest::newRow(screens().at(i).name) << i;
    }
    void everyTextInputHasALimit()
    {
        QFETCH(int, index);
        QWidget *page = openAndWait(screens().at(index));
        QVERIFY(page);
        if (auto *pos = qobject_cast<PosScreen *>(page)) {
            // The exchange panel brings inputs of its own.
            pos->_add(json::object{{"product_id", 30}, {"name", "Charger"}, {"sale_price", 499}});
            testing::find<QWidget>(page, "exchangeSwitch")->setFocus();
            // Space goes to whichever widget holds focus after setFocus, which is expected to be
            // the switch.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
        int inputs = 0;
        for (QLineEdit *line : page->findChildren<QLineEdit *>()) {
            ++inputs;
            // A QLineEdit's default maxLength is 32767, so any line left without a limit of its
            // own fails this bound. The failure message names the input and its limit.
            QVERIFY2(line->maxLength() <= 5000,
                     qPrintable(line->objectName() + QStringLiteral(" takes ") +
                                QString::number(line->maxLength())));
        }
        for (QPlainTextEdit *box : page->findChildren<QPlainTextEdit *>()) {
            ++inputs;
            // A QPlainTextEdit has no maxLength of its own, so each text box must be a TextBox
            // with a limit above 0 and at most 5,000.
            auto *bounded = qobject_cast<TextBox *>(box);
            QVERIFY2(bounded && bounded->maxLength() > 0 && bounded->maxLength() <= 5000,
                     qPrintable(box->objectName()));
        }
        // Requiring at least one input guards against a screen that showed its ready widget but
        // has no inputs to check.
        QVERIFY(inputs > 0);
    }
};

// QTEST_MAIN provides main, and the moc include is needed for this Q_OBJECT class declared in a
// .cpp file.
QTEST_MAIN(TestTextLimits)
#include "tst_text_limits.moc"
