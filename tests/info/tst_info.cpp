// Information pages: the list, one page, errors with retry, and which links may leave the
// program.

#include "net/api.h"
#include "screens/info/info.h"
#include "screens/info/page_screen.h"
#include "screens/info/pages_screen.h"
#include "testing.h"
#include "ui/nav.h"

#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using fake::Reply;

// Stands in for the system's link launcher.
class Launcher : public QObject {
    Q_OBJECT
public:
    // Each URL the launcher receives, in the order it came. Tests read its size and first entry,
    // and init clears it before every row.
    QList<QUrl> opened;
public Q_SLOTS:
    // QDesktopServices finds this slot by the name "open" given in initTestCase, so renaming it
    // would stop links from reaching the list.
    void open(const QUrl &url) { opened.append(url); }
};

// Each test builds a screen, has the fake server answer its requests, then waits for the widgets
// that the answer produces before checking them.
class TestInfo : public QObject {
    Q_OBJECT
    testing::Env env;
    // Registered for every scheme in schemes, so a link that gets past the screen's check is
    // recorded here instead of reaching the system. A refused link leaves opened empty.
    Launcher launcher;
    // A QPointer becomes null if the navigator is deleted, which lets cleanup tell whether
    // anything was shown. Each call to show replaces it.
    QPointer<nav::Navigator> navigator;
    // Holds both the schemes expected to open and those expected to be refused, so a refused link
    // that got through would still be caught by the launcher.
    const QStringList schemes = {"http",       "https", "tel",     "mailto", "file",
                                 "javascript", "ftp",   "velmora", "data",   "smb"};

    // A fresh navigator per screen makes the screen the only entry, with depth 1, which the link
    // tests compare against.
    void show(QWidget *screen)
    {
        navigator = new nav::Navigator();
        navigator->push(screen);
        testing::showInWindow(navigator, 412, 915);
    }
    // The default slug matches the "/pages/terms" route most tests set up. The title given here
    // becomes the app bar title, while the page's own title comes from the reply.
    PageScreen *openPage(const QString &slug = QStringLiteral("terms"),
                         const QString &title = QStringLiteral("Terms & conditions"))
    {
        auto *page = new PageScreen(slug, title);
        show(page);
        return page;
    }
    QString text(QWidget *root, const char *name)
    {
        auto *l = testing::find<QLabel>(root, name);
        return l ? l->text() : QStringLiteral("<none>");
    }

    // Opens a page of the HTML and checks that what stands before and after the part under
    // test shows; the text shown, for further checks ("" when the page did not show).
    QString showsBeforeAndAfter(const QString &html)
    {
        env->server.on("GET", "/pages/terms", Reply::json(json::object{{"html", json::js(html)}}));
        PageScreen *screen = openPage();
        // The body exists only after the reply has arrived and been shown, so it has to be polled
        // for.
        if (!testing::waitUntil([&] { return testing::find<PageBody>(screen, "pageBody"); })) {
            // qFail cannot end the calling test. The empty result makes the callers' checks for
            // text that must not show pass trivially, so only this failure is reported.
            QTest::qFail("The page did not show.", __FILE__, __LINE__);
            return {};
        }
        // Plain text is what the reader sees, so markup that swallowed content shows up here as
        // missing words.
        const QString shown = testing::find<PageBody>(screen, "pageBody")->toPlainText();
        if (!shown.contains(QLatin1String("Before")) || !shown.contains(QLatin1String("After")))
            QTest::qFail(qPrintable(QStringLiteral("Hidden: ") + shown), __FILE__, __LINE__);
        return shown;
    }

private Q_SLOTS:
    // Runs once for the whole run, so the launcher stands in for the system on every scheme in
    // every test.
    void initTestCase()
    {
        for (const QString &s : schemes)
            QDesktopServices::setUrlHandler(s, &launcher, "open");
    }
    // Runs before each test and each data row. Routes and recorded links from one row would
    // otherwise answer or count in the next.
    void init()
    {
        env->reset();
        launcher.opened.clear();
    }
    // The navigator is null when a test never showed a screen, as in pageLook or
    // bodyReadsNoLocalFiles.
    void cleanup()
    {
        if (navigator)
            navigator->window()->close();
    }
    // Unregisters the launcher before it is destroyed with the test object.
    void cleanupTestCase()
    {
        for (const QString &s : schemes)
            QDesktopServices::unsetUrlHandler(s);
    }

    // Known slugs each map to an icon and a colour. Any other slug, including a known one in
    // different case, gets the same fallback look.
    void pageLook_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<uint>("colour");
        QTest::newRow("about") << "about"
                               << "info" << 0xFF1749D6u;
        QTest::newRow("terms") << "terms"
                               << "gavel" << 0xFF8E2DE2u;
        QTest::newRow("privacy") << "privacy"
                                 << "shield" << 0xFF16A34Au;
        QTest::newRow("refund") << "refund-policy"
                                << "exchange" << 0xFFF08A00u;
        QTest::newRow("contact") << "contact"
                                 << "support" << 0xFF0F8FB8u;
        QTest::newRow("faq") << "faq"
                             << "quiz" << 0xFFDC2626u;
        QTest::newRow("other") << "shipping"
                               << "article" << 0xFF6B7489u;
        // "Terms" gets the fallback while "terms" does not, so the lookup is case-sensitive.
        QTest::newRow("case matters") << "Terms"
                                      << "article" << 0xFF6B7489u;
    }
    void pageLook()
    {
        QFETCH(QString, slug);
        QFETCH(QString, icon);
        QFETCH(uint, colour);
        // pageLook depends on the slug alone and makes no request.
        const info::Look look = info::pageLook(slug);
        QCOMPARE(look.icon, icon);
        // The colour travels as uint in the data and is compared as QRgb.
        QCOMPARE(look.colour, QRgb(colour));
    }

    // The list arrives either as a bare array or under "data". Each reply holds one entry that is
    // not an object, a number or a string, and it must be skipped, leaving two tiles.
    void listShowsTilesAndOpensPage_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("bare list")
            << R"([{"slug":"terms","title":"Terms"},7,{"slug":"faq","title":"FAQ"}])";
        QTest::newRow("in data")
            << R"({"data":[{"slug":"terms","title":"Terms"},"x",{"slug":"faq","title":"FAQ"}]})";
    }
    void listShowsTilesAndOpensPage()
    {
        QFETCH(QString, reply);
        // A raw reply sends the JSON exactly as written, including the entry that is not an
        // object.
        env->server.on("GET", "/pages", Reply::raw(200, reply.toUtf8(), "application/json"));
        env->server.on("GET", "/pages/*", Reply::json(json::object{{"html", "<p>Terms</p>"}}));
        auto *screen = new PagesScreen();
        show(screen);
        // Exactly two tiles: the entry that is not an object yields none.
        QVERIFY(testing::waitUntil([&] { return screen->findChildren<PageTile *>().size() == 2; }));
        QCOMPARE(text(screen, "appBarTitle"), QStringLiteral("Help & Information"));
        const auto tiles = screen->findChildren<PageTile *>();
        // Tiles keep the list's order and are named after their slug.
        QCOMPARE(tiles[0]->objectName(), QStringLiteral("pageTile_terms"));
        QCOMPARE(tiles[1]->objectName(), QStringLiteral("pageTile_faq"));
        // Clicking the second tile fetches its page and pushes a screen titled with the tile's
        // title, giving depth 2.
        QTest::mouseClick(tiles[1], Qt::LeftButton);
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/pages/faq") == 1; }));
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(text(navigator->top(), "appBarTitle"), QStringLiteral("FAQ"));
        // The list is requested with no query string.
        QCOMPARE(env->server.requests("GET", "/pages").first().rawQuery, QByteArray());
    }

    // The fields come under "data". The heading takes the reply's title, while the app bar keeps
    // the title the screen was opened with. A "url" field brings the website button.
    void pageShowsHtml()
    {
        env->server.on("GET", "/pages/terms",
                       Reply::json(json::object{
                           {"data",
                            {{"title", "Terms of use"},
                             {"updated_at", "2025-01-10T09:30:00Z"},
                             {"html", "<h2>Fees</h2><p>See <a href=\"https://velmora.in/p\">"
                                      "pricing</a>.</p>"},
                             {"url", "https://velmora.in/terms"}}}}));
        PageScreen *page = openPage();
        QVERIFY(testing::waitUntil([&] { return testing::find<PageBody>(page, "pageBody"); }));
        auto *body = testing::find<PageBody>(page, "pageBody");
        // The link's text stays inline: "See", "pricing" and "." read as one sentence.
        QVERIFY(body->toPlainText().contains(QStringLiteral("See pricing.")));
        QVERIFY(body->toHtml().contains(QStringLiteral("https://velmora.in/p")));
        QCOMPARE(text(page, "pageTitle"), QStringLiteral("Terms of use"));
        QCOMPARE(text(page, "appBarTitle"), QStringLiteral("Terms & conditions"));
        // "2025-01-10T09:30:00Z" is shown as "Updated 10 Jan 2025", without the time.
        QCOMPARE(text(page, "pageUpdated"), QStringLiteral("Updated 10 Jan 2025"));
        QVERIFY(testing::find<QPushButton>(page, "openWebsiteButton"));
        // The body is at least as tall as its document, so it never scrolls inside itself and the
        // outer scroll area carries the whole page.
        QVERIFY(body->height() >= body->document()->size().height());
    }

    // Markdown is shown as plain text, not rendered. When html and markdown are both empty, the
    // empty label shows and the heading falls back to the screen's title. When "data" is not an
    // object, the outer fields are used. A reply that is not an object shows nothing. "soon" gives
    // no date line, while a bare date gives one.
    void pageFallbacks_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("body"); // "" when no body browser
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("updated");
        QTest::newRow("markdown shown as written")
            << R"({"title":"T","markdown":"# Fees\n**bold**","updated_at":"soon"})"
            << "T"
            << "# Fees\n**bold**" << false << false;
        QTest::newRow("nothing here") << R"({"html":"","markdown":"","updated_at":""})"
                                      << "Terms & conditions"
                                      << "" << true << false;
        QTest::newRow("data not a map") << R"({"data":[1],"title":"Outer","html":"<p>x</p>"})"
                                        << "Outer"
                                        << "x" << false << false;
        QTest::newRow("not a map at all") << R"("just text")"
                                          << "Terms & conditions"
                                          << "" << true << false;
        QTest::newRow("date only") << R"({"updated_at":"2024-12-18"})"
                                   << "Terms & conditions"
                                   << "" << true << true;
    }
    void pageFallbacks()
    {
        QFETCH(QString, reply);
        QFETCH(QString, heading);
        QFETCH(QString, body);
        QFETCH(bool, empty);
        QFETCH(bool, updated);
        // A raw reply is needed to send a bare JSON string as the whole body.
        env->server.on("GET", "/pages/terms", Reply::raw(200, reply.toUtf8(), "application/json"));
        PageScreen *page = openPage();
        // The title label is awaited rather than the body, because the empty rows never create a
        // body.
        QVERIFY(testing::waitUntil([&] { return testing::find<QLabel>(page, "pageTitle"); }));
        QCOMPARE(text(page, "pageTitle"), heading);
        auto *browser = testing::find<PageBody>(page, "pageBody");
        QCOMPARE(browser ? browser->toPlainText() : QString(), body);
        QCOMPARE(testing::find<QLabel>(page, "pageEmpty") != nullptr, empty);
        if (empty)
            QCOMPARE(text(page, "pageEmpty"), QStringLiteral("Nothing here yet."));
        QCOMPARE(testing::find<QLabel>(page, "pageUpdated") != nullptr, updated);
        // None of these replies has a "url", so no website button appears.
        QVERIFY(!testing::find<QPushButton>(page, "openWebsiteButton"));
    }

    // A page to read takes no input: nothing of it holds the keyboard or draws a ring round the
    // page, Tab stops only at its links, and the keys still scroll it.
    void readingPageTakesNoKeyboard_data()
    {
        // Without links the body takes no focus. With a link it takes Tab focus, so Tab can reach
        // the link.
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("bodyFocus");
        QTest::newRow("text alone") << QString() << int(Qt::NoFocus);
        QTest::newRow("with a link") << QStringLiteral("<p>See <a href=\"https://velmora.in/p\">"
                                                       "pricing</a>.</p>")
                                     << int(Qt::TabFocus);
    }
    void readingPageTakesNoKeyboard()
    {
        QFETCH(QString, link);
        QFETCH(int, bodyFocus);
        QString html = link;
        // 80 clauses make the page taller than the 915-pixel window, so the scroll bar gets a
        // range to move in.
        for (int i = 1; i <= 80; ++i)
            html += QStringLiteral("<p>Clause %1: goods once sold are not taken back.</p>").arg(i);
        env->server.on("GET", "/pages/terms", Reply::json(json::object{{"html", json::js(html)}}));
        PageScreen *page = openPage();
        QWidget *window = page->window();
        // The window must be active for focusWidget to be set and for key clicks to be delivered.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(testing::waitUntil([&] { return testing::find<PageBody>(page, "pageBody"); }));
        QScrollArea *scroll = page->scrollArea();
        QVERIFY(scroll);
        // A scroll area without focus draws no ring round the page.
        QCOMPARE(scroll->focusPolicy(), Qt::NoFocus);
        auto *body = testing::find<PageBody>(page, "pageBody");
        QCOMPARE(int(body->focusPolicy()), bodyFocus);
        QVERIFY(!scroll->hasFocus());
        QScrollBar *bar = scroll->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), 0);
        // Whichever widget holds focus must lie inside the page, so keys sent to it reach the
        // page's scroll handling.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && (focus == page || page->isAncestorOf(focus)));
        // PageDown moves down, End goes to the maximum and Home returns to 0, showing that the
        // keys scroll without the scroll area taking focus.
        QTest::keyClick(focus, Qt::Key_PageDown);
        QVERIFY(bar->value() > 0);
        QTest::keyClick(focus, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(focus, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
    }

    // A 500 reply shows the error view with the server's message. Retry must send a fresh request,
    // which the count of 2 proves.
    void failureShowsRetry()
    {
        env->server.on("GET", "/pages/terms", Reply::error(500, QStringLiteral("Server is busy")));
        PageScreen *page = openPage();
        QVERIFY(testing::waitUntil([&] { return testing::find<QWidget>(page, "errorView"); }));
        QVERIFY(text(page, "errorText").contains(QStringLiteral("Server is busy")));
        // The later route for the same path answers the retry.
        env->server.on("GET", "/pages/terms", Reply::json(json::object{{"html", "<p>Back</p>"}}));
        testing::find<QPushButton>(page, "retryButton")->click();
        QVERIFY(testing::waitUntil([&] { return testing::find<PageBody>(page, "pageBody"); }));
        QCOMPARE(testing::find<PageBody>(page, "pageBody")->toPlainText(), QStringLiteral("Back"));
        QCOMPARE(env->server.count("GET", "/pages/terms"), 2);
    }

    // A slug holding "..", "/" and "?" must travel escaped as a single path segment, not change
    // the path or add a query.
    void slugIsOneSegment()
    {
        env->server.on("GET", "/pages/*", Reply::json(json::object{}));
        openPage(QStringLiteral("../me?x=1"), QStringLiteral("Odd"));
        // Exactly one request is expected, the page itself.
        QVERIFY(testing::waitUntil([&] { return env->server.log().size() == 1; }));
        const QString raw = env->server.last().rawPath;
        QVERIFY2(raw.startsWith(QStringLiteral("/velmora/api/v1/pages/")), qPrintable(raw));
        // 22 is the length of the prefix checked above, so mid(22) is the slug alone, and it must
        // hold no slash.
        QVERIFY2(!raw.mid(22).contains(u'/') && !raw.contains(u'?'), qPrintable(raw));
    }

    // Only http and https with a host, and tel or mailto with something after the colon, open. The
    // scheme is matched regardless of case. Relative links and every other scheme are refused.
    void linksOpenOnlyForSafeSchemes_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://velmora.in/pricing" << true;
        QTest::newRow("http") << "http://velmora.in" << true;
        QTest::newRow("tel") << "tel:+919000000001" << true;
        QTest::newRow("mailto") << "mailto:help@velmora.in" << true;
        QTest::newRow("upper-case scheme") << "HTTPS://velmora.in" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom scheme") << "velmora://wipe" << false;
        QTest::newRow("ftp") << "ftp://velmora.in/x" << false;
        QTest::newRow("relative") << "/pages/privacy" << false;
        QTest::newRow("smb") << "smb://server/share" << false;
        QTest::newRow("empty tel") << "tel:" << false;
        // Three slashes leave the host empty, so the link is refused even though the scheme would
        // be accepted.
        QTest::newRow("http without host") << "http:///x" << false;
    }
    void linksOpenOnlyForSafeSchemes()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        // The page's own link does not matter: each row's link is sent straight through
        // anchorClicked.
        env->server.on("GET", "/pages/terms",
                       Reply::json(json::object{{"html", "<p><a href=\"x\">x</a></p>"}}));
        PageScreen *page = openPage();
        QVERIFY(testing::waitUntil([&] { return testing::find<PageBody>(page, "pageBody"); }));
        auto *body = testing::find<PageBody>(page, "pageBody");
        // Emitting the signal acts as a click on a link, without needing a link at that address in
        // the page.
        Q_EMIT body->anchorClicked(QUrl(link));
        QCOMPARE(launcher.opened.size(), opens ? 1 : 0);
        if (opens)
            QCOMPARE(launcher.opened.first(), QUrl(link));
        else
            QCOMPARE(testing::waitForToast(page), QStringLiteral("This link cannot be opened"));
        // Depth 1 shows that no link, opened or refused, pushes a screen.
        QCOMPARE(navigator->depth(), 1);
        QVERIFY(body->source().isEmpty()); // the browser itself never followed it
    }

    // The website button goes through the same check as links, so a "javascript:" url never
    // reaches the launcher.
    void websiteButtonUsesSameRule()
    {
        env->server.on("GET", "/pages/terms",
                       Reply::json(json::object{{"url", "javascript:alert(1)"}}));
        PageScreen *page = openPage();
        QVERIFY(testing::waitUntil(
            [&] { return testing::find<QPushButton>(page, "openWebsiteButton"); }));
        testing::find<QPushButton>(page, "openWebsiteButton")->click();
        QVERIFY(launcher.opened.isEmpty());
    }

    // Nothing a page names is read from the disk or fetched: pictures, style sheets and
    // backgrounds by a file address or a bare path show nothing, and the page's text stays.
    void pagesLoadNothingTheyName_data()
    {
        // %1: a red picture's path, %2: a style sheet painting red, %3: the picture's address
        QTest::addColumn<QString>("html");
        // Rows use placeholders that are filled in at run time with files created in a temporary
        // directory.
        QTest::newRow("picture by file address") << R"(<p>Body</p><img src="%3">)";
        QTest::newRow("picture by path") << R"(<p>Body</p><img src="%1">)";
        QTest::newRow("picture sized by the page")
            << R"(<p>Body</p><img src="%1" width="90" height="60">)";
        QTest::newRow("style sheet")
            << R"(<html><head><link rel="stylesheet" type="text/css" href="%2"></head>)"
               R"(<body><p>Body</p></body></html>)";
        QTest::newRow("style sheet imported") << R"(<style>@import url("%2");</style><p>Body</p>)";
        QTest::newRow("style sheet in the body")
            << R"(<p>Before</p><link rel="stylesheet" type="text/css" href="%2"><p>Body</p>)";
        QTest::newRow("page background") << R"(<body background="%1"><p>Body</p></body>)";
        QTest::newRow("cell background")
            << R"(<p>Body</p><table><tr><td background="%1" width="90" height="60">x</td></tr>)"
               R"(</table>)";
    }
    // Writes a red picture and a style sheet painting text and background red, then grabs the
    // body. Not a single pure red pixel may appear, which shows that neither file was used.
    void pagesLoadNothingTheyName()
    {
        QFETCH(QString, html);
        // The directory and both files are removed when dir goes out of scope, at the end of each
        // row.
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("red.png"));
        // 90 by 60 matches the size the sized rows ask for, so a loaded picture would fill that
        // whole box with red.
        QImage red(90, 60, QImage::Format_RGB32);
        red.fill(QColor(255, 0, 0));
        QVERIFY(red.save(picture));
        const QString sheet = dir.filePath(QStringLiteral("red.css"));
        QFile css(sheet);
        QVERIFY(css.open(QIODevice::WriteOnly));
        css.write("p { background-color: #ff0000; color: #ff0000; }");
        css.close();
        // Each row names only some of them: replaced by name, not in order.
        const QString page =
            QString(html)
                .replace(QStringLiteral("%1"), picture)
                .replace(QStringLiteral("%2"), sheet)
                .replace(QStringLiteral("%3"), QUrl::fromLocalFile(picture).toString());
        env->server.on("GET", "/pages/terms", Reply::json(json::object{{"html", json::js(page)}}));
        PageScreen *screen = openPage();
        QVERIFY(testing::waitUntil([&] { return testing::find<PageBody>(screen, "pageBody"); }));
        auto *body = testing::find<PageBody>(screen, "pageBody");
        QVERIFY(body->toPlainText().contains(QStringLiteral("Body")));
        // Converting to RGB32 makes each pixel opaque, so it compares exactly with qRgb(255, 0,
        // 0).
        const QImage shown = body->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int redPixels = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                redPixels += shown.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        QCOMPARE(redPixels, 0);
    }

    // A <link> written as pages write it, without a closing tag, is dropped alone: what stands
    // after it shows, and so does what stands before it.
    void theRestOfAPageShowsAfterALink_data()
    {
        // Each row has text before and after a link tag: with no end tag, self-closed, with an end
        // tag, in capitals with a quoted ">", inside a paragraph, or several at once.
        QTest::addColumn<QString>("html");
        QTest::newRow("style sheet")
            << R"(<p>Before</p><link rel="stylesheet" href="https://cdn.example.com/a.css">)"
               R"(<p>After</p>)";
        QTest::newRow("style sheet with its type")
            << R"(<p>Before</p><link rel="stylesheet" type="text/css" href="/a.css"><p>After</p>)";
        QTest::newRow("capitals, a quoted >")
            << R"(<p>Before</p><LINK REL='stylesheet' TITLE="a>b" HREF="a.css"><p>After</p>)";
        QTest::newRow("closed by itself")
            << R"(<p>Before</p><link rel="icon" href="/favicon.ico"/><p>After</p>)";
        QTest::newRow("with an end tag")
            << R"(<p>Before</p><link rel="stylesheet" href="a.css"></link><p>After</p>)";
        QTest::newRow("in the middle of a line")
            << R"(<p>Before <link rel="preload" href="f.woff">and After</p>)";
        QTest::newRow("two of them")
            << R"(<html><head><link rel="icon" href="i.png"></head><body><p>Before</p>)"
               R"(<link rel="stylesheet" href="a.css"><link rel="stylesheet" href="b.css">)"
               R"(<p>After</p></body></html>)";
    }
    void theRestOfAPageShowsAfterALink()
    {
        QFETCH(QString, html);
        const QString shown = showsBeforeAndAfter(html);
        // No ">" from inside a quoted value, and no attribute text, may leak into what is shown.
        QVERIFY2(!shown.contains(u'>') && !shown.contains(QLatin1String("stylesheet")),
                 qPrintable(shown));
    }

    // Nothing in a page hides the rest of it: a stray <head>, a <style>, <script> or <title>
    // (closed or not), a comment (holding an unfinished tag, or never closed) and end tags of
    // elements never opened. What a closed <style>, <script> or <title> holds is not shown.
    void nothingHidesTheRestOfAPage_data()
    {
        // Each row must show both "Before" and "After". Where a closed element's content must stay
        // unseen, hidden names it.
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("hidden"); // text that must not show, "" for none
        QTest::newRow("a stray head") << R"(<p>Before</p><head><p>After</p>)" << QString();
        QTest::newRow("a head in the body")
            << R"(<body><p>Before</p><head><title>T1</title></head><p>After</p></body>)"
            << "T1";
        QTest::newRow("a style") << R"(<p>Before</p><style>p { color: red }</style><p>After</p>)"
                                 << "color";
        QTest::newRow("a style never closed") << R"(<p>Before</p><style><p>After</p>)" << QString();
        QTest::newRow("a script") << R"(<p>Before</p><script>alert("x<p>")</script><p>After</p>)"
                                  << "alert";
        QTest::newRow("a script never closed")
            << R"(<p>Before</p><script src="a.js"><p>After</p>)" << QString();
        QTest::newRow("a title") << R"(<title>Terms</title><p>Before</p><p>After</p>)"
                                 << "Terms";
        QTest::newRow("a comment holding an unfinished link")
            << R"(<p>Before</p><!-- <link rel=stylesheet href=a.css --><p>After</p>)"
            << "stylesheet";
        QTest::newRow("a comment never closed")
            << R"(<p>Before</p><!-- note <p>After</p>)" << QString();
        // End tags for elements that were never opened must not end the document early.
        QTest::newRow("stray end tags")
            << R"(<p>Before</p></body></html></div></head><p>After</p>)" << QString();
        QTest::newRow("a doctype and a whole document")
            << R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Terms</title></head>)"
               R"(<body><p>Before</p><p>After</p></body></html>)"
            << "Terms";
    }
    void nothingHidesTheRestOfAPage()
    {
        QFETCH(QString, html);
        QFETCH(QString, hidden);
        const QString shown = showsBeforeAndAfter(html);
        // Rows with no hidden text check only that "Before" and "After" show.
        if (!hidden.isEmpty())
            QVERIFY2(!shown.contains(hidden), qPrintable(shown));
    }

    // The browser answers for every resource itself, with an empty picture: an answer of
    // nothing would send the document to the file.
    void bodyReadsNoLocalFiles()
    {
        // The body is built alone, with no screen or server, to call loadResource directly.
        PageBody body;
        // One image by file URL and one style sheet by bare path, covering both ways a page can
        // name a local file.
        for (const auto &[type, name] :
             {std::pair{int(QTextDocument::ImageResource), QUrl("file:///etc/hostname")},
              std::pair{int(QTextDocument::StyleSheetResource), QUrl("/etc/hostname")}}) {
            const QVariant answer = body.loadResource(type, name);
            // Both answers are a 1 by 1 image, whatever the resource type, so the document never
            // falls back to reading the file itself.
            QCOMPARE(answer.typeId(), QMetaType::QImage);
            QCOMPARE(answer.value<QImage>().size(), QSize(1, 1));
        }
    }
};

QTEST_MAIN(TestInfo)
#include "tst_info.moc"
