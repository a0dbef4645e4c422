#pragma once
// A fake API server on 127.0.0.1 for tests and the demo: per-route replies, a log of every
// request (which a server that runs for long, as the demo does, goes without), faults on demand (no
// answer, dropped connection, a body that never ends, a body that trickles in, any status and
// body), and replies held until the test releases them, which is how tests order replies (never by
// time).

#include "base/json.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QTcpSocket;

namespace fake {

struct Part {
    QString name;
    QString fileName;
    QByteArray contentType;
    QByteArray body;
};

struct Request {
    QByteArray method;
    QString path;                             // below the API base path ("/sales/12")
    QString rawPath;                          // as received, still percent-encoded
    QList<std::pair<QString, QString>> query; // decoded, in order
    QByteArray rawQuery;                      // as received
    QHash<QByteArray, QByteArray> headers;    // names lower-cased
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    QString queryValue(const QString &key) const;
    bool hasQuery(const QString &key) const;
    // The body as JSON (null when it is none) and as an object (empty when it is no object),
    // parsed once, on first use, and lent: the value lives as long as this request (its copies
    // share it), so a route may keep pointers into it while it answers. A request that is a
    // temporary lends nothing: keep the request first (`const fake::Request sent =
    // server.last();`), then read its body.
    const json::value &json() const &;
    const json::object &object() const &;
    const json::value &json() const && = delete;
    const json::object &object() const && = delete;
    QList<Part> parts() const; // multipart/form-data parts in order

private:
    // Read from `body`, which a request never changes once it has been received.
    mutable std::shared_ptr<const json::value> m_parsed;
};

struct Reply;
struct GateState;

// Replies held until the test releases them. Requests that reach a gate are logged as usual
// and then wait, unanswered, in the order they arrived:
//
//     fake::Gate gate = server.hold("POST", "/sales", Reply::json(sale));
//     click(save);
//     QVERIFY(gate.waitForArrival());   // the request is on the server now
//     QVERIFY(screen->saving());        // ... assert the busy state, press again ...
//     gate.release();                   // the reply goes out
//
// Two requests on one route answer in any chosen order: waitForArrival(2), then release(1)
// before release(0); open() also lets every later request through. A handler picks per request
// with `reply.held(gate)`. A gate is a handle: copies share the same requests. Whatever is still
// held when the test ends (Env::reset) is answered with 503, so nothing hangs into the next test.
class Gate {
public:
    Gate();

    int arrived() const;              // requests that reached the gate so far
    int waiting() const;              // of those, the ones not yet released
    Request request(int index) const; // an arrival by index (0 = first)

    // Processes events until `count` requests have arrived; false when that takes more than
    // half a minute (a bound for a test that would otherwise hang, not a timing).
    bool waitForArrival(int count = 1) const;

    // Answers every waiting request with the reply it was held with, in arrival order.
    void release();
    // Answers one arrival, with the reply it was held with or with another (any status, body
    // or fault; the network layer tries a dropped request again, which arrives anew).
    void release(int index);
    void release(int index, const Reply &reply);
    // Releases every waiting request and lets later arrivals through at once.
    void open();

private:
    friend class FakeServer;
    friend struct Reply;
    std::shared_ptr<GateState> d;
};

struct Reply {
    // Endless: a 200 reply without a length whose body never ends (it stops when the client
    // goes away, or after 1 GiB).
    enum class Fault { None, NoAnswer, Drop, Endless };
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<std::pair<QByteArray, QByteArray>> headers;
    Fault fault = Fault::None;
    int delayMs = 0;                 // the demo's pacing; tests hold replies instead
    int trickleMs = 0;               // the body goes out one byte per this many milliseconds
    std::shared_ptr<GateState> gate; // held there until released

    static Reply json(const json::value &v, int status = 200);
    static Reply raw(int status, QByteArray body, QByteArray contentType);
    static Reply empty(int status = 204);
    static Reply error(int status, const QString &message);
    // A redirect (301, 302, 303, 307, 308) to the location: a path ("/sales/5") is put under
    // the API base of the same server, a full address is sent as it is.
    static Reply redirect(int status, const QByteArray &location);
    static Reply noAnswer();
    static Reply drop();
    static Reply endless();
    Reply delayed(int ms) const;
    // The same reply whose head goes out at once (with the whole body's length) and whose body
    // follows one byte every `ms` milliseconds: a server that keeps a connection alive without
    // ever quite answering. It stops when the client goes away.
    Reply trickled(int ms) const;
    // The same reply, held at the gate until the test releases it.
    Reply held(const Gate &gate) const;
};

using Handler = std::function<Reply(const Request &)>;

class FakeServer final : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit FakeServer(QObject *parent = nullptr);

    // Listens on a free loopback port (or the given one); false when that fails.
    bool start(quint16 port = 0);
    quint16 port() const { return m_port; }
    QUrl url() const; // http://127.0.0.1:port

    // Routes match the method and the path below the API base path. A path may end in "/*"
    // to match any rest. Later routes win over earlier ones for the same method and path.
    void on(const QByteArray &method, const QString &path, Handler handler);
    void on(const QByteArray &method, const QString &path, Reply reply);
    // A route whose replies wait at a new gate until the test releases them.
    Gate hold(const QByteArray &method, const QString &path,
              Reply reply = Reply::json(json::object{}));
    // Answers every request still held at a gate with 503 (the test that held it has ended).
    void endHeld();

    // Whether requests are kept in the log once answered, bodies and all: on for tests, which
    // read what was sent; off for a server that runs for a day and would keep every upload.
    // Off, the log stays empty; requestReceived still tells of each request.
    void setLogging(bool on);
    bool logging() const { return m_logging; }

    const QList<Request> &log() const { return m_log; }
    QList<Request> requests(const QByteArray &method, const QString &path) const;
    int count(const QByteArray &method, const QString &path) const;
    Request last() const { return m_log.isEmpty() ? Request{} : m_log.last(); }
    void clearLog() { m_log.clear(); }
    void clearRoutes() { m_routes.clear(); }
    // Every route installed, as method and path, in the order they are tried (the latest first).
    QList<std::pair<QByteArray, QString>> routes() const;

Q_SIGNALS:
    void requestReceived(const fake::Request &request);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route {
        QByteArray method;
        QString path;
        Handler handler;
    };
    QList<Route> m_routes;
    QList<std::shared_ptr<GateState>> m_gates; // every gate a request reached
    QList<Request> m_log;
    bool m_logging = true;
    quint16 m_port = 0;
};

// Whether this program's client has a request under way, answered or not by a fake server:
// waits for a screen to load end when it is false.
bool clientBusy();

} // namespace fake
