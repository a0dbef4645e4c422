// The shop settings against the fake server: the load with the device copy of the payment
// details, the multipart save (parts, order, trimming, logo), the server's field errors, an
// empty answer, a failed load with retry, and the notes that follow the typing.

#include "base/format.h"
#include "components/drop.h"
#include "components/error_view.h"
#include "components/field.h"
#include "components/save_bar.h"
#include "invoice/invoice_pdf.h"
#include "screens/settings/data/settings_form.h"
#include "screens/settings/settings_header.h"
#include "screens/settings/settings_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using fake::Reply;

namespace {

// The full record the fake server stores for the shop, holding every key the save sends, with an
// empty logo_url. Tests copy it and change single keys to build their own replies.
json::object record()
{
    return json::object{{"shop_name", "Sai Mobiles"},
                        {"owner_name", "Ravi Kumar"},
                        {"mobile", "9876543210"},
                        {"alt_mobile", "9123456780"},
                        {"email", "sai@example.in"},
                        {"address", "12 MG Road"},
                        {"city", "Pune"},
                        {"pincode", "411001"},
                        {"state_code", "27"},
                        {"gstin", "27ABCDE1234F1Z0"},
                        {"logo_url", ""},
                        {"invoice_prefix", "SM"},
                        {"invoice_terms", "Goods once sold will not be taken back."},
                        {"upi_id", "saimobiles@okhdfcbank"},
                        {"bank_details", "HDFC 5010 0123 4567, HDFC0001234"}};
}

// Part names in the order the request carried them, so a comparison of the list checks the order
// as well as which parts were sent.
QStringList names(const QList<fake::Part> &parts)
{
    QStringList out;
    for (const fake::Part &p : parts)
        out << p.name;
    return out;
}

// Returns the body of the first part with this name as UTF-8 text. The marker "<absent>" comes
// back when no part has the name, which lets a data row tell a missing part from one sent empty,
// as remove_logo needs.
QString partText(const QList<fake::Part> &parts, const QString &name)
{
    for (const fake::Part &p : parts)
        if (p.name == name)
            return QString::fromUtf8(p.body);
    return QStringLiteral("<absent>");
}

// Writes empty strings for all three keys of the device copy, so payment details saved by one test
// cannot fill the next test's form. It runs in both init and cleanup.
void clearLocalPayment()
{
    InvoicePdf::saveLocalPayment(
        json::object{{"upi_id", ""}, {"bank_details", ""}, {"invoice_terms", ""}});
}

} // namespace

// Every test starts from a reset fake server, an empty device payment copy, two states in Meta and
// a shop named "Old". Each test opens its own navigator through open().
class TestSettings : public QObject {
    Q_OBJECT
    testing::Env env;
    // A guarded pointer, so cleanup can tell whether this test opened a screen at all. It reads
    // null when no screen was opened or when the navigator has been deleted.
    QPointer<nav::Navigator> navigator;
    // Holds the logo image written by logoFile(). The directory is removed together with the test
    // object.
    QTemporaryDir dir;

    // Shows the screen at 1366×820 without waiting for the load to end. Tests of a failed load
    // call this directly, since the form never appears for them.
    SettingsScreen *open()
    {
        auto *screen = new SettingsScreen();
        navigator = new nav::Navigator();
        navigator->push(screen);
        testing::showInWindow(navigator, 1366, 820);
        return screen;
    }
    // On timeout this only warns and returns the screen anyway, so the calling test's own checks
    // are what fail, and the warning names the view that was shown instead.
    SettingsScreen *openLoaded()
    {
        SettingsScreen *s = open();
        if (!testing::waitUntil([s] { return s->shownView() == QLatin1String("form"); }))
            qWarning() << "settings did not load:" << s->shownView();
        return s;
    }
    // Clicks the save bar's button as a user would, so the screen's own checks run, such as
    // refusing a second save while one is under way.
    void save(SettingsScreen *s) { QTest::mouseClick(s->saveBar()->button(), Qt::LeftButton); }
    // A 64×64 solid image saved as logo.png. logoParts checks that the uploaded part carries this
    // file name and a non-empty body.
    QString logoFile()
    {
        const QString path = dir.filePath(QStringLiteral("logo.png"));
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        image.save(path);
        return path;
    }

private Q_SLOTS:
    // The two states give the state drop its "27" and "29" entries, and
    // theShopsGstinIsTheServersToJudge later finds "29 - Karnataka" by that text. The shop name
    // "Old" lets a failed load show that Shop was left untouched.
    void init()
    {
        env->reset();
        clearLocalPayment();
        Meta::data = json::object{
            {"states", json::array{json::object{{"code", "27"}, {"name", "Maharashtra"}},
                                   json::object{{"code", "29"}, {"name", "Karnataka"}}}}};
        Shop::set(
            json::object{{"data", json::object{{"shop_name", "Old"}, {"mobile", "9876543210"}}}});
    }
    // The window is closed only when this test opened a screen. The device copy is cleared again
    // because a save writes to it.
    void cleanup()
    {
        if (navigator)
            navigator->window()->close();
        clearLocalPayment();
    }

    // The load fills four places from one GET: the form fields, the state drop, the shared Shop
    // data and the header. In the header the name is upper-cased and the mobile gains a "+91 "
    // prefix. Focus lands in the shop name field, so the keyboard can start typing at once.
    void loadFillsFormAndShop()
    {
        env->server.on("GET", "/settings", Reply::json(json::object{{"data", record()}}));
        SettingsScreen *s = openLoaded();
        QCOMPARE(s->field("shop_name")->text(), QStringLiteral("Sai Mobiles"));
        QCOMPARE(s->field("bank_details")->text(),
                 QStringLiteral("HDFC 5010 0123 4567, HDFC0001234"));
        QCOMPARE(s->stateCode(), std::optional<QString>(QStringLiteral("27")));
        QCOMPARE(s->stateDrop()->value(), json::value("27"));
        QCOMPARE(common::str(Shop::data, "city"), QStringLiteral("Pune"));
        QCOMPARE(s->header()->nameLabel()->fullText(), QStringLiteral("SAI MOBILES"));
        QCOMPARE(s->header()->mobileLabel()->text(), QStringLiteral("+91 9876543210"));
        QVERIFY(s->saveBar()->isVisible());
        QVERIFY(s->field("shop_name")->editor()->hasFocus());
        // A count of exactly one shows that opening the screen loads the settings once and does
        // not fetch them a second time.
        QCOMPARE(env->server.requests("GET", "/settings").size(), 1);
    }

    // The device copy fills only what the server left empty.
    void devicePaymentCopy_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("shown");
        // "<absent>" and "<null>" are markers that devicePaymentCopy turns into a missing key and
        // a JSON null. Every other value is sent as text, empty included.
        QTest::newRow("server has none") << "<absent>"
                                         << "shop@ybl"
                                         << "shop@ybl";
        QTest::newRow("server null") << "<null>"
                                     << "shop@ybl"
                                     << "shop@ybl";
        QTest::newRow("server empty") << ""
                                      << "shop@ybl"
                                      << "shop@ybl";
        QTest::newRow("server wins") << "srv@okaxis"
                                     << "shop@ybl"
                                     << "srv@okaxis";
        QTest::newRow("neither") << "<absent>"
                                 << ""
                                 << "";
    }
    // The record is served bare, with upi_id first erased and then set according to the row. In
    // the "server empty" row the server sends "" while the device holds "shop@ybl", and the field
    // shows "shop@ybl". In the "server wins" row the server's "srv@okaxis" is shown instead.
    // Shop::data must always agree with the field.
    void devicePaymentCopy()
    {
        QFETCH(QString, server);
        QFETCH(QString, device);
        QFETCH(QString, shown);
        InvoicePdf::saveLocalPayment(json::object{
            {"upi_id", json::js(device)}, {"bank_details", ""}, {"invoice_terms", ""}});
        json::object rec = record();
        rec.erase("upi_id");
        if (server == QLatin1String("<null>"))
            rec["upi_id"] = nullptr;
        else if (server != QLatin1String("<absent>"))
            rec["upi_id"] = json::js(server);
        env->server.on("GET", "/settings", Reply::json(rec)); // bare, without "data"
        SettingsScreen *s = openLoaded();
        QCOMPARE(s->field("upi_id")->text(), shown);
        QCOMPARE(common::str(Shop::data, "upi_id"), shown);
    }

    // A failed load, and one that brings no settings at all, show the error with "Retry" and no
    // form: saving a form of blanks would wipe the shop's profile on the server.
    void loadFailureShowsRetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        const QString unexpected = QStringLiteral("Unexpected reply from the server");
        QTest::newRow("server error")
            << 500 << QByteArray(R"({"message":"Server is down"})") << "Server is down";
        // A status of 200 alone is not enough: an object with neither a data record nor any
        // settings fields in it counts as a failed load too.
        QTest::newRow("empty record") << 200 << QByteArray("{}") << unexpected;
        QTest::newRow("data null") << 200 << QByteArray(R"({"data":null})") << unexpected;
        QTest::newRow("data empty") << 200 << QByteArray(R"({"data":{}})") << unexpected;
        QTest::newRow("no body") << 200 << QByteArray() << unexpected;
        QTest::newRow("a list") << 200 << QByteArray("[]") << unexpected;
    }
    // Every row ends on the error view with the save bar hidden. The route is then replaced before
    // Retry is pressed, so the second GET brings a full record. A count of two proves that Retry
    // sends a fresh request and does not reuse the first answer.
    void loadFailureShowsRetry()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        // The body is sent exactly as given, which makes the empty and malformed bodies of the
        // rows possible.
        env->server.on("GET", "/settings", Reply::raw(status, body, "application/json"));
        SettingsScreen *s = open();
        QVERIFY(testing::waitUntil([s] { return s->shownView() == QLatin1String("error"); }));
        QVERIFY(!s->saveBar()->isVisible());
        auto *error = s->findChild<ErrorView *>();
        QVERIFY(error);
        QCOMPARE(error->message(), shown);
        // A failed load must leave the shop data as it was before the screen opened.
        QCOMPARE(common::str(Shop::data, "shop_name"), QStringLiteral("Old"));
        env->server.on("GET", "/settings", Reply::json(json::object{{"data", record()}}));
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        QVERIFY(testing::waitUntil([s] { return s->shownView() == QLatin1String("form"); }));
        QCOMPARE(s->field("owner_name")->text(), QStringLiteral("Ravi Kumar"));
        QCOMPARE(env->server.requests("GET", "/settings").size(), 2);
    }

    // The name is cleared and then typed with blanks around it, and the city is set with blanks
    // around it. The POST must be multipart with thirteen parts in a fixed order: state_code
    // first, no mobile part and no logo part, and every value trimmed. The stored record in the
    // reply then replaces the fields, Shop and the device copy.
    void saveSendsTrimmedPartsAndShowsStored()
    {
        env->server.on("GET", "/settings", Reply::json(json::object{{"data", record()}}));
        json::object stored = record();
        stored["shop_name"] = "Sai Mobiles & Repairs";
        stored["upi_id"] = ""; // the server keeps none; the device value stays empty too
        env->server.on(
            "POST", "/settings",
            Reply::json(json::object{{"message", "Settings updated"}, {"data", stored}}));
        SettingsScreen *s = openLoaded();
        // The field is emptied first so the typed text replaces the loaded name instead of being
        // added to it.
        s->field("shop_name")->setText(QString());
        testing::type(s->field("shop_name")->editor(), QStringLiteral("  Sai Mobiles & Repairs  "));
        s->field("upi_id")->setText(QString());
        s->field("city")->setText(QStringLiteral(" Pune "));
        save(s);
        QVERIFY(testing::waitUntil(
            [&] { return env->server.requests("POST", "/settings").size() == 1; }));
        QCOMPARE(testing::waitForToast(s), QStringLiteral("Settings saved"));

        const QList<fake::Part> parts = env->server.requests("POST", "/settings").at(0).parts();
        QCOMPARE(names(parts),
                 (QStringList{"state_code", "shop_name", "owner_name", "address", "city", "pincode",
                              "alt_mobile", "email", "gstin", "invoice_prefix", "invoice_terms",
                              "upi_id", "bank_details"}));
        QCOMPARE(partText(parts, "state_code"), QStringLiteral("27"));
        QCOMPARE(partText(parts, "shop_name"), QStringLiteral("Sai Mobiles & Repairs"));
        QCOMPARE(partText(parts, "city"), QStringLiteral("Pune"));
        // The cleared UPI id is still sent, as an empty part. Had it been left out, partText would
        // return "<absent>".
        QCOMPARE(partText(parts, "upi_id"), QString());

        QCOMPARE(s->field("shop_name")->text(), QStringLiteral("Sai Mobiles & Repairs"));
        QCOMPARE(s->field("city")->text(), QStringLiteral("Pune"));
        QCOMPARE(common::str(Shop::data, "shop_name"), QStringLiteral("Sai Mobiles & Repairs"));
        QCOMPARE(common::str(Shop::data, "upi_id"), QString());
        // The device copy is taken from the reply. upi_id is empty because the server stored none,
        // while bank_details and invoice_terms keep record()'s values.
        const json::object local = InvoicePdf::localPayment();
        QCOMPARE(common::str(local, "upi_id"), QString());
        QCOMPARE(common::str(local, "bank_details"),
                 QStringLiteral("HDFC 5010 0123 4567, HDFC0001234"));
        QCOMPARE(common::str(local, "invoice_terms"),
                 QStringLiteral("Goods once sold will not be taken back."));
    }

    // "remove" drops the logo; "pick" chooses a new file, after a removal or not.
    void logoParts_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QString>("removeLogo");
        QTest::addColumn<bool>("file");
        QTest::newRow("nothing") << false << false << "<absent>" << false;
        QTest::newRow("removed") << true << false << "1" << false;
        QTest::newRow("removed then picked") << true << true << "<absent>" << true;
        QTest::newRow("picked") << false << true << "<absent>" << true;
    }
    // A stored logo_url makes the header show its remove button. In the "removed then picked" row,
    // remove and pick are both true, so !remove || pick is true and the button stays visible. The
    // request then carries the new file and no remove_logo part. A lone removal sends remove_logo
    // "1" and no file.
    void logoParts()
    {
        QFETCH(bool, remove);
        QFETCH(bool, pick);
        QFETCH(QString, removeLogo);
        QFETCH(bool, file);
        json::object rec = record();
        rec["logo_url"] = "http://127.0.0.1:1/logo.png";
        env->server.on("GET", "/settings", Reply::json(json::object{{"data", rec}}));
        env->server.on("POST", "/settings", Reply::json(json::object{{"data", record()}}));
        SettingsScreen *s = openLoaded();
        QVERIFY(s->header()->removeButton()->isVisible());
        if (remove) {
            QTest::mouseClick(s->header()->removeButton(), Qt::LeftButton);
            QVERIFY(s->logoRemoved());
        }
        // The path goes straight to _pickedLogo, and no file dialog is opened.
        if (pick)
            s->_pickedLogo(logoFile());
        QCOMPARE(s->header()->removeButton()->isVisible(), !remove || pick);
        save(s);
        QVERIFY(testing::waitUntil(
            [&] { return env->server.requests("POST", "/settings").size() == 1; }));
        QCOMPARE(testing::waitForToast(s), QStringLiteral("Settings saved"));
        const QList<fake::Part> parts = env->server.requests("POST", "/settings").at(0).parts();
        QCOMPARE(partText(parts, "remove_logo"), removeLogo);
        bool hasFile = false;
        for (const fake::Part &p : parts)
            if (p.name == QLatin1String("logo")) {
                hasFile = true;
                QCOMPARE(p.fileName, QStringLiteral("logo.png"));
                QVERIFY(!p.body.isEmpty());
            }
        QCOMPARE(hasFile, file);
        // After a successful save both the picked file and the removal are cleared, so a further
        // save would send neither of them.
        QVERIFY(!s->pickedLogo());
        QVERIFY(!s->logoRemoved());
    }

    // A 422 reply fills in the field errors. Only the first message of each field is shown, which
    // is why "second" never appears. The logo error is shown in the header and the state_code
    // error under the state drop. Fields the server did not name get no error.
    void invalidShowsErrorsAndKeepsTyping()
    {
        env->server.on("GET", "/settings", Reply::json(json::object{{"data", record()}}));
        env->server.on(
            "POST", "/settings",
            Reply::json(
                json::object{
                    {"message", "The given data was invalid."},
                    {"errors",
                     json::object{{"gstin", json::array{"GSTIN must match the state.", "second"}},
                                  {"logo", json::array{"The logo is too large."}},
                                  {"state_code", json::array{"Choose the state."}}}}},
                422));
        SettingsScreen *s = openLoaded();
        s->field("gstin")->setText(QStringLiteral("27AAPFU0939F1ZV"));
        s->field("owner_name")->setText(QStringLiteral("Ravi K"));
        save(s);
        QCOMPARE(testing::waitForToast(s), QStringLiteral("The given data was invalid."));
        QCOMPARE(s->field("gstin")->errorText(), QStringLiteral("GSTIN must match the state."));
        QCOMPARE(s->header()->errorText(), QStringLiteral("The logo is too large."));
        QCOMPARE(s->stateDrop()->errorText(), QStringLiteral("Choose the state."));
        QCOMPARE(s->field("owner_name")->errorText(), QString());
        // The typed values stay in the fields. Shop still holds the stored GSTIN, because a
        // refused save updates nothing.
        QCOMPARE(s->field("gstin")->text(), QStringLiteral("27AAPFU0939F1ZV"));
        QCOMPARE(s->field("owner_name")->text(), QStringLiteral("Ravi K"));
        QCOMPARE(common::str(Shop::data, "gstin"), QStringLiteral("27ABCDE1234F1Z0"));
        QVERIFY(!s->busy());
    }

    // What the server holds is shown whole, also past a field's limit; the limit holds for
    // typing, and a save sends every value the user left alone as it is stored, whole.
    void longStoredValuesAreShownAndSentWhole()
    {
        // The bank phrase is 27 characters and ends in a blank. Repeated 12 times it gives 324
        // characters, more than the field lets anyone type. The alternate mobile has blanks and a
        // +91 prefix, and the invoice prefix is longer than usual.
        json::object rec = record();
        const QString bank = QStringLiteral("HDFC Bank, MG Road branch. ").repeated(12);
        rec["alt_mobile"] = "+91 98765 43210";
        rec["invoice_prefix"] = "VELMORA-24";
        rec["bank_details"] = json::js(bank);
        env->server.on("GET", "/settings", Reply::json(json::object{{"data", rec}}));
        env->server.on("POST", "/settings", Reply::json(json::object{{"data", rec}}));
        SettingsScreen *s = openLoaded();
        QCOMPARE(s->field("alt_mobile")->text(), QStringLiteral("+91 98765 43210"));
        QCOMPARE(s->field("invoice_prefix")->text(), QStringLiteral("VELMORA-24"));
        QCOMPARE(s->field("bank_details")->text(), bank);

        // Typing never lengthens a value past its limit, also not a longer stored one.
        QLineEdit *prefix = s->field("invoice_prefix")->lineEdit();
        // The cursor goes to the end so that the typed character would be appended, which is the
        // case the length limit must stop.
        prefix->setFocus();
        prefix->end(false);
        testing::type(prefix, QStringLiteral("X"));
        QCOMPARE(s->field("invoice_prefix")->text(), QStringLiteral("VELMORA-24"));
        auto *bankEditor = s->field("bank_details")->textEdit();
        bankEditor->setFocus();
        bankEditor->moveCursor(QTextCursor::End);
        testing::type(bankEditor, QStringLiteral("Z"));
        QCOMPARE(s->field("bank_details")->text(), bank);

        // Only the city changes; the long values go out as they were stored.
        QLineEdit *city = s->field("city")->lineEdit();
        city->setFocus();
        // Selecting everything first lets "Nashik" replace the stored city instead of being added
        // to it.
        city->selectAll();
        testing::type(city, QStringLiteral("Nashik"));
        save(s);
        QVERIFY(testing::waitUntil([&] { return env->server.count("POST", "/settings") == 1; }));
        const QList<fake::Part> parts = env->server.requests("POST", "/settings").at(0).parts();
        QCOMPARE(partText(parts, "city"), QStringLiteral("Nashik"));
        QCOMPARE(partText(parts, "alt_mobile"), QStringLiteral("+91 98765 43210"));
        QCOMPARE(partText(parts, "invoice_prefix"), QStringLiteral("VELMORA-24"));
        // The save trims values, so the long stored value goes out whole except for its final
        // blank.
        QCOMPARE(partText(parts, "bank_details"), bank.trimmed());
        // The stored alternate mobile, with its blanks and prefix, gets no error after the save.
        QCOMPARE(s->field("alt_mobile")->errorText(), QString());
    }

    // A stored GSTIN of any form is shown and sent as it is: the server judges it, and a change
    // of the logo alone is not stopped by it. Typing another state's GSTIN leaves the state as it
    // was; the server's refusal stands under the state, and goes when the form is sent again.
    void theShopsGstinIsTheServersToJudge()
    {
        // The first save sends the stored GSTIN unchanged and shows no error of its own. After
        // that, the GSTIN typed in lower case shows upper-cased, and the state stays "27". The
        // server's refusal appears under the state drop and stays there when 29 is chosen. Only a
        // third save clears it, and that save sends state_code "29".
        json::object rec = record();
        rec["gstin"] = "27ABCDE1234F1Z5";
        env->server.on("GET", "/settings", Reply::json(json::object{{"data", rec}}));
        env->server.on("POST", "/settings", Reply::json(json::object{{"data", rec}}));
        SettingsScreen *s = openLoaded();
        QCOMPARE(s->field("gstin")->text(), QStringLiteral("27ABCDE1234F1Z5"));
        save(s);
        QVERIFY(testing::waitUntil([&] { return env->server.count("POST", "/settings") == 1; }));
        QCOMPARE(partText(env->server.requests("POST", "/settings").at(0).parts(), "gstin"),
                 QStringLiteral("27ABCDE1234F1Z5"));
        QCOMPARE(s->field("gstin")->errorText(), QString());
        QCOMPARE(testing::waitForToast(s), QStringLiteral("Settings saved"));
        // The next save must not start while this one is busy, or it would be refused as in
        // onePressOneRequest.
        QVERIFY(testing::waitUntil([&] { return !s->saveBar()->isBusy(); }));

        const QString said = QStringLiteral("This GSTIN is of state 29, not of state 27.");
        // From here on, the POST route answers the second save with a refusal against state_code
        // only.
        env->server.on(
            "POST", "/settings",
            Reply::json(
                json::object{{"message", "The given data was invalid."},
                             {"errors", json::object{{"state_code", json::array{json::js(said)}}}}},
                422));
        QLineEdit *gstin = s->field("gstin")->lineEdit();
        gstin->setFocus();
        gstin->selectAll();
        // keyClicks sends real key events, so the field's own upper-casing is what turns the typed
        // text into capitals.
        QTest::keyClicks(gstin, QStringLiteral("29aagcd2468m1z4"));
        QCOMPARE(s->field("gstin")->text(), QStringLiteral("29AAGCD2468M1Z4"));
        QCOMPARE(common::str(s->stateDrop()->value()), QStringLiteral("27"));
        QCOMPARE(s->stateCode().value_or(QString()), QStringLiteral("27"));
        save(s);
        QCOMPARE(testing::waitForToast(s), QStringLiteral("The given data was invalid."));
        QCOMPARE(s->stateDrop()->errorText(), said);
        // The second POST carries the newly typed GSTIN with the state left at "27".
        const QList<fake::Part> parts = env->server.requests("POST", "/settings").at(1).parts();
        QCOMPARE(partText(parts, "gstin"), QStringLiteral("29AAGCD2468M1Z4"));
        QCOMPARE(partText(parts, "state_code"), QStringLiteral("27"));

        // The route is switched back to success for the third save.
        env->server.on("POST", "/settings", Reply::json(json::object{{"data", record()}}));
        QComboBox *combo = s->stateDrop()->combo();
        combo->setCurrentIndex(combo->findText(QStringLiteral("29 - Karnataka")));
        // setCurrentIndex does not emit activated, which Qt emits only on user interaction, so the
        // test emits it itself to stand in for the user's choice.
        Q_EMIT combo->activated(combo->currentIndex());
        // Chosen, the message stays until the form is sent again.
        QCOMPARE(s->stateDrop()->errorText(), said);
        save(s);
        // Waiting for the third POST means its answer has arrived, after which the refusal under
        // the state drop must be gone.
        QVERIFY(testing::waitUntil([&] { return env->server.count("POST", "/settings") == 3; }));
        QCOMPARE(s->stateDrop()->errorText(), QString());
        QCOMPARE(partText(env->server.requests("POST", "/settings").at(2).parts(), "state_code"),
                 QStringLiteral("29"));
    }

    // The device copy belongs to the signed-in shop, whichever record is held when it is saved:
    // the settings without an "id" save it for the same shop that a later sign-in (whose record
    // has one) reads it for. Another shop reads nothing of it.
    void paymentCopyBelongsToTheSignedInShop()
    {
        // Shop holds id 7, while the GET returns a bare record without an id. After the save,
        // signing in again with id 7 must read back the saved UPI id and bank details. A shop with
        // id 8 must read an empty UPI id.
        Shop::clear();
        Shop::set(json::object{
            {"data",
             json::object{{"id", 7}, {"shop_name", "Sai Mobiles"}, {"mobile", "9876543210"}}}});
        env->server.on("GET", "/settings", Reply::json(record())); // no "id"
        env->server.on("POST", "/settings", Reply::json(json::object{{"data", record()}}));
        SettingsScreen *s = openLoaded();
        QVERIFY(s->field("upi_id"));
        save(s);
        QCOMPARE(testing::waitForToast(s), QStringLiteral("Settings saved"));

        Shop::clear(); // signed out, then in again
        Shop::set(json::object{{"data", json::object{{"id", 7}, {"mobile", "9876543210"}}}});
        QCOMPARE(common::str(InvoicePdf::localPayment(), "upi_id"),
                 QStringLiteral("saimobiles@okhdfcbank"));
        QCOMPARE(common::str(InvoicePdf::localPayment(), "bank_details"),
                 QStringLiteral("HDFC 5010 0123 4567, HDFC0001234"));
        Shop::clear();
        Shop::set(json::object{{"data", json::object{{"id", 8}, {"mobile", "9000000000"}}}});
        QCOMPARE(common::str(InvoicePdf::localPayment(), "upi_id"), QString());
    }

    // An empty answer is no save: nothing is kept and nothing is said.
    void emptyAnswerKeepsNothing()
    {
        // A 200 reply with no body must leave everything as it was. There is no toast, the device
        // copy stays empty as init left it, Shop keeps the stored UPI id, and the field keeps the
        // typed one.
        env->server.on("GET", "/settings", Reply::json(json::object{{"data", record()}}));
        env->server.on("POST", "/settings", Reply::raw(200, QByteArray(), "application/json"));
        SettingsScreen *s = openLoaded();
        s->field("upi_id")->setText(QStringLiteral("new@okicici"));
        save(s);
        QVERIFY(testing::waitUntil(
            [&] { return env->server.requests("POST", "/settings").size() == 1; }));
        // Settling and then waiting for busy to end makes sure the empty reply has been handled
        // before the test checks that nothing changed.
        QVERIFY(testing::settle());
        QVERIFY(testing::waitUntil([s] { return !s->busy(); }));
        QCOMPARE(testing::toastText(s), QString());
        QCOMPARE(common::str(InvoicePdf::localPayment(), "upi_id"), QString());
        QCOMPARE(common::str(Shop::data, "upi_id"), QStringLiteral("saimobiles@okhdfcbank"));
        QCOMPARE(s->field("upi_id")->text(), QStringLiteral("new@okicici"));
    }

    // A second press while the save is under way sends nothing more.
    void onePressOneRequest()
    {
        // hold keeps the POST unanswered until it is released. The second press, made while the
        // first save is busy, must only show the "wait" toast and send nothing.
        env->server.on("GET", "/settings", Reply::json(json::object{{"data", record()}}));
        fake::Gate gate =
            env->server.hold("POST", "/settings", Reply::json(json::object{{"data", record()}}));
        SettingsScreen *s = openLoaded();
        save(s);
        QVERIFY(gate.waitForArrival(1));
        QVERIFY(s->busy());
        save(s);
        QCOMPARE(testing::waitForToast(s), QStringLiteral("Saving\u2026 wait for the answer"));
        // The held request is answered here, and the first save then completes with its normal
        // toast.
        gate.release(0);
        QCOMPARE(testing::waitForToast(s), QStringLiteral("Settings saved"));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.requests("POST", "/settings").size(), 1);
    }

    void upiNote_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("note");
        QTest::newRow("plain") << "saimobiles@okhdfcbank" << true;
        QTest::newRow("blanks around") << "  ab@ybl  " << true;
        QTest::newRow("dots and dashes") << "sai.mobiles-1_x@paytm" << true;
        QTest::newRow("one before @") << "a@ybl" << false;
        QTest::newRow("one letter after") << "ab@y" << false;
        QTest::newRow("digit after letters") << "ab@ybl1" << false;
        QTest::newRow("second @") << "ab@cd@ybl" << false;
        QTest::newRow("blank inside") << "ab c@ybl" << false;
        QTest::newRow("empty") << "" << false;
    }
    // The rule is checked directly, then through the field: the note shows exactly when the rule
    // accepts. The rows require at least two characters before a single @, at least two letters
    // after it with no digit, and no blank inside, while blanks around the whole are ignored. For
    // example, "ab@y" fails because only one letter follows the @.
    void upiNote()
    {
        QFETCH(QString, text);
        QFETCH(bool, note);
        QCOMPARE(settings::isUpiId(text), note);
        env->server.on("GET", "/settings", Reply::json(json::object{{"data", record()}}));
        SettingsScreen *s = openLoaded();
        s->field("upi_id")->setText(text);
        QCOMPARE(s->upiNote()->isVisible(), note);
        QCOMPARE(s->upiNote()->text(),
                 QStringLiteral("A scan-to-pay QR will print on bills with a balance due"));
    }

    void prefixPreview_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("preview");
        QTest::newRow("lower") << "inv"
                               << "Bills will look like INV-0001";
        QTest::newRow("trailing blank") << "inv "
                                        << "Bills will look like INV-0001";
        QTest::newRow("blanks only") << "   "
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("mixed") << "Sm/24"
                               << "Bills will look like SM/24-0001";
    }
    // The preview trims the prefix, upper-cases it and appends "-0001", so "Sm/24" becomes
    // "SM/24-0001". A prefix of blanks alone hides the preview.
    void prefixPreview()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, preview);
        env->server.on("GET", "/settings", Reply::json(json::object{{"data", record()}}));
        SettingsScreen *s = openLoaded();
        s->field("invoice_prefix")->setText(prefix);
        // The text is compared only when a preview is expected, because a hidden label's text is
        // not part of what the user sees.
        QCOMPARE(s->prefixPreview()->isVisible(), !preview.isEmpty());
        if (!preview.isEmpty())
            QCOMPARE(s->prefixPreview()->text(), preview);
    }

    void headerFollowsShopName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("typed") << "Sai mobiles"
                               << "SAI MOBILES";
        QTest::newRow("empty") << ""
                               << "Your shop";
    }
    // The header follows the name field: typed text is upper-cased, and an empty name shows "Your
    // shop".
    void headerFollowsShopName()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        env->server.on("GET", "/settings", Reply::json(json::object{{"data", record()}}));
        SettingsScreen *s = openLoaded();
        s->field("shop_name")->setText(name);
        QCOMPARE(s->header()->nameLabel()->fullText(), shown);
    }

    void deleteAccountOpensDeletion()
    {
        env->server.on("GET", "/settings", Reply::json(json::object{{"data", record()}}));
        SettingsScreen *s = openLoaded();
        QTest::mouseClick(s->deleteAccountButton(), Qt::LeftButton);
        // navigator is a member, so the lambda captures this. The check passes once the screen on
        // top is named DeleteAccountScreen.
        QVERIFY(testing::waitUntil([this] {
            return navigator->top() &&
                   navigator->top()->objectName() == QLatin1String("DeleteAccountScreen");
        }));
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
