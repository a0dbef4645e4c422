// Links to customers and the server: what reaches the system's launcher, and what is refused.

#include "screens/sales/dashed_line.h"
#include "screens/sales/links.h"
#include "testing.h"

#include <QtTest>

class TestSaleLinks : public QObject {
    Q_OBJECT
    testing::Env env;
    // Every URL passed to the launcher, in order.
    QList<QUrl> opened;
    // What the installed launcher returns; false makes openUrl report a failure.
    bool launcherAnswer = true;

private Q_SLOTS:
    void initTestCase()
    {
        // Installed once for the whole class, so no link reaches the real system launcher.
        sales::setLauncher([this](const QUrl &url) {
            opened << url;
            return launcherAnswer;
        });
    }
    void init()
    {
        env->reset();
        opened.clear();
        launcherAnswer = true;
    }
    // Clears the launcher, whose lambda captures this, once all tests have run.
    void cleanupTestCase() { sales::setLauncher({}); }

    void mobileLinks_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("chat");
        QTest::newRow("ten digits") << "9876543210"
                                    << "tel:9876543210"
                                    << "https://wa.me/919876543210";
        // Spaces and dashes are stripped, leaving ten digits.
        QTest::newRow("spaces and dash") << " 98765-43210 "
                                         << "tel:9876543210"
                                         << "https://wa.me/919876543210";
        // A leading 91 country code is dropped from the tel link and the chat link puts 91 back.
        QTest::newRow("country code") << "+91 98765 43210"
                                      << "tel:9876543210"
                                      << "https://wa.me/919876543210";
        // A leading trunk zero is dropped as well.
        QTest::newRow("trunk zero") << "09876543210"
                                    << "tel:9876543210"
                                    << "https://wa.me/919876543210";
        // Only digits survive: "98765" plus the "1" of x=1 make 987651, so the query cannot pass
        // into the link.
        QTest::newRow("injected query") << "98765?text=pay&x=1"
                                        << "tel:987651"
                                        << "https://wa.me/91987651";
        // No digits at all gives no link of either kind.
        QTest::newRow("no digits") << "n/a"
                                   << ""
                                   << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void mobileLinks()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, tel);
        QFETCH(QString, chat);
        QCOMPARE(sales::telLink(mobile), tel);
        QCOMPARE(sales::chatLink(mobile), chat);
    }

    void openableSchemes_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("allowed");
        // Allowed schemes are https, http, tel and mailto, in any letter case.
        QTest::newRow("https") << "https://wa.me/919876543210" << true;
        QTest::newRow("http") << "http://example.in/help" << true;
        QTest::newRow("tel") << "tel:9876543210" << true;
        QTest::newRow("mailto") << "mailto:help@velmora.in" << true;
        QTest::newRow("upper case scheme") << "HTTPS://example.in" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "whatsapp://send?phone=91" << false;
        // An http(s) link without a host is refused.
        QTest::newRow("no host") << "https://" << false;
        // A relative path has no scheme and is refused.
        QTest::newRow("relative") << "/sales/12" << false;
    }
    void openableSchemes()
    {
        QFETCH(QString, link);
        QFETCH(bool, allowed);
        // Parsed in strict mode before the check.
        QCOMPARE(sales::isOpenable(QUrl(link, QUrl::StrictMode)), allowed);
    }

    void openUrlHandsAllowedLinksToTheLauncher()
    {
        QWidget *w = testing::showInWindow(new QWidget());
        // An allowed link goes to the launcher once and shows no notice.
        sales::openUrl(w, sales::telLink(QStringLiteral("9876543210")));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().toString(), QStringLiteral("tel:9876543210"));
        QCOMPARE(testing::toastText(w), QString());
    }

    void openUrlNotices_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("launcherAnswer");
        QTest::addColumn<int>("launched");
        QTest::addColumn<QString>("notice");
        // Empty or blank links never reach the launcher; the notice is "Link not available".
        QTest::newRow("empty") << "" << true << 0 << "Link not available";
        QTest::newRow("blank") << "   " << true << 0 << "Link not available";
        // A refused scheme is also kept from the launcher but gets "Could not open link".
        QTest::newRow("refused scheme") << "file:///tmp/x" << true << 0 << "Could not open link";
        // Here the launcher is called once, returns false, and the same notice follows.
        QTest::newRow("launcher failed")
            << "https://example.in" << false << 1 << "Could not open link";
    }
    void openUrlNotices()
    {
        QFETCH(QString, link);
        QFETCH(bool, launcherAnswer);
        QFETCH(int, launched);
        QFETCH(QString, notice);
        // The fetched local shadows the member, so this-> sets the value the launcher returns.
        this->launcherAnswer = launcherAnswer;
        QWidget *w = testing::showInWindow(new QWidget());
        sales::openUrl(w, link);
        QCOMPARE(opened.size(), launched);
        QCOMPARE(testing::toastText(w), notice);
    }

    void dashedLineCountsDashesByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("dashes");
        // The counts match one dash per 8 pixels, rounded down: 100 / 8 = 12.5 gives 12, 8 gives
        // 1, 7 gives none.
        QTest::newRow("100") << 100 << 12;
        QTest::newRow("8") << 8 << 1;
        QTest::newRow("7") << 7 << 0;
        QTest::newRow("0") << 0 << 0;
    }
    void dashedLineCountsDashesByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, dashes);
        DashedLine line;
        // Only the width changes; the height stays as it was.
        line.resize(width, line.height());
        QCOMPARE(line.dashCount(), dashes);
    }
};

QTEST_MAIN(TestSaleLinks)
#include "tst_sale_links.moc"
