// The ticket list over HTTP: the query of each tab and its empty text, the cards, the contact
// buttons, opening a ticket and a new one, and what reloads the list on return.

#include "components/clamp_label.h"
#include "components/elided_label.h"
#include "kit/paged_list.h"
#include "net/api.h"
#include "screens/support/new_ticket_screen.h"
#include "screens/support/support_screen.h"
#include "screens/support/ticket_card.h"
#include "screens/support/ticket_screen.h"
#include "session/meta.h"
#include "testing.h"
#include "ui/nav.h"
#include "ui/screen_registry.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using fake::Reply;

class Launcher : public QObject {
    Q_OBJECT
public:
    // Grows by one per open call and is cleared in init, so within one test index 0 is the first
    // contact button clicked and index 1 the second.
    QList<QUrl> opened;
public Q_SLOTS:
    // Named by string in setUrlHandler, so it has to stay a slot taking a const QUrl reference;
    // otherwise QDesktopServices finds no method to call.
    void open(const QUrl &url) { opened.append(url); }
};

namespace {

// Two list entries covering both card variants. The first has a number, "high" priority, answered
// status, awaits the shop and carries last_message. The second has no number, an empty priority,
// closed status and only preview. Tests rely on id 7 being first.
json::array tickets()
{
    return json::array{json::object{{"id", 7},
                                    {"number", "VS-1007"},
                                    {"subject", "Invoice shows old GSTIN"},
                                    {"status", "answered"},
                                    {"category", "billing"},
                                    {"priority", "high"},
                                    {"awaiting", "shop"},
                                    {"last_message", "Please send a screenshot"}},
                       json::object{{"id", 8},
                                    {"subject", "Exchange entry"},
                                    {"status", "closed"},
                                    {"category", "billing"},
                                    {"priority", ""},
                                    {"awaiting", "shop"},
                                    {"preview", "Thanks"}}};
}

} // namespace

class TestSupportList : public QObject {
    Q_OBJECT
    testing::Env env;
    // Lives as long as the test object, so the handlers registered in initTestCase always point at
    // a live receiver.
    Launcher launcher;
    // QPointer so cleanup can tell whether open ran in this test and whether the widgets are
    // already gone.
    QPointer<nav::Navigator> navigator;
    QPointer<SupportScreen> screen;

    // Builds a fresh navigator for each test, with the support screen as its only page, in a
    // 412×915 window. The screen fetches its list itself, so server routes must be registered
    // before this call.
    void open()
    {
        navigator = new nav::Navigator();
        screen = new SupportScreen();
        navigator->push(screen);
        testing::showInWindow(navigator, 412, 915);
    }
    // Counts are cumulative since env->reset, so the first load is awaited with 1 and a reload
    // with 2. Success needs enough GET /tickets requests, an idle list and a successful settle.
    bool listed(int count)
    {
        return testing::waitUntil([&] {
                   return env->server.count("GET", "/tickets") >= count &&
                          !screen->list()->isLoading();
               }) &&
               testing::settle();
    }
    // Collects every TicketCard under the screen. The tests treat index 0 as the first ticket of
    // the reply.
    QList<TicketCard *> cards() const { return screen->findChildren<TicketCard *>(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Registered for the whole run, so clicking a contact button hands its tel or mailto URL
        // to launcher.open and never starts the desktop's dialer or mail client.
        QDesktopServices::setUrlHandler("tel", &launcher, "open");
        QDesktopServices::setUrlHandler("mailto", &launcher, "open");
    }
    void cleanupTestCase()
    {
        // Undone at the end so no handler outlives the launcher it calls into.
        QDesktopServices::unsetUrlHandler("tel");
        QDesktopServices::unsetUrlHandler("mailto");
    }
    void init()
    {
        // Clears the fake server's routes and recorded requests, so each test's request counts
        // start at zero.
        env->reset();
        launcher.opened.clear();
        // Replaced as a whole for each test: support contacts for the buttons, and one category so
        // the key "billing" shows as "Billing" on the cards.
        Meta::data = json::object{
            {"support", json::object{{"mobile", "9000000001"}, {"email", "help@velmora.in"}}},
            {"ticket_categories",
             json::array{json::object{{"key", "billing"}, {"label", "Billing"}}}}};
    }
    void cleanup()
    {
        // Guarded because a test such as theShellsOpenIt never calls open and leaves navigator
        // null.
        if (navigator)
            navigator->window()->close();
    }

    void theShellsOpenIt()
    {
        // Checks the screen is registered by name and that building it by name yields a
        // SupportScreen. The unique_ptr deletes it, since it is never shown.
        QVERIFY(registry::available(QStringLiteral("SupportScreen")));
        std::unique_ptr<QWidget> w(
            registry::screen(QStringLiteral("SupportScreen"), {}, "Support"));
        QVERIFY(qobject_cast<SupportScreen *>(w.get()));
    }

    void cardsShowTheTicket()
    {
        // This reply wraps the list in a "data" object. Other tests reply with a bare array, and
        // the list accepts both shapes.
        env->server.on("GET", "/tickets", Reply::json(json::object{{"data", tickets()}}));
        open();
        QVERIFY(listed(1));
        // The default tab sends no status filter and asks for page 1.
        QVERIFY(!env->server.last().hasQuery(QStringLiteral("status")));
        QCOMPARE(env->server.last().queryValue(QStringLiteral("page")), QStringLiteral("1"));
        QVERIFY(testing::waitUntil([&] { return cards().size() == 2; }));
        TicketCard *first = cards()[0];
        TicketCard *second = cards()[1];
        // The number line uses "number" when present and the id otherwise, so the second ticket,
        // which has no number, reads "TICKET #8".
        QCOMPARE(first->findChild<ElidedLabel *>("ticketNumber")->text(),
                 QStringLiteral("TICKET #VS-1007"));
        QCOMPARE(second->findChild<ElidedLabel *>("ticketNumber")->text(),
                 QStringLiteral("TICKET #8"));
        // The preview takes last_message for the first ticket and falls back to preview for the
        // second.
        QCOMPARE(first->findChild<ClampLabel *>("ticketPreview")->text(),
                 QStringLiteral("Please send a screenshot"));
        QCOMPARE(second->findChild<ClampLabel *>("ticketPreview")->text(),
                 QStringLiteral("Thanks"));
        // The category label from Meta is joined by "  ·  " to the priority label plus " priority"
        // ("high" → "Urgent priority"). The empty priority of the second ticket leaves only
        // "Billing".
        QCOMPARE(first->findChild<ElidedLabel *>("ticketTopic")->text(),
                 QStringLiteral("Billing  ·  Urgent priority"));
        QCOMPARE(second->findChild<ElidedLabel *>("ticketTopic")->text(),
                 QStringLiteral("Billing"));
        QCOMPARE(first->findChild<QLabel *>("ticketStatus")->text(),
                 QStringLiteral("Support replied"));
        // Only the first card gets the label. The second also awaits the shop, but it is closed,
        // and a closed ticket needs no action.
        QVERIFY(first->findChild<QLabel *>("actionNeeded"));
        QVERIFY(!second->findChild<QLabel *>("actionNeeded"));
    }

    // Each row gives the tab button's object name, the status query that tab must send, and the
    // empty text it must show.
    void tabsQueryAndEmptyTexts_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("empty");
        QTest::newRow("open") << "tab_open"
                              << "open"
                              << "No waiting for support tickets";
        QTest::newRow("replied") << "tab_answered"
                                 << "answered"
                                 << "No support replied tickets";
        QTest::newRow("closed") << "tab_closed"
                                << "closed"
                                << "No closed tickets";
        QTest::newRow("all") << "tab_all"
                             << ""
                             << "You have not raised any tickets";
    }
    void tabsQueryAndEmptyTexts()
    {
        QFETCH(QString, tab);
        QFETCH(QString, status);
        QFETCH(QString, empty);
        // A bare empty array, so every tab ends on the empty view.
        env->server.on("GET", "/tickets", Reply::json(json::array{}));
        open();
        QVERIFY(listed(1));
        testing::find<QPushButton>(screen, tab)->click();
        // The "all" tab is the one selected on open, so clicking it sends no request and the count
        // stays 1. Each other tab triggers a second load.
        const int expected = status.isEmpty() ? 1 : 2;
        QVERIFY(listed(expected));
        QCOMPARE(env->server.count("GET", "/tickets"), expected);
        const fake::Request r = env->server.last();
        // The status parameter is present only for filtering tabs. For "all", queryValue of an
        // absent key compares equal to the empty status.
        QCOMPARE(r.hasQuery(QStringLiteral("status")), !status.isEmpty());
        QCOMPARE(r.queryValue(QStringLiteral("status")), status);
        // An empty reply switches the list to its "empty" view and shows that tab's own text.
        QCOMPARE(screen->list()->shownView(), QStringLiteral("empty"));
        QCOMPARE(screen->list()->emptyText(), empty);
        // The clicked tab carries the "selected" property.
        QVERIFY(testing::find<QPushButton>(screen, tab)->property("selected").toBool());
    }

    // Each row gives the support JSON for Meta and whether the call and mail buttons should exist.
    // A numeric mobile still gives a call button, an empty email gives no mail button, and a map
    // without keys or a plain string gives neither.
    void contactButtons_data()
    {
        QTest::addColumn<QString>("support");
        QTest::addColumn<bool>("call");
        QTest::addColumn<bool>("mail");
        QTest::newRow("both") << R"({"mobile":"9000000001","email":"help@velmora.in"})" << true
                              << true;
        QTest::newRow("mobile only") << R"({"mobile":9000000001,"email":""})" << true << false;
        QTest::newRow("none") << R"({})" << false << false;
        QTest::newRow("not a map") << R"("call us")" << false << false;
    }
    void contactButtons()
    {
        QFETCH(QString, support);
        QFETCH(bool, call);
        QFETCH(bool, mail);
        // Only the support key is replaced, and before open, so the screen sees these contacts
        // from the start.
        Meta::data["support"] = json::parse(support.toUtf8());
        env->server.on("GET", "/tickets", Reply::json(json::array{}));
        open();
        // A missing button is a null pointer, not a hidden widget.
        QCOMPARE(screen->callButton() != nullptr, call);
        QCOMPARE(screen->mailButton() != nullptr, mail);
        if (call) {
            QCOMPARE(screen->callButton()->toolTip(), QStringLiteral("Call support"));
            screen->callButton()->click();
            // value(0) returns an empty QUrl when nothing was recorded, so a click that opened
            // nothing fails the comparison rather than crashing.
            QCOMPARE(launcher.opened.value(0), QUrl(QStringLiteral("tel:9000000001")));
        }
        if (mail) {
            QCOMPARE(screen->mailButton()->toolTip(), QStringLiteral("Email support"));
            screen->mailButton()->click();
            // In rows with both buttons the call was clicked first, so the mail URL is entry 1.
            // toEncoded checks the subject with its space encoded as %20.
            QCOMPARE(launcher.opened.value(1).toEncoded(),
                     QByteArray("mailto:help@velmora.in?subject=Velmora%20support"));
        }
    }

    // Return on a focused card opens a TicketScreen for that id, which fetches /tickets/7. Going
    // back reloads the list once, so GET /tickets reaches 2.
    void aTicketOpensAndTheListReloadsOnReturn()
    {
        env->server.on("GET", "/tickets", Reply::json(json::object{{"data", tickets()}}));
        // The detail route answers with the first list entry as a bare object.
        env->server.on("GET", "/tickets/7", Reply::json(tickets()[0]));
        open();
        QVERIFY(listed(1));
        QVERIFY(testing::waitUntil([&] { return cards().size() == 2; }));
        TicketCard *card = cards()[0];
        // The key event goes to the focused widget, so the card needs focus for Return to reach
        // it.
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Return);
        QVERIFY(testing::waitUntil([&] { return qobject_cast<TicketScreen *>(navigator->top()); }));
        auto *ticket = qobject_cast<TicketScreen *>(navigator->top());
        // The id handed over is the JSON number 7 taken from the list entry.
        QCOMPARE(ticket->id(), json::value(7));
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/tickets/7") == 1; }));
        // back returns true only when a page was popped.
        QVERIFY(navigator->back());
        QVERIFY(listed(2));
        QCOMPARE(env->server.count("GET", "/tickets"), 2);
    }

    // Sent means the new-ticket screen closes with the result true. Cancelled means it closes with
    // an empty JSON value.
    void aNewTicketReloadsOnlyWhenSent_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::newRow("sent") << true;
        QTest::newRow("cancelled") << false;
    }
    void aNewTicketReloadsOnlyWhenSent()
    {
        QFETCH(bool, sent);
        env->server.on("GET", "/tickets", Reply::json(json::array{}));
        open();
        QVERIFY(listed(1));
        testing::find<QPushButton>(screen, "newTicketButton")->click();
        QVERIFY(
            testing::waitUntil([&] { return qobject_cast<NewTicketScreen *>(navigator->top()); }));
        // Closes the new-ticket screen as the program would, with a result. Only the true result
        // makes the list reload.
        nav::closeByProgram(navigator->top(), sent ? json::value(true) : json::value());
        // Waiting for the return and then settling lets any reload finish before the requests are
        // counted, so the cancelled row really shows no second request.
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/tickets"), sent ? 2 : 1);
    }
};

// Q_OBJECT classes are defined in this .cpp, so moc output must be included here for the signals
// and slots to link.
QTEST_MAIN(TestSupportList)
#include "tst_support_list.moc"
