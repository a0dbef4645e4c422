// Notifications against the fake server: the unread count (answers out of order, failures,
// "Read all"), reading a record (read state, time line, target), the list with its chips and
// empty texts, and a tap on a card (mark read, open the target, reload, count again).

#include "base/format.h"
#include "components/chip_button.h"
#include "kit/paged_list.h"
#include "kit/unread_count.h"
#include "screens/notifications/data/notification_record.h"
#include "screens/notifications/notification_card.h"
#include "screens/notifications/notifications.h"
#include "screens/notifications/notifications_screen.h"
#include "testing.h"
#include "ui/nav.h"

#include <QDesktopServices>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

using fake::Reply;

namespace {

// Builds one notification record in the shape the list endpoint returns. read_at is always null,
// so only the read flag decides its read state. data carries the type's own fields, such as link
// or ticket_id.
json::object note(int id, const char *type, bool read, json::object data = {})
{
    return json::object{{"id", id},
                        {"type", type},
                        {"title", json::js(QStringLiteral("Note %1").arg(id))},
                        {"body", "Body"},
                        {"read", read},
                        {"read_at", nullptr},
                        {"created_at", "2024-03-05T10:00:00Z"},
                        {"data", data}};
}

// Wraps rows in a paginated envelope whose current_page equals last_page, so the rows form the
// only page.
Reply page(const json::array &rows)
{
    return Reply::json(json::object{{"data", rows}, {"current_page", 1}, {"last_page", 1}});
}

} // namespace

// Stands in for the system's link launcher.
class Launcher : public QObject {
    Q_OBJECT
public:
    // Each URL handed to the launcher, in call order. tapOnLink checks that it holds at most one
    // entry.
    QList<QUrl> opened;
public Q_SLOTS:
    // A slot, because QDesktopServices::setUrlHandler calls the handler by the method name "open".
    void open(const QUrl &url) { opened.append(url); }
};

// Notification tests. init resets the fake server, the launcher log and the shared unread count
// before each test. A test that shows the screen builds its own navigator, and cleanup closes its
// window.
class TestNotifications : public QObject {
    Q_OBJECT
    testing::Env env;
    // Registered in initTestCase for the http, https, tel and mailto schemes, so opened links land
    // in opened instead of reaching the system.
    Launcher launcher;
    // A QPointer turns null if the navigator is deleted, so cleanup only touches a live one. It
    // stays null in tests that never call open().
    QPointer<nav::Navigator> navigator;

    // Puts a new screen on a fresh navigator and shows it in a 412 by 915 window, a phone-sized
    // frame. It returns the screen so the test can query its list and chips.
    NotificationsScreen *open()
    {
        auto *screen = new NotificationsScreen();
        navigator = new nav::Navigator();
        navigator->push(screen);
        testing::showInWindow(navigator, 412, 915);
        return screen;
    }
    // Polls until exactly expected cards exist and the list shows its "list" view, not a loading
    // or empty one. It returns whatever the last poll found, so callers still check the count or
    // the result.
    QList<NotificationCard *> cards(NotificationsScreen *s, int expected)
    {
        QList<NotificationCard *> found;
        testing::waitUntil([&] {
            found = s->findChildren<NotificationCard *>();
            return found.size() == expected && s->list()->shownView() == QLatin1String("list");
        });
        return found;
    }
    // Matches on the id as text, so a numeric 7 and a string "7" both find the card. It returns
    // nullptr when no loaded card has that id.
    NotificationCard *cardOf(NotificationsScreen *s, int count, int id)
    {
        for (NotificationCard *c : cards(s, count))
            if (common::str(c->notification().id) == QString::number(id))
                return c;
        return nullptr;
    }

private Q_SLOTS:
    // Routes the four schemes a card may open to the fake launcher for the whole run.
    void initTestCase()
    {
        for (const char *scheme : {"http", "https", "tel", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &launcher, "open");
    }
    // Removes the handlers set in initTestCase, one per scheme.
    void cleanupTestCase()
    {
        for (const char *scheme : {"http", "https", "tel", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Runs before every test and data row, so no route, logged request or opened link carries
    // over.
    void init()
    {
        env->reset();
        launcher.opened.clear();
        // The unread count is a process-wide instance, so without this a count set by one test
        // would leak into the next.
        notifications::UnreadCount::instance()->set(0);
    }
    void cleanup()
    {
        // Closing the window ends the screen the test opened. Tests that never called open() leave
        // navigator null.
        if (navigator)
            navigator->window()->close();
    }

    // ---- The count ----

    void refreshReadsAnswer_data()
    {
        // Each row pairs a raw unread-count reply with the count it must yield. "count" is read as
        // a number or as numeric text; when it is null, "unread" is used, and "data" also counts.
        // No known key, or text that is not a number, gives 0. 4.9 is cut to 4, not rounded.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("count");
        QTest::newRow("bare number") << "5" << 5;
        QTest::newRow("count text") << R"({"count":"7"})" << 7;
        QTest::newRow("count null, unread") << R"({"count":null,"unread":3})" << 3;
        QTest::newRow("only data") << R"({"data":2})" << 2;
        QTest::newRow("none of them") << R"({"total":9})" << 0;
        QTest::newRow("not numeric") << R"({"count":"many"})" << 0;
        QTest::newRow("fraction") << R"({"count":4.9})" << 4;
    }
    void refreshReadsAnswer()
    {
        QFETCH(QString, reply);
        QFETCH(int, count);
        // Starting from 11 shows that a reply with no usable key sets 0, as in the "none of them"
        // row, rather than leaving the old value.
        notifications::UnreadCount::instance()->set(11);
        env->server.on("GET", "/notifications/unread-count",
                       Reply::raw(200, reply.toUtf8(), "application/json"));
        // Waits for the refresh task to finish, so the count is read only after the reply has been
        // applied.
        testing::await(notifications::refreshUnread());
        QCOMPARE(notifications::unreadNotifications(), count);
    }

    // Rows are three failures: 500, 404, and a 200 whose body is not valid JSON.
    void failureKeepsCount_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << 500;
        QTest::newRow("not found") << 404;
        QTest::newRow("malformed") << 200;
    }
    void failureKeepsCount()
    {
        QFETCH(int, status);
        // Starting at 6 shows that a failed refresh leaves the count alone. A readable reply
        // without a known key would set 0 instead.
        notifications::UnreadCount::instance()->set(6);
        env->server.on("GET", "/notifications/unread-count",
                       status == 200 ? Reply::raw(200, "{oops", "application/json")
                                     : Reply::error(status, QStringLiteral("No")));
        testing::await(notifications::refreshUnread());
        QCOMPARE(notifications::unreadNotifications(), 6);
    }

    // An older answer that arrives last does not bring back an old count; neither does an
    // answer that went out before "Read all".
    void olderAnswerNeverWins_data()
    {
        QTest::addColumn<bool>("readAll");
        QTest::newRow("two refreshes") << false;
        QTest::newRow("refresh, then read all") << true;
    }
    void olderAnswerNeverWins()
    {
        QFETCH(bool, readAll);
        fake::Gate gate;
        int sent = 0;
        // sent is shared by reference across requests, so the first request is answered 9 and each
        // later one 4. Every answer is held at the gate until the test releases it.
        env->server.on("GET", "/notifications/unread-count", [gate, &sent](const fake::Request &) {
            return Reply::json(json::object{{"count", sent++ == 0 ? 9 : 4}}).held(gate);
        });
        auto first = notifications::refreshUnread();
        // Waits until the first request is held at the gate, so anything sent next is certainly
        // newer.
        QVERIFY(gate.waitForArrival(1));
        if (readAll) {
            // Read all goes out while the older answer of 9 is still held. The final check expects
            // 0 afterwards.
            notifications::markAllRead();
        } else {
            auto second = notifications::refreshUnread();
            QVERIFY(gate.waitForArrival(2));
            // Lets the newer request, the second to arrive, answer first; its count is 4.
            gate.release(1);
            testing::await(std::move(second));
            QCOMPARE(notifications::unreadNotifications(), 4);
        }
        // The older answer of 9 arrives last. The count must stay at 4, or at 0 after Read all.
        gate.release(0);
        testing::await(std::move(first));
        QCOMPARE(notifications::unreadNotifications(), readAll ? 0 : 4);
    }

    // ---- Records ----

    void readState_data()
    {
        // A true read flag means read. A set read_at also means read, even when read is false. The
        // integer 1 is not taken as true. An empty record counts as unread.
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("read");
        QTest::newRow("read true") << R"({"read":true})" << true;
        QTest::newRow("read false, read_at set")
            << R"({"read":false,"read_at":"2024-01-01"})" << true;
        QTest::newRow("read false, read_at null") << R"({"read":false,"read_at":null})" << false;
        QTest::newRow("read 1") << R"({"read":1})" << false;
        QTest::newRow("nothing") << R"({})" << false;
    }
    void readState()
    {
        QFETCH(QString, record);
        QFETCH(bool, read);
        // Parses the row's JSON with boost::json and passes the object straight to isRead.
        QCOMPARE(notifications::isRead(boost::json::parse(record.toStdString()).as_object()), read);
    }

    void timeLine_data()
    {
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<QString>("line");
        // A fixed now keeps the rows independent of the clock, since timeLine takes now as a
        // parameter. A time earlier on the same day shows as a 12-hour clock time with "today":
        // 14:30 less 3 h 25 min gives "11:05 AM today". Anything on an earlier day shows as a
        // date, even when only 17 hours have passed. The hour has no leading zero, while the
        // date's day does.
        const QDateTime now(QDate(2024, 3, 5), QTime(14, 30));
        QTest::newRow("3 hours ago today") << now.addSecs(-3 * 3600 - 25 * 60) << "11:05 AM today";
        QTest::newRow("9 hours ago, evening before") << now.addSecs(-17 * 3600) << "04 Mar 2024";
        QTest::newRow("30 hours ago") << now.addSecs(-30 * 3600) << "04 Mar 2024";
        QTest::newRow("just now") << now << "2:30 PM today";
    }
    void timeLine()
    {
        QFETCH(QDateTime, created);
        QFETCH(QString, line);
        // Must be the same now as in timeLine_data, or the rows' expected lines would no longer
        // match.
        const QDateTime now(QDate(2024, 3, 5), QTime(14, 30));
        QCOMPARE(notifications::timeLine(created, now), line);
    }

    void parseTime_data()
    {
        // Accepted: ISO text with Z, a blank in place of T, fractional seconds, and a bare date.
        // Refused: empty text, words, and a month of 13.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        QTest::newRow("iso utc") << "2024-03-05T10:00:00Z" << true;
        QTest::newRow("blank separator") << "2024-03-05 10:00:00" << true;
        QTest::newRow("microseconds") << "2024-03-05T10:00:00.000000Z" << true;
        QTest::newRow("date only") << "2024-03-05" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("words") << "yesterday" << false;
        QTest::newRow("bad month") << "2024-13-05T10:00:00Z" << false;
    }
    void parseTime()
    {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        // Checks only that a value was parsed, not which instant it holds.
        QCOMPARE(notifications::parseTime(text).has_value(), parses);
    }

    void target_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("data");
        // The kind goes through the row as an int, and the comparison in target() casts the enum
        // the same way.
        QTest::addColumn<int>("kind");
        using K = notifications::Target::Kind;
        // A ticket_reply leads to a ticket only when ticket_id is present and not null. low_stock
        // leads to the stock summary whatever its data holds. Any other type needs a non-empty
        // link to lead anywhere.
        QTest::newRow("ticket") << "ticket_reply"
                                << R"({"ticket_id":12})" << int(K::Ticket);
        QTest::newRow("ticket without id") << "ticket_reply"
                                           << R"({})" << int(K::Nothing);
        QTest::newRow("ticket null id") << "ticket_reply"
                                        << R"({"ticket_id":null})" << int(K::Nothing);
        QTest::newRow("low stock") << "low_stock"
                                   << R"({})" << int(K::StockSummary);
        QTest::newRow("welcome link") << "welcome"
                                      << R"({"link":"https://a.in"})" << int(K::Link);
        QTest::newRow("other, empty link") << "offer"
                                           << R"({"link":""})" << int(K::Nothing);
        QTest::newRow("other, no link") << "offer"
                                        << R"({})" << int(K::Nothing);
    }
    void target()
    {
        QFETCH(QString, type);
        QFETCH(QString, data);
        QFETCH(int, kind);
        const auto t =
            notifications::targetOf(type, boost::json::parse(data.toStdString()).as_object());
        QCOMPARE(int(t.kind), kind);
    }

    // ---- The list ----

    void chipsAndEmptyTexts()
    {
        // An empty page makes the list show its "empty" view, so the test can read the empty text
        // for each chip.
        env->server.on("GET", "/notifications", page({}));
        NotificationsScreen *s = open();
        QVERIFY(
            testing::waitUntil([s] { return s->list()->shownView() == QLatin1String("empty"); }));
        QCOMPARE(testing::find<QLabel>(s, "emptyText")->text(),
                 QStringLiteral("No notifications yet"));
        // The first load, under the All chip, carries no unread filter.
        QVERIFY(!env->server.requests("GET", "/notifications").at(0).hasQuery("unread"));
        // The Unread chip reloads the list with unread=1 from page 1. The empty text changes to
        // the caught-up message, and the chip selection moves.
        QTest::mouseClick(s->unreadChip(), Qt::LeftButton);
        QVERIFY(
            testing::waitUntil([&] { return env->server.count("GET", "/notifications") == 2; }));
        QVERIFY(
            testing::waitUntil([s] { return s->list()->shownView() == QLatin1String("empty"); }));
        QCOMPARE(testing::find<QLabel>(s, "emptyText")->text(),
                 QStringLiteral("You are all caught up"));
        const fake::Request r = env->server.requests("GET", "/notifications").at(1);
        QCOMPARE(r.queryValue("unread"), QStringLiteral("1"));
        QCOMPARE(r.queryValue("page"), QStringLiteral("1"));
        QVERIFY(s->unreadChip()->isSelected());
        QVERIFY(!s->allChip()->isSelected());
        // After everything has settled, no unread-count request was made: loading or filtering the
        // list never refreshes the count.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/notifications/unread-count"), 0);
    }

    void readAllZeroesCountAndReloads()
    {
        // Starts at 3, so reaching 0 shows that Read all set the count itself.
        notifications::UnreadCount::instance()->set(3);
        env->server.on("GET", "/notifications", page({note(1, "welcome", false)}));
        env->server.on("POST", "/notifications/read-all", Reply::json(json::object{}));
        NotificationsScreen *s = open();
        QCOMPARE(cards(s, 1).size(), 1);
        // The read-all POST sets the count to 0 and reloads the list once. The count is not
        // fetched again afterwards.
        QTest::mouseClick(s->readAllButton(), Qt::LeftButton);
        QVERIFY(testing::waitUntil([] { return notifications::unreadNotifications() == 0; }));
        QVERIFY(
            testing::waitUntil([&] { return env->server.count("GET", "/notifications") == 2; }));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/notifications/read-all"), 1);
        QCOMPARE(env->server.count("GET", "/notifications/unread-count"), 0);
    }

    void readAllFailureKeepsCount()
    {
        notifications::UnreadCount::instance()->set(3);
        env->server.on("GET", "/notifications", page({note(1, "welcome", false)}));
        // A failing read-all: the test expects the server's message as a toast.
        env->server.on("POST", "/notifications/read-all",
                       Reply::error(500, QStringLiteral("Could not mark them")));
        NotificationsScreen *s = open();
        QCOMPARE(cards(s, 1).size(), 1);
        QTest::mouseClick(s->readAllButton(), Qt::LeftButton);
        QCOMPARE(testing::waitForToast(s), QStringLiteral("Could not mark them"));
        // After the failure the count stays 3, the list is not reloaded, and the button is enabled
        // again for another try.
        QCOMPARE(notifications::unreadNotifications(), 3);
        QCOMPARE(env->server.count("GET", "/notifications"), 1);
        QVERIFY(s->readAllButton()->isEnabled());
    }

    // ---- A tap ----

    // "markRead": a mark-read request goes out; "link": what reaches the launcher.
    void tapOnLink_data()
    {
        // An unread card sends a mark-read request on tap; a read one does not. A non-empty link
        // is opened as is. An empty link, or a ticket_reply without an id, opens nothing.
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("markRead");
        QTest::addColumn<QString>("opened");
        QTest::newRow("unread welcome")
            << false << "welcome"
            << "https://velmora.in/start" << true << "https://velmora.in/start";
        QTest::newRow("read offer") << true << "offer"
                                    << "https://velmora.in/o" << false << "https://velmora.in/o";
        QTest::newRow("unread, empty link") << false << "announcement"
                                            << "" << true << "";
        QTest::newRow("unread ticket without id") << false << "ticket_reply"
                                                  << "" << true << "";
    }
    void tapOnLink()
    {
        QFETCH(bool, read);
        QFETCH(QString, type);
        QFETCH(QString, link);
        QFETCH(bool, markRead);
        QFETCH(QString, opened);
        // The link key is added only when the row has a link, so the empty-link rows send a record
        // without one.
        json::object data;
        if (!link.isEmpty())
            data["link"] = json::js(link);
        json::object rec = note(7, type.toUtf8().constData(), read, data);
        env->server.on("GET", "/notifications", page({rec}));
        env->server.on("POST", "/notifications/7/read", Reply::json(json::object{}));
        // After each tap the count is fetched again, so 2 is expected in every row, even when no
        // mark-read request went out.
        env->server.on("GET", "/notifications/unread-count",
                       Reply::json(json::object{{"count", 2}}));
        NotificationsScreen *s = open();
        NotificationCard *card = cardOf(s, 1, 7);
        QVERIFY(card);
        QCOMPARE(card->isUnread(), !read);
        QTest::mouseClick(card, Qt::LeftButton);
        // Waits for both the count refresh and the second list load that follow the tap.
        QVERIFY(testing::waitUntil([] { return notifications::unreadNotifications() == 2; }));
        QVERIFY(
            testing::waitUntil([&] { return env->server.count("GET", "/notifications") == 2; }));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/notifications/7/read"), markRead ? 1 : 0);
        // Compares the first opened URL as text; the empty string stands for nothing opened.
        QCOMPARE(launcher.opened.isEmpty() ? QString() : launcher.opened.at(0).toString(), opened);
        QVERIFY(launcher.opened.size() <= 1);
    }

    // A screen target opens on the list's stack; the reload and the count follow its closing,
    // also when the mark-read request failed.
    void tapOpensScreenThenReloads()
    {
        // Card 3, low_stock and unread, leads to a screen. Card 4 is only there so the list holds
        // two cards.
        env->server.on("GET", "/notifications",
                       page({note(3, "low_stock", false),
                             note(4, "ticket_reply", true, json::object{{"ticket_id", 1042}})}));
        // The mark-read request fails. The checks below expect no toast for that failure, and the
        // reload still follows the close.
        env->server.on("POST", "/notifications/3/read", Reply::error(500, QStringLiteral("No")));
        env->server.on("GET", "/notifications/unread-count",
                       Reply::json(json::object{{"count", 1}}));
        NotificationsScreen *s = open();
        NotificationCard *card = cardOf(s, 2, 3);
        QVERIFY(card);
        // Focus first, so the Return key reaches the card and acts like a tap.
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Return);
        // The target screen is pushed on the list's navigator, above the notifications screen.
        QVERIFY(testing::waitUntil([&] { return navigator->depth() == 2; }));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/notifications/3/read"), 1);
        // While the target screen is open, the list has not been reloaded.
        QCOMPARE(env->server.count("GET", "/notifications"), 1);
        QCOMPARE(testing::toastText(s), QString());
        // Closing the pushed screen is what triggers the reload and the count refresh checked
        // below.
        nav::closeByProgram(navigator->top());
        QVERIFY(
            testing::waitUntil([&] { return env->server.count("GET", "/notifications") == 2; }));
        QVERIFY(testing::waitUntil([] { return notifications::unreadNotifications() == 1; }));
    }
};

// QTEST_MAIN supplies main() with an application object. The .moc include that follows is needed
// because both Q_OBJECT classes are declared in this .cpp file.
QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
