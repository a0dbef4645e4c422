// Text from the server shown as written: labels never take it for markup. The rule for every
// label, a label that asks for markup keeping it, and the places where server text meets a
// label: a ticket's subject and the agent's name, the picture viewer's title, the information
// pages' titles.

#include "screens/info/page_screen.h"
#include "screens/info/pages_screen.h"
#include "screens/support/image_viewer_screen.h"
#include "screens/support/ticket_screen.h"
#include "testing.h"
#include "ui/nav.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QtTest>

using fake::Reply;

namespace {

const QString subject = QStringLiteral("<b>Urgent</b> <img src=\"x.png\"> bill <table><tr><td>1");
const QString agent = QStringLiteral("<i>Ananya</i> &amp; team");
const QString pageTitle = QStringLiteral("<h1>Terms</h1> & <u>conditions</u>");

QByteArray pngBytes()
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The labels under a widget that show the text exactly; every one of them must be plain.
QList<QLabel *> showing(const QWidget *root, const QString &text)
{
    QList<QLabel *> out;
    for (QLabel *l : root->findChildren<QLabel *>())
        if (l->text() == text && l->isVisible())
            out << l;
    return out;
}

} // namespace

class TestPlainLabels : public QObject {
    Q_OBJECT
    testing::Env env;
    QPointer<nav::Navigator> navigator;

    void show(QWidget *screen)
    {
        navigator = new nav::Navigator();
        navigator->push(new QWidget());
        navigator->push(screen);
        testing::showInWindow(navigator, 412, 915);
    }

    // Every label that shows the text is plain, and there is at least one.
    void plainWhereShown(const QWidget *root, const QString &text)
    {
        const QList<QLabel *> labels = showing(root, text);
        QVERIFY2(!labels.isEmpty(), qPrintable(text));
        for (QLabel *l : labels)
            QCOMPARE(l->textFormat(), Qt::PlainText);
    }

private Q_SLOTS:
    void init() { env->reset(); }
    void cleanup()
    {
        if (navigator)
            navigator->window()->close();
    }

    void labelsArePlainUnlessTheyAskForMarkup()
    {
        QWidget page;
        auto *v = new QVBoxLayout(&page);
        auto *plain = new QLabel(subject, &page);
        auto *later = new QLabel(&page);
        auto *rich = new QLabel(QStringLiteral("<b>Vel</b>mora"), &page);
        rich->setTextFormat(Qt::RichText);
        for (QLabel *l : {plain, later, rich})
            v->addWidget(l);
        page.show();
        later->setText(agent);
        QCOMPARE(plain->textFormat(), Qt::PlainText);
        QCOMPARE(later->textFormat(), Qt::PlainText);
        QCOMPARE(rich->textFormat(), Qt::RichText);
        // Shown as written: as wide as its characters, not as a table with a picture.
        QCOMPARE(plain->text(), subject);
    }

    void aTicketsSubjectAndTheAgentsName()
    {
        env->server.on("GET", "/tickets/12",
                       Reply::json(json::object{
                           {"id", 12},
                           {"subject", json::js(subject)},
                           {"status", "open"},
                           {"messages", json::array{json::object{{"id", 102},
                                                                 {"from", "support"},
                                                                 {"author", json::js(agent)},
                                                                 {"message", "<b>Hello</b>"}}}}}));
        auto *screen = new TicketScreen(json::value(12));
        show(screen);
        QVERIFY(testing::waitUntil([&] { return !showing(screen, agent).isEmpty(); }));
        plainWhereShown(screen, subject);
        plainWhereShown(screen, agent);
        plainWhereShown(screen, QStringLiteral("<b>Hello</b>"));
    }

    void thePictureViewersTitle()
    {
        auto *screen = new ImageViewerScreen(subject, pngBytes());
        show(screen);
        plainWhereShown(screen, subject);
    }

    void theInformationPagesTitles()
    {
        env->server.on("GET", "/pages",
                       Reply::json(json::array{
                           json::object{{"slug", "terms"}, {"title", json::js(pageTitle)}}}));
        env->server.on("GET", "/pages/terms",
                       Reply::json(json::object{{"title", json::js(pageTitle)},
                                                {"html", "<p>The body is <b>HTML</b>.</p>"}}));
        auto *list = new PagesScreen();
        show(list);
        QVERIFY(testing::waitUntil([&] { return !showing(list, pageTitle).isEmpty(); }));
        plainWhereShown(list, pageTitle);

        auto *page = new PageScreen(QStringLiteral("terms"), pageTitle);
        show(page);
        QVERIFY(testing::waitUntil([&] {
            auto *title = page->findChild<QLabel *>(QStringLiteral("pageTitle"));
            return title && title->isVisible();
        }));
        plainWhereShown(page, pageTitle);
    }
};

QTEST_MAIN(TestPlainLabels)
#include "tst_plain_labels.moc"
