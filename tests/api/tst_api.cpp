// The REST client over real HTTP against the fake server.

#include "net/api.h"
#include "net/exchange.h"
#include "net/secret_store.h"
#include "testing.h"

#include <QNetworkReply>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

using fake::Reply;
using namespace std::chrono_literals;

namespace {

// Parses JSON text into a value, for expected results and canned replies.
json::value js(const QString &text)
{
    return json::parse(text);
}

// Keeps the parsed value only when it is an object; any other value becomes an empty object.
json::object obj(const QString &text)
{
    const json::value v = json::parse(text);
    return v.is_object() ? v.get_object() : json::object{};
}

// The API's path prefix; every raw path the server logs starts with it.
QString base()
{
    return QString::fromLatin1(api::basePath);
}

// A reply that moves bytes only when the test says so.
class QuietReply final : public QNetworkReply {
public:
    QuietReply() { open(QIODevice::ReadOnly); }
    void abort() override { aborted = true; }
    bool aborted = false;

protected:
    // Every read returns -1, the device's sign of an error or end of data.
    qint64 readData(char *, qint64) override { return -1; }
};

} // namespace

// Each test runs against a fake HTTP server reset beforehand. Calls are awaited with
// testing::await, or testing::failure when an ApiException is expected, and the server's request
// log shows what actually went out.
class TestApi : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    // Resets the environment before each test; the bearer checks below show it leaves the
    // environment's test token signed in.
    void init() { env->reset(); }

    // Empty text and null drop out of the query while a number stays. A signed-in request also
    // carries the JSON accept header and the token as a bearer.
    void getDropsNullAndEmptyQueryValues()
    {
        env->server.on("GET", "/sales", Reply::json(json::array{}));
        testing::await(Api::get(QStringLiteral("/sales"),
                                json::object{{"q", ""}, {"page", 1}, {"from", nullptr}}));
        // The last request the fake server received, with its raw query and headers.
        const fake::Request r = env->server.last();
        QCOMPARE(r.path, QStringLiteral("/sales"));
        QCOMPARE(r.rawQuery, QByteArray("page=1"));
        QCOMPARE(r.header("accept"), QByteArray("application/json"));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer ") + testing::testToken);
    }

    void queryRules_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("rawQuery");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("received");
        // When every value drops out, no query is sent at all. 0 and false are real values. '+' is
        // escaped as %2B so it stays distinct from a blank, which is written '+'. '&' and '='
        // inside a value are escaped. Non-ASCII goes as percent-encoded UTF-8, keys keep the order
        // given, and 2.5 is written as 2.5.
        QTest::newRow("nothing left") << R"({"q":"","from":null})" << QByteArray() << ""
                                      << "";
        QTest::newRow("zero and false")
            << R"({"n":0,"f":false})" << QByteArray("n=0&f=false") << "f"
            << "false";
        QTest::newRow("plus and blank") << R"({"q":"a+b c"})" << QByteArray("q=a%2Bb+c") << "q"
                                        << "a+b c";
        QTest::newRow("ampersand") << R"({"q":"x&y=z"})" << QByteArray("q=x%26y%3Dz") << "q"
                                   << "x&y=z";
        QTest::newRow("rupee") << R"({"q":"₹5"})" << QByteArray("q=%E2%82%B95") << "q"
                               << "₹5";
        QTest::newRow("real and order") << R"({"b":2.5,"a":"1"})" << QByteArray("b=2.5&a=1") << "b"
                                        << "2.5";
    }
    void queryRules()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, rawQuery);
        QFETCH(QString, key);
        QFETCH(QString, received);
        env->server.on("GET", "/sales", Reply::json(json::array{}));
        const json::object q = obj(query);
        // The built address must agree: it has a query only when a non-empty raw query is
        // expected.
        QCOMPARE(Api::_uri(QStringLiteral("/sales"), q).hasQuery(), !rawQuery.isEmpty());
        testing::await(Api::get(QStringLiteral("/sales"), q));
        const fake::Request r = env->server.last();
        QCOMPARE(r.rawQuery, rawQuery);
        // The server decodes the value back to the original text, so the encoding round-trips.
        if (!key.isEmpty())
            QCOMPARE(r.queryValue(key), received);
    }

    void operations_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("body"); // "" for none
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("contentType");
        // GET and DELETE carry neither a body nor a content type. A POST without a body still
        // sends {} as JSON. Bodies go out in the caller's key order, with null and the rupee sign
        // written as they stand.
        QTest::newRow("GET") << "GET"
                             << "" << QByteArray() << QByteArray();
        QTest::newRow("POST") << "POST"
                              << R"({"z":1,"a":"₹","n":null})"
                              << QByteArray(R"({"z":1,"a":"₹","n":null})")
                              << QByteArray("application/json");
        QTest::newRow("POST without body")
            << "POST"
            << "" << QByteArray("{}") << QByteArray("application/json");
        QTest::newRow("PUT") << "PUT"
                             << R"({"qty":2,"note":"x"})" << QByteArray(R"({"qty":2,"note":"x"})")
                             << QByteArray("application/json");
        QTest::newRow("PATCH") << "PATCH"
                               << R"({"active":false})" << QByteArray(R"({"active":false})")
                               << QByteArray("application/json");
        QTest::newRow("DELETE") << "DELETE"
                                << "" << QByteArray() << QByteArray();
    }
    void operations()
    {
        QFETCH(QString, op);
        QFETCH(QString, body);
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, contentType);
        // The row's verb, as bytes, both registers the route and is compared with the method the
        // server saw.
        const QByteArray verb = op.toLatin1();
        env->server.on(verb, "/items/7", Reply::json(json::object{{"ok", true}}));
        const QString path = QStringLiteral("/items/7");
        const json::object b = obj(body);
        json::value result;
        // Each row picks its client call; a POST without a body uses the overload that takes only
        // the path.
        if (op == "GET")
            result = testing::await(Api::get(path));
        else if (op == "POST" && body.isEmpty())
            result = testing::await(Api::post(path));
        else if (op == "POST")
            result = testing::await(Api::post(path, b));
        else if (op == "PUT")
            result = testing::await(Api::put(path, b));
        else if (op == "PATCH")
            result = testing::await(Api::patch(path, b));
        else
            result = testing::await(Api::del(path));
        QCOMPARE(result, js(R"({"ok":true})"));
        // Exactly one request per call.
        QCOMPARE(env->server.log().size(), 1);
        const fake::Request r = env->server.last();
        QCOMPARE(r.method, verb);
        // The raw path is the base prefix followed by the path as given.
        QCOMPARE(r.rawPath, base() + path);
        QCOMPARE(r.header("accept"), QByteArray("application/json"));
        QCOMPARE(r.header("content-type"), contentType);
        QCOMPARE(r.body, sent);
    }

    // The client hands back the reply as it stands; the readers apply the conventions.
    void replyConventions_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("rows");
        // record unwraps "data" only when it holds an object, returns the reply itself for other
        // maps, and returns {} for a list. rows takes a bare list or a list under "data", and []
        // otherwise, so a paged list's record is the whole map with its page fields.
        QTest::newRow("bare record") << R"({"id":3,"name":"Ravi"})"
                                     << R"({"id":3,"name":"Ravi"})"
                                     << "[]";
        QTest::newRow("wrapped record") << R"({"data":{"id":3},"meta":1})"
                                        << R"({"id":3})"
                                        << "[]";
        QTest::newRow("data not a map") << R"({"data":5,"id":1})"
                                        << R"({"data":5,"id":1})"
                                        << "[]";
        QTest::newRow("bare list") << R"([{"id":1},{"id":2}])"
                                   << "{}"
                                   << R"([{"id":1},{"id":2}])";
        QTest::newRow("paged list") << R"({"data":[{"id":1}],"current_page":1,"last_page":4})"
                                    << R"({"data":[{"id":1}],"current_page":1,"last_page":4})"
                                    << R"([{"id":1}])";
    }
    void replyConventions()
    {
        QFETCH(QString, reply);
        QFETCH(QString, record);
        QFETCH(QString, rows);
        env->server.on("GET", "/thing", Reply::json(js(reply)));
        const json::value got = testing::await(Api::get(QStringLiteral("/thing")));
        // The client returns the reply untouched; only the readers reshape it.
        QCOMPARE(got, js(reply));
        QCOMPARE(json::value(json::record(got)), js(record));
        QCOMPARE(json::value(json::rows(got)), js(rows));
    }

    void defaultMessages_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("read"); // what a read answered so says; "" for the default
        // Each status's stock message; for 409 the stock text names a delete, so a GET gets the
        // read's conflict text, as the read column shows.
        QTest::newRow("401") << 401 << "Session expired. Please log in again."
                             << "";
        QTest::newRow("403") << 403 << "This shop has been blocked."
                             << "";
        QTest::newRow("404") << 404 << "Not found."
                             << "";
        // A read deletes nothing.
        QTest::newRow("409") << 409 << "Cannot delete: it has bills."
                             << "The server reported a conflict. Please retry.";
        QTest::newRow("422") << 422 << "Please check the form."
                             << "";
        QTest::newRow("429") << 429 << "Too many requests. Please wait and retry."
                             << "";
        QTest::newRow("502") << 502 << "Gateway did not respond. Please retry."
                             << "";
        QTest::newRow("500") << 500 << "Server error (500)"
                             << "";
        QTest::newRow("503") << 503 << "Server error (503)"
                             << "";
        QTest::newRow("400") << 400 << "Server error (400)"
                             << "";
    }
    void defaultMessages()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, read);
        QCOMPARE(Api::_default(status), message);
        // The body holds only "detail", which is not read as a message, so the stock text applies
        // while the body is kept whole.
        env->server.on("GET", "/x", Reply::json(json::object{{"detail", "x"}}, status));
        const ApiException e = testing::failure(Api::get(QStringLiteral("/x")));
        QCOMPARE(e.status, status);
        QCOMPARE(e.message, read.isEmpty() ? message : read);
        QVERIFY(e.errors.empty());
        QCOMPARE(e.body, js(R"({"detail":"x"})"));
    }

    // JSON has no way to write NaN or infinity: a body holding one is refused before it goes.
    void figuresThatCannotBeWrittenAreNotSent_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<double>("figure");
        const double inf = std::numeric_limits<double>::infinity();
        // An infinite or NaN rate nested in a list of objects, once for each verb that sends a
        // body.
        QTest::newRow("POST infinity") << "POST" << inf;
        QTest::newRow("PUT minus infinity") << "PUT" << -inf;
        QTest::newRow("PATCH not a number") << "PATCH" << std::numeric_limits<double>::quiet_NaN();
    }
    void figuresThatCannotBeWrittenAreNotSent()
    {
        QFETCH(QString, op);
        QFETCH(double, figure);
        const QString path = QStringLiteral("/purchases/129/payment");
        const json::object body{{"note", "x"},
                                {"items", json::array{json::object{{"rate", figure}}}}};
        env->server.on(op.toLatin1(), path, Reply::json(json::object{}));
        // Refused before any request goes out: status 0, a sentence about the amounts, and a known
        // outcome because nothing left.
        const ApiException e = op == "POST"  ? testing::failure(Api::post(path, body))
                               : op == "PUT" ? testing::failure(Api::put(path, body))
                                             : testing::failure(Api::patch(path, body));
        QCOMPARE(e.status, 0);
        QCOMPARE(e.message,
                 QStringLiteral("Check the amounts: one of them is too large or not a number."));
        QVERIFY(!e.unknownOutcome);
        // settle waits out anything pending, so an empty log means nothing went out late either.
        QVERIFY(testing::settle());
        QVERIFY(env->server.log().isEmpty());
    }

    // A conflict without a message: the default names a delete, so only a delete says so.
    void conflictWording_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("message");
        const QString conflict = QStringLiteral(
            "Not saved: it conflicts with what the server holds. Reload and try again.");
        // A delete gets the stock delete text and a GET the read's text; every change, uploads
        // included, gets the conflict sentence. A message the server gives is kept, as the PUT row
        // shows.
        QTest::newRow("DELETE") << "DELETE"
                                << "Cannot delete: it has bills.";
        QTest::newRow("GET") << "GET"
                             << "The server reported a conflict. Please retry.";
        QTest::newRow("POST") << "POST" << conflict;
        QTest::newRow("PUT") << "PUT" << conflict;
        QTest::newRow("PATCH") << "PATCH" << conflict;
        QTest::newRow("upload") << "upload" << conflict;
        QTest::newRow("message kept") << "PUT-message"
                                      << "Invoice number taken";
    }
    void conflictWording()
    {
        QFETCH(QString, op);
        QFETCH(QString, message);
        const QString path = QStringLiteral("/customers/4");
        // Every verb on the path answers 409, with a message only for rows ending in "-message".
        for (const char *verb : {"GET", "POST", "PUT", "PATCH", "DELETE"})
            env->server.on(verb, path,
                           op.endsWith(QLatin1String("-message"))
                               ? Reply::error(409, QStringLiteral("Invoice number taken"))
                               : Reply::json(json::object{{"detail", "x"}}, 409));
        const json::object body{{"name", "Ravi"}};
        ApiException e(-1, QString());
        if (op == "DELETE")
            e = testing::failure(Api::del(path));
        else if (op == "GET")
            e = testing::failure(Api::get(path));
        else if (op == "POST")
            e = testing::failure(Api::post(path, body));
        else if (op.startsWith(QLatin1String("PUT")))
            e = testing::failure(Api::put(path, body));
        else if (op == "PATCH")
            e = testing::failure(Api::patch(path, body));
        else
            e = testing::failure(Api::multipart(path, {}, std::nullopt, QStringLiteral("logo")));
        QCOMPARE(e.status, 409);
        QCOMPARE(e.message, message);
        QVERIFY(!e.unknownOutcome);
    }

    void messages_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("bodyNull");
        const QByteArray jsonType = "application/json";
        // A text message is kept, even when empty, and a number becomes its digits. Null, an
        // object, a list, a missing key and a list body all fall back to the stock text for 418.
        // The body is null only when the reply was not JSON.
        QTest::newRow("text") << QByteArray(R"({"message":"Stock too low"})") << jsonType
                              << "Stock too low" << false;
        QTest::newRow("null") << QByteArray(R"({"message":null})") << jsonType
                              << "Server error (418)" << false;
        QTest::newRow("empty kept") << QByteArray(R"({"message":""})") << jsonType << "" << false;
        QTest::newRow("number") << QByteArray(R"({"message":12})") << jsonType << "12" << false;
        // Not a message: its JSON is not shown.
        QTest::newRow("object") << QByteArray(R"({"message":{"code":"E42","text":"Stock"}})")
                                << jsonType << "Server error (418)" << false;
        QTest::newRow("list") << QByteArray(R"({"message":["Stock too low"]})") << jsonType
                              << "Server error (418)" << false;
        QTest::newRow("absent") << QByteArray(R"({"error":"x"})") << jsonType
                                << "Server error (418)" << false;
        QTest::newRow("list body")
            << QByteArray(R"(["message"])") << jsonType << "Server error (418)" << false;
        QTest::newRow("html") << QByteArray("<html><body>Oops</body></html>")
                              << QByteArray("text/html") << "Server error (418)" << true;
        QTest::newRow("empty") << QByteArray() << QByteArray() << "Server error (418)" << true;
    }
    void messages()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, message);
        QFETCH(bool, bodyNull);
        env->server.on("POST", "/x", Reply::raw(418, body, contentType));
        const ApiException e = testing::failure(Api::post(QStringLiteral("/x")));
        QCOMPARE(e.status, 418);
        QCOMPARE(e.message, message);
        // e.body holds the parsed reply whenever it was JSON, whatever the message came out as.
        QCOMPARE(e.body.is_null(), bodyNull);
        QVERIFY(e.errors.empty());
    }

    void validationErrorsAreCopied()
    {
        // Errors map field keys to lists of texts. full() joins every text of every field with
        // line breaks, in the server's order, and field() gives a key's first text.
        const QString reply =
            R"({"message":"Check the bill.","errors":{"items.0.discount":["Too high","Below cost"],"customer_id":["Pick a customer"]}})";
        env->server.on("POST", "/sales", Reply::json(js(reply), 422));
        const ApiException e = testing::failure(Api::post(QStringLiteral("/sales")));
        QCOMPARE(e.status, 422);
        QCOMPARE(e.message, QStringLiteral("Check the bill."));
        QCOMPARE(json::value(e.errors), js(reply).get_object().at("errors"));
        QCOMPARE(e.body, js(reply));
        QCOMPARE(e.full(), QStringLiteral("Too high\nBelow cost\nPick a customer"));
        QCOMPARE(e.field("items.0.discount"), std::optional<QString>(QStringLiteral("Too high")));

        // A list of texts for the form as a whole is kept under no field's key: its words are
        // said, not "Please check the form." alone.
        env->server.on("POST", "/sales", Reply::json(js(R"({"errors":["x","y"]})"), 422));
        // The route was registered again with a new reply, which this call receives.
        const ApiException odd = testing::failure(Api::post(QStringLiteral("/sales")));
        // The list is stored under the empty key, where full() reads it like any field.
        QCOMPARE(json::value(odd.errors), js(R"({"":["x","y"]})"));
        QCOMPARE(odd.full(), QStringLiteral("x\ny"));

        // A field's value that is a text gives no field message; one nested in objects or lists
        // is still read by its texts, never as JSON.
        env->server.on(
            "POST", "/sales",
            Reply::json(js(R"({"errors":{"mobile":"plain","customer":{"gstin":["Not a GSTIN"]},)"
                           R"("items":[{"imeis":[["In stock."]]}]}})"),
                        422));
        const ApiException shaped = testing::failure(Api::post(QStringLiteral("/sales")));
        // A text value gives no field message, yet full() still includes it. Nested keys join with
        // dots and list indexes, so the GSTIN text sits at "customer.gstin" and the doubly nested
        // list yields "items.0.imeis".
        QCOMPARE(shaped.field("mobile"), std::nullopt);
        QCOMPARE(shaped.field("customer.gstin"),
                 std::optional<QString>(QStringLiteral("Not a GSTIN")));
        QCOMPARE(shaped.field("items.0.imeis"),
                 std::optional<QString>(QStringLiteral("In stock.")));
        QCOMPARE(shaped.full(), QStringLiteral("plain\nNot a GSTIN\nIn stock."));
    }

    void fullAndField_data()
    {
        QTest::addColumn<QString>("errors");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("field"); // "<none>" for nothing
        // With no errors, full() is the message itself. A text value counts for full() only, and
        // an empty list still adds an empty line, hence "\nx". Numbers in a list read as their
        // digits, and an absent key gives nothing.
        QTest::newRow("no errors") << "{}"
                                   << "Msg"
                                   << "a"
                                   << "<none>";
        QTest::newRow("lists") << R"({"a":["one","two"],"b":["three"]})"
                               << "one\ntwo\nthree"
                               << "b"
                               << "three";
        QTest::newRow("text value") << R"({"a":"plain","b":["x"]})"
                                    << "plain\nx"
                                    << "a"
                                    << "<none>";
        QTest::newRow("empty list") << R"({"a":[],"b":["x"]})"
                                    << "\nx"
                                    << "a"
                                    << "<none>";
        QTest::newRow("number items") << R"({"a":[5,"y"]})"
                                      << "5\ny"
                                      << "a"
                                      << "5";
        QTest::newRow("missing key") << R"({"a":["x"]})"
                                     << "x"
                                     << "zz"
                                     << "<none>";
    }
    void fullAndField()
    {
        QFETCH(QString, errors);
        QFETCH(QString, full);
        QFETCH(QString, key);
        QFETCH(QString, field);
        // Built directly, with no request: status, message and the errors object.
        const ApiException e(422, QStringLiteral("Msg"), obj(errors));
        QCOMPARE(e.full(), full);
        const std::optional<QString> got = e.field(json::ss(key));
        QCOMPARE(got.value_or(QStringLiteral("<none>")), field);
    }

    // No body on a 2xx reply means done.
    void successWithoutBodyIsNull_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        // An empty body, one of blanks only and a literal null all read as a null result, whatever
        // the 2xx status or content type.
        QTest::newRow("204") << 204 << QByteArray() << QByteArray();
        QTest::newRow("200 empty") << 200 << QByteArray() << QByteArray("application/json");
        QTest::newRow("200 blanks") << 200 << QByteArray("  \n") << QByteArray("application/json");
        QTest::newRow("200 json null")
            << 200 << QByteArray("null") << QByteArray("application/json");
    }
    void successWithoutBodyIsNull()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        env->server.on("DELETE", "/x", Reply::raw(status, body, contentType));
        // A null value rather than a failure: the call succeeded.
        const json::value v = testing::await(Api::del(QStringLiteral("/x")));
        QVERIFY(v.is_null());
    }

    // A 2xx reply with a body that is not JSON is no answer of the server: a captive portal's
    // page, a reply cut short, bytes that do not decode.
    void successThatIsNotJson_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        // A plain word, an HTML page, JSON cut off inside a string, and a byte that is not UTF-8.
        QTest::newRow("200 text") << 200 << QByteArray("saved") << QByteArray("text/plain");
        QTest::newRow("200 portal page")
            << 200 << QByteArray("<html><body>Hotel Wi-Fi: sign in</body></html>")
            << QByteArray("text/html");
        QTest::newRow("200 cut short")
            << 200 << QByteArray("{\"data\":{\"id\":12,\"invoice_no\":\"INV-")
            << QByteArray("application/json");
        QTest::newRow("201 bad utf-8")
            << 201 << QByteArray("\"\xff\"") << QByteArray("application/json; charset=utf-8");
    }
    void successThatIsNotJson()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        env->server.on("POST", "/sales", Reply::raw(status, body, contentType));
        env->server.on("GET", "/sales/12", Reply::raw(status, body, contentType));
        // Both a save and a read report the reply's status, the unexpected-reply sentence, an
        // unknown outcome and no body.
        for (bool save : {true, false}) {
            const ApiException e = save ? testing::failure(Api::post(QStringLiteral("/sales")))
                                        : testing::failure(Api::get(QStringLiteral("/sales/12")));
            QCOMPARE(e.status, status);
            QCOMPARE(e.message, QStringLiteral("Unexpected reply from the server"));
            QVERIFY(e.unknownOutcome);
            QVERIFY(e.body.is_null());
        }
    }

    // A reply of megabytes is decoded away from the window's thread and reads exactly as a
    // small one: its rows in order, a body that is no JSON, a refusal's message and errors.
    void largeReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("valid"); // the body is JSON
        QTest::newRow("200 list") << 200 << true;
        QTest::newRow("200 cut short") << 200 << false;
        QTest::newRow("422 with errors") << 422 << true;
    }
    void largeReplies()
    {
        QFETCH(int, status);
        QFETCH(bool, valid);
        json::array rows;
        // 20000 rows, each with a rupee sign, so the serialized body is well over half a megabyte.
        for (int i = 0; i < 20000; ++i)
            rows.push_back(json::object{{"id", i}, {"name", "Redmi Note 13 \u20b9"}});
        json::object reply{{"message", "Too many rows"},
                           {"errors", json::object{{"rows", json::array{"At most 10"}}}},
                           {"data", rows}};
        // The whole reply is serialized: message, errors and the rows under "data".
        QByteArray body = json::serialize(reply);
        // The row counts as a large reply only if the body exceeds 512 KiB.
        QVERIFY(body.size() > 512 * 1024);
        // Cutting the last 40 bytes leaves JSON that never closes.
        if (!valid)
            body.chop(40);
        env->server.on("GET", "/rows", Reply::raw(status, body, "application/json"));
        // Only a valid 200 succeeds, and it must come back equal to what was sent, every row in
        // order.
        if (status == 200 && valid) {
            const json::value got = testing::await(Api::get(QStringLiteral("/rows")));
            QCOMPARE(json::rows(got).size(), size_t(20000));
            QCOMPARE(got, json::value(reply));
            return;
        }
        const ApiException e = testing::failure(Api::get(QStringLiteral("/rows")));
        QCOMPARE(e.status, status);
        // A cut 200 is an unexpected reply of unknown outcome. The 422 is a refusal read like a
        // small one: its message and first field error come from the body.
        if (status == 200) {
            QCOMPARE(e.message, QStringLiteral("Unexpected reply from the server"));
            QVERIFY(e.unknownOutcome);
        } else {
            QCOMPARE(e.message, QStringLiteral("Too many rows"));
            QCOMPARE(e.field("rows").value_or(QString()), QStringLiteral("At most 10"));
            QVERIFY(!e.unknownOutcome);
        }
    }

    void htmlServerError()
    {
        env->server.on("GET", "/dashboard",
                       Reply::raw(500, "<html><h1>Internal Server Error</h1></html>",
                                  "text/html; charset=UTF-8"));
        const ApiException e = testing::failure(Api::get(QStringLiteral("/dashboard")));
        QCOMPARE(e.status, 500);
        // The HTML is not shown; the stock text is used, and full() falls back to the message when
        // there are no field errors.
        QCOMPARE(e.message, QStringLiteral("Server error (500)"));
        QVERIFY(e.errors.empty());
        // A body that is not JSON is not kept.
        QVERIFY(e.body.is_null());
        QCOMPARE(e.full(), QStringLiteral("Server error (500)"));
    }

    void charsets_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text"); // "<null>" when the bytes do not decode
        // A JSON string holding the rupee sign as UTF-8 bytes, followed by the digit 5.
        const QByteArray rupee = "\"\xE2\x82\xB9"
                                 "5\"";
        // JSON without a charset reads as UTF-8, and the charset name is matched regardless of
        // quotes, case or hyphen. HTML without a charset, no content type at all, and an unknown
        // charset read as Latin-1, so the two UTF-8 bytes of é show as Ã©. A high byte under
        // us-ascii and invalid or truncated UTF-8 do not decode.
        QTest::newRow("json, no charset: utf-8") << QByteArray("application/json") << rupee << "₹5";
        QTest::newRow("json, utf-8")
            << QByteArray("application/json; charset=utf-8") << rupee << "₹5";
        QTest::newRow("json, quoted UTF8")
            << QByteArray("application/json;charset=\"UTF8\"") << rupee << "₹5";
        QTest::newRow("html, no charset: latin-1")
            << QByteArray("text/html") << QByteArray("\"\xC3\xA9\"") << "Ã©";
        QTest::newRow("no content type: latin-1") << QByteArray() << QByteArray("\"\xE9\"") << "é";
        QTest::newRow("json, latin-1")
            << QByteArray("application/json; charset=ISO-8859-1") << QByteArray("\"\xE9\"") << "é";
        QTest::newRow("json, unknown charset: latin-1")
            << QByteArray("application/json; charset=klingon") << QByteArray("\"\xE9\"") << "é";
        QTest::newRow("json, ascii")
            << QByteArray("application/json; charset=us-ascii") << QByteArray("\"ok\"") << "ok";
        QTest::newRow("ascii with high byte") << QByteArray("application/json; charset=us-ascii")
                                              << QByteArray("\"\xE9\"") << "<null>";
        QTest::newRow("utf-8 invalid bytes")
            << QByteArray("application/json; charset=utf-8") << QByteArray("\"a\xff\"") << "<null>";
        QTest::newRow("json, no charset, invalid utf-8")
            << QByteArray("application/json") << QByteArray("\"\xC3\"") << "<null>";
    }
    void charsets()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        env->server.on("GET", "/meta", Reply::raw(200, bytes, contentType));
        if (text == QLatin1String("<null>")) {
            // Bytes that do not decode are no answer.
            const ApiException e = testing::failure(Api::get(QStringLiteral("/meta")));
            QCOMPARE(e.message, QStringLiteral("Unexpected reply from the server"));
        } else {
            // json::text gives the decoded string value.
            QCOMPARE(json::text(testing::await(Api::get(QStringLiteral("/meta")))), text);
        }
    }

    // A body is parsed in the pieces it arrived in, cut anywhere: inside the byte-order mark,
    // inside a character, between blanks.
    void piecesDecodeAsTheWhole_data()
    {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<QString>("text"); // "<null>": no answer; "<empty>": no body
        // The UTF-8 byte-order mark.
        const QByteArray bom = "\xEF\xBB\xBF";
        QTest::newRow("mark cut") << QByteArrayList{"\xEF", "\xBB\xBF\"ok\""} << "ok";
        QTest::newRow("mark whole") << QByteArrayList{bom + "\"o", "k\""} << "ok";
        QTest::newRow("character cut")
            << QByteArrayList{"\"\xE2\x82", "\xB9", "5\""} << QStringLiteral("₹5");
        // Blanks alone, with or without the mark, are an empty body rather than a failure. An
        // unclosed list, a second value after the first, and a byte that is not UTF-8 all fail.
        QTest::newRow("blanks") << QByteArrayList{" \r\n", "\t ", " "} << "<empty>";
        QTest::newRow("mark and blanks") << QByteArrayList{bom + " ", "  "} << "<empty>";
        QTest::newRow("cut short") << QByteArrayList{"[\"a\",", " \"b\""} << "<null>";
        QTest::newRow("more after the value") << QByteArrayList{"\"a\" ", "\"b\""} << "<null>";
        QTest::newRow("invalid utf-8") << QByteArrayList{"\"a", "\xff\""} << "<null>";
        // A long text of Arabic, emoji and right-to-left marks, cut inside characters.
        QString mixed;
        // Repeated until the text is at least 20000 UTF-16 units long; the emoji takes two units.
        while (mixed.size() < 20000)
            mixed += QStringLiteral("مرحبا بكم 😀\u200F");
        const QByteArray bytes = "\"" + mixed.toUtf8() + "\"";
        // Moves forward to the next continuation byte, one of the form 10xxxxxx, so the cut falls
        // inside a multi-byte character. If bytes.size()/3 lands on the first byte of a two-byte
        // Arabic letter, the cut moves one byte on, between its two bytes.
        auto inside = [&](qsizetype from) {
            while ((uchar(bytes.at(from)) & 0xC0) != 0x80)
                ++from;
            return from;
        };
        // Cuts near one third and two thirds of the bytes, each moved inside a character.
        const qsizetype a = inside(bytes.size() / 3), b = inside(bytes.size() * 2 / 3);
        QTest::newRow("long text cut inside characters")
            << QByteArrayList{bytes.left(a), bytes.mid(a, b - a), bytes.mid(b)} << mixed;
    }
    void piecesDecodeAsTheWhole()
    {
        QFETCH(QByteArrayList, pieces);
        QFETCH(QString, text);
        // The same bytes decoded as pieces and as one joined array must agree on success,
        // emptiness and value.
        const net::Decoded d = net::decodeReply("application/json", pieces);
        const net::Decoded whole = net::decodeReply("application/json", pieces.join());
        QCOMPARE(d.ok, whole.ok);
        QCOMPARE(d.empty, whole.empty);
        QVERIFY(d.value == whole.value);
        if (text == QLatin1String("<null>"))
            QVERIFY(!d.ok);
        else if (text == QLatin1String("<empty>"))
            QVERIFY(d.ok && d.empty);
        else
            QCOMPARE(json::text(d.value), text);
    }

    // The time limit is one of silence: bytes moving either way count it again from there, so a
    // long upload on a slow line is not given up midway while the server goes on taking it.
    // (The watch is driven here by hand: the silence ends when the test fires its timer.)
    void timeLimitCountsFromTheLastBytesMoved()
    {
        QuietReply reply;
        QList<std::pair<qint64, qint64>> shown;
        // A 40-second silence limit, a 400-second ceiling, same-origin redirects only, and a
        // progress callback that records each report.
        net::ReplyWatch watch(&reply, QUrl(QStringLiteral("http://127.0.0.1:1")), 40s, 400s, 4096,
                              net::Redirects::SameOrigin, false, nullptr,
                              [&](qint64 sent, qint64 total) {
                                  shown.append({sent, total});
                              });
        QTimer *limit = watch.timer();
        QVERIFY(limit->isActive());
        // The silence timer runs from construction at 40000 ms.
        QCOMPARE(limit->interval(), 40000);
        // Stopped by hand, so finding it active again proves the next signal restarted it.
        limit->stop(); // as if the limit were almost up
        // Upload progress counts as bytes moving and is also passed on to the callback.
        Q_EMIT reply.uploadProgress(65536, 4194304);
        QVERIFY(limit->isActive());
        limit->stop();
        Q_EMIT reply.readyRead(); // bytes of the answer came in
        // Incoming bytes restart it in the same way.
        QVERIFY(limit->isActive());
        QVERIFY(!watch.expired);
        QVERIFY(!reply.aborted);
        // Only the upload report reached the callback; readyRead is not reported as progress.
        QCOMPARE(shown, (QList<std::pair<qint64, qint64>>{{65536, 4194304}}));
        // A silence as long as the limit ends it.
        QVERIFY(testing::fire(limit));
        // Expiry marks the watch expired and aborts the reply.
        QVERIFY(watch.expired);
        QVERIFY(reply.aborted);
    }

    // However steadily bytes move, the exchange as a whole ends at its ceiling: moving bytes
    // count the silence again, never the ceiling. (Driven by hand, as above.)
    void bytesMovingNeverPushBackTheCeiling()
    {
        QuietReply reply;
        net::ReplyWatch watch(&reply, QUrl(QStringLiteral("http://127.0.0.1:1")), 40s, 400s, 4096,
                              net::Redirects::SameOrigin, false);
        QTimer *ceiling = watch.ceiling();
        QVERIFY(ceiling->isActive());
        // The ceiling runs from construction at 400000 ms.
        QCOMPARE(ceiling->interval(), 400000);
        // The time left before any bytes move.
        const int left = ceiling->remainingTime();
        Q_EMIT reply.uploadProgress(65536, 4194304);
        Q_EMIT reply.readyRead();
        QVERIFY(ceiling->isActive());
        // Moving bytes left the ceiling as it was: its remaining time can only have shrunk.
        QVERIFY(ceiling->remainingTime() <= left);
        // The silence timer keeps running alongside the ceiling.
        QVERIFY(watch.timer()->isActive());
        QVERIFY(testing::fire(ceiling));
        QVERIFY(watch.expired);
        QVERIFY(reply.aborted);
    }

    // A server that sends a byte now and then, never long enough apart for the silence to end
    // the exchange, is given up at the ceiling: a read, a save, an upload and a download alike.
    // (The silence here is far longer than the test; the ceiling is short, the trickle longer.)
    void aTricklingReplyEndsAtTheCeiling_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read") << "read";
        QTest::newRow("save") << "save";
        QTest::newRow("upload") << "upload";
        QTest::newRow("download") << "download";
    }
    void aTricklingReplyEndsAtTheCeiling()
    {
        QFETCH(QString, kind);
        // The silence limit is 60 seconds, so only the 300 ms ceiling can end these exchanges.
        Api::setTimeouts(60s, 60s);
        Api::setCeilings(300ms, 300ms);
        // Forty bytes, one every 100 ms: four seconds at the least, far past the ceiling.
        const Reply slow =
            Reply::json(json::object{{"note", "................................"}}).trickled(100);
        // The same slow reply serves all four kinds, each on its own route.
        env->server.on("GET", "/reports/sales", slow);
        env->server.on("POST", "/sales", slow);
        env->server.on("POST", "/tickets", slow);
        env->server.on("GET", "/ticket-files/7", slow);
        // A download fails with a NetworkError rather than an ApiException. A success and any
        // other exception become marker texts, so the comparison shows what actually happened.
        if (kind == QLatin1String("download")) {
            QString failure;
            try {
                testing::await(Api::download(QStringLiteral("/ticket-files/7")));
                failure = QStringLiteral("<downloaded>");
            } catch (const NetworkError &e) {
                failure = QString::fromUtf8(e.what());
            } catch (...) {
                failure = QStringLiteral("<other failure>");
            }
            QCOMPARE(failure, QStringLiteral("The download timed out."));
            return;
        }
        ApiException e(-1, QString());
        if (kind == QLatin1String("read"))
            e = testing::failure(Api::get(QStringLiteral("/reports/sales")));
        else if (kind == QLatin1String("save"))
            e = testing::failure(Api::post(QStringLiteral("/sales"), json::object{{"a", 1}}));
        else
            e = testing::failure(Api::multipart(QStringLiteral("/tickets"),
                                                {{QStringLiteral("subject"), QStringLiteral("x")}},
                                                std::nullopt, QStringLiteral("attachment")));
        // Status 0: no reply was read.
        QCOMPARE(e.status, 0);
        QCOMPARE(e.message, QStringLiteral("Network error. Please retry."));
        // The request went out and may have been carried out.
        QVERIFY(e.unknownOutcome);
    }

    // An upload reports how far it has gone, up to the whole body.
    void uploadsReportProgress()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 1 MiB of data as the receipt.
        file.write(QByteArray(1024 * 1024, 'r'));
        file.close();
        env->server.on("POST", "/expenses", Reply::json(json::object{{"id", 9}}, 201));
        QList<std::pair<qint64, qint64>> shown;
        // No fields, so the file is the only part.
        testing::await(Api::multipart(QStringLiteral("/expenses"), {}, path,
                                      QStringLiteral("receipt"), [&](qint64 sent, qint64 total) {
                                          shown.append({sent, total});
                                      }));
        QVERIFY(!shown.isEmpty());
        const qint64 total = shown.last().second;
        // The total exceeds the file's size because the multipart framing adds bytes.
        QVERIFY(total > 1024 * 1024);
        // The last report covers the whole body.
        QCOMPARE(shown.last().first, total);
        // Reports never go backwards.
        for (qsizetype i = 1; i < shown.size(); ++i)
            QVERIFY(shown.at(i).first >= shown.at(i - 1).first);
    }

    void timeLimits()
    {
        // Both limits at 150 ms, so an unanswered request fails quickly.
        Api::setTimeouts(150ms, 150ms);
        env->server.on("GET", "/slow", Reply::noAnswer());
        const ApiException e = testing::failure(Api::get(QStringLiteral("/slow")));
        QCOMPARE(e.status, 0);
        QCOMPARE(e.message, QStringLiteral("Network error. Please retry."));
        QVERIFY(e.body.is_null());
        // The request went out, so whether it was carried out is unknown.
        QVERIFY(e.unknownOutcome);

        env->server.on("POST", "/upload", Reply::noAnswer());
        const ApiException up = testing::failure(
            Api::multipart(QStringLiteral("/upload"), {{QStringLiteral("a"), QStringLiteral("1")}},
                           std::nullopt, QStringLiteral("file")));
        QCOMPARE(up.status, 0);
        QCOMPARE(up.message, QStringLiteral("Network error. Please retry."));

        // A reply that comes after the limit counts as none.
        fake::Gate late = env->server.hold("GET", "/late", Reply::json(json::object{}));
        // The reply is still held when the limit ends the call, so the call fails with status 0;
        // releasing the reply afterwards changes nothing.
        QCOMPARE(testing::failure(Api::get(QStringLiteral("/late"))).status, 0);
        late.release();

        env->server.on("GET", "/files/1", Reply::noAnswer());
        bool networkError = false;
        try {
            // A download that times out throws a NetworkError; any other exception leaves the flag
            // false.
            testing::await(Api::download(QStringLiteral("/files/1")));
        } catch (const NetworkError &) {
            networkError = true;
        } catch (...) {
        }
        QVERIFY(networkError);
    }

    void noConnection_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused") << true;
        QTest::newRow("dropped") << false;
    }
    void noConnection()
    {
        QFETCH(bool, refused);
        if (refused)
            Api::setServer(testing::refusedServer());
        else
            env->server.on("POST", "/sales", Reply::drop());
        const ApiException e =
            testing::failure(Api::post(QStringLiteral("/sales"), json::object{{"a", 1}}));
        QCOMPARE(e.status, 0);
        QCOMPARE(e.message, QStringLiteral("No internet connection"));
        QVERIFY(e.errors.empty());
        QVERIFY(e.body.is_null());
        // A refused connection never carried the bill; a dropped one may have.
        QCOMPARE(e.unknownOutcome, !refused);
    }

    // One call, one request: a request that changes something is never sent again by the
    // client, also when the server read it and then dropped the connection.
    void changesAreSentOnce_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<bool>("warm"); // an earlier request left a kept-alive connection
        for (const char *op : {"POST", "PUT", "PATCH", "DELETE"}) {
            QTest::newRow(op) << QString::fromLatin1(op) << false;
            // Each change is tried on a fresh connection and on one kept alive by an earlier GET.
            QTest::newRow(QByteArray(op) + " on a reused connection")
                << QString::fromLatin1(op) << true;
        }
    }
    void changesAreSentOnce()
    {
        QFETCH(QString, op);
        QFETCH(bool, warm);
        const QByteArray verb = op.toLatin1();
        const QString path = QStringLiteral("/sales");
        env->server.on("GET", "/me", Reply::json(json::object{}));
        env->server.on(verb, path, Reply::drop());
        // Leaves a kept-alive connection for the change to reuse.
        if (warm)
            testing::await(Api::get(QStringLiteral("/me")));
        const json::object body{{"total", 500}};
        ApiException e(-1, QString());
        if (op == "POST")
            e = testing::failure(Api::post(path, body));
        else if (op == "PUT")
            e = testing::failure(Api::put(path, body));
        else if (op == "PATCH")
            e = testing::failure(Api::patch(path, body));
        else
            e = testing::failure(Api::del(path));
        // The server saw the change once, even though it dropped the connection.
        QCOMPARE(env->server.count(verb, path), 1);
        QCOMPARE(e.status, 0);
        QVERIFY(e.body.is_null());
    }

    // The token stays with the server's origin: a JSON request redirected to another port is
    // refused before anything reaches it; one redirected within the server keeps the token.
    void redirectsKeepTheTokenHome()
    {
        // A second server on another port, and so a different origin.
        fake::FakeServer other;
        QVERIFY(other.start());
        other.on("GET", "/me", Reply::json(json::object{{"id", 1}}));
        testing::await(Api::saveToken(QStringLiteral("tok-home")));

        // A raw 302 with an empty body; the Location header is added by hand.
        Reply away = Reply::raw(302, "", "text/html");
        away.headers << std::pair{QByteArray("Location"),
                                  other.url().toEncoded() + api::basePath + "/me"};
        env->server.on("GET", "/me", away);
        const ApiException e = testing::failure(Api::get(QStringLiteral("/me")));
        // The redirect is reported with its own 302 status.
        QCOMPARE(e.status, 302);
        QCOMPARE(e.message, QStringLiteral("Unexpected reply from the server"));
        // Nothing reached the other server, token or not.
        QVERIFY(other.log().isEmpty());

        Reply within = Reply::raw(302, "", "text/html");
        // A Location with only a path stays on the same origin and is followed.
        within.headers << std::pair{QByteArray("Location"), QByteArray(api::basePath) + "/me2"};
        env->server.on("GET", "/old", within);
        env->server.on("GET", "/me2", Reply::json(json::object{{"id", 2}}));
        QCOMPARE(testing::await(Api::get(QStringLiteral("/old"))), js(R"({"id":2})"));
        // The server logged the target path, so the redirect was followed.
        QCOMPARE(env->server.last().path, QStringLiteral("/me2"));
        // The token went along to the redirect's target.
        QCOMPARE(env->server.last().header("authorization"), QByteArray("Bearer tok-home"));
    }

    // A change never follows a redirect, not even within the server: the network stack would
    // repeat it as a GET (301, 302, 303) or send its body again (307, 308), and the answer there
    // would read as the change's. The redirect itself is an unexpected reply whose outcome is
    // unknown; nothing goes to the new address.
    void changesNeverFollowRedirects_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("status");
        // Five operations by five statuses: 25 rows.
        for (const char *op : {"POST", "PUT", "PATCH", "DELETE", "upload"})
            for (int status : {301, 302, 303, 307, 308})
                QTest::newRow(QByteArray(op) + ' ' + QByteArray::number(status))
                    << QString::fromLatin1(op) << status;
    }
    void changesNeverFollowRedirects()
    {
        QFETCH(QString, op);
        QFETCH(int, status);
        testing::await(Api::saveToken(QStringLiteral("tok")));
        // An upload is a multipart POST.
        const QByteArray verb = op == QLatin1String("upload") ? "POST" : op.toLatin1();
        const QString path = QStringLiteral("/purchases/129/payment");
        // Every verb at the target answers, so any request that followed the redirect would show
        // up in the log.
        env->server.on(verb, path, Reply::redirect(status, "/purchases/129"));
        for (const QByteArray &any : {QByteArray("GET"), QByteArray("POST"), QByteArray("PUT"),
                                      QByteArray("PATCH"), QByteArray("DELETE")})
            env->server.on(any, "/purchases/129", Reply::json(json::object{{"id", 129}}));
        const json::object body{{"paid_amount", 5000}};
        ApiException e(-1, QString());
        if (op == "POST")
            e = testing::failure(Api::post(path, body));
        else if (op == "PUT")
            e = testing::failure(Api::put(path, body));
        else if (op == "PATCH")
            e = testing::failure(Api::patch(path, body));
        else if (op == "DELETE")
            e = testing::failure(Api::del(path));
        else
            e = testing::failure(
                Api::multipart(path, {{QStringLiteral("paid_amount"), QStringLiteral("5000")}},
                               std::nullopt, QStringLiteral("receipt")));
        // The redirect's own status is kept on the exception.
        QCOMPARE(e.status, status);
        QCOMPARE(e.message, QStringLiteral("Unexpected reply from the server"));
        QVERIFY(e.unknownOutcome);
        QVERIFY(testing::settle());
        // Only the original request reached the server, with its own verb and path.
        QCOMPARE(env->server.log().size(), 1);
        QCOMPARE(env->server.last().method, verb);
        QCOMPARE(env->server.last().path, path);
    }

    // Reads keep following redirects within the server (above): every kind of them.
    void readsFollowRedirectsWithinTheServer_data()
    {
        QTest::addColumn<int>("status");
        for (int status : {301, 302, 303, 307, 308})
            QTest::newRow(QByteArray::number(status)) << status;
    }
    void readsFollowRedirectsWithinTheServer()
    {
        QFETCH(int, status);
        env->server.on("GET", "/settings", Reply::redirect(status, "/shop/settings"));
        env->server.on("GET", "/shop/settings", Reply::json(json::object{{"shop_name", "Sai"}}));
        QCOMPARE(testing::await(Api::get(QStringLiteral("/settings"))),
                 js(R"({"shop_name":"Sai"})"));
        // The target was asked exactly once.
        QCOMPARE(env->server.count("GET", "/shop/settings"), 1);
    }

    // A download redirected to another origin (a file store) is fetched there without the token.
    void downloadRedirectLeavesTheTokenHome()
    {
        fake::FakeServer store;
        QVERIFY(store.start());
        store.on("GET", "/files/9", Reply::raw(200, "PNGDATA", "image/png"));
        testing::await(Api::saveToken(QStringLiteral("tok-dl")));
        Reply away = Reply::raw(302, "", "text/html");
        away.headers << std::pair{QByteArray("Location"),
                                  store.url().toEncoded() + api::basePath + "/files/9"};
        env->server.on("GET", "/expenses/4/receipt", away);
        // The file arrives from the store, its status and body passed through.
        const Download d = testing::await(Api::download(QStringLiteral("/expenses/4/receipt")));
        QCOMPARE(d.status, 200);
        QCOMPARE(d.body, QByteArray("PNGDATA"));
        // The first request, to the home server, still carries the bearer.
        QCOMPARE(env->server.last().header("authorization"), QByteArray("Bearer tok-dl"));
        QCOMPARE(store.log().size(), 1);
        // The store received the request with no authorization header.
        QVERIFY(!store.last().headers.contains("authorization"));
    }

    // Replies are bounded: one declared too large, or one that never ends, is abandoned with
    // a clear error instead of being buffered without end.
    void repliesAreBounded()
    {
        // 4096 bytes for API replies and 8192 for downloads, as the sizes below show.
        Api::setReplyLimits(4096, 8192);
        // 1 + 3000×2 + 2 = 6003 bytes, over the 4096-byte cap.
        const QByteArray big = "[" + QByteArray("1,").repeated(3000) + "1]";
        env->server.on("GET", "/big", Reply::raw(200, big, "application/json"));
        const ApiException declared = testing::failure(Api::get(QStringLiteral("/big")));
        QCOMPARE(declared.status, 0);
        QCOMPARE(declared.message, QStringLiteral("The reply from the server is too large."));
        // Abandoned after the request went out, so the outcome is unknown.
        QVERIFY(declared.unknownOutcome);

        // A reply that never ends is cut off at the cap instead of being held in memory.
        env->server.on("GET", "/stream", Reply::endless());
        const ApiException endless = testing::failure(Api::get(QStringLiteral("/stream")));
        QCOMPARE(endless.status, 0);
        QCOMPARE(endless.message, QStringLiteral("The reply from the server is too large."));

        // Just under the cap still arrives whole.
        const QByteArray fits = "[" + QByteArray("1,").repeated(2000) + "1]";
        env->server.on("GET", "/fits", Reply::raw(200, fits, "application/json"));
        // 1 + 2000×2 + 2 = 4003 bytes, under 4096: all 2001 numbers arrive.
        QCOMPARE(testing::await(Api::get(QStringLiteral("/fits"))).as_array().size(), 2001u);

        // Downloads have a cap of their own.
        env->server.on("GET", "/files/1", Reply::raw(200, QByteArray(6000, 'x'), "image/png"));
        // 6000 bytes fits the 8192-byte download cap; 9000 bytes and an endless reply do not.
        QCOMPARE(testing::await(Api::download(QStringLiteral("/files/1"))).body.size(), 6000);
        env->server.on("GET", "/files/2", Reply::raw(200, QByteArray(9000, 'x'), "image/png"));
        env->server.on("GET", "/files/3", Reply::endless());
        // Both fail with the same NetworkError text.
        for (const char *file : {"/files/2", "/files/3"}) {
            QString error;
            try {
                testing::await(Api::download(QString::fromLatin1(file)));
            } catch (const NetworkError &e) {
                error = QString::fromUtf8(e.what());
            } catch (...) {
            }
            QCOMPARE(error, QStringLiteral("The file is too large to download."));
        }
    }

    void bearerFollowsTheToken()
    {
        env->server.on("GET", "/me", Reply::json(json::object{}));
        // Saving keeps the token in memory and in the secret store.
        testing::await(Api::saveToken(QStringLiteral("tok-123")));
        QCOMPARE(Api::token(), std::optional<QString>(QStringLiteral("tok-123")));
        QVERIFY(env->secrets->contains(QStringLiteral("token")));
        testing::await(Api::get(QStringLiteral("/me")));
        QCOMPARE(env->server.last().header("authorization"), QByteArray("Bearer tok-123"));

        // Only the in-memory token is dropped; the store keeps its copy.
        Api::resetForTests(); // a new run: only the store remembers
        QVERIFY(!Api::token());
        // Loading from the store restores the token.
        testing::await(Api::loadToken());
        QCOMPARE(Api::token(), std::optional<QString>(QStringLiteral("tok-123")));

        // Clearing removes the token from both places.
        testing::await(Api::clearToken());
        QVERIFY(!Api::token());
        QVERIFY(!env->secrets->contains(QStringLiteral("token")));
        env->server.on("GET", "/meta", Reply::json(json::object{}));
        testing::await(Api::get(QStringLiteral("/meta")));
        // Once cleared, requests go out with no bearer.
        QVERIFY(!env->server.last().headers.contains("authorization"));
    }

    // While no one is signed in, only signing in and the public lookups go out; anything else
    // fails at once as not signed in, without touching the network.
    void signedOutSendsOnlyPublicRequests_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("sent");
        // Public: sending a code, registering, the lookups and the pages.
        QTest::newRow("send a code") << "POST"
                                     << "/auth/send-otp" << true;
        QTest::newRow("register") << "upload"
                                  << "/auth/register" << true;
        QTest::newRow("lookups") << "GET"
                                 << "/meta" << true;
        QTest::newRow("pages") << "GET"
                               << "/pages" << true;
        QTest::newRow("a page") << "GET"
                                << "/pages/privacy" << true;
        // Refused: every other path, including one that climbs out of /pages with ".." and one
        // that merely starts with "/meta".
        QTest::newRow("salary") << "POST"
                                << "/salary" << false;
        QTest::newRow("shop") << "GET"
                              << "/me" << false;
        QTest::newRow("settings") << "upload"
                                  << "/settings" << false;
        QTest::newRow("a receipt") << "download"
                                   << "/expenses/4/receipt" << false;
        QTest::newRow("around the pages") << "GET"
                                          << "/pages/../sales" << false;
        QTest::newRow("lookalike") << "GET"
                                   << "/metadata" << false;
    }
    void signedOutSendsOnlyPublicRequests()
    {
        QFETCH(QString, op);
        QFETCH(QString, path);
        QFETCH(bool, sent);
        // Drops the in-memory token, so the test runs signed out.
        Api::resetForTests();
        // GET and download routes are served on GET, the rest on POST.
        env->server.on(op == "GET" || op == "download" ? "GET" : "POST", path,
                       Reply::json(json::object{{"ok", true}}));
        // Sent requests are expected to end with status -1, the value e starts with, rather than
        // 401.
        ApiException e(-1, QStringLiteral("no failure"));
        if (op == "GET")
            e = testing::failure(Api::get(path));
        else if (op == "POST")
            e = testing::failure(Api::post(path, json::object{{"amount", 500}}));
        else if (op == "upload")
            e = testing::failure(Api::multipart(path, {{QStringLiteral("a"), QStringLiteral("1")}},
                                                std::nullopt, QStringLiteral("logo")));
        else
            e = testing::failure(Api::download(path));
        // settle lets any late request reach the log before the count is checked.
        QVERIFY(testing::settle());
        if (sent) {
            QCOMPARE(e.status, -1);
            QCOMPARE(env->server.log().size(), 1);
        } else {
            // Refused locally with 401 and a known outcome, and the server saw nothing.
            QCOMPARE(e.status, 401);
            QCOMPARE(e.message, QStringLiteral("Not signed in. Please log in."));
            QVERIFY(!e.unknownOutcome);
            QVERIFY(env->server.log().isEmpty());
        }
    }

    // A token that would end its header and start others is never kept and never sent.
    void tokenWithControlCharactersIsRefused_data()
    {
        QTest::addColumn<QString>("token");
        // Carriage return with line feed, line feed alone, NUL, the next-line character and the
        // line separator.
        QTest::newRow("line break") << QStringLiteral("abc\r\nX-Injected: yes");
        QTest::newRow("line feed") << QStringLiteral("abc\nX-Injected: yes");
        QTest::newRow("nul") << QStringLiteral("abc") + QChar(0) + QStringLiteral("def");
        QTest::newRow("next line") << QStringLiteral("abc") + QChar(0x85) + QStringLiteral("d");
        QTest::newRow("line separator") << QStringLiteral("abc") + QChar(0x2028);
    }
    void tokenWithControlCharactersIsRefused()
    {
        QFETCH(QString, token);
        Api::resetForTests(); // signing in
        env->server.on("GET", "/meta", Reply::json(json::object{}));
        // Saving such a token fails and stores nothing.
        const ApiException e = testing::failure(Api::saveToken(token));
        QCOMPARE(e.message, QStringLiteral("Unexpected reply from the server"));
        QVERIFY(!Api::token());
        QVERIFY(!env->secrets->contains(QStringLiteral("token")));

        // One kept by an earlier version of the program reads as none.
        testing::await(env->secrets->write(QStringLiteral("token"), token));
        // Loading rejects it too, so the stored copy never becomes the token.
        testing::await(Api::loadToken());
        QVERIFY(!Api::token());
        testing::await(Api::get(QStringLiteral("/meta")));
        const fake::Request r = env->server.last();
        QVERIFY(!r.headers.contains("authorization"));
        // Neither the bearer nor the injected header was sent.
        QVERIFY(!r.headers.contains("x-injected"));
    }

    void multipartSendsPartsInOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bill photo.pdf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given so the bytes after the embedded NUL are kept.
        const QByteArray bytes("%PDF-1.4\n\x00\x01\xff binary", 20);
        file.write(bytes);
        file.close();
        testing::await(Api::saveToken(QStringLiteral("tok")));
        env->server.on("POST", "/expenses", Reply::json(js(R"({"data":{"id":9}})"), 201));

        const json::value v =
            testing::await(Api::multipart(QStringLiteral("/expenses"),
                                          {{QStringLiteral("title"), QStringLiteral("Tea ₹")},
                                           {QStringLiteral("amount"), QStringLiteral("120")},
                                           {QStringLiteral("mode"), QStringLiteral("cash")}},
                                          path, QStringLiteral("receipt")));
        QCOMPARE(v, js(R"({"data":{"id":9}})"));

        const fake::Request r = env->server.last();
        QCOMPARE(r.method, QByteArray("POST"));
        // A generated boundary follows the multipart type.
        QVERIFY(r.header("content-type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(r.header("accept"), QByteArray("application/json"));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer tok"));
        const QList<fake::Part> parts = r.parts();
        // Three fields in the order given, then the file.
        QCOMPARE(parts.size(), 4);
        QCOMPARE(parts[0].name, QStringLiteral("title"));
        // Field text goes as UTF-8.
        QCOMPARE(parts[0].body, QStringLiteral("Tea ₹").toUtf8());
        QCOMPARE(parts[1].name, QStringLiteral("amount"));
        QCOMPARE(parts[2].name, QStringLiteral("mode"));
        QVERIFY(parts[2].fileName.isEmpty());
        QCOMPARE(parts[3].name, QStringLiteral("receipt"));
        // The part carries the file's own name, blank included, and octet-stream as its type
        // whatever the extension.
        QCOMPARE(parts[3].fileName, QStringLiteral("bill photo.pdf"));
        QCOMPARE(parts[3].contentType, QByteArray("application/octet-stream"));
        QCOMPARE(parts[3].body, bytes);
    }

    void multipartErrorsAndMissingFile()
    {
        env->server.on("POST", "/tickets", Reply::json(js(R"({"message":"Too big"})"), 413));
        const ApiException e = testing::failure(Api::multipart(
            QStringLiteral("/tickets"), {}, std::nullopt, QStringLiteral("attachment")));
        QCOMPARE(e.status, 413);
        QCOMPARE(e.message, QStringLiteral("Too big"));
        // No fields and no file: a multipart body with no parts.
        QVERIFY(env->server.last().parts().isEmpty());

        // Cleared so that the empty log below concerns only the missing-file call.
        env->server.clearLog();
        const ApiException missing = testing::failure(
            Api::multipart(QStringLiteral("/tickets"), {}, QStringLiteral("/nonexistent/x.png"),
                           QStringLiteral("attachment")));
        QCOMPARE(missing.status, 0);
        // A file that cannot be read fails as a network error before anything is sent.
        QCOMPARE(missing.message, QStringLiteral("Network error. Please retry."));
        QVERIFY(env->server.log().isEmpty());
    }

    void downloadSendsOnlyTheBearer()
    {
        testing::await(Api::saveToken(QStringLiteral("tok-d")));
        Reply file = Reply::raw(200, QByteArray("\x89PNG\r\n", 6), "image/png");
        // A custom header, read back below under its lower-case name.
        file.headers << std::pair{QByteArray("X-File-Name"), QByteArray("receipt.png")};
        env->server.on("GET", "/expenses/4/receipt", file);
        const Download d = testing::await(Api::download(QStringLiteral("/expenses/4/receipt")));
        QCOMPARE(d.status, 200);
        QCOMPARE(d.body, QByteArray("\x89PNG\r\n", 6));
        // Reply headers are looked up by lower-case name.
        QCOMPARE(d.headers.value("content-type"), QByteArray("image/png"));
        QCOMPARE(d.headers.value("x-file-name"), QByteArray("receipt.png"));
        const fake::Request r = env->server.last();
        QCOMPARE(r.header("authorization"), QByteArray("Bearer tok-d"));
        // Only the bearer goes out; a download sends no JSON accept or content type.
        QVERIFY(!r.headers.contains("accept"));
        QVERIFY(!r.headers.contains("content-type"));
    }

    void downloadErrorStatus()
    {
        env->server.on("GET", "/ticket-files/5", Reply::error(404, QStringLiteral("Gone")));
        const ApiException e = testing::failure(Api::download(QStringLiteral("/ticket-files/5")));
        QCOMPARE(e.status, 404);
        // The download's own message with the status; the server's "Gone" is not used, and there
        // is no body and no errors.
        QCOMPARE(e.message, QStringLiteral("Could not download the file (404)"));
        QVERIFY(e.errors.empty());
        QVERIFY(e.body.is_null());
    }

    void segKeepsIdsInOneSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("raw");
        // '/', '?', '#', '%' and blanks are percent-encoded so an id stays one segment. "." and
        // ".." alone are encoded twice, as %252E, so they cannot act as path steps. Dots inside an
        // id and plain ids stay as they are.
        QTest::newRow("slash") << "a/b"
                               << "a%2Fb";
        QTest::newRow("question mark") << "?x"
                                       << "%3Fx";
        QTest::newRow("hash") << "#1"
                              << "%231";
        QTest::newRow("dot dot") << ".."
                                 << "%252E%252E";
        QTest::newRow("dot") << "."
                             << "%252E";
        QTest::newRow("dots inside") << "a..b"
                                     << "a..b";
        QTest::newRow("blank and rupee") << "A 1₹"
                                         << "A%201%E2%82%B9";
        QTest::newRow("percent") << "50%"
                                 << "50%25";
        QTest::newRow("plain") << "INV-0042"
                               << "INV-0042";
    }
    void segKeepsIdsInOneSegment()
    {
        QFETCH(QString, id);
        QFETCH(QString, raw);
        // The text overload.
        QCOMPARE(Api::seg(id), raw);
        // A JSON string gives the same result.
        QCOMPARE(Api::seg(json::value(json::js(id))), raw);
        // The route's '*' matches any id segment.
        env->server.on("GET", "/sales/*", Reply::json(json::object{}));
        testing::await(Api::get(QStringLiteral("/sales/") + Api::seg(id) + QStringLiteral("/pdf")));
        const fake::Request r = env->server.last();
        // The encoded id arrives as sent, and a '?' in it started no query.
        QCOMPARE(r.rawPath, base() + QStringLiteral("/sales/") + raw + QStringLiteral("/pdf"));
        QVERIFY(r.rawQuery.isEmpty());
    }

    void segOfNumbers()
    {
        // A number gives its digits, and null an empty string.
        QCOMPARE(Api::seg(json::value(42)), QStringLiteral("42"));
        QCOMPARE(Api::seg(json::value(nullptr)), QString());
    }
};

QTEST_MAIN(TestApi)
#include "tst_api.moc"
