// The IMEI search screen over real HTTP against the fake server, driven through its named
// controls: the first page and its query, the status chips, typing (debounce), Enter (a barcode
// reader), clearing, scanning, the empty texts, and what a list of phones costs in requests,
// also when its cards are built again, and that asking for the list again looks again.

#include "base/format.h"
#include "components/chip_button.h"
#include "components/clamp_label.h"
#include "kit/paged_list.h"
#include "screens/scan/scan_screen.h"
#include "screens/stock/imei_search_screen.h"
#include "screens/stock/phone_card.h"
#include "screens/stock/trace_book.h"
#include "session/meta.h"
#include "testing.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using fake::Reply;

namespace {

json::object phone(int id, const char *status, QString imei, json::object extra = {})
{
    json::object u{{"id", id},
                   {"imei1", json::js(imei)},
                   {"status", status},
                   {"product", json::object{{"id", 201}, {"name", "Galaxy A15 5G"}}},
                   {"purchase", json::object{{"id", 130}, {"bill_date", "2025-03-01"}}}};
    for (const auto &kv : extra)
        u[kv.key()] = kv.value();
    return u;
}

QString imeiOf(int n)
{
    return QStringLiteral("3529151141%1").arg(n, 5, 10, QChar(u'0'));
}

json::object saleHolding(int id, const QStringList &imeis)
{
    json::array items;
    for (const QString &i : imeis)
        items.push_back(json::object{{"qty", 1}, {"imei", json::object{{"imei1", json::js(i)}}}});
    return json::object{{"id", id},
                        {"invoice_no", json::js(QStringLiteral("SM/%1").arg(id))},
                        {"invoice_date", "2025-03-04"},
                        {"customer_name", "Sneha Patil"},
                        {"total", 16999},
                        {"items", items}};
}

} // namespace

class TestImeiSearch : public QObject {
    Q_OBJECT
    testing::Env env;
    nav::Navigator *navigator = nullptr;

    ImeiSearchScreen *open(int width = 412, int height = 915)
    {
        navigator = new nav::Navigator();
        navigator->push(new QWidget());
        testing::showInWindow(navigator, width, height);
        auto *screen = new ImeiSearchScreen();
        navigator->push(screen);
        [&] {
            QVERIFY(testing::waitUntil([&] {
                return env->server.count("GET", "/stock/imeis") > 0 && !screen->list()->isLoading();
            }));
        }();
        return screen;
    }

    void waitForRequests(int n)
    {
        QVERIFY2(testing::waitUntil([&] { return env->server.count("GET", "/stock/imeis") >= n; }),
                 qPrintable(QString::number(env->server.count("GET", "/stock/imeis"))));
    }

    fake::Request lastList() const { return env->server.requests("GET", "/stock/imeis").last(); }

private Q_SLOTS:
    void initTestCase() { ScanScreen::cameraAllowed = false; }
    void init()
    {
        env->reset();
        Meta::data = json::object{
            {"imei_statuses", json::array{"in_stock", "sold", 5, "on_hold", json::object{}}}};
        env->server.on("GET", "/stock/imeis", Reply::json(json::object{{"data", json::array{}}}));
    }

    void firstPageAskesForEveryPhone()
    {
        auto *screen = open();
        const fake::Request first = lastList();
        QCOMPARE(first.query.size(), 1);
        QCOMPARE(first.queryValue("page"), QStringLiteral("1"));
        QCOMPARE(screen->list()->shownView(), QStringLiteral("empty"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("emptyText"))->text(),
                 QStringLiteral("Search or scan to trace a phone"));
        QVERIFY(screen->searchField()->hasFocus());
        QVERIFY(screen->clearButton()->isHidden());
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("appBarTitle"))->text(),
                 QStringLiteral("IMEI Search"));
    }

    void statusChips()
    {
        auto *screen = open();
        QStringList shown;
        for (ChipButton *chip : screen->chips())
            shown << chip->text() + u'=' + chip->property("status").toString();
        // A number is used by its text; a map names no status.
        QCOMPARE(shown,
                 (QStringList{"All=", "In stock=in_stock", "Sold=sold", "5=5", "On hold=on_hold"}));
        QCOMPARE(screen->chips().at(0)->tone().rgb(), QColor(theme::brand).rgb());
        QCOMPARE(screen->chips().at(3)->tone().rgb(), QColor(0xFF6B7489).rgb());
        QVERIFY(screen->chips().at(0)->isSelected());

        // A word the looks do not know is sent as it is; the search text stays.
        screen->list()->setQ(QStringLiteral("3529"));
        screen->chips().at(4)->click();
        waitForRequests(2);
        QCOMPARE(lastList().queryValue("status"), QStringLiteral("on_hold"));
        QCOMPARE(lastList().queryValue("q"), QStringLiteral("3529"));
        QVERIFY(screen->chips().at(4)->isSelected());
        QVERIFY(!screen->chips().at(0)->isSelected());
        // The chosen chip again changes nothing.
        screen->chips().at(4)->click();
        QCOMPARE(env->server.count("GET", "/stock/imeis"), 2);
        // Enter on a focused chip chooses it.
        screen->chips().at(3)->setFocus();
        QTest::keyClick(screen->chips().at(3), Qt::Key_Return);
        waitForRequests(3);
        QCOMPARE(lastList().queryValue("status"), QStringLiteral("5"));
        // "All" sends no status.
        screen->chips().at(0)->click();
        waitForRequests(4);
        QVERIFY(!lastList().hasQuery("status"));
    }

    // F5 from the search box starts the list over, keeping the search.
    void f5Reloads()
    {
        auto *screen = open();
        screen->list()->setQ(QStringLiteral("8648"));
        QTest::keyClick(screen->searchField(), Qt::Key_F5);
        waitForRequests(2);
        QCOMPARE(lastList().queryValue("q"), QStringLiteral("8648"));
        QVERIFY(testing::waitUntil([&] { return !screen->list()->isLoading(); }));
    }

    // A sale search that failed is not remembered: F5 builds the cards again and they search
    // once more.
    void f5SearchesAgainAfterAFailure()
    {
        env->server.on("GET", "/stock/imeis",
                       Reply::json(json::object{{"data", json::array{phone(1, "sold", imeiOf(1))}},
                                                {"current_page", 1},
                                                {"last_page", 1}}));
        env->server.on("GET", "/sales", Reply::error(500, QStringLiteral("Server error")));
        auto *screen = open();
        auto card = [&] {
            return screen->list()->rows().isEmpty()
                       ? nullptr
                       : qobject_cast<PhoneCard *>(screen->list()->rows().first());
        };
        QVERIFY(testing::waitUntil([&] { return card() && !card()->finding(); }));
        QVERIFY(!card()->sale());
        QCOMPARE(env->server.count("GET", "/sales"), 1);

        env->server.on("GET", "/sales", [](const fake::Request &) {
            return Reply::json(json::object{{"data", json::array{json::object{{"id", 300}}}}});
        });
        env->server.on("GET", "/sales/300",
                       Reply::json(json::object{{"data", saleHolding(300, {imeiOf(1)})}}));
        QTest::keyClick(screen->searchField(), Qt::Key_F5);
        waitForRequests(2);
        QVERIFY(testing::waitUntil([&] { return card() && card()->sale().has_value(); }));
        QCOMPARE(env->server.count("GET", "/sales"), 2);
        QCOMPARE(env->server.count("GET", "/sales/300"), 1);
    }

    // Asking for the list again looks for the sales again: a sold phone that showed "Invoice
    // not found" shows its invoice once the sale is on the server, whichever way the user asks
    // (F5 from the search box or from a card, the refresh button, a new search, another status
    // chip). Each asks once.
    void askingAgainSearchesAgain_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("F5 in the search box") << "f5Search";
        QTest::newRow("F5 on a card") << "f5Card";
        QTest::newRow("the refresh button") << "button";
        QTest::newRow("a new search text") << "search";
        QTest::newRow("another status chip") << "chip";
    }
    void askingAgainSearchesAgain()
    {
        QFETCH(QString, how);
        env->server.on("GET", "/stock/imeis",
                       Reply::json(json::object{{"data", json::array{phone(1, "sold", imeiOf(1))}},
                                                {"current_page", 1},
                                                {"last_page", 1}}));
        // Not entered yet: the server has no sale of the phone.
        env->server.on("GET", "/sales", Reply::json(json::object{{"data", json::array{}}}));
        auto *screen = open();
        auto card = [&] {
            return screen->list()->rows().isEmpty()
                       ? nullptr
                       : qobject_cast<PhoneCard *>(screen->list()->rows().first());
        };
        auto saleLine = [&] {
            QWidget *step =
                card() ? card()->findChild<QWidget *>(QStringLiteral("saleStep")) : nullptr;
            auto *line = step ? step->findChild<ClampLabel *>(QStringLiteral("stepLine")) : nullptr;
            return line ? line->text() : QString();
        };
        QVERIFY(testing::waitUntil([&] { return card() && !card()->finding(); }));
        QCOMPARE(saleLine(), QStringLiteral("Invoice not found"));
        const int asked = env->server.count("GET", "/sales");

        // The sale is entered.
        env->server.on("GET", "/sales",
                       Reply::json(json::object{{"data", json::array{json::object{{"id", 300}}}}}));
        env->server.on("GET", "/sales/300",
                       Reply::json(json::object{{"data", saleHolding(300, {imeiOf(1)})}}));
        if (how == QLatin1String("f5Search")) {
            QTest::keyClick(screen->searchField(), Qt::Key_F5);
        } else if (how == QLatin1String("f5Card")) {
            auto *copy = card()->findChild<QToolButton *>(QStringLiteral("copy"));
            QVERIFY(copy);
            copy->setFocus();
            QTest::keyClick(copy, Qt::Key_F5);
        } else if (how == QLatin1String("search")) {
            screen->searchField()->setFocus();
            QTest::keyClicks(screen->searchField(), QStringLiteral("3529"));
            QTest::keyClick(screen->searchField(), Qt::Key_Return);
        } else if (how == QLatin1String("chip")) {
            screen->chips().at(2)->click(); // "Sold"
        } else {
            auto *refresh = screen->findChild<QToolButton *>(QStringLiteral("refreshButton"));
            QVERIFY(refresh);
            refresh->click();
        }
        waitForRequests(2);
        QVERIFY(testing::waitUntil([&] { return card() && card()->sale().has_value(); }));
        QCOMPARE(saleLine(), QStringLiteral("SM/300 • 04 Mar 2025"));
        QCOMPARE(env->server.count("GET", "/stock/imeis"), 2);
        QCOMPARE(env->server.count("GET", "/sales"), asked + 1);
        QCOMPARE(env->server.count("GET", "/sales/300"), 1);
    }

    void noStatusesLeaveOnlyAll()
    {
        Meta::data = json::object{};
        auto *screen = open();
        QCOMPARE(screen->chips().size(), 1);
        QCOMPARE(screen->chips().first()->text(), QStringLiteral("All"));
    }

    void typingSearchesAfterAPause()
    {
        auto *screen = open();
        testing::type(screen->searchField(), QStringLiteral("35291"));
        QVERIFY(screen->debounce()->isActive());
        QCOMPARE(screen->debounce()->interval(), 400);
        QVERIFY(!screen->clearButton()->isHidden());
        QCOMPARE(env->server.count("GET", "/stock/imeis"), 1);
        QVERIFY(testing::fire(screen->debounce()));
        waitForRequests(2);
        QCOMPARE(lastList().queryValue("q"), QStringLiteral("35291"));
        QVERIFY(testing::waitUntil([&] { return !screen->list()->isLoading(); }));
        QCOMPARE(env->server.count("GET", "/stock/imeis"), 2);
        QCOMPARE(screen->list()->shownView(), QStringLiteral("empty"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("emptyText"))->text(),
                 QStringLiteral("No phone matches \"35291\""));
    }

    // A barcode reader types the digits and Enter: the search goes at once, and only once.
    void enterSearchesAtOnce()
    {
        auto *screen = open();
        screen->searchField()->setFocus();
        QTest::keyClicks(screen->searchField(), QStringLiteral("352915114182301"));
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QVERIFY(!screen->debounce()->isActive());
        waitForRequests(2);
        QCOMPARE(lastList().queryValue("q"), QStringLiteral("352915114182301"));
        QVERIFY(testing::waitUntil([&] { return !screen->list()->isLoading(); }));
        // Enter again with the same text asks nothing more.
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QVERIFY(!screen->list()->isLoading());
        QCOMPARE(env->server.count("GET", "/stock/imeis"), 2);
    }

    void onlySpacesSearchWithoutText()
    {
        auto *screen = open();
        screen->searchField()->setFocus();
        QTest::keyClicks(screen->searchField(), QStringLiteral("   "));
        QTest::keyClick(screen->searchField(), Qt::Key_Enter);
        waitForRequests(2);
        QVERIFY(!lastList().hasQuery("q"));
        QVERIFY(testing::waitUntil([&] { return !screen->list()->isLoading(); }));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("emptyText"))->text(),
                 QStringLiteral("No phone matches \"   \""));
    }

    // What is pasted is searched as it is, blanks too; only the tabs and line breaks one line
    // cannot hold go (at the ends) or become one blank (inside).
    void aPasteIsSearchedAsPasted_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("q"); // "" for none sent
        QTest::newRow("blanks") << "   "
                                << "   "
                                << "";
        QTest::newRow("a cell's CR LF") << "352915\r\n"
                                        << "352915"
                                        << "352915";
        QTest::newRow("a tab inside") << " 3529\t15"
                                      << " 3529 15"
                                      << "3529 15";
    }
    void aPasteIsSearchedAsPasted()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(QString, q);
        auto *screen = open();
        screen->searchField()->setFocus();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(screen->searchField(), Qt::Key_V, Qt::ControlModifier);
        QGuiApplication::clipboard()->clear();
        QCOMPARE(screen->searchField()->text(), shown);
        QVERIFY(!screen->clearButton()->isHidden());
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        waitForRequests(2);
        QCOMPARE(lastList().hasQuery("q") ? lastList().queryValue("q") : QString(), q);
        QVERIFY(testing::waitUntil([&] { return !screen->list()->isLoading(); }));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("emptyText"))->text(),
                 QStringLiteral("No phone matches \"%1\"").arg(shown));
    }

    void clearingBeforeThePauseListsEveryPhone()
    {
        auto *screen = open();
        testing::type(screen->searchField(), QStringLiteral("8648"));
        QVERIFY(screen->debounce()->isActive());
        screen->clearButton()->click();
        // The typed digits will not be searched: their search is cancelled.
        QVERIFY(!screen->debounce()->isActive());
        QVERIFY(screen->clearButton()->isHidden());
        QCOMPARE(screen->searchField()->text(), QString());
        waitForRequests(2);
        QVERIFY(!lastList().hasQuery("q"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("emptyText"))->text(),
                 QStringLiteral("Search or scan to trace a phone"));
    }

    // A search still pending when the screen closes is not sent.
    void closingCancelsThePendingSearch()
    {
        auto *screen = open();
        testing::type(screen->searchField(), QStringLiteral("8648"));
        QPointer<QTimer> debounce = screen->debounce();
        QVERIFY(navigator->back());
        // Closed but not yet gone: the pending search comes due and sends nothing.
        QVERIFY(debounce);
        QVERIFY(testing::fire(debounce));
        QVERIFY(testing::waitUntil([&] { return debounce.isNull(); }));
        QCOMPARE(env->server.count("GET", "/stock/imeis"), 1);
    }

    void aScannedImeiIsSearchedAtOnce()
    {
        auto *screen = open();
        screen->findChild<QToolButton *>(QStringLiteral("scanButton"))->click();
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<ScanScreen *>(navigator->top()) != nullptr; }));
        auto *scanner = qobject_cast<ScanScreen *>(navigator->top());
        QVERIFY(scanner->imeiOnly());
        scanner->_onDetect({QStringLiteral("864812054182301")});
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        QCOMPARE(screen->searchField()->text(), QStringLiteral("864812054182301"));
        QVERIFY(!screen->debounce()->isActive());
        QVERIFY(!screen->clearButton()->isHidden());
        waitForRequests(2);
        QCOMPARE(lastList().queryValue("q"), QStringLiteral("864812054182301"));
        QVERIFY(testing::waitUntil([&] { return !screen->list()->isLoading(); }));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("emptyText"))->text(),
                 QStringLiteral("No phone matches \"864812054182301\""));
        QCOMPARE(env->server.count("GET", "/stock/imeis"), 2);
    }

    void aScanThatIsCancelledChangesNothing()
    {
        auto *screen = open();
        screen->findChild<QToolButton *>(QStringLiteral("scanButton"))->click();
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<ScanScreen *>(navigator->top()) != nullptr; }));
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        QCOMPARE(screen->searchField()->text(), QString());
        QCOMPARE(env->server.count("GET", "/stock/imeis"), 1);
    }

    void cardsFollowTheList()
    {
        env->server.on(
            "GET", "/stock/imeis",
            Reply::json(json::object{{"data", json::array{phone(1, "in_stock", imeiOf(1)),
                                                          phone(2, "in_stock", imeiOf(2))}},
                                     {"current_page", 1},
                                     {"last_page", 1}}));
        auto *screen = open(1366);
        QCOMPARE(screen->list()->rows().size(), 2);
        QVERIFY(qobject_cast<PhoneCard *>(screen->list()->rows().first()));
        // Wide windows show the same cards, no table.
        QVERIFY(!screen->list()->isTableLook());
    }

    // What a list of phones costs: each phone that left stock is looked for once until the
    // user asks for the list again; sales and lists read for one phone serve the others;
    // building the cards again (the list starting over by itself) asks nothing more. Another
    // chip is the user asking again: its phones are looked for once more, within the same
    // budget.
    void requestBudget()
    {
        json::array units;
        QHash<QString, int> saleOf; // IMEI -> sale id
        QList<json::object> sales;
        int n = 0;
        for (int i = 0; i < 4; ++i) {
            ++n;
            units.push_back(phone(n, "in_stock", imeiOf(n)));
        }
        // Four phones on four bills, two on one bill.
        for (int i = 0; i < 4; ++i) {
            ++n;
            units.push_back(phone(n, "sold", imeiOf(n)));
            sales << saleHolding(300 + i, {imeiOf(n)});
            saleOf.insert(imeiOf(n), 300 + i);
        }
        ++n;
        units.push_back(phone(n, "sold", imeiOf(n)));
        ++n;
        units.push_back(phone(n, "sold", imeiOf(n)));
        sales << saleHolding(310, {imeiOf(n - 1), imeiOf(n)});
        saleOf.insert(imeiOf(n - 1), 310);
        saleOf.insert(imeiOf(n), 310);
        // Two phones bought the same day whose bills the search does not find.
        ++n;
        units.push_back(phone(n, "sold", imeiOf(n)));
        ++n;
        units.push_back(phone(n, "returned", imeiOf(n)));
        for (int id : {320, 321, 322})
            sales << saleHolding(id, {QStringLiteral("861234567890123")});
        // And one whose record carries its bill.
        ++n;
        units.push_back(phone(n, "sold", imeiOf(n), {{"sale", saleHolding(330, {})}}));

        env->server.on("GET", "/stock/imeis", [units](const fake::Request &r) {
            json::array rows;
            for (const json::value &u : units)
                if (!r.hasQuery(QStringLiteral("status")) ||
                    common::str(json::at(u, "status")) == r.queryValue(QStringLiteral("status")))
                    rows.push_back(u);
            return Reply::json(json::object{{"data", rows}, {"current_page", 1}, {"last_page", 1}});
        });
        env->server.on("GET", "/sales", [saleOf](const fake::Request &r) {
            if (r.hasQuery(QStringLiteral("q"))) {
                const int id = saleOf.value(r.queryValue(QStringLiteral("q")));
                json::array hits;
                if (id)
                    hits.push_back(json::object{{"id", id}});
                return Reply::json(json::object{{"data", hits}});
            }
            return Reply::json(json::object{
                {"data", json::array{json::object{{"id", 320}}, json::object{{"id", 321}},
                                     json::object{{"id", 322}}}}});
        });
        env->server.on("GET", "/sales/*", [sales](const fake::Request &r) {
            for (const json::object &s : sales)
                if (QStringLiteral("/sales/") + common::str(s, "id") == r.path)
                    return Reply::json(json::object{{"data", s}});
            return Reply::error(404, QStringLiteral("Sale not found."));
        });

        // Tall enough that every card is built (cards are built as they come into view).
        auto *screen = open(412, 4000);
        QCOMPARE(screen->list()->rows().size(), 13);
        auto traced = [&] {
            for (QWidget *row : screen->list()->rows())
                if (qobject_cast<PhoneCard *>(row)->finding())
                    return false;
            return true;
        };
        QVERIFY(testing::waitUntil(traced));
        auto count = [&](const QString &prefix) {
            int c = 0;
            for (const fake::Request &r : env->server.log())
                if (r.path == prefix || r.path.startsWith(prefix + u'/'))
                    ++c;
            return c;
        };
        // 8 searches by IMEI, one dated list shared by two phones.
        QCOMPARE(env->server.count("GET", "/sales"), 9);
        // 4 + 1 bills of the phones found, 3 dated sales read once for both phones.
        QCOMPARE(count(QStringLiteral("/sales")) - 9, 8);
        QCOMPARE(screen->book()->searches(), 8);
        QVERIFY(screen->book()->peakInFlight() <= 4);
        int found = 0;
        for (QWidget *row : screen->list()->rows())
            found += qobject_cast<PhoneCard *>(row)->sale() ? 1 : 0;
        QCOMPARE(found, 7); // 6 found, 1 given

        // The cards built again ask nothing.
        const int before = count(QStringLiteral("/sales"));
        screen->list()->reload();
        waitForRequests(2);
        QVERIFY(testing::waitUntil([&] { return screen->list()->rows().size() == 13; }));
        QVERIFY(traced());
        QCOMPARE(count(QStringLiteral("/sales")), before);
        QCOMPARE(screen->book()->searches(), 8);

        // The sold phones again: 7 searches by IMEI, the dated list for the one not found, and
        // the 5 bills and 3 dated sales read once more.
        screen->chips().at(2)->click(); // sold
        waitForRequests(3);
        QVERIFY(testing::waitUntil([&] { return screen->list()->rows().size() == 8; }));
        QVERIFY(testing::waitUntil(traced));
        QCOMPARE(screen->book()->searches(), 8 + 7);
        QCOMPARE(env->server.count("GET", "/sales"), 9 + 8);
        QCOMPARE(count(QStringLiteral("/sales")), before + 16);
        QVERIFY(screen->book()->peakInFlight() <= 4);
        found = 0;
        for (QWidget *row : screen->list()->rows())
            found += qobject_cast<PhoneCard *>(row)->sale() ? 1 : 0;
        QCOMPARE(found, 7); // 6 found, 1 given
    }
};

QTEST_MAIN(TestImeiSearch)
#include "tst_imei_search.moc"
