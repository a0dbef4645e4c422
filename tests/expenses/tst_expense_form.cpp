// The expense form over real HTTP against the fake server, driven through its named controls:
// what a new and an edited expense start with, the JSON and multipart saves in the server's key
// and part order, the receipt chooser, 422 messages under their fields, failures, the delete
// with its question, and stored receipts shared (PDF) or shown (images).

#include "base/format.h"
#include "components/date_presets.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/save_bar.h"
#include "doc/services.h"
#include "screens/expenses/expense_form_screen.h"
#include "screens/expenses/receipt.h"
#include "session/meta.h"
#include "testing.h"
#include "ui/nav.h"

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using fake::Reply;

namespace {

// Builds a fixture object from raw JSON text. The text must parse to a JSON object, because the
// parsed value is taken as one without any check.
json::object obj(const char *text)
{
    return json::parse(QByteArray(text)).as_object();
}

// The stored electricity bill of the tests: with a receipt.
json::object lightBill()
{
    // Its id 7 gives the /expenses/7 paths that the PUT, the edit upload, the DELETE and the
    // receipt download use. The amount is a JSON string, and has_receipt true is what makes the
    // form offer its View button.
    return obj(R"({"id": 7, "expense_date": "2025-07-03", "category": "electricity",
        "amount": "3420", "mode": "upi", "paid_to": "MSEDCL", "reference": "CA 1700",
        "notes": "Two months", "has_receipt": true})");
}

// Encodes a real 40 by 60 white PNG in memory, so any code that decodes these bytes sees a
// readable image. The tests use it both as a file to upload and as the body of a served receipt.
QByteArray pngBytes()
{
    QImage image(40, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer must be open for writing before QImage::save can fill the byte array through it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Records what the share service was handed.
class RecordingSharer final : public doc::Sharer {
public:
    // Appends one pair per call, in call order, and finishes at once, so a test counts shares by
    // the list's size. The QObject argument is ignored.
    QCoro::Task<void> share(QByteArray bytes, QString fileName, QObject *) override
    {
        shared.append({bytes, fileName});
        co_return;
    }
    // The bytes and file name of each share. init clears it before every test.
    QList<std::pair<QByteArray, QString>> shared;
};

// Looks only at top-level widgets that are visible and carry the given object name, and returns
// the first match. It returns nullptr when none is showing, so the tests also use it to prove a
// dialog has closed.
template <typename T> T *topLevel(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible() && t->objectName() == name)
            return t;
    return nullptr;
}

// Polls until a matching top-level appears. The lambda stores each lookup into found as a side
// effect. If the wait times out, found stays nullptr, which is why every caller QVERIFYs the
// result.
template <typename T> T *waitForDialog(const QString &name)
{
    T *found = nullptr;
    testing::waitUntil([&] { return (found = topLevel<T>(name)) != nullptr; });
    return found;
}

} // namespace

// Each test builds a fresh form, pushes it onto its own navigator and drives it through named
// child widgets against the fake server held by env.
class TestExpenseForm : public QObject {
    Q_OBJECT
    testing::Env env;
    // Held by pointer so it is created in initTestCase and removed, with every file written into
    // it, in cleanupTestCase. Files of the same name are overwritten between tests.
    std::unique_ptr<QTemporaryDir> dir;
    RecordingSharer sharer;
    // Points at the navigator of the latest push. The tests read toasts from it and call back() on
    // it.
    nav::Navigator *navigator = nullptr;

    // The form pushed on a navigator over a base page, and what it closes with.
    std::shared_ptr<json::value> push(ExpenseFormScreen *form, int width = 412)
    {
        // A blank base page goes first so the form sits above another page and navigator->back()
        // has a page to return to.
        navigator = new nav::Navigator();
        navigator->push(new QWidget());
        // Starts as the string "pending" and is only overwritten once the push finishes, so
        // is_string means the form is still open. The tests then expect true after a save or
        // delete, and a null value after a plain back.
        auto result = std::make_shared<json::value>(json::value("pending"));
        // The inputs are passed as parameters rather than captures, because a coroutine copies its
        // parameters into its frame, while the captures of this temporary lambda are gone once the
        // statement ends. The returned task is not kept; the coroutine itself writes the closing
        // value when push resumes it.
        [](nav::Navigator *n, QWidget *s, std::shared_ptr<json::value> out) -> QCoro::Task<void> {
            *out = co_await n->push(s);
        }(navigator, form, result);
        // A window of the given width and a fixed height of 915.
        testing::showInWindow(navigator, width, 915);
        return result;
    }

    // Writes the bytes under the temporary directory and returns the path. If the file cannot be
    // opened, the path is still returned but no file exists there.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir->filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

    // The line edit inside the Field named key. It is nullptr both when no such field exists and
    // when the field is multi-line.
    static QLineEdit *edit(QWidget *form, const char *key)
    {
        auto *f = testing::find<Field>(form, QString::fromLatin1(key));
        return f ? f->lineEdit() : nullptr;
    }

    // Sets text directly, without key events. A multi-line field such as notes has no line edit,
    // so its plain-text edit is used instead. The field must exist, since it is dereferenced
    // unchecked.
    static void typeInto(QWidget *form, const char *key, const QString &text)
    {
        auto *f = testing::find<Field>(form, QString::fromLatin1(key));
        if (f->lineEdit())
            f->lineEdit()->setText(text);
        else
            f->textEdit()->setPlainText(text);
    }

    // A choice in a drop-down, as the user makes it.
    static void choose(QWidget *form, const char *key, int index)
    {
        // The index counts entries in the lookups that init installs: category 2 is tea and mode 1
        // is UPI, as the posted JSON later shows.
        QComboBox *combo = testing::find<Drop>(form, QString::fromLatin1(key))->combo();
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt emits only for user picks. Emitting it
        // by hand makes whatever listens for a user choice react as it would to a real pick.
        Q_EMIT combo->activated(index);
    }

    static SaveBar *bar(QWidget *form) { return form->findChild<SaveBar *>(); }
    // Presses the save bar's own button, so the form's enabled and busy state decide what happens.
    // The direct _save calls elsewhere test the same guard without the button.
    static void save(QWidget *form) { bar(form)->button()->click(); }

private Q_SLOTS:
    // One temporary directory serves the whole run.
    void initTestCase() { dir = std::make_unique<QTemporaryDir>(); }
    void init()
    {
        // Clears the fake server's routes, held gates and request log, so counts such as
        // log().size() start from zero in each test.
        env->reset();
        sharer.shared.clear();
        doc::setSharer(&sharer);
        // Pins today so a new expense and an unreadable stored date both start from it, and so the
        // date picker's upper bound is fixed.
        DatePresets::setToday(QDate(2025, 7, 14));
        // The first entry of each list, rent and cash, is what a new expense starts with. The list
        // order also fixes the indices that choose() uses.
        Meta::data = obj(R"({"expense_categories": [{"key": "rent", "label": "Rent"},
            {"key": "electricity", "label": "Electricity"}, {"key": "tea", "label": "Tea & snacks"}],
            "expense_modes": [{"key": "cash", "label": "Cash"}, {"key": "upi", "label": "UPI"}]})");
    }
    // Undoes the per-test globals, so a pinned date or the recording sharer cannot leak into
    // another test.
    void cleanup()
    {
        DatePresets::setToday(std::nullopt);
        doc::setSharer(nullptr);
    }
    void cleanupTestCase() { dir.reset(); }

    // std::nullopt means a new expense, with nothing stored yet.
    void newExpenseStartsFromTheLookups()
    {
        auto *form = new ExpenseFormScreen(std::nullopt);
        push(form);
        QCOMPARE(testing::find<QLabel>(form, "appBarTitle")->text(), QStringLiteral("Add Expense"));
        // A new expense gets no delete or view button at all: the accessors return null rather
        // than a hidden widget.
        QVERIFY(!form->deleteButton());
        QVERIFY(!form->viewButton());
        QCOMPARE(form->receiptButton()->text(), QStringLiteral("Attach receipt"));
        // The stored keys are the first lookup entries, while the drop-down shows their labels.
        QCOMPARE(form->category(), QStringLiteral("rent"));
        QCOMPARE(form->mode(), QStringLiteral("cash"));
        QCOMPARE(testing::find<Drop>(form, "category")->combo()->currentText(),
                 QStringLiteral("Rent"));
        QCOMPARE(edit(form, "expense_date")->text(), QStringLiteral("14 Jul 2025"));
        // The date can only change through the picker, never by typing.
        QVERIFY(edit(form, "expense_date")->isReadOnly());
        QCOMPARE(testing::find<Field>(form, "amount")->labelText(), QStringLiteral("Amount *"));
        QCOMPARE(bar(form)->button()->text(), QStringLiteral("Save expense"));
        // The amount is where the user types first.
        QVERIFY(testing::waitUntil([&] { return edit(form, "amount")->hasFocus(); }));
    }

    void editStartsFromTheExpense()
    {
        json::object e = lightBill();
        // The field is overwritten with a key that the category lookup does not contain.
        e["category"] = "fuel"; // a key the lookup lacks: kept and sent as it is
        auto *form = new ExpenseFormScreen(e);
        push(form);
        QCOMPARE(testing::find<QLabel>(form, "appBarTitle")->text(),
                 QStringLiteral("Edit Expense"));
        QVERIFY(form->deleteButton());
        QVERIFY(form->viewButton());
        QCOMPARE(form->receiptButton()->text(), QStringLiteral("Replace receipt"));
        QCOMPARE(edit(form, "amount")->text(), QStringLiteral("3420"));
        QCOMPARE(edit(form, "paid_to")->text(), QStringLiteral("MSEDCL"));
        QCOMPARE(edit(form, "reference")->text(), QStringLiteral("CA 1700"));
        QCOMPARE(testing::find<Field>(form, "notes")->text(), QStringLiteral("Two months"));
        QCOMPARE(edit(form, "expense_date")->text(), QStringLiteral("03 Jul 2025"));
        // The unknown key leaves the drop-down with no selection (-1), yet category() still
        // reports it, so it is sent back unchanged.
        QCOMPARE(testing::find<Drop>(form, "category")->currentIndex(), -1);
        QCOMPARE(form->category(), QStringLiteral("fuel"));
        QCOMPARE(testing::find<Drop>(form, "mode")->combo()->currentText(), QStringLiteral("UPI"));
        QCOMPARE(bar(form)->button()->text(), QStringLiteral("Save changes"));

        // Without a stored receipt: no "View"; an unreadable date opens as today.
        auto *plain =
            new ExpenseFormScreen(obj(R"({"id": 8, "expense_date": "3rd July", "amount": 50})"));
        push(plain);
        QVERIFY(!plain->viewButton());
        QCOMPARE(plain->receiptButton()->text(), QStringLiteral("Attach receipt"));
        QCOMPARE(plain->date(), QDate(2025, 7, 14));
        // The fallback date is not only displayed: the draft body carries it in ISO form.
        QCOMPARE(plain->draft().body().at("expense_date").as_string(), "2025-07-14");
    }

    void newExpenseIsPostedAsJson()
    {
        env->server.on("POST", "/expenses", Reply::json(obj(R"({"data": {"id": 31}})"), 201));
        auto *form = new ExpenseFormScreen(std::nullopt);
        auto result = push(form);
        // The padded amount is expected to go out trimmed, as "640".
        typeInto(form, "amount", QStringLiteral(" 640 "));
        choose(form, "category", 2);
        choose(form, "mode", 1);
        typeInto(form, "paid_to", QStringLiteral("Ganesh Tea Stall"));
        // Whitespace-only notes are expected to be left out of the body, just like the reference
        // that was never typed.
        typeInto(form, "notes", QStringLiteral("  "));
        save(form);
        // On success the form closes with true, which the waiting lambda in push() writes into
        // result.
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QCOMPARE(*result, json::value(true));
        const fake::Request r = env->server.requests("POST", "/expenses").last();
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        // The body is compared as exact text, so the key order (date, category, amount, mode,
        // paid_to) and the amount being a string are both part of the contract.
        QCOMPARE(QString::fromUtf8(r.body),
                 QStringLiteral(R"({"expense_date":"2025-07-14","category":"tea","amount":"640",)"
                                R"("mode":"upi","paid_to":"Ganesh Tea Stall"})"));
        // The toast is read from the navigator because the form has already closed.
        QCOMPARE(testing::waitForToast(navigator), QStringLiteral("Expense saved"));
    }

    // A 204 with an empty body still closes the form with true.
    void anEmptyAnswerIsASaveToo()
    {
        env->server.on("PUT", "/expenses/7", Reply::empty(204));
        auto *form = new ExpenseFormScreen(lightBill());
        auto result = push(form);
        // Clearing the reference is expected to drop its key from the body, while the untouched
        // notes are kept.
        typeInto(form, "reference", QString());
        save(form);
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        // With no new file, an edit goes out as a PUT to /expenses/7 and never as a POST.
        QCOMPARE(env->server.count("POST", "/expenses/7"), 0);
        QCOMPARE(QString::fromUtf8(env->server.last().body),
                 QStringLiteral(R"({"expense_date":"2025-07-03","category":"electricity",)"
                                R"("amount":"3420","mode":"upi","paid_to":"MSEDCL",)"
                                R"("notes":"Two months"})"));
    }

    // Multipart parts are compared in order. Fields go first, with empty ones left out. An edit
    // adds _method=PUT just before the file, and the receipt is always the last part.
    void uploads_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("parts");
        // A new expense sends no reference or notes parts, because both are empty.
        QTest::newRow("new expense with a receipt")
            << false << "/expenses"
            << QStringList{"expense_date=2025-07-14",  "category=rent", "amount=18000", "mode=cash",
                           "paid_to=Shree Properties", "receipt"};
        // An edit also carries the stored reference and notes, while the typed amount and payee
        // replace the stored ones.
        QTest::newRow("edit with a new receipt") << true << "/expenses/7"
                                                 << QStringList{"expense_date=2025-07-03",
                                                                "category=electricity",
                                                                "amount=18000",
                                                                "mode=upi",
                                                                "paid_to=Shree Properties",
                                                                "reference=CA 1700",
                                                                "notes=Two months",
                                                                "_method=PUT",
                                                                "receipt"};
    }
    void uploads()
    {
        QFETCH(bool, editing);
        QFETCH(QString, path);
        QFETCH(QStringList, parts);
        // The same POST answer serves both rows: the new path and the edit's /expenses/7.
        env->server.on("POST", path, Reply::json(obj(R"({"message": "ok"})")));
        auto *form = new ExpenseFormScreen(editing ? std::optional(lightBill()) : std::nullopt);
        auto result = push(form);
        typeInto(form, "amount", QStringLiteral("18000"));
        typeInto(form, "paid_to", QStringLiteral("Shree Properties"));
        const QByteArray pdf = "%PDF-1.4 rent receipt";
        // setFile skips the chooser, and the button text switches to the file name.
        form->setFile(file(QStringLiteral("rent-july.pdf"), pdf));
        QCOMPARE(form->receiptButton()->text(), QStringLiteral("rent-july.pdf"));
        save(form);
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        // Even an edit with a file goes out as a POST, never as a PUT.
        QCOMPARE(env->server.count("PUT", path), 0);
        const fake::Request r = env->server.requests("POST", path).last();
        QVERIFY(r.header("content-type").startsWith("multipart/form-data"));
        QStringList sent;
        // Each text part becomes name=value. The file part is recorded by name only, after its
        // file name and bytes are checked separately.
        for (const fake::Part &p : r.parts()) {
            if (p.name == QLatin1String("receipt")) {
                sent << p.name;
                QCOMPARE(p.fileName, QStringLiteral("rent-july.pdf"));
                QCOMPARE(p.body, pdf);
            } else {
                sent << p.name + u'=' + QString::fromUtf8(p.body);
            }
        }
        QCOMPARE(sent, parts);
    }

    void theChooserPicksAndReplaces()
    {
        // These bytes are no real image; the chooser is still expected to accept the file.
        const QString first = file(QStringLiteral("tea-bill.jpg"), "jpeg");
        const QString second =
            file(QStringLiteral("courier-slip-with-a-long-name.png"), pngBytes());
        auto *form = new ExpenseFormScreen(std::nullopt);
        push(form);
        // An empty path means cancel. Because QVERIFY and QCOMPARE return on failure, a failed
        // check here leaves only the lambda, not the test function.
        auto pick = [&](const QString &path) {
            form->receiptButton()->click();
            auto *dialog = waitForDialog<QFileDialog>(QStringLiteral("receiptFileDialog"));
            QVERIFY(dialog);
            QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
            const QString filter = dialog->nameFilters().join(u' ');
            for (const char *ext : {"*.jpg", "*.jpeg", "*.png", "*.pdf"})
                QVERIFY2(filter.contains(QLatin1String(ext)), ext);
            // Other image types such as GIF must not be offered.
            QVERIFY(!filter.contains(QLatin1String("*.gif")));
            if (path.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(path);
                // Called through QDialog, whose accept is public. Being virtual, it still runs the
                // file dialog's own accept.
                static_cast<QDialog *>(dialog)->accept();
            }
            // Each pick waits until the dialog has gone, so the next click opens a fresh one.
            QVERIFY(testing::waitUntil(
                [] { return !topLevel<QFileDialog>(QStringLiteral("receiptFileDialog")); }));
        };
        pick(first);
        // The pick reaches the form only after the dialog closes, hence the wait.
        QVERIFY(testing::waitUntil([&] { return form->file().has_value(); }));
        QCOMPARE(QFileInfo(*form->file()).fileName(), QStringLiteral("tea-bill.jpg"));
        // The tooltip holds the bare file name, not the full path.
        QCOMPARE(form->receiptButton()->toolTip(), QStringLiteral("tea-bill.jpg"));
        pick(second);
        QVERIFY(testing::waitUntil([&] {
            return QFileInfo(form->file().value_or(QString())).fileName() ==
                   QLatin1String("courier-slip-with-a-long-name.png");
        }));
        QCOMPARE(form->receiptButton()->toolTip(),
                 QStringLiteral("courier-slip-with-a-long-name.png"));
        // Cancelling keeps the file picked before.
        pick(QString());
        QCOMPARE(QFileInfo(*form->file()).fileName(),
                 QStringLiteral("courier-slip-with-a-long-name.png"));
    }

    // A phone photo of several megabytes is taken as it is and goes up whole with the expense.
    void aLargeReceiptIsTakenAndSent()
    {
        env->server.on("POST", "/expenses", Reply::json(obj(R"({"data": {"id": 31}})"), 201));
        // 9 × 1024 × 1024 + 7 = 9,437,191 bytes. The odd seven bytes make any cut or padding show
        // up in the size comparison at the end.
        const QByteArray photo(9 * 1024 * 1024 + 7, 'p');
        const QString path = file(QStringLiteral("IMG_20250703_184512.jpg"), photo);
        auto *form = new ExpenseFormScreen(std::nullopt);
        auto result = push(form);
        typeInto(form, "amount", QStringLiteral("640"));
        form->receiptButton()->click();
        auto *dialog = waitForDialog<QFileDialog>(QStringLiteral("receiptFileDialog"));
        QVERIFY(dialog);
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
        QVERIFY(testing::waitUntil([&] { return form->file().has_value(); }));
        QCOMPARE(form->receiptButton()->toolTip(), QStringLiteral("IMG_20250703_184512.jpg"));
        // An empty toast means the form gave no warning about the size.
        QCOMPARE(testing::toastText(form), QString());
        save(form);
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QCOMPARE(env->server.count("POST", "/expenses"), 1);
        const QList<fake::Part> parts = env->server.requests("POST", "/expenses").at(0).parts();
        // The photo is the last part, keeps its picked name and arrives whole, byte for byte in
        // size.
        QCOMPARE(parts.last().name, QStringLiteral("receipt"));
        QCOMPARE(parts.last().fileName, QStringLiteral("IMG_20250703_184512.jpg"));
        QCOMPARE(parts.last().body.size(), photo.size());
    }

    // While the receipt goes up, the save bar tells how far it has gone.
    void anUploadShowsItsProgress()
    {
        // hold lets the request reach the server but keeps back the answer until release(), so the
        // test can look at the form mid-save.
        fake::Gate saved =
            env->server.hold("POST", "/expenses", Reply::json(obj(R"({"message": "ok"})")));
        auto *form = new ExpenseFormScreen(std::nullopt);
        auto result = push(form);
        typeInto(form, "amount", QStringLiteral("18000"));
        // A 2 MiB file makes the upload multipart and large enough to report progress.
        form->setFile(file(QStringLiteral("rent-july.pdf"), QByteArray(2 * 1024 * 1024, 'r')));
        // A QPointer because the bar is a child of the form, which may be destroyed once the save
        // closes it; the pointer then becomes null instead of dangling.
        QPointer<SaveBar> saveBar = bar(form);
        QVERIFY(saveBar);
        QCOMPARE(saveBar->button()->progressText(), QString());
        save(form);
        QVERIFY(saved.waitForArrival());
        // All of it is on the server, whose answer is held.
        QVERIFY(testing::waitUntil(
            [&] { return saveBar->button()->progressText() == QLatin1String("Uploading 100%"); }));
        QVERIFY(saveBar->isBusy());
        saved.release();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        // Afterwards the bar is either gone with the form or shows no progress.
        QVERIFY(!saveBar || saveBar->button()->progressText().isEmpty());
    }

    void validationErrorsStandUnderTheirFields()
    {
        // Every field, plus the receipt, gets its own 422 message.
        env->server.on("POST", "/expenses",
                       Reply::json(obj(R"({"message": "The amount field is required.", "errors": {
                "amount": ["The amount field is required."],
                "expense_date": ["The expense date is not a valid date."],
                "category": ["The selected category is invalid."],
                "mode": ["The mode field is required."],
                "paid_to": ["Too long."], "reference": ["Too long too."],
                "notes": ["Notes are too long."],
                "receipt": ["The receipt must be a file of type: jpg, jpeg, png, pdf."]}})"),
                                   422));
        auto *form = new ExpenseFormScreen(std::nullopt);
        auto result = push(form);
        // Attaching a file makes the request multipart, which is why its parts are inspected
        // below.
        form->setFile(file(QStringLiteral("scan.pdf"), "%PDF"));
        save(form);
        // Waits until the form is no longer busy and exactly one request has been logged.
        QVERIFY(testing::waitUntil([&] { return !form->busy() && env->server.log().size() == 1; }));
        QVERIFY(testing::waitUntil([&] {
            return testing::find<Field>(form, "amount")->errorText() ==
                   QLatin1String("The amount field is required.");
        }));
        // The empty amount went out as an empty text, as one of the upload's parts.
        const QList<fake::Part> parts = env->server.last().parts();
        // Index 2 follows expense_date and category, so this is the amount. Its body is empty
        // rather than the part being left out.
        QCOMPARE(parts.at(2).name, QStringLiteral("amount"));
        QCOMPARE(parts.at(2).body, QByteArray());
        QCOMPARE(testing::find<Field>(form, "expense_date")->errorText(),
                 QStringLiteral("The expense date is not a valid date."));
        QCOMPARE(testing::find<Drop>(form, "category")->errorText(),
                 QStringLiteral("The selected category is invalid."));
        QCOMPARE(testing::find<Drop>(form, "mode")->errorText(),
                 QStringLiteral("The mode field is required."));
        QCOMPARE(testing::find<Field>(form, "paid_to")->errorText(), QStringLiteral("Too long."));
        QCOMPARE(testing::find<Field>(form, "reference")->errorText(),
                 QStringLiteral("Too long too."));
        QCOMPARE(testing::find<Field>(form, "notes")->errorText(),
                 QStringLiteral("Notes are too long."));
        // The receipt has no Field, so its message goes to a separate label.
        auto *receipt = testing::find<QLabel>(form, "receiptError");
        QVERIFY(receipt->isVisible());
        QCOMPARE(receipt->text(),
                 QStringLiteral("The receipt must be a file of type: jpg, jpeg, png, pdf."));
        // The toast shows the top-level message of the 422.
        QCOMPARE(testing::waitForToast(form), QStringLiteral("The amount field is required."));
        // A 422 leaves the form open, with result still pending.
        QCOMPARE(*result, json::value("pending"));
        QVERIFY(form->file().has_value()); // the pick stays for the next try

        // The next save clears the messages first.
        env->server.on("POST", "/expenses",
                       Reply::json(obj(R"({"message": "Too much.", "errors": {
                           "amount": ["The amount may not be greater than 10000000."]}})"),
                                   422));
        // The second 422 names only the amount, so every other message must disappear.
        typeInto(form, "amount", QStringLiteral("99999999"));
        save(form);
        QVERIFY(testing::waitUntil([&] {
            return testing::find<Field>(form, "amount")->errorText() ==
                   QLatin1String("The amount may not be greater than 10000000.");
        }));
        // The receipt label from the first answer is hidden again.
        QVERIFY(!receipt->isVisible());
        QCOMPARE(testing::find<Field>(form, "notes")->errorText(), QString());
        QCOMPARE(env->server.count("POST", "/expenses"), 2);
    }

    void aTypedAmountThatIsNoNumberIsNotSent_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        // Grouping commas and exponents are both refused as not a number, while a negative amount
        // gets its own message.
        QTest::newRow("grouping comma") << "1,500" << DecimalField::notANumber;
        QTest::newRow("exponent") << "1e5" << DecimalField::notANumber;
        QTest::newRow("below zero") << "-40" << DecimalField::belowZero;
    }
    void aTypedAmountThatIsNoNumberIsNotSent()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        env->server.on("POST", "/expenses", Reply::json(obj("{}")));
        auto *form = new ExpenseFormScreen(std::nullopt);
        auto result = push(form);
        typeInto(form, "amount", typed);
        save(form);
        // The message is checked right after the click, with no wait: the check happens before
        // anything could be sent.
        QCOMPARE(testing::find<Field>(form, "amount")->errorText(), answer);
        QVERIFY(testing::settle());
        // Nothing reaches the server, and the form stays open.
        QCOMPARE(env->server.log().size(), 0);
        QCOMPARE(*result, json::value("pending"));
    }

    void failuresKeepTheForm_data()
    {
        QTest::addColumn<int>("fault"); // 0: status 500, 1: dropped connection, 2: refused
        QTest::addColumn<QString>("notice");
        QTest::newRow("server error") << 0 << "Could not save the expense";
        QTest::newRow("no answer") << 1
                                   << "No answer from the server. The expense may have been "
                                      "saved: check the list before saving again.";
        QTest::newRow("server not reached") << 2 << "No internet connection";
    }
    void failuresKeepTheForm()
    {
        QFETCH(int, fault);
        QFETCH(QString, notice);
        if (fault == 0)
            env->server.on("POST", "/expenses",
                           Reply::error(500, QStringLiteral("Could not save the expense")));
        else if (fault == 1)
            env->server.on("POST", "/expenses", Reply::drop());
        else
            Api::setServer(testing::refusedServer());
        auto *form = new ExpenseFormScreen(std::nullopt);
        auto result = push(form);
        typeInto(form, "amount", QStringLiteral("250"));
        const QString picked = file(QStringLiteral("bill.png"), pngBytes());
        form->setFile(picked);
        save(form);
        const QString shown = testing::waitForToast(form);
        // Restored before the first comparison, because a failing QCOMPARE returns at once and
        // would leave later tests on the refused server.
        Api::setServer(env->server.url());
        QCOMPARE(shown, notice);
        QVERIFY(testing::waitUntil([&] { return !form->busy(); }));
        // On every kind of failure the form stays open with the typed amount, the picked file and
        // an enabled save button.
        QCOMPARE(*result, json::value("pending"));
        QCOMPARE(edit(form, "amount")->text(), QStringLiteral("250"));
        QCOMPARE(form->file().value_or(QString()), picked);
        QVERIFY(bar(form)->button()->isEnabled());
    }

    void aSecondPressSendsNothing()
    {
        fake::Gate gate = env->server.hold("POST", "/expenses", Reply::json(obj("{}")));
        auto *form = new ExpenseFormScreen(std::nullopt);
        auto result = push(form);
        typeInto(form, "amount", QStringLiteral("120"));
        save(form);
        // Once the request has arrived, the form and its bar must both report busy.
        QVERIFY(gate.waitForArrival());
        QVERIFY(form->busy());
        QVERIFY(bar(form)->isBusy());
        // A button press, a direct _save and a direct _delete are all tried while the save is
        // running.
        save(form);
        form->_save();
        form->_delete(); // a new expense offers no delete
        QCoreApplication::processEvents();
        QCOMPARE(env->server.log().size(), 1);
        // The server logged one request and the gate saw one arrival, so no second save was sent.
        QCOMPARE(gate.arrived(), 1);
        gate.release();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        // Even after everything settles, there is still just one POST.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/expenses"), 1);
    }

    void anAnswerThatNeverComesLeavesTheOutcomeOpen()
    {
        // No answer is given here; the gate decides what to send when it is released.
        fake::Gate gate = env->server.hold("POST", "/expenses/7");
        auto *form = new ExpenseFormScreen(lightBill());
        auto result = push(form);
        form->setFile(file(QStringLiteral("bill.png"), pngBytes()));
        save(form);
        QVERIFY(gate.waitForArrival());
        // The held request is answered by dropping the connection.
        gate.release(0, Reply::drop());
        QCOMPARE(testing::waitForToast(form),
                 QStringLiteral("No answer from the server. The expense may have been saved: "
                                "check the list before saving again."));
        QVERIFY(testing::waitUntil([&] { return !form->busy(); }));
        QCOMPARE(*result, json::value("pending"));
        // Sent once: the upload is not sent again by the network layer.
        QVERIFY(testing::settle());
        // One POST only: the network layer does not resend the upload after the drop.
        QCOMPARE(env->server.count("POST", "/expenses/7"), 1);
        // Going back asks first, the picked receipt being part of the entry; leaving, the list is
        // read again: it shows whether the change went through.
        navigator->back();
        auto *dialog = waitForDialog<QDialog>(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        QVERIFY(testing::find<QLabel>(dialog, "dialogText")
                    ->text()
                    .contains(QStringLiteral("What you entered in Receipt will be lost.")));
        // Confirming closes the form with true, not null.
        testing::find<QPushButton>(dialog, "yesButton")->click();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QCOMPARE(*result, json::value(true));
    }

    void deleteAsksFirst()
    {
        env->server.on("DELETE", "/expenses/7", Reply::json(obj(R"({"message": "Deleted"})")));
        auto *form = new ExpenseFormScreen(lightBill());
        auto result = push(form);
        // "Cancel" sends nothing.
        form->deleteButton()->click();
        auto *dialog = waitForDialog<QDialog>(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        QCOMPARE(testing::find<QLabel>(dialog, "dialogTitle")->text(),
                 QStringLiteral("Delete expense?"));
        // The question and its text are fixed strings, the same for every expense.
        QCOMPARE(testing::find<QLabel>(dialog, "dialogText")->text(),
                 QStringLiteral("This entry will be removed."));
        // A second press while the question is open asks nothing more.
        form->_delete();
        testing::find<QPushButton>(dialog, "cancelButton")->click();
        // Waits until the question has closed before counting requests.
        QVERIFY(testing::waitUntil([] { return !topLevel<QDialog>("confirmDialog"); }));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("DELETE", "/expenses/7"), 0);

        form->deleteButton()->click();
        dialog = waitForDialog<QDialog>(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        // Confirming sends exactly one DELETE and closes the form with true.
        testing::find<QPushButton>(dialog, "yesButton")->click();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QCOMPARE(*result, json::value(true));
        QCOMPARE(env->server.count("DELETE", "/expenses/7"), 1);
    }

    void aFailedDeleteKeepsTheForm()
    {
        env->server.on("DELETE", "/expenses/7",
                       Reply::error(409, QStringLiteral("This expense is locked.")));
        auto *form = new ExpenseFormScreen(lightBill());
        auto result = push(form);
        form->deleteButton()->click();
        auto *dialog = waitForDialog<QDialog>(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        testing::find<QPushButton>(dialog, "yesButton")->click();
        // The toast shows the server's own message for the refusal.
        QCOMPARE(testing::waitForToast(form), QStringLiteral("This expense is locked."));
        // The delete button comes back after the failure, so the user can try again.
        QVERIFY(testing::waitUntil([&] { return form->deleteButton()->isEnabled(); }));
        QCOMPARE(*result, json::value("pending"));
        // A refusal changed nothing: back is back.
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return !result->is_string(); }));
        // Back after a refused delete closes with null, without asking first.
        QCOMPARE(*result, json::value());
    }

    void aRunningDeleteBlocksTheSave()
    {
        fake::Gate gate = env->server.hold("DELETE", "/expenses/7");
        auto *form = new ExpenseFormScreen(lightBill());
        auto result = push(form);
        form->deleteButton()->click();
        auto *dialog = waitForDialog<QDialog>(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        testing::find<QPushButton>(dialog, "yesButton")->click();
        QVERIFY(gate.waitForArrival());
        // While the DELETE is held, the delete button stays disabled.
        QVERIFY(!form->deleteButton()->isEnabled());
        // Neither the save bar nor a direct _delete starts anything more, and no second question
        // opens.
        save(form);
        form->_delete();
        QCoreApplication::processEvents();
        QCOMPARE(env->server.log().size(), 1);
        QVERIFY(!topLevel<QDialog>(QStringLiteral("confirmDialog")));
        // No answer: the outcome is unknown, the form stays.
        gate.release(0, Reply::drop());
        QCOMPARE(testing::waitForToast(form),
                 QStringLiteral("No answer from the server. The expense may be deleted already: "
                                "refresh Expenses to see whether it is still there."));
        QVERIFY(testing::waitUntil([&] { return form->deleteButton()->isEnabled(); }));
        QCOMPARE(*result, json::value("pending"));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("DELETE", "/expenses/7"), 1);
        // "May have been deleted": going back reloads the list.
        navigator->back();
        // Compared with no wait: back is expected to close the form at once, with true and no
        // question, because the delete may have gone through.
        QCOMPARE(*result, json::value(true));
    }

    // An expense the server sent without its id has no address to be saved to: no Save, and
    // the form says why.
    void anExpenseWithoutIdCannotBeSaved()
    {
        json::object expense = lightBill();
        expense.erase("id");
        auto *form = new ExpenseFormScreen(expense);
        auto result = push(form);
        // Without an id, canSave() is false, the note explains why, the save button is off, and no
        // delete is offered.
        QVERIFY(!form->canSave());
        auto *why = testing::find<QLabel>(form, "noIdNote");
        QVERIFY(why && why->isVisible());
        QCOMPARE(why->text(), QStringLiteral("This expense came without its id from the server, "
                                             "so it cannot be changed here. Refresh the list and "
                                             "open it again."));
        QVERIFY(!bar(form)->button()->isEnabled());
        QVERIFY(!form->deleteButton());
        // Both the button and a direct _save send nothing.
        save(form);
        form->_save();
        QVERIFY(testing::settle());
        QCOMPARE(env->server.log().size(), 0);
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return !result->is_string(); }));
        // Back closes with null and without a question, since nothing can be saved anyway.
        QCOMPARE(*result, json::value());
    }

    void pickingTheDate()
    {
        env->server.on("POST", "/expenses", Reply::json(obj("{}")));
        auto *form = new ExpenseFormScreen(std::nullopt);
        auto result = push(form);
        QLineEdit *date = edit(form, "expense_date");
        date->setFocus();
        // Return on the read-only date field opens the picker; a mouse click does the same below.
        QTest::keyClick(date, Qt::Key_Return);
        auto *dialog = waitForDialog<QDialog>(QStringLiteral("datePicker"));
        QVERIFY(dialog);
        auto *calendar = testing::find<QCalendarWidget>(dialog, "calendar");
        // The lower bound is fixed, and the upper bound is the pinned today, so no future date can
        // be picked.
        QCOMPARE(calendar->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2025, 7, 14));
        QCOMPARE(calendar->selectedDate(), QDate(2025, 7, 14));
        // Cancelling changes nothing.
        dialog->reject();
        QVERIFY(testing::waitUntil([] { return !topLevel<QDialog>("datePicker"); }));
        // Rejecting the picker leaves the date as it was.
        QCOMPARE(form->date(), QDate(2025, 7, 14));

        QTest::mouseClick(date, Qt::LeftButton);
        dialog = waitForDialog<QDialog>(QStringLiteral("datePicker"));
        QVERIFY(dialog);
        testing::find<QCalendarWidget>(dialog, "calendar")->setSelectedDate(QDate(2025, 6, 28));
        // Confirmed through the dialog's own OK button.
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(testing::waitUntil([&] { return form->date() == QDate(2025, 6, 28); }));
        QCOMPARE(date->text(), QStringLiteral("28 Jun 2025"));
        typeInto(form, "amount", QStringLiteral("75"));
        save(form);
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        const fake::Request sent = env->server.last();
        // With no file the save is JSON, so the picked date is read back in ISO form from the sent
        // object.
        QCOMPARE(sent.object().at("expense_date").as_string(), "2025-06-28");
    }

    void storedReceipts_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<bool>("image");
        // A PDF type, in any letter case, sends the bytes to the share service and shows nothing.
        // Any other type, or none at all, opens the viewer, which decides from the bytes
        // themselves.
        QTest::newRow("a PDF is shared, never shown")
            << QByteArray("application/pdf") << true << false;
        QTest::newRow("upper-case PDF type") << QByteArray("Application/PDF") << true << false;
        QTest::newRow("a PNG is shown") << QByteArray("image/png") << false << true;
        QTest::newRow("a JPEG type with PNG bytes is shown")
            << QByteArray("image/jpeg") << false << true;
        QTest::newRow("no type, readable image") << QByteArray() << false << true;
    }
    void storedReceipts()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(bool, shared);
        QFETCH(bool, image);
        // The PDF rows serve PDF-like bytes; every other row serves a real PNG.
        const QByteArray bytes = shared ? QByteArray("%PDF-1.4 receipt") : pngBytes();
        Reply reply = Reply::raw(200, bytes, contentType);
        env->server.on("GET", "/expenses/7/receipt", reply);
        auto *form = new ExpenseFormScreen(lightBill());
        push(form);
        form->viewButton()->click();
        if (shared) {
            QVERIFY(testing::waitUntil([&] { return sharer.shared.size() == 1; }));
            QCOMPARE(sharer.shared.first().first, bytes);
            // The shared file name is made from the expense id.
            QCOMPARE(sharer.shared.first().second, QStringLiteral("receipt-7.pdf"));
            QVERIFY(!topLevel<ReceiptDialog>(QStringLiteral("receiptDialog")));
            // After a share the View button becomes usable again.
            QVERIFY(testing::waitUntil([&] { return form->viewButton()->isEnabled(); }));
        } else {
            auto *dialog = waitForDialog<ReceiptDialog>(QStringLiteral("receiptDialog"));
            QVERIFY(dialog);
            QCOMPARE(dialog->showsImage(), image);
            QVERIFY(sharer.shared.isEmpty());
            // A second press while it is open fetches nothing more.
            form->_view();
            QCOMPARE(env->server.count("GET", "/expenses/7/receipt"), 1);
            testing::find<QPushButton>(dialog, "closeButton")->click();
            QVERIFY(testing::waitUntil([] { return !topLevel<ReceiptDialog>("receiptDialog"); }));
        }
        // The download carries the sign-in only, not the JSON headers.
        const fake::Request r = env->server.requests("GET", "/expenses/7/receipt").last();
        QVERIFY(r.header("accept").isEmpty());
    }

    void aSecondViewWhileFetchingFetchesNothing()
    {
        fake::Gate gate = env->server.hold("GET", "/expenses/7/receipt",
                                           Reply::raw(200, pngBytes(), "image/png"));
        auto *form = new ExpenseFormScreen(lightBill());
        push(form);
        form->viewButton()->click();
        QVERIFY(gate.waitForArrival());
        // The View button stays disabled while the fetch runs, and a direct _view is ignored.
        QVERIFY(!form->viewButton()->isEnabled());
        form->_view();
        QCoreApplication::processEvents();
        QCOMPARE(gate.arrived(), 1);
        gate.release();
        auto *dialog = waitForDialog<ReceiptDialog>(QStringLiteral("receiptDialog"));
        QVERIFY(dialog);
        QVERIFY(dialog->showsImage());
        dialog->reject(); // Esc
        QVERIFY(testing::waitUntil([&] { return form->viewButton()->isEnabled(); }));
        QCOMPARE(env->server.count("GET", "/expenses/7/receipt"), 1);
    }

    void imageViewerZooms()
    {
        // An 800 by 1200 image in a 400 by 500 dialog can only fit below zoom 1.
        QImage picture(800, 1200, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        auto *dialog = new ReceiptDialog(bytes);
        dialog->resize(400, 500);
        dialog->show();
        ReceiptImageView *view = dialog->imageView();
        QVERIFY(view);
        QVERIFY(testing::waitUntil([&] { return view->zoom() < 1.0; })); // fitted into the view
        const double fitted = view->zoom();
        // Plus zooms in, and 0 goes back to exactly the fitted zoom.
        QTest::keyClick(view, Qt::Key_Plus);
        QVERIFY(view->zoom() > fitted);
        QTest::keyClick(view, Qt::Key_0);
        QCOMPARE(view->zoom(), fitted);
        // Sixty doublings from the fitted zoom would grow it by 2^60. Instead, the zoom is
        // expected to stop at 12.0.
        for (int i = 0; i < 60; ++i)
            view->zoomBy(2);
        QCOMPARE(view->zoom(), 12.0); // bounded
        // The dialog was created without a parent, so the test deletes it itself.
        delete dialog;

        ReceiptDialog unreadable(QByteArray("not an image"));
        // Bytes that do not decode show a label instead of an image view.
        QVERIFY(!unreadable.showsImage());
        QVERIFY(testing::find<QLabel>(&unreadable, "unreadableReceipt"));
    }

    void receiptFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");
        QTest::newRow("not found") << 404 << "Could not download the file (404)";
        // A download signs nobody out, so its 401 and 403 are said like any other failure.
        QTest::newRow("401") << 401 << "Could not download the file (401)";
        QTest::newRow("403") << 403 << "Could not download the file (403)";
        QTest::newRow("server error") << 503 << "Could not download the file (503)";
    }
    void receiptFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, notice);
        // The JSON body's message is not shown: the notice is built from the status code alone.
        env->server.on(
            "GET", "/expenses/7/receipt",
            Reply::raw(status, QByteArray("{\"message\":\"gone\"}"), "application/json"));
        auto *form = new ExpenseFormScreen(lightBill());
        auto result = push(form);
        form->viewButton()->click();
        QCOMPARE(testing::waitForToast(form), notice);
        QVERIFY(sharer.shared.isEmpty());
        QVERIFY(!topLevel<ReceiptDialog>(QStringLiteral("receiptDialog")));
        QVERIFY(testing::waitUntil([&] { return form->viewButton()->isEnabled(); }));
        // result still pending and nav::isOpen both confirm the form stayed open.
        QCOMPARE(*result, json::value("pending")); // no sign-out, the form stays
        QVERIFY(nav::isOpen(form));
    }

    void aReceiptThatNeverArrivesIsANetworkFailure()
    {
        // Pointed at a refusing server so the download fails to connect; any non-empty toast is
        // accepted.
        Api::setServer(testing::refusedServer());
        auto *form = new ExpenseFormScreen(lightBill());
        push(form);
        form->viewButton()->click();
        const QString shown = testing::waitForToast(form);
        // Restored before any check, so a failure here cannot leave later tests on the refused
        // server.
        Api::setServer(env->server.url());
        QVERIFY2(!shown.isEmpty(), qPrintable(shown));
        QVERIFY(sharer.shared.isEmpty());
    }
};

// Creates the application object that the widget tests need and runs every private slot in turn,
// with init and cleanup around each one.
QTEST_MAIN(TestExpenseForm)
#include "tst_expense_form.moc"
