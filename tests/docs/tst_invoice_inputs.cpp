// Completing a bill's shop settings and customer from the server and the device, the shop
// logo, the fonts, and handing finished documents on (save and share), over real HTTP
// against the fake server.

#include "pdf_check.h"

#include "base/format.h"
#include "invoice/invoice_pdf.h"
#include "net/api.h"
#include "session/shop.h"
#include "testing.h"

#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using fake::Reply;

// Registers fake::Reply with Qt's meta-type system, so the data-driven tests can store replies in
// QTest columns and read them back with QFETCH.
Q_DECLARE_METATYPE(fake::Reply)
using namespace std::chrono_literals;

namespace {

// Parses JSON text and returns its top-level object. Every fixture here is written as an object
// literal, so the object is always what the tests want.
json::object obj(const QByteArray &text)
{
    return json::parse(text).get_object();
}

// A reply that never comes while the test runs: held until the test ends.
Reply unanswered()
{
    // The gate is a fresh temporary that no test keeps or opens, so a reply held at it is never
    // released while the completion waits.
    return Reply::json(json::object{}).held(fake::Gate());
}

// An SVG that declares a width of 100 and a height of 50. The rasteriser keeps this 2:1 ratio, so
// the logo tests expect 400 by 200.
const QByteArray kSvgWide =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\"><rect width=\"100\" "
    "height=\"50\" fill=\"#1749D6\"/></svg>";
// An SVG with no width, height or viewBox, which gives the rasteriser no ratio to keep. The tests
// expect a 400 by 400 square for it.
const QByteArray kSvgNoSize =
    "<svg xmlns=\"http://www.w3.org/2000/svg\"><circle cx=\"10\" cy=\"10\" r=\"8\"/></svg>";

// Encodes a red w by h image as PNG bytes in memory. It serves as a raster logo whose size can be
// checked after decoding, and as a valid body sent with a failing status.
QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "PNG");
    return out;
}

// Shop settings with every payment key filled in. completeSettingsAreReturnedAsTheyAre checks that
// such settings come back equal and cause no GET /settings. The empty logo_url leaves the
// documents without a logo to fetch.
const json::object kFullShop = obj(R"({"shop_name":"Sai Mobiles","upi_id":"sai@okicici",
    "bank_details":"HDFC","invoice_terms":"No returns","logo_url":"","gstin":"","email":""})");

} // namespace

// init gives each test a reset fake server, cleared device settings and shop 1 signed in. The
// static InvoicePdf::_limit is put back by init, and _fontFiles is put back by the fonts test
// itself.
class TestInvoiceInputs : public QObject {
    Q_OBJECT
    testing::Env env;
    // initTestCase points QSettings at this temporary folder. Device payment values saved by the
    // tests are written there, never to the user's real settings, and are removed with the folder.
    QTemporaryDir settingsDir;

    // Builds the absolute address of a path on the fake server. A logo_url is stored as a full
    // address, and the logo is fetched from it as given, unlike API paths.
    QString at(const QString &path) const { return env->server.url().toString() + path; }

    // How long the documents wait for the server. Only a reply held at a gate cannot come in
    // time, so only then is the wait short; otherwise it is a generous bound, never a race.
    static void limitFor(const Reply &reply) { InvoicePdf::_limit = reply.gate ? 50ms : 60s; }

    // Makes the shop with this id the signed-in shop, named "Shop <id>". The settings cache, the
    // logo cache and the device payment values all follow this id, as the tests under each heading
    // show.
    void signIn(int id)
    {
        Shop::set(json::object{{"id", id}, {"shop_name", "Shop " + std::to_string(id)}});
    }

private Q_SLOTS:
    // Runs once before all tests. With IniFormat and the user-scope path set to settingsDir, every
    // default-constructed QSettings in this run reads and writes an ini file in that folder.
    void initTestCase()
    {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    }
    // Runs before each test function and before each of its data rows.
    void init()
    {
        env->reset(); // signs out, which also forgets the cached settings and logos
        // A default Reply has no gate, so this puts the wait back to the 60 s bound after any test
        // that shortened it.
        limitFor(Reply{});
        // saveLocalPayment stores its values through QSettings, so clearing the store here stops
        // one test's device values from reaching the next.
        QSettings().clear();
        // Signing in after the reset gives every test the same starting shop, id 1.
        signIn(1);
    }

    // ---- settings ----

    void completeSettingsAreReturnedAsTheyAre()
    {
        // kFullShop needs nothing filled in. The result must equal the input, and the server must
        // not be asked.
        const json::object given = kFullShop;
        const json::object got = testing::await(InvoicePdf::_withSettings(given));
        QCOMPARE(got, given);
        QCOMPARE(env->server.count("GET", "/settings"), 0);
    }

    void serverValuesComeBeforeTheDevicesAndGivenValuesStay()
    {
        // The reply wraps its values in "data" here and is bare in settingsAreAskedOncePerRun. The
        // completion reads its values from either shape.
        env->server.on("GET", "/settings",
                       Reply::json(obj(R"({"data":{"upi_id":"server@upi","bank_details":"SBI",
                           "invoice_terms":"Server terms","logo_url":"","gstin":"27AAA","email":"s@x.in"}})")));
        // The device also holds values for three keys. For keys that given leaves empty or
        // missing, the asserts below show the server's values winning over the device's.
        InvoicePdf::saveLocalPayment(obj(
            R"({"upi_id":"device@upi","bank_details":"Device bank","invoice_terms":"Device terms"})"));
        // upi_id is empty and gstin is null, so both are filled in from the server. bank_details
        // is set, so "HDFC" stays, although the server and the device each have another value.
        const json::object given =
            obj(R"({"shop_name":"Sai","upi_id":"","bank_details":"HDFC","gstin":null})");
        // Kept so that the first check proves _withSettings builds a new object and leaves the
        // caller's object as it was.
        const json::object copy = given;
        const json::object got = testing::await(InvoicePdf::_withSettings(given));
        QCOMPARE(given, copy);
        QCOMPARE(common::str(got, "upi_id"), QStringLiteral("server@upi"));
        QCOMPARE(common::str(got, "bank_details"), QStringLiteral("HDFC"));
        QCOMPARE(common::str(got, "invoice_terms"), QStringLiteral("Server terms"));
        QCOMPARE(common::str(got, "gstin"), QStringLiteral("27AAA"));
        QCOMPARE(common::str(got, "email"), QStringLiteral("s@x.in"));
        // Several keys were missing, yet one request serves them all.
        QCOMPARE(env->server.count("GET", "/settings"), 1);
    }

    void settingsAreAskedOncePerRun()
    {
        // A bare body with no "data" wrapper still provides upi_id.
        env->server.on("GET", "/settings", Reply::json(obj(R"({"upi_id":"server@upi"})")));
        const json::object given = obj(R"({"shop_name":"Sai"})");
        // The first completion fetches the settings and caches them. The second completion, and a
        // build with the same incomplete settings, send no further GET /settings, so the count
        // stays at one.
        testing::await(InvoicePdf::_withSettings(given));
        const json::object got = testing::await(InvoicePdf::_withSettings(given));
        testing::await(InvoicePdf::build(obj(R"({"invoice_no":"A1"})"), given));
        QCOMPARE(common::str(got, "upi_id"), QStringLiteral("server@upi"));
        QCOMPARE(env->server.count("GET", "/settings"), 1);
    }

    void unreachableServerFallsBackToTheDeviceAndIsAskedAgain_data()
    {
        // fault is an index into the replies array of the test: four ways for the settings request
        // to give nothing usable.
        QTest::addColumn<int>("fault");
        QTest::newRow("error status") << 0;
        QTest::newRow("no answer within the limit") << 1;
        QTest::newRow("dropped connection") << 2;
        QTest::newRow("not a map") << 3;
    }
    void unreachableServerFallsBackToTheDeviceAndIsAskedAgain()
    {
        QFETCH(int, fault);
        // No code in this test opens this gate, so for fault 1 the reply is still held when the
        // completion gives up.
        fake::Gate unanswered;
        // Indexed by fault: 0 is a 500 error, 1 is an empty object held at the gate, 2 is a
        // dropped connection, and 3 is a JSON array where an object is expected.
        const Reply replies[] = {Reply::error(500, QStringLiteral("Down")),
                                 Reply::json(json::object{}).held(unanswered), Reply::drop(),
                                 Reply::json(json::array{1, 2})};
        env->server.on("GET", "/settings", replies[fault]);
        // Only fault 1 carries a gate, so only fault 1 gets the 50 ms wait. The other faults end
        // on their own within the 60 s bound.
        limitFor(replies[fault]);
        // Device fallback values. bank_details is blank here, but given already has one, so the
        // device's blank must not replace it.
        InvoicePdf::saveLocalPayment(
            obj(R"({"upi_id":"device@upi","bank_details":"","invoice_terms":"T"})"));
        const json::object given = obj(R"({"shop_name":"Sai","bank_details":"HDFC"})");
        const json::object got = testing::await(InvoicePdf::_withSettings(given));
        // The completion's own limit ended the wait, not the request's: it is still held.
        if (fault == 1)
            QCOMPARE(unanswered.waiting(), 1);
        // A dropped connection is tried again by the network layer: one or more requests.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/settings") >= 1; }));
        // May be above 1 when a dropped connection is retried, so the second round is measured
        // against this count rather than against 1.
        const int asked = env->server.count("GET", "/settings");
        // The server gave nothing, so upi_id and invoice_terms come from the device. bank_details
        // "HDFC" comes from given, which wins over the device's blank value.
        QCOMPARE(common::str(got, "upi_id"), QStringLiteral("device@upi"));
        QCOMPARE(common::str(got, "bank_details"), QStringLiteral("HDFC"));
        QCOMPARE(common::str(got, "invoice_terms"), QStringLiteral("T"));
        // A failed fetch is not cached. The next completion asks the server again, which shows as
        // the count rising past asked.
        testing::await(InvoicePdf::_withSettings(given));
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/settings") > asked; }));
    }

    void anotherShopDropsTheCachedSettings()
    {
        // The handler reads the signed-in shop's name when the request arrives, so each reply
        // shows which shop the fetch was made for.
        env->server.on("GET", "/settings", [](const fake::Request &) {
            return Reply::json(
                json::object{{"upi_id", json::js(common::str(Shop::data, "shop_name"))}});
        });
        const json::object given = obj(R"({"shop_name":"x"})");
        QCOMPARE(common::str(testing::await(InvoicePdf::_withSettings(given)), "upi_id"),
                 QStringLiteral("Shop 1"));
        signIn(1); // the same shop again (a settings save, GET /me) keeps them
        QCOMPARE(common::str(testing::await(InvoicePdf::_withSettings(given)), "upi_id"),
                 QStringLiteral("Shop 1"));
        QCOMPARE(env->server.count("GET", "/settings"), 1);
        // A different shop id drops the cached settings. The next completion fetches again and
        // gets Shop 2's values.
        signIn(2);
        QCOMPARE(common::str(testing::await(InvoicePdf::_withSettings(given)), "upi_id"),
                 QStringLiteral("Shop 2"));
        QCOMPARE(env->server.count("GET", "/settings"), 2);
        // Signing out, then signing in to the same shop, also drops the cache. The completion for
        // shop 2 therefore makes a third request.
        Shop::clear();
        signIn(2);
        testing::await(InvoicePdf::_withSettings(given));
        QCOMPARE(env->server.count("GET", "/settings"), 3);
    }

    void devicePaymentValuesBelongToTheShopThatSavedThem()
    {
        // These device values are saved while shop 1 is signed in.
        InvoicePdf::saveLocalPayment(
            obj(R"({"upi_id":"one@upi","bank_details":"B1","invoice_terms":"T1"})"));
        QCOMPARE(common::str(InvoicePdf::localPayment(), "upi_id"), QStringLiteral("one@upi"));
        // Under shop 2 the device has no values. localPayment returns the three keys empty rather
        // than shop 1's values.
        signIn(2);
        const json::object other = InvoicePdf::localPayment();
        QCOMPARE(other, obj(R"({"upi_id":"","bank_details":"","invoice_terms":""})"));
        // The server is down and shop 2 has no device values, so nothing can fill upi_id and it
        // stays empty.
        env->server.on("GET", "/settings", Reply::error(500, QStringLiteral("Down")));
        const json::object got =
            testing::await(InvoicePdf::_withSettings(obj(R"({"shop_name":"Two"})")));
        QCOMPARE(common::str(got, "upi_id"), QString());
        // Signing in to shop 2 did not remove shop 1's device values. They are still there when
        // shop 1 signs in again.
        signIn(1);
        QCOMPARE(common::str(InvoicePdf::localPayment(), "bank_details"), QStringLiteral("B1"));
    }

    void savedPaymentValuesKeepEveryKey()
    {
        // bank_details is missing and invoice_terms is null, yet a key is still written for each.
        InvoicePdf::saveLocalPayment(obj(R"({"upi_id":"u@upi","invoice_terms":null})"));
        // A default-constructed QSettings reads the same store that saveLocalPayment writes,
        // through the path set in initTestCase.
        QSettings store;
        // Stored keys carry a "shop_" prefix. The missing bank_details is written as an empty
        // string rather than left out.
        QVERIFY(store.contains(QStringLiteral("shop_bank_details")));
        QCOMPARE(store.value(QStringLiteral("shop_bank_details")).toString(), QString());
        QCOMPARE(store.value(QStringLiteral("shop_upi_id")).toString(), QStringLiteral("u@upi"));
        const json::object local = InvoicePdf::localPayment();
        // localPayment returns exactly the three payment keys, with upi_id first, whatever subset
        // was saved.
        QCOMPARE(local.size(), size_t(3));
        QCOMPARE(json::qs(local.begin()->key()), QStringLiteral("upi_id"));
    }

    // ---- customer ----

    void flatCustomerKeysNeedNoRequest()
    {
        // customer is null, so the flat customer_* keys are used instead. Only the address and the
        // GSTIN are taken, and customer_name is ignored. An address is already known, so
        // customer_id 5 causes no fetch.
        const json::object bill = obj(R"({"customer":null,"customer_address":"Karve Nagar, Pune",
            "customer_gstin":"27BBB","customer_name":"Not read","customer_id":5})");
        const json::object got = testing::await(InvoicePdf::_withCustomer(bill));
        QCOMPARE(*json::at(got, "customer"),
                 json::value(obj(R"({"address":"Karve Nagar, Pune","gstin":"27BBB"})")));
        // The log is empty: no request of any kind reached the fake server.
        QCOMPARE(env->server.log().size(), qsizetype(0));
    }

    void customerWithoutAddressIsCompletedFromTheServer()
    {
        // The server's record has a different name, an empty gstin and extra fields, so the merge
        // below shows which side wins for each key.
        env->server.on(
            "GET", "/customers/214",
            Reply::json(obj(R"({"data":{"id":214,"name":"Other name","mobile":"9823012345",
                           "address":"Flat 7, Karve Nagar","gstin":"","state_code":"27","email":"p@k.in"}})")));
        // The customer has an id and a name but no address. The missing address is what makes the
        // completion fetch the record.
        const json::object bill =
            obj(R"({"invoice_no":"A","customer":{"id":214,"name":"Priya Kulkarni"}})");
        const json::object copy = bill;
        const json::object got = testing::await(InvoicePdf::_withCustomer(bill));
        QCOMPARE(bill, copy);
        // The bill keeps its own name and gains only the keys it lacked. The server's empty gstin
        // is not copied in.
        QCOMPARE(*json::at(got, "customer"), json::value(obj(R"({"id":214,"name":"Priya Kulkarni",
            "mobile":"9823012345","address":"Flat 7, Karve Nagar","state_code":"27","email":"p@k.in"})")));
        QCOMPARE(common::str(got, "invoice_no"), QStringLiteral("A"));
        QCOMPARE(env->server.count("GET", "/customers/214"), 1);
    }

    void customerIdIsOnePathSegment()
    {
        // A wildcard route catches whatever customer path is sent and answers 404, so the
        // completion simply leaves the bill as it is.
        env->server.on("GET", "/customers/*", Reply::error(404, QStringLiteral("No")));
        // The id contains a slash and dot segments. It must be escaped into a single segment, so
        // the request cannot resolve to another endpoint.
        testing::await(InvoicePdf::_withCustomer(obj(R"({"customer_id":"7/../settings"})")));
        QCOMPARE(env->server.log().size(), qsizetype(1));
        QVERIFY(!env->server.last().rawPath.contains(QLatin1String("/settings")));
        // The one logged request still sits under the API's customers route, with the id's
        // characters escaped after it.
        QVERIFY(env->server.last().rawPath.startsWith(QLatin1String("/velmora/api/v1/customers/")));
    }

    void customerComesBackUnchanged_data()
    {
        QTest::addColumn<QByteArray>("bill");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("asked");
        // These two rows must never reach the server: one bill has no customer, the other has a
        // customer with an address. The unanswered reply only shows up if something asks anyway.
        QTest::newRow("no customer at all")
            << QByteArray(R"({"invoice_no":"A","total":5})") << unanswered() << 0;
        QTest::newRow("customer with an address")
            << QByteArray(R"({"customer":{"id":9,"name":"Amit","address":"Kothrud, Pune"}})")
            << unanswered() << 0;
        // The remaining rows ask once and fail in different ways: an error status, a reply held
        // past the limit, and a body that is not an object. In each case the bill comes back
        // unchanged.
        QTest::newRow("server fails")
            << QByteArray(R"({"customer_id":9})") << Reply::error(500, "x") << 1;
        QTest::newRow("server is slow") << QByteArray(R"({"customer_id":9})") << unanswered() << 1;
        QTest::newRow("not a map")
            << QByteArray(R"({"customer_id":9})") << Reply::json(json::array{}) << 1;
    }
    void customerComesBackUnchanged()
    {
        QFETCH(QByteArray, bill);
        QFETCH(Reply, reply);
        QFETCH(int, asked);
        env->server.on("GET", "/customers/9", reply);
        // Only the held reply carries a gate, so only that row gets the 50 ms wait.
        limitFor(reply);
        const json::object given = obj(bill);
        QCOMPARE(testing::await(InvoicePdf::_withCustomer(given)), given);
        // Waits for an expected request to reach the log. For asked 0 the condition holds at once.
        QVERIFY(
            testing::waitUntil([&] { return env->server.count("GET", "/customers/9") >= asked; }));
        // With no request expected, settle first lets any stray request arrive, so the exact count
        // below would catch it.
        if (asked == 0)
            QVERIFY(testing::settle()); // whatever was sent is in the log by now
        QCOMPARE(env->server.count("GET", "/customers/9"), asked);
    }

    // ---- logo ----

    void svgLogoIsRasterisedAndKept_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QSize>("size");
        // Each SVG row is recognised by a different clue: an upper-case .SVG extension with a
        // query string, the content type, or leading XML bytes behind a .png name and a text/plain
        // type. The last row is a real PNG and keeps its own size.
        QTest::newRow("by the address")
            << "/img/LOGO.SVG?v=2" << QByteArray("application/octet-stream") << kSvgWide
            << QSize(400, 200);
        QTest::newRow("by the content type")
            << "/logo" << QByteArray("image/svg+xml") << kSvgWide << QSize(400, 200);
        QTest::newRow("by the first bytes")
            << "/logo.png" << QByteArray("text/plain")
            << QByteArray("<?xml version=\"1.0\"?>") + kSvgNoSize << QSize(400, 400);
        QTest::newRow("a picture")
            << "/logo.png" << QByteArray("image/png") << png(64, 32) << QSize(64, 32);
    }
    void svgLogoIsRasterisedAndKept()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QSize, size);
        // The route is registered without the query string, which is cut off at the first "?".
        env->server.on("GET", path.section(u'?', 0, 0), Reply::raw(200, body, contentType));
        const json::object settings{{"logo_url", json::js(at(path))}};
        // The SVG is scaled so its longer side is 400, keeping its ratio: 100 by 50 becomes 400 by
        // 200.
        const QImage image = testing::await(InvoicePdf::_logo(settings));
        QCOMPARE(image.size(), size);
        // The second call is served from the logo cache, so the log still holds a single request.
        testing::await(InvoicePdf::_logo(settings));
        QCOMPARE(env->server.log().size(), qsizetype(1));
        const fake::Request r = env->server.last();
        // The logo request carries no authorization header and no JSON Accept header, unlike the
        // API requests.
        QVERIFY(r.header("authorization").isEmpty());
        QVERIFY(r.header("accept") != "application/json");
    }

    void failedLogoIsAskedForAgain_data()
    {
        QTest::addColumn<Reply>("reply");
        // Four ways to end up with no image: a 404 that still sends a valid PNG body, an empty
        // body, a body that does not decode, and a reply held at a gate.
        QTest::newRow("not found") << Reply::raw(404, png(4, 4), "image/png");
        QTest::newRow("empty body") << Reply::raw(200, QByteArray(), "image/png");
        QTest::newRow("not an image") << Reply::raw(200, "hello", "image/png");
        QTest::newRow("no answer") << unanswered();
    }
    void failedLogoIsAskedForAgain()
    {
        QFETCH(Reply, reply);
        env->server.on("GET", "/logo.png", reply);
        // Here the limit also ends the request itself: a held one gets long enough to reach the
        // server, which it must for the count below.
        InvoicePdf::_limit = reply.gate ? 3s : 60s;
        const json::object settings{{"logo_url", json::js(at("/logo.png"))}};
        // Both calls give a null image. Failures are not cached, so the second call fetches again
        // and the count reaches two.
        QVERIFY(testing::await(InvoicePdf::_logo(settings)).isNull());
        QVERIFY(testing::await(InvoicePdf::_logo(settings)).isNull());
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/logo.png") == 2; }));
    }

    void logoIsFetchedOnlyFromWebAddresses_data()
    {
        QTest::addColumn<QString>("url");
        // None of these addresses uses a web scheme, and one has no scheme at all. Each must give
        // a null image.
        QTest::newRow("file") << "file:///etc/hostname";
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=";
        QTest::newRow("ftp") << "ftp://127.0.0.1/logo.png";
        QTest::newRow("no scheme") << "/etc/hostname";
    }
    void logoIsFetchedOnlyFromWebAddresses()
    {
        QFETCH(QString, url);
        QVERIFY(
            testing::await(InvoicePdf::_logo(json::object{{"logo_url", json::js(url)}})).isNull());
    }

    void anotherShopDropsTheLogos()
    {
        env->server.on("GET", "/logo.png", Reply::raw(200, png(8, 8), "image/png"));
        const json::object settings{{"logo_url", json::js(at("/logo.png"))}};
        // The second call uses the cached image, so only one request is logged.
        testing::await(InvoicePdf::_logo(settings));
        testing::await(InvoicePdf::_logo(settings));
        QCOMPARE(env->server.count("GET", "/logo.png"), 1);
        // Switching to shop 2 drops the logo cache, so the same address is fetched again.
        signIn(2);
        testing::await(InvoicePdf::_logo(settings));
        QCOMPARE(env->server.count("GET", "/logo.png"), 2);
    }

    void svgSizes_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QSize>("size");
        // The longer side is fitted to 400. For 30 by 90 the width is 400*30/90 = 133.3, which
        // gives 133. For a viewBox of 60 by 40 the height is 400*40/60 = 266.7, which gives 267.
        QTest::newRow("wide") << kSvgWide << QSize(400, 200);
        QTest::newRow("tall")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"90\"/>")
            << QSize(133, 400);
        QTest::newRow("view box")
            << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 60 40\"/>")
            << QSize(400, 267);
        QTest::newRow("no size") << kSvgNoSize << QSize(400, 400);
    }
    void svgSizes()
    {
        QFETCH(QByteArray, svg);
        QFETCH(QSize, size);
        // The result tests false for text that is not SVG, as the last check shows. Otherwise it
        // holds PNG bytes.
        const auto bytes = InvoicePdf::_svgToPng(QString::fromUtf8(svg));
        QVERIFY(bytes);
        QCOMPARE(QImage::fromData(*bytes, "PNG").size(), size);
        QVERIFY(!InvoicePdf::_svgToPng(QStringLiteral("this is no svg")));
    }

    // ---- fonts ----

    // Bills are set in the program's own Noto Sans, rupee sign included; where it cannot be
    // loaded, in the Helvetica stand-in the program also carries, with "Rs." for the sign.
    void fonts_data()
    {
        QTest::addColumn<bool>("missing");         // a face of Noto Sans cannot be loaded
        QTest::addColumn<QStringList>("embedded"); // sorted
        QTest::addColumn<QString>("total");        // as the A4 bill's grand total reads
        QTest::newRow("Noto Sans")
            << false
            << QStringList{QStringLiteral("NotoSans-Bold"), QStringLiteral("NotoSans-Regular")}
            << QStringLiteral("₹1,180.00");
        QTest::newRow("no Noto Sans")
            << true
            << QStringList{QStringLiteral("LiberationSans"), QStringLiteral("LiberationSans-Bold")}
            << QStringLiteral("Rs. 1,180.00");
    }
    void fonts()
    {
        QFETCH(bool, missing);
        QFETCH(QStringList, embedded);
        QFETCH(QString, total);
        // Keeps the program's own font list so it can be put back after the missing-face case
        // replaces it.
        const QStringList own = InvoicePdf::_fontFiles;
        // The real fonts load. This check runs before the list is changed.
        QVERIFY(InvoicePdf::_fonts());
        if (missing)
            InvoicePdf::_fontFiles = {own.at(0), QStringLiteral("/nonexistent/Bold.ttf")};
        // _fonts tests false exactly when a face cannot be loaded.
        QCOMPARE(bool(InvoicePdf::_fonts()), !missing);
        const json::object bill = obj(
            R"({"invoice_no":"F1","total":1180,"due":0,"items":[{"name":"Cover","total":1180}]})");
        pdfcheck::Pdf a4(testing::await(InvoicePdf::build(bill, kFullShop)));
        pdfcheck::Pdf roll(testing::await(InvoicePdf::buildThermal(bill, kFullShop)));
        // The list is restored before any QVERIFY, because a failed check returns from the test
        // and would otherwise leave the broken list for later tests.
        InvoicePdf::_fontFiles = own;
        QVERIFY(a4.all().contains(total));
        // The roll writes a blank after the sign.
        QVERIFY(roll.all().contains(QString(total).replace(u'₹', QStringLiteral("₹ "))));
        for (pdfcheck::Pdf *pdf : {&a4, &roll}) {
            // The rupee sign appears only with Noto Sans. The fallback prints "Rs." instead.
            QCOMPARE(pdf->all().contains(QStringLiteral("₹")), !missing);
            QStringList fonts = pdf->fonts();
            fonts.sort();
            QCOMPARE(fonts, embedded);
        }
        // With the list restored, a new build uses Noto Sans and the rupee sign again, so the
        // fallback is not kept between builds.
        pdfcheck::Pdf again(testing::await(InvoicePdf::build(bill, kFullShop)));
        QVERIFY(again.all().contains(QStringLiteral("₹1,180.00")));
    }

    // ---- saving and sharing ----

    void saveWritesIntoDownloads()
    {
        // The slash and the colon in the invoice number become underscores in the file name. true
        // asks for the thermal layout, whose file name ends in "_thermal".
        const json::object bill = obj(R"({"invoice_no":"SMP/24-25:7","total":10})");
        const QString path = testing::await(InvoicePdf::saveToDownloads(bill, kFullShop, true));
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        QCOMPARE(path, QDir::toNativeSeparators(folder) + QDir::separator() +
                           QStringLiteral("SMP_24-25_7_thermal.pdf"));
        bool downloads = false;
        // saveFolder also reports, through the bool pointer, whether the folder it returns is the
        // Downloads location.
        QCOMPARE(InvoicePdf::saveFolder(&downloads), folder);
        QVERIFY(downloads);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
        // Saving again replaces the file.
        QCOMPARE(testing::await(InvoicePdf::saveToDownloads(bill, kFullShop, true)), path);
        QVERIFY(QFile::exists(path));
        // Removes the saved file so the test leaves nothing in the user's Downloads folder.
        QFile::remove(path);
    }

    void shareOffersASaveDialogWithTheFileName()
    {
        // The target file goes in this temporary folder, which is removed when the test ends.
        QTemporaryDir out;
        const json::object bill = obj(R"({"invoice_no":"INV/9","total":10})");
        bool done = false;
        // The lambda outlives the coroutine that uses its captures.
        auto sharing = [&]() -> QCoro::Task<void> {
            // false asks for the A4 layout, so the proposed name has no "_thermal" part.
            co_await InvoicePdf::share(bill, kFullShop, false);
            done = true;
        };
        auto task = sharing();
        QFileDialog *dialog = nullptr;
        // Polls the top-level widgets until a visible QFileDialog appears. share opens the dialog
        // and waits on it while the coroutine is suspended.
        QVERIFY(testing::waitUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                    dialog = d;
            return dialog != nullptr;
        }));
        QCOMPARE(dialog->objectName(), QStringLiteral("shareDialog"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        // The proposed name is the invoice number with its slash replaced by an underscore, plus
        // ".pdf".
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(),
                 QStringLiteral("INV_9.pdf"));
        QVERIFY(dialog->isModal());
        const QString target = out.filePath(QStringLiteral("shared.pdf"));
        dialog->selectFile(target);
        // Calls accept through the meta-object, as pressing Save would. share then writes the PDF
        // to target and finishes, which sets done.
        QMetaObject::invokeMethod(dialog, "accept");
        QVERIFY(testing::waitUntil([&] { return done; }));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
    }
};

// QTEST_MAIN supplies main. The moc output must be included because Q_OBJECT is declared in this
// .cpp file.
QTEST_MAIN(TestInvoiceInputs)
#include "tst_invoice_inputs.moc"
