// The conversation of one ticket over HTTP: the title and "Solved" before and after the load,
// the bubbles, replies (text, file only, blanks, failures, one at a time), marking solved, a
// closed ticket reopened by a reply, and attachments shared as PDF or shown as pictures.

#include "components/card_list.h"
#include "components/elided_label.h"
#include "components/error_view.h"
#include "components/v_app_bar.h"
#include "doc/services.h"
#include "kit/document_services.h"
#include "kit/loader.h"
#include "net/api.h"
#include "screens/support/image_viewer_screen.h"
#include "screens/support/support.h"
#include "screens/support/ticket_screen.h"
#include "testing.h"
#include "ui/nav.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using fake::Reply;

// Stands in for the desktop's share action.
class RecordingSharer final : public doc::Sharer {
public:
    // One recorded share call: the bytes handed over and the file name offered.
    struct Shared {
        QByteArray bytes;
        QString name;
    };
    // Appended once per share call and cleared in init, so each test sees only its own shares.
    QList<Shared> shared;
    // Records the share and completes at once, so no dialog ever appears. The QObject argument is
    // ignored.
    QCoro::Task<void> share(QByteArray bytes, QString fileName, QObject *) override
    {
        shared.append({bytes, fileName});
        co_return;
    }
};

namespace {

// A ticket with id 12 and the given status. It holds four message objects plus one plain string
// that must make no bubble. The messages cover an own message with a named PDF, an agent message
// with an author, an agent message with empty text and only the has_attachment flag, and one with
// an empty attachment object.
json::object ticket(const char *status)
{
    return json::object{
        {"id", 12},
        {"number", "VS-1012"},
        {"subject", "Invoice shows old GSTIN"},
        {"status", status},
        {"category", "other"},
        {"priority", "high"},
        {"messages",
         json::array{
             json::object{{"id", 101},
                          {"from", "shop"},
                          {"message", "The A4 bill prints the old number."},
                          {"attachment", json::object{{"name", "bill.pdf"}}}},
             "not a message",
             json::object{{"id", 102},
                          {"from", "support"},
                          {"author", "Ananya"},
                          {"message", "Please send a screenshot."}},
             json::object{
                 {"id", 103}, {"from", "support"}, {"message", ""}, {"has_attachment", true}},
             json::object{{"id", 104}, {"from", "support"}, {"attachment", json::object{}}}}}};
}

// Text as a customer may paste it: Arabic words, emoji and right-to-left marks, without a
// blank for thousands of characters.
QString mixedScript(int length, int seed)
{
    // Cycled by i % 6, so the seed changes where the sequence starts and each field gets different
    // text.
    static const char32_t emoji[] = {0x1F600, 0x1F389, 0x1F4F1, 0x2764, 0x1F44D, 0x1F525};
    QString out;
    // One turn adds at most 11 UTF-16 units (8 letters, an emoji of up to two units, one mark), so
    // 16 spare units hold the last turn before the truncate.
    out.reserve(length + 16);
    // Each turn appends the word, one emoji and a right-to-left mark (U+200F), with no space,
    // until the length is reached. The truncate then cuts the text to exactly length units.
    for (int i = seed; out.size() < length; ++i) {
        out += QString::fromUtf8("\u0645\u0631\u062D\u0628\u0627\u0628\u0643\u0645");
        out += QString::fromUcs4(&emoji[i % 6], 1);
        out += QChar(0x200F);
    }
    out.truncate(length);
    return out;
}

} // namespace

// Each test opens its own navigator over the fake server. The recording sharer stands in for
// sharing, except in the one test that swaps in the real service.
class TestTicketScreen : public QObject {
    Q_OBJECT
    testing::Env env;
    RecordingSharer sharer;
    QPointer<nav::Navigator> navigator;
    QPointer<TicketScreen> screen;
    // Holds the PNG files written by file() and is removed together with the test object.
    QTemporaryDir dir;

    // A blank page is pushed first, so the ticket screen sits above another page in the navigator.
    // The id defaults to 12, the route every test registers.
    TicketScreen *open(json::value id = json::value(12))
    {
        navigator = new nav::Navigator();
        navigator->push(new QWidget());
        screen = new TicketScreen(std::move(id));
        navigator->push(screen);
        testing::showInWindow(navigator, 412, 915);
        return screen;
    }
    // Waits until GET /tickets/12 has been seen at least count times, the loader is idle and the
    // UI has settled. Count 2 is used after an action that reloads the thread.
    bool loaded(int count = 1)
    {
        return testing::waitUntil([&] {
                   return env->server.count("GET", "/tickets/12") >= count &&
                          !screen->loader()->isLoading();
               }) &&
               testing::settle();
    }
    QList<Bubble *> bubbles() const { return screen->findChildren<Bubble *>(); }
    // The result of waitUntil is ignored here. A dialog that never shows yields null, or an
    // invisible dialog, and the caller checks it with QVERIFY.
    QDialog *confirmDialog()
    {
        QDialog *dialog = nullptr;
        testing::waitUntil([&] {
            dialog = navigator->window()->findChild<QDialog *>(QStringLiteral("confirmDialog"));
            return dialog && dialog->isVisible();
        });
        return dialog;
    }
    // Writes an 8×8 green PNG under the temporary folder and returns its path. Writing the same
    // name again overwrites the file.
    QString file(const QString &name)
    {
        const QString path = dir.filePath(name);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        image.save(path, "PNG");
        return path;
    }
    // Null when the bubble has no chip, or when its chip is not a QPushButton.
    static QPushButton *chipOf(Bubble *b) { return qobject_cast<QPushButton *>(b->chip()); }

private Q_SLOTS:
    // Installed for the whole run, so chip clicks in the tests reach the recorder.
    void initTestCase() { doc::setSharer(&sharer); }
    void cleanupTestCase() { doc::setSharer(nullptr); }
    void init()
    {
        env->reset();
        sharer.shared.clear();
    }
    void cleanup()
    {
        // Guarded because navigator stays null if a test never opened a screen.
        if (navigator)
            navigator->window()->close();
    }

    // An answered ticket shows Solved and no closed note. A closed one hides Solved and shows the
    // note.
    void titleAndSolvedFollowTheLoad_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("solved");
        QTest::addColumn<bool>("note");
        QTest::newRow("answered") << "answered" << true << false;
        QTest::newRow("closed") << "closed" << false << true;
    }
    void titleAndSolvedFollowTheLoad()
    {
        QFETCH(QString, status);
        QFETCH(bool, solved);
        QFETCH(bool, note);
        // The server holds this request until release, so the screen's state before the load can
        // be checked.
        fake::Gate gate = env->server.hold(
            "GET", "/tickets/12",
            Reply::json(json::object{{"data", ticket(status.toUtf8().constData())}}));
        open();
        QVERIFY(gate.waitForArrival());
        // Until the load finishes, the title is plain "Ticket" and Solved is hidden.
        QCOMPARE(screen->appBar()->title(), QStringLiteral("Ticket"));
        QVERIFY(!screen->solvedButton()->isVisible());
        gate.release();
        QVERIFY(loaded());
        QCOMPARE(screen->appBar()->title(), QStringLiteral("Ticket #VS-1012"));
        QCOMPARE(screen->solvedButton()->isVisible(), solved);
        QCOMPARE(testing::find<QWidget>(screen, "closedNote") != nullptr, note);
        // The reply bar is there for every status.
        QVERIFY(screen->replyField()->isVisible());
        QVERIFY(screen->sendButton()->isVisible());
    }

    void bubblesInOrderWithSendersAndFiles()
    {
        // A bare ticket, with no "data" wrapper, loads too.
        env->server.on("GET", "/tickets/12", Reply::json(ticket("answered")));
        open();
        QVERIFY(loaded());
        QCOMPARE(testing::find<QLabel>(screen, "summarySubject")->text(),
                 QStringLiteral("Invoice shows old GSTIN"));
        QCOMPARE(testing::find<QLabel>(screen, "summaryStatus")->text(),
                 QStringLiteral("Support replied"));
        QCOMPARE(testing::find<ElidedLabel>(screen, "summaryTopic")->text(),
                 QStringLiteral("  ·  Other  ·  Urgent"));
        const QList<Bubble *> list = bubbles();
        // Four bubbles: the plain string among the messages makes none.
        QCOMPARE(list.size(), 4);
        QStringList senders, chips;
        for (Bubble *b : list) {
            senders << b->findChild<QLabel *>(QStringLiteral("bubbleSender"))->text();
            chips << (b->chip() ? b->chip()->findChild<ElidedLabel *>("attachmentLabel")->text()
                                : QStringLiteral("-"));
        }
        QCOMPARE(senders, QStringList({"You", "Ananya", "Velmora Support", "Velmora Support"}));
        // A named file shows its name, a message without a file has no chip, and both the
        // flag-only message and the empty attachment object show "Attachment".
        QCOMPARE(chips, QStringList({"bill.pdf", "-", "Attachment", "Attachment"}));
        QCOMPARE(list[0]->property("mine").toBool(), true);
        QCOMPARE(list[1]->property("mine").toBool(), false);
        // An empty message text builds no text label at all.
        QVERIFY(!list[2]->findChild<QLabel *>(QStringLiteral("bubbleText")));
    }

    void loadFailureShowsRetry()
    {
        // The server's error message appears in the ErrorView, and the title stays plain "Ticket".
        env->server.on("GET", "/tickets/12", Reply::error(500, QStringLiteral("Server down")));
        open();
        QVERIFY(testing::waitUntil([&] { return screen->findChild<ErrorView *>() != nullptr; }));
        QCOMPARE(screen->findChild<ErrorView *>()->message(), QStringLiteral("Server down"));
        QCOMPARE(screen->appBar()->title(), QStringLiteral("Ticket"));
        // The route is replaced before retrying, so the retry's GET succeeds. Four bubbles then
        // prove the reload took place.
        env->server.on("GET", "/tickets/12", Reply::json(ticket("open")));
        screen->findChild<ErrorView *>()->retryButton()->click();
        QVERIFY(testing::waitUntil([&] { return bubbles().size() == 4; }));
    }

    // Text is trimmed before it is sent. A file alone sends an empty message part. Blanks with no
    // file send nothing and do not reload.
    void replies_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("message");
        QTest::newRow("text") << "  Screenshot attached below \n"
                              << false << true << "Screenshot attached below";
        QTest::newRow("file only") << "" << true << true << "";
        QTest::newRow("blanks only") << "   \n  " << false << false << "";
    }
    void replies()
    {
        QFETCH(QString, text);
        QFETCH(bool, withFile);
        QFETCH(bool, sent);
        QFETCH(QString, message);
        env->server.on("GET", "/tickets/12", Reply::json(ticket("answered")));
        // 201 Created is treated as success, like 200.
        env->server.on("POST", "/tickets/12/reply", Reply::json(json::object{{"id", 200}}, 201));
        open();
        QVERIFY(loaded());
        screen->replyField()->setPlainText(text);
        if (withFile)
            screen->_setAttachment(file(QStringLiteral("screen.png")));
        screen->sendButton()->click();
        // Uploads go out on a client of their own, which settle() does not watch: nothing is
        // sent at once, or the request is waited for.
        if (sent)
            QVERIFY(testing::waitUntil(
                [&] { return env->server.count("POST", "/tickets/12/reply") == 1; }));
        QCOMPARE(env->server.count("POST", "/tickets/12/reply"), sent ? 1 : 0);
        if (!sent) {
            QCOMPARE(env->server.count("GET", "/tickets/12"), 1);
            return;
        }
        // Multipart order: the message part first, then the attachment, carrying the file's base
        // name.
        const QList<fake::Part> parts =
            env->server.requests("POST", "/tickets/12/reply")[0].parts();
        QCOMPARE(parts.size(), withFile ? 2 : 1);
        QCOMPARE(parts[0].name, QStringLiteral("message"));
        QCOMPARE(QString::fromUtf8(parts[0].body), message);
        if (withFile) {
            QCOMPARE(parts[1].name, QStringLiteral("attachment"));
            QCOMPARE(parts[1].fileName, QStringLiteral("screen.png"));
        }
        // Cleared, and the thread loaded again.
        QVERIFY(loaded(2));
        QCOMPARE(screen->replyField()->toPlainText(), QString());
        QVERIFY(!screen->attachment());
    }

    void aFailedReplyKeepsTheTextAndFile()
    {
        // A 413 carrying a message, as the server might send for a large upload.
        env->server.on("GET", "/tickets/12", Reply::json(ticket("open")));
        env->server.on("POST", "/tickets/12/reply",
                       Reply::error(413, QStringLiteral("The attachment is too large.")));
        open();
        QVERIFY(loaded());
        screen->replyField()->setPlainText(QStringLiteral("Here it is"));
        const QString path = file(QStringLiteral("shot.png"));
        screen->_setAttachment(path);
        screen->sendButton()->click();
        // The toast shows the server's message as given.
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("The attachment is too large."));
        QVERIFY(testing::waitUntil([&] { return !screen->sending(); }));
        QCOMPARE(screen->replyField()->toPlainText(), QStringLiteral("Here it is"));
        // The text and the attachment path are both kept so the reply can be sent again, and the
        // thread is not reloaded.
        QCOMPARE(screen->attachment(), std::optional<QString>(path));
        QVERIFY(screen->sendButton()->isEnabled());
        QCOMPARE(env->server.count("GET", "/tickets/12"), 1);
    }

    void oneReplyAtATime()
    {
        env->server.on("GET", "/tickets/12", Reply::json(ticket("open")));
        // Held with no reply of its own. It is released only after the second send attempt.
        fake::Gate gate = env->server.hold("POST", "/tickets/12/reply");
        open();
        QVERIFY(loaded());
        screen->replyField()->setPlainText(QStringLiteral("First"));
        screen->sendButton()->click();
        QVERIFY(gate.waitForArrival());
        QVERIFY(screen->sending());
        QVERIFY(!screen->sendButton()->isEnabled());
        // Calls the send path directly, around the disabled button, while the first reply is still
        // pending. The count of 1 below shows it posts nothing more.
        screen->_send();
        gate.release();
        QVERIFY(loaded(2));
        QCOMPARE(env->server.count("POST", "/tickets/12/reply"), 1);
        QVERIFY(screen->sendButton()->isEnabled());
    }

    void aReplyReopensAClosedTicket()
    {
        env->server.on("GET", "/tickets/12", Reply::json(ticket("closed")));
        // Changes the GET route when the reply arrives, so the reload after it sees status "open",
        // as when a reply reopens a closed ticket.
        env->server.on("POST", "/tickets/12/reply", [this](const fake::Request &) {
            env->server.on("GET", "/tickets/12", Reply::json(ticket("open")));
            return Reply::json(json::object{{"id", 300}});
        });
        open();
        QVERIFY(loaded());
        QVERIFY(!screen->solvedButton()->isVisible());
        screen->replyField()->setPlainText(QStringLiteral("It happened again"));
        screen->sendButton()->click();
        QVERIFY(loaded(2));
        // After the reload with status "open", Solved comes back and the closed note is gone.
        QVERIFY(testing::waitUntil([&] { return screen->solvedButton()->isVisible(); }));
        QVERIFY(!testing::find<QWidget>(screen, "closedNote"));
        QCOMPARE(testing::find<QLabel>(screen, "summaryStatus")->text(),
                 QStringLiteral("Waiting for support"));
    }

    // Each row chooses yes or cancel in the dialog and the status the close request gets.
    void markSolved_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("status");
        QTest::newRow("cancel") << false << 200;
        QTest::newRow("yes") << true << 200;
        QTest::newRow("yes, fails") << true << 500;
    }
    void markSolved()
    {
        QFETCH(bool, yes);
        QFETCH(int, status);
        env->server.on("GET", "/tickets/12", Reply::json(ticket("answered")));
        env->server.on("POST", "/tickets/12/close",
                       status == 200 ? Reply::json(json::object{{"message", "Closed"}})
                                     : Reply::error(status, QStringLiteral("Could not close")));
        open();
        QVERIFY(loaded());
        screen->solvedButton()->click();
        QDialog *dialog = confirmDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>("dialogTitle")->text(),
                 QStringLiteral("Mark as solved?"));
        QCOMPARE(dialog->findChild<QLabel *>("dialogText")->text(),
                 QStringLiteral("Close this ticket. You can reopen it later by replying."));
        // Clicks the dialog's confirm or cancel button as the row asks.
        dialog->findChild<QPushButton *>(yes ? "yesButton" : "cancelButton")->click();
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/tickets/12/close"), yes ? 1 : 0);
        if (!yes)
            return;
        // The close request goes out with an empty JSON object as its body.
        QCOMPARE(env->server.requests("POST", "/tickets/12/close")[0].body, QByteArray("{}"));
        if (status == 200) {
            // On success a toast and a reload follow. On failure the server's message is toasted
            // and the thread is not loaded again.
            QCOMPARE(testing::waitForToast(screen), QStringLiteral("Ticket closed"));
            QVERIFY(loaded(2));
        } else {
            QCOMPARE(testing::waitForToast(screen), QStringLiteral("Could not close"));
            QCOMPARE(env->server.count("GET", "/tickets/12"), 1);
        }
    }

    // Each row gives the bubble index, the file's content type, the name it should be shared as,
    // or the image viewer's title. A PDF is recognised by its name, or by a "pdf" content type
    // even with parameters, and the nameless one becomes "attachment.pdf".
    void attachments_data()
    {
        QTest::addColumn<int>("bubble");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("shared");
        QTest::addColumn<QString>("viewer");
        QTest::newRow("pdf by name") << 0 << QByteArray("application/octet-stream") << "bill.pdf"
                                     << "";
        QTest::newRow("pdf by type, no name")
            << 2 << QByteArray("application/pdf; x=1") << "attachment.pdf"
            << "";
        QTest::newRow("picture without name") << 3 << QByteArray("image/png") << ""
                                              << "Attachment";
    }
    void attachments()
    {
        QFETCH(int, bubble);
        QFETCH(QByteArray, type);
        QFETCH(QString, shared);
        QFETCH(QString, viewer);
        // A 6×6 red PNG built in memory for the picture row. PDF rows get short PDF-like bytes
        // instead.
        QImage image(6, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        const QByteArray body = type.contains("pdf") ? QByteArray("%PDF-1.4 test") : png;
        env->server.on("GET", "/tickets/12", Reply::json(ticket("answered")));
        // The wildcard serves any file id with the row's body and type.
        env->server.on("GET", "/ticket-files/*", Reply::raw(200, body, type));
        open();
        QVERIFY(loaded());
        Bubble *b = bubbles().at(bubble);
        chipOf(b)->click();
        // The toast is up as soon as the click returns, so it is read without waiting.
        QCOMPARE(testing::toastText(screen), QStringLiteral("Opening attachment…"));
        if (!shared.isEmpty()) {
            QVERIFY(testing::waitUntil([&] { return sharer.shared.size() == 1; }));
            QCOMPARE(sharer.shared[0].name, shared);
            QCOMPARE(sharer.shared[0].bytes, body);
        } else {
            QVERIFY(testing::waitUntil(
                [&] { return qobject_cast<ImageViewerScreen *>(navigator->top()) != nullptr; }));
            auto *v = qobject_cast<ImageViewerScreen *>(navigator->top());
            QCOMPARE(v->title(), viewer);
            QVERIFY(v->showsImage());
        }
        const fake::Request r = env->server.last();
        // Bubble index to message id: 0 → 103 − 2 = 101, 2 → 103 + 0 = 103, 3 → 104. These are the
        // ids of those messages, because the string entry has no bubble.
        QCOMPARE(r.path, QStringLiteral("/ticket-files/") +
                             QString::number(103 + (bubble == 0 ? -2 : bubble - 2)));
        // The download goes out with no Accept header.
        QVERIFY(r.header("accept").isEmpty());
    }

    // A file name from the server never leads the save out of its folder: the share service
    // itself, not only its callers, makes the name safe. The real service, as the program has
    // it, with the server's name.
    void aFileNameFromTheServerStaysInTheFolder()
    {
        // The real service opens a save dialog. The scope guard puts the recorder back even when a
        // QVERIFY returns early.
        kit::DialogSharer real;
        doc::setSharer(&real);
        const auto restore = qScopeGuard([this] { doc::setSharer(&sharer); });
        json::object t = ticket("answered");
        // Gives the first message's attachment a name that starts with a parent-folder step.
        t["messages"].as_array()[0].as_object()["attachment"] =
            json::object{{"name", "../escaped-by-server-name.pdf"}};
        env->server.on("GET", "/tickets/12", Reply::json(t));
        env->server.on("GET", "/ticket-files/*",
                       Reply::raw(200, "%PDF-1.4 test", "application/octet-stream"));
        open();
        QVERIFY(loaded());
        chipOf(bubbles().at(0))->click();
        QFileDialog *dialog = nullptr;
        // Polls the top-level widgets until one visible QFileDialog turns up.
        QVERIFY(testing::waitUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                    dialog = d;
            return dialog != nullptr;
        }));
        QCOMPARE(dialog->objectName(), QStringLiteral("shareDialog"));
        const QString chosen = dialog->selectedFiles().value(0);
        // The parent step becomes an underscore: "../escaped-by-server-name.pdf" →
        // "_escaped-by-server-name.pdf".
        QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("_escaped-by-server-name.pdf"));
        QVERIFY2(!chosen.contains(QLatin1String("..")), qPrintable(chosen));
        // The expected folder is Downloads, or Documents when there is none. It is compared only
        // when that folder exists on the machine.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (QDir(folder).exists())
            QCOMPARE(QFileInfo(chosen).absolutePath(), QDir(folder).absolutePath());
        // Rejected, then waited until hidden, so no dialog is left open into the next test.
        dialog->reject();
        QVERIFY(testing::waitUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<QFileDialog *>(w) && w->isVisible())
                    return false;
            return true;
        }));
    }

    void aFailedDownloadIsANotice()
    {
        env->server.on("GET", "/tickets/12", Reply::json(ticket("answered")));
        // A 404 becomes a toast naming the status code. Nothing is shared and the ticket screen
        // stays on top.
        env->server.on("GET", "/ticket-files/*", Reply::error(404, QStringLiteral("gone")));
        open();
        QVERIFY(loaded());
        chipOf(bubbles().at(0))->click();
        QVERIFY(testing::waitUntil([&] {
            return testing::toastText(screen) ==
                   QStringLiteral("Could not download the file (404)");
        }));
        QVERIFY(sharer.shared.isEmpty());
        QCOMPARE(navigator->top(), static_cast<QWidget *>(screen));
    }
    // Every text of the ticket 20,000 characters of mixed script: the screen still fits its
    // window. A label that asks for its whole line made the window as wide as the text, and the
    // window's backing store with it (hundreds of megabytes per screenful).
    void longMixedScriptTextStaysInTheWindow()
    {
        // Every text field gets 20,000 characters, with a different seed per field.
        auto text = [](int seed) { return json::js(mixedScript(20000, seed)); };
        json::array messages;
        // Forty messages alternating between shop (even i) and support (odd i), every field long,
        // the file name included.
        for (int i = 0; i < 40; ++i)
            messages.push_back(json::object{{"id", 500 + i},
                                            {"from", i % 2 ? "support" : "shop"},
                                            {"author", text(i)},
                                            {"message", text(i + 1)},
                                            {"created_at", text(i + 2)},
                                            {"attachment", json::object{{"name", text(i + 3)}}}});
        env->server.on("GET", "/tickets/12",
                       Reply::json(json::object{{"id", 12},
                                                {"number", text(1)},
                                                {"subject", text(2)},
                                                {"status", text(3)},
                                                {"category", text(4)},
                                                {"priority", text(5)},
                                                {"messages", messages}}));
        open();
        QVERIFY(loaded());
        QWidget *window = navigator->window();
        // The window keeps the 412 width it was shown with, and its minimum size hint fits inside
        // that width.
        QCOMPARE(window->width(), 412);
        QVERIFY2(window->minimumSizeHint().width() <= 412,
                 qPrintable(QString::number(window->minimumSizeHint().width())));
        QVERIFY(screen->appBar()->title().startsWith(QStringLiteral("Ticket #")));
        // Only the messages in view are built, however long the thread: at its end too.
        auto *thread = screen->findChild<CardList *>(QStringLiteral("threadScroll"));
        QVERIFY(thread);
        // The list knows all 40 rows even though it builds widgets only for those in view.
        QCOMPARE(thread->count(), 40);
        // The end moves while the messages are measured on the way: scroll until it is reached.
        QVERIFY(testing::waitUntil([&] {
            // Jumps to the current maximum each time, since the maximum grows as rows are
            // measured. Row 39 existing means the end was reached.
            thread->verticalScrollBar()->setValue(thread->verticalScrollBar()->maximum());
            return thread->rowWidget(39) != nullptr;
        }));
        // Fewer than ten bubbles exist while the end is in view, out of 40 messages.
        QVERIFY2(bubbles().size() < 10, qPrintable(QString::number(bubbles().size())));
        QCOMPARE(navigator->window()->width(), 412);
    }
};

// moc output for the Q_OBJECT class defined in this .cpp has to be included here.
QTEST_MAIN(TestTicketScreen)
#include "tst_ticket_screen.moc"
