// A customer's or supplier's page: the money figures as a table of cases, and the screen over
// real HTTP against the fake server (what it loads and shows, the call and chat links, edit,
// delete with its failures, the bottom button and what the page tells the list when it closes).

#include "base/format.h"
#include "components/clamp_label.h"
#include "components/error_view.h"
#include "components/field.h"
#include "components/save_bar.h"
#include "kit/loader.h"
#include "kit/paged_list.h"
#include "screens/parties/data/party_figures.h"
#include "screens/parties/parties_screen.h"
#include "screens/parties/party_detail_screen.h"
#include "screens/parties/party_form_screen.h"
#include "screens/sales/links.h"
#include "screens/sales/pos_screen.h"
#include "screens/sales/sale_tile.h"
#include "session/meta.h"
#include "testing.h"
#include "ui/nav.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using fake::Reply;

namespace {

// Builds the customer used across the screen tests: id 13 with two sales, the first owing 5346 of
// 16346 and without a name of its own, the second fully paid and carrying its own customer_name.
// Keys in extra overwrite or add to these, so a test can vary one field and keep the rest.
json::object customer(json::object extra = {})
{
    json::object c{{"id", 13},
                   {"name", "Nikhil Traders"},
                   {"mobile", "+91 97654-32109"},
                   {"email", "accounts@nikhiltraders.in"},
                   {"address", "Shop 5, Market Yard, Gultekdi, Pune"},
                   {"gstin", "27AAKFN4521M1ZY"},
                   {"state_code", "27"},
                   {"sales", json::array{json::object{{"id", 1042},
                                                      {"invoice_no", "SM/25-26/138"},
                                                      {"invoice_date", "2025-03-04"},
                                                      {"total", 16346},
                                                      {"due", 5346}},
                                         json::object{{"id", 1033},
                                                      {"invoice_no", "SM/25-26/129"},
                                                      {"customer_name", "Nikhil T. (old name)"},
                                                      {"total", 28396},
                                                      {"due", 0}}}}};
    for (const auto &kv : extra)
        c[kv.key()] = kv.value();
    return c;
}

QString valueOf(QWidget *root, const QString &name)
{
    QWidget *box = root->findChild<QWidget *>(name);
    QWidget *figure = box ? box->findChild<QWidget *>(QStringLiteral("value")) : nullptr;
    return figure ? figure->accessibleName() : QStringLiteral("<none>");
}

} // namespace

// The shared Env is reset before each test and opened is cleared then, while navigator is replaced
// on every push call, so later tests never see an earlier test's screens or links.
class TestPartyDetail : public QObject {
    Q_OBJECT
    testing::Env env;
    // Replaced by each push call; a test that pushes twice, as backTellsWhetherAnythingChanged
    // does, works only with the latest navigator.
    nav::Navigator *navigator = nullptr;
    // Every URL the launcher was asked to open, in order; cleared in init so each test starts with
    // none.
    QList<QUrl> opened;

    // Puts a fresh navigator on screen with a plain "home" widget underneath, so going back from
    // screen has a page to land on. The returned holder reads "pending" until the pushed screen is
    // popped and its result arrives; tests compare against "pending" to show the screen has not
    // closed.
    std::shared_ptr<json::value> push(QWidget *screen, int width = 412)
    {
        navigator = new nav::Navigator();
        auto *home = new QWidget();
        home->setObjectName(QStringLiteral("home"));
        navigator->push(home);
        auto result = std::make_shared<json::value>(json::value("pending"));
        // A captureless coroutine lambda takes its inputs as parameters, which are copied into the
        // coroutine frame; captures would live in the temporary lambda object, destroyed at the
        // end of this statement while the coroutine still waits on push.
        [](nav::Navigator *n, QWidget *s, std::shared_ptr<json::value> out) -> QCoro::Task<void> {
            *out = co_await n->push(s);
        }(navigator, screen, result);
        // The default width is 412 and the height is always 915.
        testing::showInWindow(navigator, width, 915);
        return result;
    }

    // Serves party wrapped in {"data": ...} for any GET below /kind/, opens the page for its id
    // and waits until the screen holds a party. When result is given it receives push's
    // pending-result holder, so the caller can later see what the page returned.
    PartyDetailScreen *openLoaded(const QString &kind, const json::object &party,
                                  std::shared_ptr<json::value> *result = nullptr)
    {
        env->server.on("GET", QStringLiteral("/") + kind + QStringLiteral("/*"),
                       Reply::json(json::object{{"data", party}}));
        auto *screen = new PartyDetailScreen(kind, party.at("id"));
        auto r = push(screen);
        if (result)
            *result = r;
        // QVERIFY returns from the enclosing function on failure, which does not compile in a
        // function returning a pointer; the void lambda absorbs that return, so a timeout records
        // a failure and the screen is still returned.
        [&] { QVERIFY(testing::waitUntil([&] { return screen->party().has_value(); })); }();
        return screen;
    }

    // Waits for a visible QDialog named confirmDialog anywhere under the window. After a timeout
    // it returns whatever was found, possibly null or hidden, so callers QVERIFY the result before
    // using it.
    QDialog *confirmDialog()
    {
        QDialog *dialog = nullptr;
        testing::waitUntil([&] {
            dialog = navigator->window()->findChild<QDialog *>(QStringLiteral("confirmDialog"));
            return dialog && dialog->isVisible();
        });
        return dialog;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Routes link opening into opened and reports success, so Call and WhatsApp taps leave the
        // test process alone; set once here and cleared in cleanupTestCase.
        sales::setLauncher([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    void init()
    {
        env->reset();
        opened.clear();
        // Only state code 27 is known, which is how the page turns state_code "27" into the
        // "Maharashtra" tag checked in aCustomersPage.
        Meta::data = json::object{
            {"states", json::array{json::object{{"code", "27"}, {"name", "Maharashtra"}}}}};
    }
    void cleanupTestCase() { sales::setLauncher({}); }

    // ---- The figures ----

    void figures_data()
    {
        // Each row is a raw reply body read through partyOf and then figuresOf with the supplier
        // flag; due, first, paid and bills are the expected PartyFigures fields.
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<QString>("party");
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("paid");
        QTest::addColumn<int>("bills");
        // With balance_due present, even at 0, due is that value; first comes from purchased
        // (20000) and paid is opening plus first less due: 5000 + 20000 - 0 = 25000.
        QTest::newRow("the server's balance wins, also at 0")
            << true << R"({"balance_due": 0, "opening_balance": 5000, "purchased": 20000})" << 0.0
            << 20000.0 << 25000.0 << 0;
        // Without balance_due, due is the opening balance plus the bills' dues, 1000 + 2000 + 0 =
        // 3000; first sums total and grand_total, 5000 + 3000 = 8000; paid is 1000 + 8000 - 3000 =
        // 6000. The second bill's balance_due serves as its due.
        QTest::newRow("a supplier's due from the opening balance and the bills")
            << true << R"({"opening_balance": 1000, "purchases": [{"total": 5000, "due": 2000},
                                                          {"grand_total": 3000, "balance_due": 0}]})"
            << 3000.0 << 8000.0 << 6000.0 << 2;
        QTest::newRow("a customer's due from the bills")
            << false << R"({"sales": [{"total": 1000, "due": 0}, {"total": 2000, "due": 500}]})"
            << 500.0 << 3000.0 << 2500.0 << 2;
        // Due 9000 on a first stat of 1000 would make paid 1000 - 9000 = -8000; the expected 0
        // shows the floor.
        QTest::newRow("paid never goes below 0")
            << false << R"({"balance_due": 9000, "sales": [{"total": 1000}]})" << 9000.0 << 1000.0
            << 0.0 << 1;
        // A negative due raises paid above the first stat: 50000 - (-1200) = 51200.
        QTest::newRow("an advance is a negative due")
            << true << R"({"balance_due": -1200, "purchased": 50000})" << -1200.0 << 50000.0
            << 51200.0 << 0;
        // A purchased of 0 is not taken as the first stat; the bills' total of 700 is used
        // instead.
        QTest::newRow("purchased 0 falls back to the bills")
            << true << R"({"purchased": 0, "purchases": [{"total": 700, "due": 0}]})" << 0.0
            << 700.0 << 700.0 << 1;
        // Only the map entry is a bill, so bills is 1 and paid is 400 - 100 = 300.
        QTest::newRow("bills under bills; entries that are not maps are skipped")
            << false << R"({"bills": [{"total": 400, "due": 100}, 7, "x"]})" << 100.0 << 400.0
            << 300.0 << 1;
        // purchases is looked at before sales: present but empty, it wins and the sale of 400 is
        // ignored.
        QTest::newRow("the first list present wins, also when empty")
            << false << R"({"purchases": [], "sales": [{"total": 400}]})" << 0.0 << 0.0 << 0.0 << 0;
        // A top-level array gives all zeros and no bills rather than a failure.
        QTest::newRow("a reply of another shape") << false << R"([])" << 0.0 << 0.0 << 0.0 << 0;
    }
    void figures()
    {
        QFETCH(bool, supplier);
        QFETCH(QString, party);
        QFETCH(double, due);
        QFETCH(double, first);
        QFETCH(double, paid);
        QFETCH(int, bills);
        const parties::PartyFigures f =
            parties::figuresOf(parties::partyOf(json::parse(party)), supplier);
        QCOMPARE(f.due, due);
        QCOMPARE(f.firstStat, first);
        QCOMPARE(f.paid, paid);
        QCOMPARE(int(f.bills.size()), bills);
        // settled follows from due alone, so a negative due, an advance, also counts as settled.
        QCOMPARE(f.settled(), due <= 0);
    }

    // Bills without a customer_name take the party's name; a bill that carries one keeps it.
    // Supplier bills get supplier_name instead.
    void billsCarryThePartysName()
    {
        const parties::PartyFigures f = parties::figuresOf(customer(), false);
        QCOMPARE(common::str(f.bills.at(0), "customer_name"), QStringLiteral("Nikhil Traders"));
        QCOMPARE(common::str(f.bills.at(1), "customer_name"),
                 QStringLiteral("Nikhil T. (old name)"));
        // A single empty purchase is enough to see the supplier's name added.
        const parties::PartyFigures s = parties::figuresOf(
            json::object{{"name", "Metro Telecom"}, {"purchases", json::array{json::object{}}}},
            true);
        QCOMPARE(common::str(s.bills.at(0), "supplier_name"), QStringLiteral("Metro Telecom"));
    }

    // ---- The screen ----

    void aCustomersPage()
    {
        auto *screen = openLoaded(QStringLiteral("customers"), customer());
        // The page fetches by the id in the record, here /customers/13.
        QCOMPARE(env->server.last().path, QStringLiteral("/customers/13"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("appBarTitle"))->text(),
                 QStringLiteral("Customer"));
        QCOMPARE(screen->findChild<ClampLabel *>(QStringLiteral("partyName"))->text(),
                 QStringLiteral("Nikhil Traders"));
        // The avatar shows the initials of "Nikhil Traders".
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("avatar"))->text(),
                 QStringLiteral("NT"));
        QStringList tags;
        for (QLabel *l : screen->findChildren<QLabel *>(QStringLiteral("tagText")))
            tags << l->text();
        // Tags come in this order: the GSTIN after "GST ", then the state name looked up in
        // Meta::data from state_code.
        QCOMPARE(tags, (QStringList{"GST 27AAKFN4521M1ZY", "Maharashtra"}));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("dueAmount"))->text(),
                 QStringLiteral("₹5,346.00"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("duePill"))->text(),
                 QStringLiteral("DUE"));
        // firstStat is the sum of the sale totals, 16346 + 28396 = 44742; paidStat is that less
        // the due, 44742 - 5346 = 39396; thirdStat counts the bills.
        QCOMPARE(valueOf(screen, QStringLiteral("firstStat")), QStringLiteral("₹44,742.00"));
        QCOMPARE(valueOf(screen, QStringLiteral("paidStat")), QStringLiteral("₹39,396.00"));
        QCOMPARE(valueOf(screen, QStringLiteral("thirdStat")), QStringLiteral("2"));
        QStringList info;
        for (QLabel *l : screen->findChildren<QLabel *>(QStringLiteral("infoValue")))
            info << l->text();
        // Only email and address appear as info values; the mobile is not among them.
        QCOMPARE(info,
                 (QStringList{"accounts@nikhiltraders.in", "Shop 5, Market Yard, Gultekdi, Pune"}));
        const auto tiles = screen->findChildren<SaleTile *>();
        QCOMPARE(tiles.size(), 2);
        // The first sale had no customer_name, so its tile shows the party's name as filled in by
        // figuresOf.
        QCOMPARE(common::str(tiles.at(0)->sale(), "customer_name"),
                 QStringLiteral("Nikhil Traders"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("billCount"))->text(),
                 QStringLiteral("2"));
        // A customer's page offers a new bill; the supplier case below offers a new purchase.
        QCOMPARE(screen->bottomButton()->text(), QStringLiteral("New Bill"));
    }

    void aSupplierWithoutBillsOrMobile()
    {
        // purchases null with balance_due 0 gives no bills and SETTLED, and without a mobile the
        // contact and mobile widgets are not built.
        const json::object supplier{
            {"id", 22}, {"name", "Metro Telecom LLP"}, {"balance_due", 0}, {"purchases", nullptr}};
        auto *screen = openLoaded(QStringLiteral("suppliers"), supplier);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("appBarTitle"))->text(),
                 QStringLiteral("Supplier"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("duePill"))->text(),
                 QStringLiteral("SETTLED"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("noBillsText"))->text(),
                 QStringLiteral("No purchases from this supplier yet"));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("contact")));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("mobile")));
        QCOMPARE(screen->bottomButton()->text(), QStringLiteral("New Purchase"));
        // Without a mobile, Call and WhatsApp are dimmed and do nothing.
        for (const char *name : {"callAction", "chatAction"}) {
            auto *action = screen->findChild<QAbstractButton *>(QString::fromLatin1(name));
            // A dimmed action also refuses focus; the clicks that follow must leave opened empty.
            QVERIFY(action->property("dimmed").toBool());
            QCOMPARE(action->focusPolicy(), Qt::NoFocus);
            action->click();
        }
        QVERIFY(opened.isEmpty());
        // Edit does not depend on a mobile and stays active.
        QVERIFY(!screen->findChild<QAbstractButton *>(QStringLiteral("editAction"))
                     ->property("dimmed")
                     .toBool());
    }

    // The number goes into the links as digits only.
    void callAndChatLinks()
    {
        auto *screen = openLoaded(QStringLiteral("customers"), customer());
        screen->findChild<QAbstractButton *>(QStringLiteral("callAction"))->click();
        screen->findChild<QAbstractButton *>(QStringLiteral("chatAction"))->click();
        // From the stored "+91 97654-32109" the tel link carries 9765432109, while the chat link
        // carries all twelve digits, 919765432109.
        QCOMPARE(opened, (QList<QUrl>{QUrl(QStringLiteral("tel:9765432109")),
                                      QUrl(QStringLiteral("https://wa.me/919765432109"))}));
        // The list's card builds its links the same way.
        PartyCard card(json::object{{"name", "X"}, {"mobile", "98220 12345?x=1"}}, false, false,
                       {});
        // Every non-digit is dropped, query characters included, but the query's digit stays:
        // "98220 12345?x=1" becomes tel:98220123451.
        QCOMPARE(card.findChild<QWidget *>(QStringLiteral("call"))->property("link").toString(),
                 QStringLiteral("tel:98220123451"));
    }

    // Esc, or the back arrow, while the delete is on its way leaves nothing: the screen says to
    // wait, and the server's refusal is then shown on it.
    void leavingWaitsForTheDelete()
    {
        // The DELETE is held at the gate until release, then answered with a 409 carrying the
        // server's message.
        fake::Gate gate =
            env->server.hold("DELETE", "/customers/*",
                             Reply::error(409, QStringLiteral("This customer has bills.")));
        std::shared_ptr<json::value> result;
        auto *screen = openLoaded(QStringLiteral("customers"), customer(), &result);
        screen->findChild<QAbstractButton *>(QStringLiteral("deleteAction"))->click();
        QDialog *dialog = confirmDialog();
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(QStringLiteral("yesButton"))->click();
        // From here the request has reached the server and waits there; the dialog closes while it
        // is held.
        QVERIFY(gate.waitForArrival());
        QVERIFY(testing::waitUntil([&] { return !dialog || !dialog->isVisible(); }));
        // The key must reach the screen itself, so it takes focus first.
        screen->setFocus();
        QTest::keyClick(screen, Qt::Key_Escape);
        // Escape during the delete shows this toast instead of leaving the page.
        QCOMPARE(testing::waitForToast(navigator),
                 QStringLiteral("Saving\u2026 wait for the answer"));
        // back reports true, yet the screen stays on top and the result is still "pending":
        // nothing was popped while the delete was out.
        QVERIFY(navigator->back());
        QCOMPARE(navigator->top(), screen);
        QCOMPARE(*result, json::value("pending"));
        // Once released, the refusal arrives, its message shows as a toast and the page stays
        // open.
        gate.release();
        QVERIFY(testing::waitUntil([&] {
            return testing::toastText(navigator) == QLatin1String("This customer has bills.");
        }));
        QCOMPARE(navigator->top(), screen);
    }

    void deleteAnswers_data()
    {
        QTest::addColumn<QString>("answer"); // "cancel" or a reply
        QTest::addColumn<int>("deletes");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("closed");
        // deletes is the DELETE count expected at /customers/13, notice the toast text (empty for
        // none) and closed whether the page pops with true.
        QTest::newRow("cancel sends nothing") << "cancel" << 0 << "" << false;
        QTest::newRow("deleted") << "ok" << 1 << "" << true;
        QTest::newRow("refused with the server's words")
            << "409-message" << 1 << "This customer has bills." << false;
        // A 409 with an empty body falls back to a fixed text.
        QTest::newRow("refused without words")
            << "409" << 1 << "Cannot delete: it has bills." << false;
        // With a 422 only the message is shown; the field errors under errors are not.
        QTest::newRow("field errors are not shown") << "422" << 1 << "Cannot delete." << false;
        // A dropped connection shows whatever deleteUnknown gives for this kind, read from the
        // screen class rather than written out here.
        QTest::newRow("no answer")
            << "drop" << 1 << PartyDetailScreen::deleteUnknown(QStringLiteral("customers"))
            << false;
    }
    void deleteAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(int, deletes);
        QFETCH(QString, notice);
        QFETCH(bool, closed);
        // Starts as a successful reply; "ok" and "cancel" keep it, the other answers replace it.
        Reply reply = Reply::json(json::object{{"message", "Deleted"}});
        if (answer == QLatin1String("409-message"))
            reply = Reply::error(409, QStringLiteral("This customer has bills."));
        else if (answer == QLatin1String("409"))
            reply = Reply::json(json::object{}, 409);
        else if (answer == QLatin1String("422"))
            reply = Reply::json(json::object{{"message", "Cannot delete."},
                                             {"errors", json::object{{"id", json::array{"x"}}}}},
                                422);
        else if (answer == QLatin1String("drop"))
            reply = Reply::drop();
        env->server.on("DELETE", "/customers/*", reply);
        std::shared_ptr<json::value> result;
        auto *screen = openLoaded(QStringLiteral("customers"), customer(), &result);
        screen->findChild<QAbstractButton *>(QStringLiteral("deleteAction"))->click();
        QDialog *dialog = confirmDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Delete customer?"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogText"))->text(),
                 QStringLiteral("Delete Nikhil Traders? Not allowed if they have bills."));
        // Cancel clicks cancelButton; every other row confirms with yesButton.
        dialog
            ->findChild<QPushButton *>(answer == QLatin1String("cancel")
                                           ? QStringLiteral("cancelButton")
                                           : QStringLiteral("yesButton"))
            ->click();
        if (closed) {
            // A successful delete pops the page with true; the holder turns from the "pending"
            // string into a bool.
            QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
            QCOMPARE(result->get_bool(), true);
        } else if (!notice.isEmpty()) {
            QCOMPARE(testing::waitForToast(navigator), notice);
            QCOMPARE(navigator->top(), screen);
        } else {
            // Cancel, the only row without a notice that stays open: the dialog is gone and no
            // delete is running.
            QVERIFY(testing::waitUntil([&] { return !dialog || !dialog->isVisible(); }));
            QVERIFY(!screen->isDeleting());
        }
        // Only the cancel row must send no DELETE; confirmed rows accept one or more.
        if (deletes == 0)
            QCOMPARE(env->server.count("DELETE", "/customers/13"), 0);
        else
            QVERIFY(env->server.count("DELETE", "/customers/13") >= 1);
    }

    void backTellsWhetherAnythingChanged()
    {
        // Untouched: false, also after a pull-to-refresh.
        std::shared_ptr<json::value> result;
        auto *screen = openLoaded(QStringLiteral("customers"), customer(), &result);
        // F5 reloads; waiting for the second GET to finish keeps the back press below from meeting
        // a loading page.
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(testing::waitUntil([&] {
            return env->server.count("GET", "/customers/13") == 2 && !screen->loader()->isLoading();
        }));
        // A reload alone is not a change: the page closes with false.
        navigator->back();
        QVERIFY(result->is_bool());
        QCOMPARE(result->get_bool(), false);

        // An edit that saved: true, after the page was loaded again.
        env->server.on("PUT", "/customers/*", Reply::json(json::object{{"data", customer()}}));
        // A new navigator and page; result now refers to this page's outcome.
        screen = openLoaded(QStringLiteral("customers"), customer(), &result);
        screen->findChild<QAbstractButton *>(QStringLiteral("editAction"))->click();
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<PartyFormScreen *>(navigator->top()) != nullptr; }));
        QWidget *form = navigator->top();
        QCOMPARE(testing::find<Field>(form, QStringLiteral("name"))->text(),
                 QStringLiteral("Nikhil Traders"));
        // GETs so far, to detect the reload that follows the save.
        const int loads = env->server.count("GET", "/customers/13");
        // The stored mobile is longer than the field takes: it goes back as stored.
        auto *mobile = testing::find<Field>(form, QStringLiteral("mobile"));
        QCOMPARE(mobile->text(), QStringLiteral("+91 97654-32109"));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        // The PUT body's mobile matches the stored value exactly, spaces and punctuation included.
        QCOMPARE(
            common::str(env->server.requests("PUT", "/customers/13").first().object(), "mobile"),
            QStringLiteral("+91 97654-32109"));
        // Back on the page after the save, it loads again, and only then is changed checked.
        QVERIFY(
            testing::waitUntil([&] { return env->server.count("GET", "/customers/13") > loads; }));
        QVERIFY(screen->changed());
        QTest::keyClick(screen, Qt::Key_Escape);
        // Escape closes the page and hands back true.
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QCOMPARE(result->get_bool(), true);
    }

    void anEditClosedWithoutSavingChangesNothing()
    {
        std::shared_ptr<json::value> result;
        auto *screen = openLoaded(QStringLiteral("customers"), customer(), &result);
        screen->findChild<QAbstractButton *>(QStringLiteral("editAction"))->click();
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<PartyFormScreen *>(navigator->top()) != nullptr; }));
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        // Closing the form without saving does not reload the page: still only the first GET.
        QCOMPARE(env->server.count("GET", "/customers/13"), 1);
        QVERIFY(!screen->changed());
    }

    // A reply without a party is a failed load: the error with "Retry", never an "Edit" that
    // would save a form of blanks over the party.
    void aLoadWithoutAPartyIsAFailedLoad_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty record") << QByteArray("{}");
        QTest::newRow("data null") << QByteArray(R"({"data":null})");
        QTest::newRow("no body") << QByteArray();
    }
    void aLoadWithoutAPartyIsAFailedLoad()
    {
        QFETCH(QByteArray, body);
        // Each body is served with status 200 as JSON, and none carries a party.
        env->server.on("GET", "/customers/*", Reply::raw(200, body, "application/json"));
        auto *screen = new PartyDetailScreen(QStringLiteral("customers"), json::value(13));
        push(screen);
        QVERIFY(testing::waitUntil([&] { return screen->loader()->error() != nullptr; }));
        auto *error = screen->findChild<ErrorView *>();
        QVERIFY(error);
        // All three bodies give this same message, and no edit action is offered.
        QCOMPARE(error->message(), QStringLiteral("Unexpected reply from the server"));
        QVERIFY(!screen->findChild<QAbstractButton *>(QStringLiteral("editAction")));
        // Retry fetches again; with a proper record the edit action appears.
        env->server.on("GET", "/customers/*", Reply::json(json::object{{"data", customer()}}));
        error->retryButton()->click();
        QVERIFY(testing::waitUntil([&] {
            return screen->findChild<QAbstractButton *>(QStringLiteral("editAction")) != nullptr;
        }));
    }

    // The bottom button works before the page has loaded and after it failed; whatever the new
    // bill screen returns, the page loads again.
    void theBottomButtonAfterAFailedLoad()
    {
        // Every load of the page fails with a 500.
        env->server.on("GET", "/customers/*", Reply::error(500, QStringLiteral("Database down")));
        std::shared_ptr<json::value> result;
        auto *screen = new PartyDetailScreen(QStringLiteral("customers"), json::value(13));
        result = push(screen);
        QVERIFY(testing::waitUntil([&] { return screen->loader()->error() != nullptr; }));
        // Either an errorView child exists or the loader has a view of its own; both are accepted.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("errorView")) ||
                screen->loader()->view());
        // The button still opens the POS screen although no party was loaded.
        screen->bottomButton()->click();
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<PosScreen *>(navigator->top()) != nullptr; }));
        // Coming back from POS triggers a second GET and marks the page changed, whatever POS
        // returned.
        navigator->back();
        QVERIFY(testing::waitUntil([&] {
            return env->server.count("GET", "/customers/13") == 2 && !screen->loader()->isLoading();
        }));
        QVERIFY(screen->changed());
    }

    // From the list in browse mode a tapped party opens its page; the list starts over when
    // the page closes, whatever happened there.
    void theListOpensThePage()
    {
        // The list route returns a bare array, and the detail route returns the record without a
        // "data" wrapper; the page still gets its party.
        env->server.on("GET", "/customers",
                       Reply::json(json::array{json::object{{"id", 13}, {"name", "Nikhil"}}}));
        env->server.on("GET", "/customers/*", Reply::json(customer()));
        auto *list = new PartiesScreen(QStringLiteral("customers"), false);
        push(list);
        QVERIFY(testing::waitUntil([&] { return list->list()->rows().size() == 1; }));
        qobject_cast<PartyCard *>(list->list()->rows().first())->click();
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<PartyDetailScreen *>(navigator->top()) != nullptr; }));
        auto *page = qobject_cast<PartyDetailScreen *>(navigator->top());
        QCOMPARE(page->kind(), QStringLiteral("customers"));
        QVERIFY(testing::waitUntil([&] { return page->party().has_value(); }));
        QCOMPARE(env->server.last().path, QStringLiteral("/customers/13"));
        navigator->back();
        // Closing the page triggers a second GET /customers although nothing was changed there.
        QVERIFY(testing::waitUntil([&] {
            return env->server.count("GET", "/customers") == 2 && !list->list()->isLoading();
        }));
        QCOMPARE(navigator->top(), list);
    }
};

// QTEST_MAIN builds a QApplication, which the widgets in these tests need.
QTEST_MAIN(TestPartyDetail)
#include "tst_party_detail.moc"
