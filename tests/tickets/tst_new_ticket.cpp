// The new support request: its own checks, the multipart request and its part order, the
// picked file, the server's 422 under the inputs and the file box, the busy state with a held
// reply, and the size limit of attachments.

#include "base/format.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/pill_choice.h"
#include "net/api.h"
#include "screens/support/new_ticket_screen.h"
#include "screens/support/support.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using fake::Reply;

// Qt Test class that drives NewTicketScreen against the fake server in testing::Env. Before each
// test slot, init() resets the environment, sets the ticket categories and the shop name, and
// opens a fresh screen; cleanup() then closes its window. Each slot therefore starts from an empty
// form.
class TestNewTicket : public QObject {
    Q_OBJECT
    testing::Env env;
    // QPointer fields turn null once their object is deleted, so cleanup() can test navigator
    // before it touches its window.
    QPointer<nav::Navigator> navigator;
    QPointer<NewTicketScreen> screen;
    // Stays empty until the screen's task finishes and is reset by every open(). Tests wait on
    // has_value() to know the screen has closed, and read the value to learn how it closed.
    std::optional<json::value> closedWith;
    // Each test writes its files here. The directory lives as long as the test object, so files
    // from earlier slots remain until the run ends.
    QTemporaryDir dir;

    // The order matters: a plain root page is pushed first, so the screen sits above another page
    // in the navigator.
    void open()
    {
        navigator = new nav::Navigator();
        auto *root = new QWidget();
        navigator->push(root);
        screen = new NewTicketScreen();
        closedWith.reset();
        auto task = navigator->push(screen);
        // The lambda runs with the screen's result when the task completes. The navigator is the
        // context object, so nothing runs after the navigator is gone.
        QCoro::connect(std::move(task), navigator.data(),
                       [this](const json::value &v) { closedWith = v; });
        // A tall, phone-sized window, 412 by 915 px.
        testing::showInWindow(navigator, 412, 915);
    }
    // Emitting activated by hand is needed because setCurrentIndex alone does not emit it. If no
    // item's value equals key, nothing changes; if several match, the last one wins.
    void chooseTopic(const QString &key)
    {
        Drop *drop = screen->topicDrop();
        for (int i = 0; i < drop->items().size(); ++i)
            if (common::str(drop->items().at(i).value) == key) {
                drop->combo()->setCurrentIndex(i);
                Q_EMIT drop->combo()->activated(i);
            }
    }
    void fill(const QString &subject, const QString &message)
    {
        screen->subjectField()->lineEdit()->setText(subject);
        screen->messageField()->textEdit()->setPlainText(message);
    }
    // Returns an empty string when the field is missing, has no "error" label, or the label is
    // hidden. Comparing with QString() therefore means no message is shown.
    QString errorOf(const char *key)
    {
        auto *field = testing::find<QWidget>(screen, key);
        auto *error = field ? field->findChild<QLabel *>(QStringLiteral("error")) : nullptr;
        return error && error->isVisible() ? error->text() : QString();
    }
    void submit() { screen->submitButton()->click(); }
    // Creates a file of the given size, filled with zero bytes, so only its name and size are
    // real. Returns an empty string if the file cannot be opened for writing.
    QString file(const QString &name, qint64 size)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.resize(size);
        return path;
    }
    // Writes a real 12 by 12 image, so the sent attachment part starts with the PNG signature
    // checked below.
    QString png(const QString &name)
    {
        const QString path = dir.filePath(name);
        QImage image(12, 12, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(path);
        return path;
    }
    // Lists the part names in the order they were sent, which the part-order test compares
    // against.
    static QStringList names(const QList<fake::Part> &parts)
    {
        QStringList out;
        for (const fake::Part &p : parts)
            out << p.name;
        return out;
    }

private Q_SLOTS:
    void init()
    {
        env->reset();
        // Two categories: their keys are the ones chooseTopic uses, and the first test counts
        // them.
        Meta::data = json::object{
            {"ticket_categories",
             json::array{json::object{{"key", "billing"}, {"label", "Billing & invoices"}},
                         json::object{{"key", "technical"}, {"label", "App problem"}}}}};
        Shop::set(json::object{{"shop_name", "Sai Mobiles"}});
        open();
    }
    void cleanup()
    {
        if (navigator)
            navigator->window()->close();
    }

    // Priorities do not come from Meta. The row offers its own options, with "high" labelled
    // "Urgent".
    void opensWithTheTopicFocusedAndTheShopNamed()
    {
        QVERIFY(testing::waitUntil([&] { return screen->topicDrop()->combo()->hasFocus(); }));
        QCOMPARE(testing::find<QLabel>(screen, "shopName")->text(), QStringLiteral("Sai Mobiles"));
        QCOMPARE(screen->topicDrop()->items().size(), 2);
        QCOMPARE(screen->topicDrop()->items().at(1).label, QStringLiteral("App problem"));
        // Built-in priorities, "normal" chosen.
        QVERIFY(screen->priorityRow()->option("normal")->isSelected());
        QCOMPARE(screen->priorityRow()->option("high")->text(), QStringLiteral("Urgent"));
    }

    void nothingFilledShowsAllThreeMessagesAndSendsNothing()
    {
        // A route is registered so that a request would succeed if one were sent. A count of 0
        // then shows that the local checks stopped the form.
        env->server.on("POST", "/tickets", Reply::json(json::object{{"id", 1}}));
        submit();
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/tickets"), 0);
        QCOMPARE(screen->topicDrop()->errorText(), QStringLiteral("Choose a topic"));
        QCOMPARE(errorOf("subject"), QStringLiteral("Enter a subject"));
        QCOMPARE(errorOf("message"), QStringLiteral("Describe the issue in a few words"));
        QVERIFY(nav::isOpen(screen));
    }

    // The limit is five characters after trimming. "   abcd \n" holds only four, so it is refused
    // with the message error; "abcde" passes.
    void messageLength_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sent");
        QTest::newRow("four and blanks") << "   abcd \n" << false;
        QTest::newRow("five") << "abcde" << true;
    }
    void messageLength()
    {
        QFETCH(QString, message);
        QFETCH(bool, sent);
        // The reply is an error because only whether a request leaves matters here.
        env->server.on("POST", "/tickets", Reply::error(500, QStringLiteral("Server busy")));
        chooseTopic("billing");
        fill(QStringLiteral("Printer"), message);
        submit();
        // Uploads go out on a client of their own, which settle() does not watch: the local
        // checks answer at once, a request is waited for.
        if (sent)
            QVERIFY(testing::waitUntil([&] { return env->server.count("POST", "/tickets") == 1; }));
        QCOMPARE(env->server.count("POST", "/tickets"), sent ? 1 : 0);
        QCOMPARE(errorOf("message"),
                 sent ? QString() : QStringLiteral("Describe the issue in a few words"));
    }

    // Two cases: one without a file at normal priority, and one with a file at high priority.
    void sendsPartsInOrderAndClosesWithTrue_data()
    {
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<bool>("urgent");
        QTest::newRow("no file, normal") << false << false;
        QTest::newRow("file, urgent") << true << true;
    }
    void sendsPartsInOrderAndClosesWithTrue()
    {
        QFETCH(bool, withFile);
        QFETCH(bool, urgent);
        // The success reply nests the id under "data" and uses status 201. The screen closes with
        // true either way.
        env->server.on("POST", "/tickets", Reply::json(json::object{{"data", {{"id", 51}}}}, 201));
        chooseTopic("technical");
        if (urgent)
            screen->priorityRow()->option("high")->click();
        // The spaces and the trailing newline are stripped before sending: parts 0 and 3 compare
        // against the trimmed texts.
        fill(QStringLiteral("  Scanner adds IMEI twice "),
             QStringLiteral(" Bill SM/25-26/0143 got 356789104512347 two times\n"));
        const QString path = png(QStringLiteral("scanner.png"));
        if (withFile)
            screen->_setFile(path);
        submit();
        QVERIFY(testing::waitUntil([&] { return closedWith.has_value(); }));
        QCOMPARE(*closedWith, json::value(true));
        QCOMPARE(testing::toastText(navigator),
                 QStringLiteral("Ticket submitted. Our team will reply here."));
        const fake::Request r = env->server.last();
        QVERIFY(r.header("content-type").startsWith("multipart/form-data"));
        const QList<fake::Part> parts = r.parts();
        // The four fields always go first and in this order; "attachment" is appended only when a
        // file was set.
        QStringList expected{"subject", "category", "priority", "message"};
        if (withFile)
            expected << "attachment";
        QCOMPARE(names(parts), expected);
        QCOMPARE(parts[0].body, QByteArray("Scanner adds IMEI twice"));
        QCOMPARE(parts[1].body, QByteArray("technical"));
        QCOMPARE(parts[2].body, urgent ? QByteArray("high") : QByteArray("normal"));
        QCOMPARE(parts[3].body, QByteArray("Bill SM/25-26/0143 got 356789104512347 two times"));
        if (withFile) {
            QCOMPARE(parts[4].fileName, QStringLiteral("scanner.png"));
            QVERIFY(parts[4].body.startsWith("\x89PNG"));
        }
    }

    // A 422 reply carries field errors. Subject and attachment messages land under their inputs.
    // Category has an empty list, so the topic drop shows nothing. The top-level message appears
    // as a toast.
    void serverMessagesGoUnderTheInputsAndTheFileBox()
    {
        env->server.on(
            "POST", "/tickets",
            Reply::json(json::object{{"message", "The given data was invalid."},
                                     {"errors",
                                      {{"subject", {"The subject is too long."}},
                                       {"attachment", {"The attachment must be a pdf or image."}},
                                       {"category", json::array{}}}}},
                        422));
        chooseTopic("billing");
        fill(QStringLiteral("Printer"), QStringLiteral("It stops after one page"));
        screen->_setFile(file(QStringLiteral("notes.pdf"), 100));
        submit();
        QVERIFY(testing::waitUntil([&] { return !errorOf("subject").isEmpty(); }));
        QCOMPARE(errorOf("subject"), QStringLiteral("The subject is too long."));
        auto *fileError = testing::find<QLabel>(screen, "attachmentError");
        QVERIFY(fileError->isVisible());
        QCOMPARE(fileError->text(), QStringLiteral("The attachment must be a pdf or image."));
        QCOMPARE(screen->topicDrop()->errorText(), QString());
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("The given data was invalid."));
        // Busy clears after the failure, and the inputs and the picked file stay for a second try.
        QVERIFY(testing::waitUntil([&] { return !screen->busy(); }));
        // Everything stays for another try.
        QVERIFY(nav::isOpen(screen));
        QCOMPARE(screen->input().subject, QStringLiteral("Printer"));
        QVERIFY(screen->file().has_value());
    }

    // A 500's text becomes the toast. The form stays open and the button is enabled again.
    void otherFailuresLeaveTheFormOpen()
    {
        env->server.on("POST", "/tickets", Reply::error(500, QStringLiteral("Server error")));
        chooseTopic("billing");
        fill(QStringLiteral("Printer"), QStringLiteral("It stops after one page"));
        submit();
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Server error"));
        QVERIFY(testing::waitUntil([&] { return !screen->busy(); }));
        QVERIFY(nav::isOpen(screen));
        QVERIFY(screen->submitButton()->isEnabled());
    }

    // hold keeps the reply back until release(), so the busy state can be inspected mid-request.
    void busyWhileSendingAndSentOnce()
    {
        fake::Gate gate =
            env->server.hold("POST", "/tickets", Reply::json(json::object{{"id", 2}}));
        chooseTopic("billing");
        fill(QStringLiteral("Printer"), QStringLiteral("It stops after one page"));
        submit();
        QVERIFY(gate.waitForArrival());
        QVERIFY(screen->busy());
        QVERIFY(!screen->submitButton()->isEnabled());
        QCOMPARE(screen->submitButton()->text(), QStringLiteral("Submitting…"));
        // While busy, both a direct _save() and the Return key are tried. A final count of 1 shows
        // that neither sends a second request.
        screen->_save(); // a second press meanwhile
        QTest::keyClick(screen->submitButton(), Qt::Key_Return);
        gate.release();
        QVERIFY(testing::waitUntil([&] { return closedWith.has_value(); }));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/tickets"), 1);
    }

    // Cancel closes with a null value, and the empty server log shows that nothing was sent.
    void cancelClosesWithNothing()
    {
        testing::find<QPushButton>(screen, "cancelButton")->click();
        QVERIFY(testing::waitUntil([&] { return closedWith.has_value(); }));
        QVERIFY(closedWith->is_null());
        QVERIFY(testing::settle());
        QCOMPARE(env->server.log().size(), 0);
    }

    // Picking a file shows its name and a remove button. Removing it clears file() and hides the
    // button again.
    void pickedFileShowsAndCanBeRemoved()
    {
        screen->_setFile(file(QStringLiteral("GST Return.PDF"), 10));
        QCOMPARE(testing::find<QLabel>(screen, "attachmentName")->text(),
                 QStringLiteral("GST Return.PDF"));
        QVERIFY(testing::find<QWidget>(screen, "removeAttachment")->isVisible());
        testing::find<QAbstractButton>(screen, "removeAttachment")->click();
        QVERIFY(!screen->file());
        QVERIFY(!testing::find<QWidget>(screen, "removeAttachment")->isVisible());
    }

    // 4194304 bytes is 4 × 1024 × 1024 and is accepted; 4194305 is refused with a toast. The limit
    // is inclusive.
    void sizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exactly 4 MB") << qint64(4194304) << true;
        QTest::newRow("one byte more") << qint64(4194305) << false;
    }
    void sizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        const QString path = file(QStringLiteral("big.jpg"), size);
        const std::optional<QString> checked = support::_checkAttachment(screen, path);
        QCOMPARE(checked.has_value(), accepted);
        QCOMPARE(testing::toastText(screen),
                 accepted ? QString() : QStringLiteral("File is larger than 4 MB"));
    }

    // Space on the focused box opens the dialog named "attachmentFileDialog", whose first filter
    // includes *.pdf. Choosing an oversized file shows the size toast, and the earlier small file
    // stays picked.
    void theBoxOpensTheFileChooserAndAnOversizedFileKeepsThePickedOne()
    {
        const QString small = png(QStringLiteral("first.png"));
        screen->_setFile(small);
        const QString big = file(QStringLiteral("huge.png"), 4194305);
        auto *box = testing::find<QWidget>(screen, "attachmentBox");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
        QFileDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil([&] {
            dialog = navigator->window()->findChild<QFileDialog *>("attachmentFileDialog");
            return dialog && dialog->isVisible();
        }));
        QVERIFY(dialog->nameFilters().first().contains(QStringLiteral("*.pdf")));
        dialog->selectFile(big);
        static_cast<QDialog *>(dialog)->accept();
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("File is larger than 4 MB"));
        QCOMPARE(screen->file(), std::optional<QString>(small));
    }
};

// QTEST_MAIN creates the application and runs every private slot, with init() and cleanup() around
// each one.
QTEST_MAIN(TestNewTicket)
#include "tst_new_ticket.moc"
