// Customers and suppliers: the list in browse and pick mode, the party card, and the form's
// requests over real HTTP against the fake server.

#include "base/format.h"
#include "base/record_model.h"
#include "components/desk_table.h"
#include "components/drop.h"
#include "components/elided_label.h"
#include "components/field.h"
#include "components/save_bar.h"
#include "components/table_view.h"
#include "kit/paged_list.h"
#include "screens/parties/parties_screen.h"
#include "screens/parties/party_form_screen.h"
#include "session/meta.h"
#include "testing.h"
#include "ui/nav.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using fake::Reply;

namespace {

// A supplier record with a fixed mobile, GSTIN and state code "27". balance_due takes any JSON
// value, so callers can pass numbers, text or null.
json::object supplier(int id, const char *name, json::value due)
{
    return json::object{{"id", id},
                        {"name", name},
                        {"mobile", "9822098220"},
                        {"gstin", "27AAECS5678K1ZP"},
                        {"state_code", "27"},
                        {"balance_due", std::move(due)}};
}

// Collects the text of every QLabel under root with the given object name. The card tests use it
// to read their "tag" labels as one list.
QStringList texts(QWidget *root, const QString &name)
{
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>(name))
        out << l->text();
    return out;
}

} // namespace

// Party tests. init resets the fake server and the shared state list. push() shows a screen on a
// new navigator above a "home" page and returns a holder for the value the screen closes with.
class TestParties : public QObject {
    Q_OBJECT
    testing::Env env;
    // Points at the navigator made by the latest push(). Tests compare its depth and top page.
    nav::Navigator *navigator = nullptr;

    // A navigator with a base page, the screen pushed on it, and the task waiting for its
    // close value.
    std::shared_ptr<json::value> push(QWidget *screen, int width = 412)
    {
        // A base page under the screen lets a closing screen return to depth 1, which several
        // tests check.
        navigator = new nav::Navigator();
        auto *home = new QWidget();
        home->setObjectName(QStringLiteral("home"));
        navigator->push(home);
        // Starts as the string "pending". is_string() means still open, null means closed without
        // a value (as on Esc), and an object is the party the screen closed with.
        auto result = std::make_shared<json::value>(json::value("pending"));
        // The coroutine runs up to its co_await at once. Its copy of the shared_ptr keeps the
        // holder alive until the screen closes and the close value is written into it.
        [](nav::Navigator *n, QWidget *s, std::shared_ptr<json::value> out) -> QCoro::Task<void> {
            *out = co_await n->push(s);
        }(navigator, screen, result);
        // A width of 412 gives the phone look with cards. Tests pass 1366 to get the wide look,
        // where browse mode uses a table.
        testing::showInWindow(navigator, width, 820);
        return result;
    }

    // Looks up a form Field whose object name equals the request key, such as "name" or "gstin".
    Field *field(QWidget *form, const QString &key) { return testing::find<Field>(form, key); }

private Q_SLOTS:
    void init()
    {
        // Two states, 27 and 29, give the cards their state names and the form's state drop its
        // items.
        env->reset();
        Meta::data = json::object{
            {"states", json::array{json::object{{"code", "27"}, {"name", "Maharashtra"}},
                                   json::object{{"code", "29"}, {"name", "Karnataka"}}}}};
    }

    void initialsAndColours_data()
    {
        // Initials come from the first letters of at most two words, upper-cased. Blanks and tabs
        // both split words. A name with no letters gives "?". The colour is the code of the name's
        // first character, before trimming, mod 6: 'r' is 114, and 114 % 6 = 0. A name that starts
        // with a blank gets 32 % 6 = 2, and an empty name gets 0.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::addColumn<int>("colour");
        QTest::newRow("three words give two letters") << "ravi kumar singh"
                                                      << "RK" << int('r') % 6;
        QTest::newRow("one word") << "sharma"
                                  << "S" << int('s') % 6;
        QTest::newRow("blanks around one word") << "  priya  "
                                                << "P" << 2; // blank: 32 % 6
        QTest::newRow("empty") << ""
                               << "?" << 0;
        QTest::newRow("only blanks") << "   "
                                     << "?" << 2;
        QTest::newRow("tabs between words") << "Amit\tShah"
                                            << "AS" << int('A') % 6;
    }
    void initialsAndColours()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QFETCH(int, colour);
        QCOMPARE(PartyCard::initials(name), initials);
        QCOMPARE(PartyCard::colorIndex(name), colour);
    }

    void supplierDueTags_data()
    {
        // A positive balance shows "Due" with two decimals, so 250.5 gives ₹250.50. Zero as text,
        // a negative advance, and 0.004 (below a paisa) all give "No dues". null or a missing key
        // adds no dues tag at all.
        QTest::addColumn<QString>("balance"); // JSON; "absent" for no key
        QTest::addColumn<QStringList>("tags");
        QTest::newRow("due") << "250.5"
                             << QStringList{"GST 27AAECS5678K1ZP", "Maharashtra", "Due ₹250.50"};
        QTest::newRow("zero as text")
            << "\"0\"" << QStringList{"GST 27AAECS5678K1ZP", "Maharashtra", "No dues"};
        QTest::newRow("advance") << "-1200"
                                 << QStringList{"GST 27AAECS5678K1ZP", "Maharashtra", "No dues"};
        QTest::newRow("below a paisa")
            << "0.004" << QStringList{"GST 27AAECS5678K1ZP", "Maharashtra", "No dues"};
        QTest::newRow("null says nothing")
            << "null" << QStringList{"GST 27AAECS5678K1ZP", "Maharashtra"};
        QTest::newRow("absent says nothing")
            << "absent" << QStringList{"GST 27AAECS5678K1ZP", "Maharashtra"};
    }
    void supplierDueTags()
    {
        QFETCH(QString, balance);
        QFETCH(QStringList, tags);
        // There is no mobile, and state_code is the number 27, not text; it still resolves to
        // Maharashtra through Meta::data.
        json::object party{{"id", 1},
                           {"name", "Shree Ganesh Mobiles"},
                           {"gstin", "27AAECS5678K1ZP"},
                           {"state_code", 27}};
        if (balance != QLatin1String("absent"))
            party["balance_due"] = json::parse(balance);
        // The second argument true shows dues, as for a supplier. The third is pick mode. Both
        // cards here browse.
        PartyCard card(party, true, false, {});
        QCOMPARE(texts(&card, QStringLiteral("tag")), tags);
        // No mobile: no phone line and no call or chat buttons.
        QVERIFY(!testing::find(&card, QStringLiteral("call")));
        QVERIFY(!testing::find(&card, QStringLiteral("mobile")));
        // A customer card never shows dues.
        PartyCard customer(party, false, false, {});
        QCOMPARE(texts(&customer, QStringLiteral("tag")).size(), 2);
    }

    // A browse card with a mobile shows a tel: call link on the bare number, a chat link with the
    // 91 prefix, and the number shown with "+91 ".
    void cardLinksAndPickChevron()
    {
        const json::object party{{"id", 1}, {"name", "Rahul Patil"}, {"mobile", "9890123456"}};
        PartyCard browse(party, false, false, {});
        auto *call = testing::find<QWidget>(&browse, QStringLiteral("call"));
        auto *chat = testing::find<QWidget>(&browse, QStringLiteral("chat"));
        QVERIFY(call && chat);
        QCOMPARE(call->property("link").toString(), QStringLiteral("tel:9890123456"));
        QCOMPARE(chat->property("link").toString(), QStringLiteral("https://wa.me/919890123456"));
        QCOMPARE(testing::find<QLabel>(&browse, QStringLiteral("mobile"))->text(),
                 QStringLiteral("+91 9890123456"));
        // In pick mode the same party gets no call button.
        PartyCard pick(party, false, true, {});
        QVERIFY(!testing::find(&pick, QStringLiteral("call")));
    }

    void listTitlesAndRequests_data()
    {
        // The title depends on the kind and on pick mode. The add button's text depends only on
        // the kind.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("add");
        QTest::newRow("customers") << "customers" << false << "Customers"
                                   << "Add Customer";
        QTest::newRow("suppliers") << "suppliers" << false << "Suppliers"
                                   << "Add Supplier";
        QTest::newRow("pick a customer") << "customers" << true << "Select customer"
                                         << "Add Customer";
        QTest::newRow("pick a supplier") << "suppliers" << true << "Select supplier"
                                         << "Add Supplier";
    }
    void listTitlesAndRequests()
    {
        QFETCH(QString, kind);
        QFETCH(bool, pick);
        QFETCH(QString, title);
        QFETCH(QString, add);
        // A bare JSON array is accepted as the list's reply, just like a paginated envelope.
        env->server.on("GET", QStringLiteral("/") + kind, Reply::json(json::array{}));
        auto *screen = new PartiesScreen(kind, pick);
        push(screen);
        QCOMPARE(testing::find<QLabel>(screen, QStringLiteral("appBarTitle"))->text(), title);
        QCOMPARE(testing::find<QPushButton>(screen, QStringLiteral("addParty"))->text(), add);
        QVERIFY(testing::waitUntil(
            [&] { return env->server.count("GET", QStringLiteral("/") + kind) == 1; }));
        // The first load asks for page 1 and sends no search query.
        QCOMPARE(env->server.last().queryValue(QStringLiteral("page")), QStringLiteral("1"));
        QVERIFY(!env->server.last().hasQuery(QStringLiteral("q")));
        QVERIFY(testing::waitUntil([&] { return screen->list()->shownView() == "empty"; }));
        QVERIFY(screen->findChild<QLabel *>() != nullptr);
        // The empty text is built from the kind, for example "No customers yet", and may be any
        // label on the screen.
        bool saysEmpty = false;
        for (QLabel *l : screen->findChildren<QLabel *>())
            saysEmpty =
                saysEmpty || l->text() == QStringLiteral("No ") + kind + QStringLiteral(" yet");
        QVERIFY(saysEmpty);
    }

    void wideBrowseShowsRowsPickShowsCards()
    {
        // address is null and gstin is missing, which exercises the table's fallbacks checked
        // below.
        env->server.on("GET", "/customers",
                       Reply::json(json::array{json::object{{"id", 1},
                                                            {"name", "Amit Shah Traders"},
                                                            {"mobile", "9823456780"},
                                                            {"address", nullptr},
                                                            {"city", "Pune"},
                                                            {"balance_due", 12400}}}));
        auto *browse = new PartiesScreen(QStringLiteral("customers"), false);
        // At desktop width, browse mode shows the rows in a DeskTable and builds no card widget
        // per row.
        push(browse, 1366);
        QVERIFY(testing::waitUntil([&] { return browse->list()->items().size() == 1; }));
        QVERIFY(browse->list()->isTableLook());
        DeskTable *table = browse->list()->table();
        QCOMPARE(table->shownRows(), 1);
        QVERIFY(browse->list()->rows().isEmpty()); // no card, no widget per row
        // The city stands in for a missing address; the balance shows in the last column.
        QCOMPARE(table->textAt(0, QStringLiteral("name")), QStringLiteral("Amit Shah Traders"));
        QCOMPARE(table->textAt(0, QStringLiteral("mobile")), QStringLiteral("+91 9823456780"));
        // A missing GSTIN shows a dash.
        QCOMPARE(table->textAt(0, QStringLiteral("gstin")), QStringLiteral("—"));
        QCOMPARE(table->textAt(0, QStringLiteral("address")), QStringLiteral("Pune"));
        // Money is shown with grouping and two decimals: 12400 gives ₹12,400.00.
        QCOMPARE(table->textAt(0, QStringLiteral("balance")), QStringLiteral("₹12,400.00"));
        const int balance = table->model()->columnOf(QStringLiteral("balance"));
        // A positive balance cell is red and bold, and its column is of money kind.
        QCOMPARE(table->model()->cell(0, balance).tone, table::Tone::Red);
        QVERIFY(table->model()->cell(0, balance).bold);
        QCOMPARE(table->model()->columns().at(balance).kind, table::Kind::Money);

        // At the same width, pick mode keeps cards and builds no table, so a tap picks a party.
        auto *picker = new PartiesScreen(QStringLiteral("customers"), true);
        push(picker, 1366);
        QVERIFY(testing::waitUntil([&] { return picker->list()->rows().size() == 1; }));
        QVERIFY(qobject_cast<PartyCard *>(picker->list()->rows().first()));
        QVERIFY(!picker->list()->isTableLook());
        QVERIFY(!picker->list()->table()); // no desktop header either
    }

    // The wide table takes the keyboard: its cursor moves by rows and Esc still goes back.
    void wideTableKeyboardAndEscape()
    {
        json::array parties;
        for (int i = 1; i <= 3; ++i)
            parties.push_back(supplier(i, i == 2 ? "Metro Telecom" : "Shree Ganesh", 100 * i));
        env->server.on("GET", "/suppliers", Reply::json(parties));
        auto *screen = new PartiesScreen(QStringLiteral("suppliers"), false);
        auto result = push(screen, 1366);
        QVERIFY(testing::waitUntil([&] { return screen->list()->items().size() == 3; }));
        DeskTable *table = screen->list()->table();
        table->setFocus();
        // End moves to the last row (2), and Up moves back to row 1.
        QTest::keyClick(table->view(), Qt::Key_End);
        QTest::keyClick(table->view(), Qt::Key_Up);
        QCOMPARE(table->currentRow(), 1);
        QCOMPARE(table->textAt(1, QStringLiteral("name")), QStringLiteral("Metro Telecom"));
        QCOMPARE(table->textAt(1, QStringLiteral("balance")), QStringLiteral("₹200.00"));
        // Esc still reaches the screen while the table has focus: it closes with a null value,
        // back to the home page.
        QTest::keyClick(table->view(), Qt::Key_Escape);
        QVERIFY(testing::waitUntil([&] { return result->is_null(); }));
        QCOMPARE(navigator->depth(), 1);
    }

    void pickReturnsTheTappedParty()
    {
        env->server.on(
            "GET", "/suppliers",
            Reply::json(json::object{{"data", json::array{supplier(21, "Shree Ganesh", 48500),
                                                          supplier(22, "Metro Telecom", 0)}},
                                     {"current_page", 1},
                                     {"last_page", 1}}));
        auto *screen = new PartiesScreen(QStringLiteral("suppliers"), true);
        auto result = push(screen);
        // A card added to a shown list is shown by a queued event: a key reaches it only then.
        QVERIFY(testing::waitUntil([&] {
            return screen->list()->rows().size() == 2 && screen->list()->rows().at(1)->isVisible();
        }));
        auto *second = qobject_cast<PartyCard *>(screen->list()->rows().at(1));
        second->setFocus();
        // Return on a focused card picks it. The screen closes with that party's record, back to
        // the home page.
        QTest::keyClick(second, Qt::Key_Return);
        QVERIFY(testing::waitUntil([&] { return result->is_object(); }));
        QCOMPARE(common::str(result->as_object(), "name"), QStringLiteral("Metro Telecom"));
        QCOMPARE(navigator->depth(), 1);
    }

    void partyAddedInPickModeIsChosenAtOnce()
    {
        env->server.on("GET", "/customers", Reply::json(json::array{}));
        // A 201 reply with the record under "data" carries id 77, the id the picker has to hand
        // on.
        env->server.on("POST", "/customers",
                       Reply::json(json::object{{"data", json::object{{"id", 77},
                                                                      {"name", "Kavya Reddy"},
                                                                      {"mobile", "9845012345"}}}},
                                   201));
        auto *screen = new PartiesScreen(QStringLiteral("customers"), true);
        auto result = push(screen);
        // The add button pushes the form above the list, on the same navigator.
        testing::find<QPushButton>(screen, QStringLiteral("addParty"))->click();
        QVERIFY(testing::waitUntil(
            [&] { return navigator->top()->objectName() == QLatin1String("PartyFormScreen"); }));
        QWidget *form = navigator->top();
        field(form, QStringLiteral("name"))->setText(QStringLiteral("Kavya Reddy"));
        field(form, QStringLiteral("mobile"))->setText(QStringLiteral("9845012345"));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        // The saved party passes through the list and closes it as the pick, without showing the
        // list again.
        QVERIFY(testing::waitUntil([&] { return result->is_object(); }));
        QCOMPARE(json::text(result->as_object().at("id")), QStringLiteral("77"));
        QCOMPARE(navigator->depth(), 1); // the list is not shown again
    }

    void browseReloadsAfterAnAdd()
    {
        // The add reply is a bare record with an id, not wrapped in "data".
        env->server.on("GET", "/suppliers", Reply::json(json::array{}));
        env->server.on("POST", "/suppliers",
                       Reply::json(json::object{{"id", 5}, {"name", "Deccan Digital"}}, 201));
        auto *screen = new PartiesScreen(QStringLiteral("suppliers"), false);
        push(screen);
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/suppliers") == 1; }));
        testing::find<QPushButton>(screen, QStringLiteral("addParty"))->click();
        QVERIFY(testing::waitUntil(
            [&] { return navigator->top()->objectName() == QLatin1String("PartyFormScreen"); }));
        QWidget *form = navigator->top();
        field(form, QStringLiteral("name"))->setText(QStringLiteral("Deccan Digital"));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        // In browse mode a save closes the form and reloads the list; the second GET proves the
        // reload.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/suppliers") == 2; }));
        QCOMPARE(navigator->top(), screen);
    }

    // ---- The form ----

    void formBodies_data()
    {
        // Each row gives the kind, the edited party (or none), typed "key=text" entries, and the
        // request expected. Names are trimmed. A supplier's empty opening balance is sent as 0,
        // and a decimal one as a number. A customer never sends an opening balance, even when the
        // record has one. 100000.0 is sent back written as it came. A cleared e-mail is left out
        // on edit. The id "c/9" is percent-encoded in the path, and a numeric state_code 27 goes
        // out as text.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("party");     // JSON of the edited party, "" for new
        QTest::addColumn<QStringList>("typed"); // key=text
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::newRow("new supplier with a decimal opening balance")
            << "suppliers"
            << ""
            << QStringList{"name= Metro Telecom LLP ", "mobile=9561234567",
                           "opening_balance=250.50"}
            << "POST"
            << "/suppliers"
            << R"({"name":"Metro Telecom LLP","mobile":"9561234567","opening_balance":250.5})";
        QTest::newRow("empty opening balance is 0") << "suppliers"
                                                    << "" << QStringList{"name=Balaji"} << "POST"
                                                    << "/suppliers"
                                                    << R"({"name":"Balaji","opening_balance":0})";
        QTest::newRow("a customer never sends an opening balance")
            << "customers"
            << R"({"id": 8, "name": "Pooja", "opening_balance": 900})" << QStringList{} << "PUT"
            << "/customers/8"
            << R"({"name":"Pooja"})";
        QTest::newRow("a supplier's opening balance of 100000.0 saves as it came")
            << "suppliers"
            << R"({"id": 5, "name": "Metro Telecom", "opening_balance": 100000.0})" << QStringList{}
            << "PUT"
            << "/suppliers/5"
            << R"({"name":"Metro Telecom","opening_balance":100000.0})";
        QTest::newRow("cleared e-mail is left out when editing")
            << "customers"
            << R"({"id": "c/9", "name": "Vikram", "email": "v@example.in", "state_code": 27})"
            << QStringList{"email="} << "PUT"
            << "/customers/c%2F9"
            << R"({"state_code":"27","name":"Vikram"})";
    }
    void formBodies()
    {
        QFETCH(QString, kind);
        QFETCH(QString, party);
        QFETCH(QStringList, typed);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, body);
        env->server.on(method.toLatin1(),
                       path.count(u'/') > 1 ? QStringLiteral("/") + kind + "/*" : path,
                       Reply::json(json::object{{"data", json::object{{"id", 1}}}}));
        std::optional<json::object> edited;
        if (!party.isEmpty())
            edited = json::parse(party).as_object();
        auto *form = new PartyFormScreen(kind, edited);
        auto result = push(form);
        // A stored numeric state_code must already be selected in the state drop, as "27".
        if (edited && json::at(*edited, "state_code"))
            QCOMPARE(common::str(testing::find<Drop>(form, QStringLiteral("stateDrop"))->value()),
                     QStringLiteral("27"));
        // The text before the first '=' is the field key and the rest is the text. "email=" sets
        // an empty text.
        for (const QString &entry : typed)
            field(form, entry.section(u'=', 0, 0))->setText(entry.section(u'=', 1));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        QVERIFY(testing::waitUntil([&] { return result->is_object(); }));
        // The last logged request is the save, since the form makes no other request here.
        const fake::Request sent = env->server.log().last();
        QCOMPARE(QString::fromLatin1(sent.method), method);
        // rawPath keeps the percent-encoding. The part after the last "/api/v1" is the path
        // relative to the API base.
        QCOMPARE(sent.rawPath.section(QStringLiteral("/api/v1"), -1), path);
        QCOMPARE(QString::fromUtf8(sent.body), body);
    }

    // A paste goes in as copied, but for the tabs and line breaks one line cannot hold: at the
    // paste's ends they go, and each run inside becomes one blank; then the field's own rule. What
    // the field shows is what is sent.
    void pastesAreSentAsShown_data()
    {
        // A paste loses tabs and line breaks at its ends, and each run of them inside becomes one
        // blank. Then the field's own rule applies: a mobile drops its blanks, a GSTIN is
        // upper-cased, and an e-mail paste joins the typed text.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("sent");
        QTest::newRow("free text keeps its blanks") << "name"
                                                    << "Ravi"
                                                    << " Kumar"
                                                    << "Ravi Kumar";
        QTest::newRow("a spreadsheet row into a name") << "name"
                                                       << ""
                                                       << "Ravi Kumar\tMG Road, Pune\r\n"
                                                       << "Ravi Kumar MG Road, Pune";
        QTest::newRow("line breaks inside, each run one blank") << "name"
                                                                << ""
                                                                << "\r\nRavi\r\n\r\nKumar\t\t"
                                                                << "Ravi Kumar";
        QTest::newRow("a cell into a mobile") << "mobile"
                                              << ""
                                              << "\t98765 43210\r\n"
                                              << "9876543210";
        QTest::newRow("a cell into a GSTIN") << "gstin"
                                             << ""
                                             << " 27aapfu0939f1zv\t\r\n"
                                             << "27AAPFU0939F1ZV";
        QTest::newRow("a cell after typed text") << "email"
                                                 << "ravi@"
                                                 << "example.com\r\n"
                                                 << "ravi@example.com";
    }
    void pastesAreSentAsShown()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, sent);
        env->server.on("POST", "/customers",
                       Reply::json(json::object{{"data", json::object{{"id", 1}}}}));
        auto *form = new PartyFormScreen(QStringLiteral("customers"), std::nullopt);
        auto result = push(form);
        // The name is filled in too when another field is being tested, so the save has a name to
        // go with it.
        if (key != QLatin1String("name"))
            field(form, QStringLiteral("name"))->setText(QStringLiteral("Ravi Kumar"));
        QLineEdit *edit = field(form, key)->lineEdit();
        QVERIFY(edit);
        edit->setFocus();
        QTest::keyClicks(edit, typed);
        // The clipboard is set, pasted with Ctrl+V and cleared, so its text does not reach a later
        // test.
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QGuiApplication::clipboard()->clear();
        QCOMPARE(edit->text(), sent);
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        QVERIFY(testing::waitUntil([&] { return result->is_object(); }));
        const fake::Request request = env->server.last();
        // The field in the request body must equal the text the field shows.
        QCOMPARE(common::str(request.object(), key.toStdString()), sent);
    }

    // The form closes with the saved party only when it can name it by its id; an edit knows
    // its id already. A new party answered without one keeps the form open with a word on why.
    void savedPartyFromTheReply_data()
    {
        // A new party closes the form only when the reply names it by an id, either wrapped in
        // "data" or bare; the whole record, extra keys included, becomes the result. No body, an
        // empty map, null data, a list, or a null or blank id keeps a new form open. An edit
        // facing a map or a list without an id closes with the sent body plus its known id, 9. An
        // edit answered with no body stays open.
        QTest::addColumn<QString>("party"); // JSON of the edited party, "" for new
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("saved"); // "" when the form stays open
        QTest::newRow("wrapped in data") << "" << 201 << R"({"data": {"id": 5, "name": "S"}})"
                                         << R"({"id":5,"name":"S"})";
        QTest::newRow("a bare record") << "" << 201 << R"({"id": 6, "name": "S", "extra": true})"
                                       << R"({"id":6,"name":"S","extra":true})";
        QTest::newRow("new, no body") << "" << 204 << ""
                                      << "";
        QTest::newRow("new, an empty map") << "" << 201 << "{}"
                                           << "";
        QTest::newRow("new, data null") << "" << 201 << R"({"data": null})"
                                        << "";
        QTest::newRow("new, a list") << "" << 201 << "[]"
                                     << "";
        QTest::newRow("new, a record with a null id")
            << "" << 201 << R"({"data": {"id": null, "name": "Sneha"}})"
            << "";
        QTest::newRow("new, a record with a blank id") << "" << 201 << R"({"id": " "})"
                                                       << "";
        QTest::newRow("edit, an empty map gives the body with its id")
            << R"({"id": 9, "name": "Old"})" << 200 << "{}"
            << R"({"name":"Sneha","id":9})";
        QTest::newRow("edit, a list gives the body with its id")
            << R"({"id": 9, "name": "Old"})" << 200 << "[1, 2]"
            << R"({"name":"Sneha","id":9})";
        QTest::newRow("edit, no body") << R"({"id": 9, "name": "Old"})" << 204 << ""
                                       << "";
    }
    void savedPartyFromTheReply()
    {
        QFETCH(QString, party);
        QFETCH(int, status);
        QFETCH(QString, reply);
        QFETCH(QString, saved);
        // A new party posts to /customers, while the edit of party 9 uses PUT on /customers/9.
        const QByteArray method = party.isEmpty() ? "POST" : "PUT";
        const QString path =
            party.isEmpty() ? QStringLiteral("/customers") : QStringLiteral("/customers/9");
        env->server.on(method, path,
                       reply.isEmpty() ? Reply::empty(status)
                                       : Reply::raw(status, reply.toUtf8(), "application/json"));
        std::optional<json::object> edited;
        if (!party.isEmpty())
            edited = json::parse(party).as_object();
        auto *form = new PartyFormScreen(QStringLiteral("customers"), edited);
        auto result = push(form);
        field(form, QStringLiteral("name"))->setText(QStringLiteral("Sneha"));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        if (saved.isEmpty()) {
            // Each case that stays open has its own toast: a new party asks the user to check the
            // list, and an edit says it was saved.
            QCOMPARE(testing::waitForToast(navigator),
                     party.isEmpty()
                         ? QStringLiteral("The server did not send the new customer back. Check "
                                          "the list before saving again.")
                         : QStringLiteral("Saved. The server sent nothing back to show."));
            QVERIFY(testing::settle());
            QVERIFY(result->is_string()); // still open
            // busy() is false again and the typed name is kept, so the user can save a second
            // time.
            QVERIFY(!qobject_cast<PartyFormScreen *>(form)->busy());
            QCOMPARE(field(form, QStringLiteral("name"))->text(), QStringLiteral("Sneha"));
        } else {
            QVERIFY(testing::waitUntil([&] { return !result->is_string(); }));
            // Compares the serialized JSON, so key order matters: the sent body's keys come first,
            // then id.
            QCOMPARE(QString::fromUtf8(json::serialize(*result)), saved);
        }
        // One request per save; nothing is retried.
        QCOMPARE(env->server.count(method, path), 1);
    }

    // Picking hands on only a party the server named by its id: one added without an id keeps
    // its form open, and a listed one without an id is not taken.
    void pickHandsOnOnlyPartiesWithAnId()
    {
        // The listed party has no id, and the add reply is an empty map with no id either.
        env->server.on("GET", "/suppliers",
                       Reply::json(json::array{json::object{{"name", "No Id Traders"}}}));
        env->server.on("POST", "/suppliers", Reply::raw(201, "{}", "application/json"));
        auto *screen = new PartiesScreen(QStringLiteral("suppliers"), true);
        auto result = push(screen);
        QVERIFY(testing::waitUntil([&] {
            return screen->list()->rows().size() == 1 && screen->list()->rows().at(0)->isVisible();
        }));
        // A card acts as a button; a click on a party without an id gives a toast and does not
        // pick it.
        qobject_cast<QAbstractButton *>(screen->list()->rows().at(0))->click();
        QCOMPARE(testing::waitForToast(navigator),
                 QStringLiteral("The server sent this supplier without an id: it cannot be "
                                "picked."));
        QVERIFY(result->is_string());

        testing::find<QPushButton>(screen, QStringLiteral("addParty"))->click();
        QVERIFY(testing::waitUntil(
            [&] { return navigator->top()->objectName() == QLatin1String("PartyFormScreen"); }));
        QWidget *form = navigator->top();
        field(form, QStringLiteral("name"))->setText(QStringLiteral("Balaji Telecom"));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        // The form does save, but since the reply names no id the form stays on top and nothing is
        // picked.
        QVERIFY(testing::waitUntil([&] { return env->server.count("POST", "/suppliers") == 1; }));
        QVERIFY(testing::settle());
        QCOMPARE(navigator->top(), form);
        QVERIFY(result->is_string());
    }

    // A save the server sends elsewhere was answered, if not as a save is: the form says so
    // (not that no answer came), stays open, and the save is not sent on.
    void saveAnsweredWithARedirect()
    {
        // The POST is answered with a redirect to a route that would itself answer with a record.
        env->server.on("POST", "/customers", Reply::redirect(302, "/customers/9"));
        env->server.on("GET", "/customers/9", Reply::json(json::object{{"id", 9}}));
        auto *form = new PartyFormScreen(QStringLiteral("customers"), std::nullopt);
        auto result = push(form);
        field(form, QStringLiteral("name"))->lineEdit()->setFocus();
        testing::type(field(form, QStringLiteral("name"))->lineEdit(), QStringLiteral("Sneha"));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        // The form reports an unexpected reply instead of following the redirect, so the GET count
        // stays 0.
        QCOMPARE(testing::waitForToast(form), QStringLiteral("Unexpected reply from the server"));
        QVERIFY(result->is_string()); // still open
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/customers"), 1);
        QCOMPARE(env->server.count("GET", "/customers/9"), 0);
    }

    void serverErrorsShowUnderTheFields()
    {
        // A 422 reply with per-field errors. state_code maps to the state drop, and an empty list
        // for gstin means no error text.
        env->server.on(
            "POST", "/suppliers",
            Reply::json(json::object{{"message", "The given data was invalid."},
                                     {"errors", json::object{{"mobile", json::array{"Bad mobile"}},
                                                             {"state_code", json::array{"Pick"}},
                                                             {"gstin", json::array{}}}}},
                        422));
        auto *form = new PartyFormScreen(QStringLiteral("suppliers"), std::nullopt);
        auto result = push(form);
        field(form, QStringLiteral("name"))->setText(QStringLiteral("Balaji"));
        field(form, QStringLiteral("mobile"))->setText(QStringLiteral("12345"));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        // The reply's message becomes the toast, while each field error sits under its own input.
        QCOMPARE(testing::waitForToast(form), QStringLiteral("The given data was invalid."));
        QCOMPARE(field(form, QStringLiteral("mobile"))->errorText(), QStringLiteral("Bad mobile"));
        QCOMPARE(testing::find<Drop>(form, QStringLiteral("stateDrop"))->errorText(),
                 QStringLiteral("Pick"));
        QCOMPARE(field(form, QStringLiteral("gstin"))->errorText(), QString());
        // After the refusal the form is not busy, stays open, and keeps what the user typed.
        QVERIFY(!qobject_cast<PartyFormScreen *>(form)->busy());
        QVERIFY(result->is_string()); // still open
        QCOMPARE(field(form, QStringLiteral("mobile"))->text(), QStringLiteral("12345"));
    }

    // What the server holds fills the form whole, even past a field's limit, and goes back whole
    // when the user changes something else: the limit is for typing only, and the server judges
    // the value (its 422 stands under the field, and goes when the form is sent again). Mending
    // the GSTIN leaves the state as it was: none.
    void longStoredValuesGoBackWhole()
    {
        // Every PUT on a customer id answers with a gstin refusal at first.
        env->server.on(
            "PUT", "/customers/*",
            Reply::json(json::object{{"message", "The given data was invalid."},
                                     {"errors", json::object{{"gstin", json::array{"15 only."}}}}},
                        422));
        // The stored mobile and GSTIN are longer than the fields allow when typing; the refusal
        // below names 15 as the GSTIN limit.
        json::object party{{"id", 8},
                           {"name", "Pooja"},
                           {"mobile", "+91 98765 43210"},
                           {"address", "Shop 4, Tilak Road"},
                           {"gstin", "27ABCDE1234F1Z0X"}};
        auto *form = new PartyFormScreen(QStringLiteral("customers"), party);
        auto result = push(form);
        // The stored values fill the fields in full, not cut to the limit.
        QCOMPARE(field(form, QStringLiteral("mobile"))->text(), QStringLiteral("+91 98765 43210"));
        QCOMPARE(field(form, QStringLiteral("gstin"))->text(), QStringLiteral("27ABCDE1234F1Z0X"));
        QPlainTextEdit *address = field(form, QStringLiteral("address"))->textEdit();
        address->setFocus();
        // Moves the cursor to the end, so the typed text is appended to the stored address.
        address->moveCursor(QTextCursor::End);
        testing::type(address, QStringLiteral(", Pune"));
        auto *save = testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button();
        save->click();
        QCOMPARE(testing::waitForToast(form), QStringLiteral("The given data was invalid."));
        // Only the address changed, yet the mobile and GSTIN go back whole.
        QCOMPARE(
            QString::fromUtf8(env->server.requests("PUT", "/customers/8").first().body),
            QStringLiteral(R"({"name":"Pooja","mobile":"+91 98765 43210",)"
                           R"("address":"Shop 4, Tilak Road, Pune","gstin":"27ABCDE1234F1Z0X"})"));
        QCOMPARE(field(form, QStringLiteral("gstin"))->errorText(), QStringLiteral("15 only."));
        // The route is replaced for the second save: the server now refuses the mobile instead.
        env->server.on(
            "PUT", "/customers/*",
            Reply::json(
                json::object{{"message", "The given data was invalid."},
                             {"errors", json::object{{"mobile", json::array{"Enter 10 digits."}}}}},
                422));
        QLineEdit *gstin = field(form, QStringLiteral("gstin"))->lineEdit();
        gstin->setFocus();
        // end(false) moves the cursor to the end without selecting, so Backspace removes only the
        // GSTIN's last character.
        gstin->end(false);
        QTest::keyClick(gstin, Qt::Key_Backspace);
        save->click();
        QVERIFY(testing::waitUntil([&] { return env->server.count("PUT", "/customers/8") == 2; }));
        QCOMPARE(
            QString::fromUtf8(env->server.requests("PUT", "/customers/8").last().body),
            QStringLiteral(R"({"name":"Pooja","mobile":"+91 98765 43210",)"
                           R"("address":"Shop 4, Tilak Road, Pune","gstin":"27ABCDE1234F1Z0"})"));
        // The new mobile refusal shows once the second reply is in. The old GSTIN error is already
        // cleared, since the form was sent again.
        QVERIFY(testing::waitUntil([&] {
            return field(form, QStringLiteral("mobile"))->errorText() ==
                   QLatin1String("Enter 10 digits.");
        }));
        QCOMPARE(field(form, QStringLiteral("gstin"))->errorText(), QString());
        QVERIFY(result->is_string());

        // Typing still stops at the limit.
        QLineEdit *mobile = field(form, QStringLiteral("mobile"))->lineEdit();
        mobile->setFocus();
        // Select all, so the typed digits replace the stored value; 13 digits are typed and only
        // the first 10 are kept.
        mobile->selectAll();
        testing::type(mobile, QStringLiteral("9876543210777"));
        QCOMPARE(mobile->text(), QStringLiteral("9876543210"));
    }

    // The State is the user's: a GSTIN typed, half typed or erased leaves it as chosen, and the
    // request holds what the screen shows. The server judges the GSTIN, and its refusal stands
    // under the input of its key.
    void aPartysStateStaysAsChosen_data()
    {
        // The chosen state never changes with the GSTIN: not when it is typed, half typed, or
        // erased. The body holds the chosen state_code, when there is one, and the GSTIN as shown,
        // upper-cased. A refusal under state_code shows on the state drop, and one under gstin
        // shows on the GSTIN field.
        QTest::addColumn<QString>("chosen"); // a state's text chosen before typing, "" for none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("erased");      // keys of Backspace after typing
        QTest::addColumn<QString>("refused"); // the key the server refuses, "" for none
        QTest::addColumn<QString>("body");
        QTest::newRow("another state's GSTIN, no state chosen")
            << QString() << "29aagcd2468m1z4" << 0 << QString()
            << R"({"name":"Deccan Digital","gstin":"29AAGCD2468M1Z4"})";
        QTest::newRow("half typed and erased")
            << "27 - Maharashtra"
            << "29" << 2 << QString() << R"({"state_code":"27","name":"Deccan Digital"})";
        QTest::newRow("half typed")
            << "27 - Maharashtra"
            << "29ab" << 0 << QString()
            << R"({"state_code":"27","name":"Deccan Digital","gstin":"29AB"})";
        QTest::newRow("a chosen state, another state's GSTIN, refused at the state")
            << "27 - Maharashtra"
            << "29AAGCD2468M1Z4" << 0 << "state_code"
            << R"({"state_code":"27","name":"Deccan Digital","gstin":"29AAGCD2468M1Z4"})";
        QTest::newRow("a wrong check character, refused at the GSTIN")
            << "29 - Karnataka"
            << "29AAGCD2468M1ZZ" << 0 << "gstin"
            << R"({"state_code":"29","name":"Deccan Digital","gstin":"29AAGCD2468M1ZZ"})";
    }
    void aPartysStateStaysAsChosen()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, typed);
        QFETCH(int, erased);
        QFETCH(QString, refused);
        QFETCH(QString, body);
        Meta::data = json::object{
            {"states", json::array{json::object{{"code", "27"}, {"name", "Maharashtra"}},
                                   json::object{{"code", "29"}, {"name", "Karnataka"}}}}};
        const QString said = QStringLiteral("Not this one.");
        // With no refusal the POST is accepted with an id. Otherwise a 422 names the refused key
        // with the message in said.
        if (refused.isEmpty())
            env->server.on("POST", "/suppliers",
                           Reply::json(json::object{{"data", json::object{{"id", 31}}}}, 201));
        else
            env->server.on(
                "POST", "/suppliers",
                Reply::json(json::object{{"message", "The given data was invalid."},
                                         {"errors", json::object{{json::ss(refused),
                                                                  json::array{json::js(said)}}}}},
                            422));
        auto *form = new PartyFormScreen(QStringLiteral("suppliers"), std::nullopt);
        auto result = push(form);
        field(form, QStringLiteral("name"))->setText(QStringLiteral("Deccan Digital"));
        auto *state = testing::find<Drop>(form, QStringLiteral("stateDrop"));
        if (!chosen.isEmpty()) {
            // setCurrentIndex alone does not emit activated, which Qt sends only on a user choice,
            // so the test emits it to act as the user picking the state.
            state->combo()->setCurrentIndex(state->combo()->findText(chosen));
            Q_EMIT state->combo()->activated(state->combo()->currentIndex());
        }
        // The state value before typing. After typing and erasing it must be unchanged, and no
        // GSTIN error may appear before saving.
        const QString before = common::str(state->value());
        QLineEdit *gstin = field(form, QStringLiteral("gstin"))->lineEdit();
        gstin->setFocus();
        QTest::keyClicks(gstin, typed);
        for (int i = 0; i < erased; ++i)
            QTest::keyClick(gstin, Qt::Key_Backspace);
        QCOMPARE(common::str(state->value()), before);
        QCOMPARE(field(form, QStringLiteral("gstin"))->errorText(), QString());
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        QVERIFY(testing::waitUntil([&] { return env->server.count("POST", "/suppliers") == 1; }));
        QString sent = QString::fromUtf8(env->server.last().body);
        // A supplier save always sends opening_balance 0 when it is left empty, so it is removed
        // before comparing with the row's body.
        QCOMPARE(sent.remove(QStringLiteral(R"(,"opening_balance":0)")), body);
        if (refused.isEmpty()) {
            QVERIFY(testing::waitUntil([&] { return result->is_object(); }));
            return;
        }
        QCOMPARE(testing::waitForToast(form), QStringLiteral("The given data was invalid."));
        // A gstin refusal is read from the GSTIN field; a state_code refusal is read from the
        // state drop.
        const QString shown =
            refused == QLatin1String("gstin")
                ? field(form, refused)->errorText()
                : testing::find<Drop>(form, QStringLiteral("stateDrop"))->errorText();
        QCOMPARE(shown, said);
        QVERIFY(result->is_string());
    }

    void groupedOpeningBalanceIsRefused_data()
    {
        // A grouping comma and letters are both refused on the form as "Enter a number", and no
        // request goes out.
        QTest::addColumn<QString>("typed");
        QTest::newRow("grouping comma") << "1,500";
        QTest::newRow("letters") << "abc";
    }
    void groupedOpeningBalanceIsRefused()
    {
        QFETCH(QString, typed);
        env->server.on("POST", "/suppliers", Reply::json(json::object{{"id", 1}}));
        auto *form = new PartyFormScreen(QStringLiteral("suppliers"), std::nullopt);
        push(form);
        field(form, QStringLiteral("name"))->setText(QStringLiteral("Balaji"));
        field(form, QStringLiteral("opening_balance"))->setText(typed);
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        QCOMPARE(field(form, QStringLiteral("opening_balance"))->errorText(),
                 QStringLiteral("Enter a number"));
        // After everything settles, still no POST: the check happens before sending.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/suppliers"), 0);
    }

    void saveRunsOnceWhileBusy()
    {
        // The POST is held at the gate, so the form stays busy for the rest of the test's clicks.
        fake::Gate saving =
            env->server.hold("POST", "/customers", Reply::json(json::object{{"id", 3}}));
        auto *form = new PartyFormScreen(QStringLiteral("customers"), std::nullopt);
        auto result = push(form);
        field(form, QStringLiteral("name"))->setText(QStringLiteral("Imran"));
        auto *button = testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button();
        // Two clicks and a direct _save() before the request arrives, then a click and _save()
        // while it is held. Only one POST may result.
        button->click();
        button->click();
        qobject_cast<PartyFormScreen *>(form)->_save();
        QVERIFY(saving.waitForArrival());
        button->click();
        qobject_cast<PartyFormScreen *>(form)->_save();
        // Releasing the held reply lets the single save finish and close the form with the record.
        saving.release();
        QVERIFY(testing::waitUntil([&] { return result->is_object(); }));
        QCOMPARE(env->server.count("POST", "/customers"), 1);
    }
};

QTEST_MAIN(TestParties)
#include "tst_parties.moc"
