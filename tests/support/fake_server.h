#pragma once
// A fake API server on 127.0.0.1 for tests and the demo: per-route replies, a log of every
// request, and faults on demand (delay, no answer, dropped connection, a body that never ends,
// any status and body).

#include "base/json.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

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
    json::value json() const;    // the body as JSON (null when it is none)
    json::object object() const; // the body as an object (empty otherwise)
    QList<Part> parts() const;   // multipart/form-data parts in order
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
    int delayMs = 0;

    static Reply json(const json::value &v, int status = 200);
    static Reply raw(int status, QByteArray body, QByteArray contentType);
    static Reply empty(int status = 204);
    static Reply error(int status, const QString &message);
    static Reply noAnswer();
    static Reply drop();
    static Reply endless();
    Reply delayed(int ms) const;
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

    const QList<Request> &log() const { return m_log; }
    QList<Request> requests(const QByteArray &method, const QString &path) const;
    int count(const QByteArray &method, const QString &path) const;
    Request last() const { return m_log.isEmpty() ? Request{} : m_log.last(); }
    void clearLog() { m_log.clear(); }
    void clearRoutes() { m_routes.clear(); }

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
    void respond(QPointer<QTcpSocket> socket, const Reply &reply);

    QList<Route> m_routes;
    QList<Request> m_log;
    quint16 m_port = 0;
};

} // namespace fake
