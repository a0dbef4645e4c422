#include "fake_server.h"

#include "net/api.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHttpServerRequest>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>
#include <memory>

namespace fake {

namespace {

// Unlisted codes still get a reason word, so the status line stays well formed.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    default:
        return "Status";
    }
}

// Writes the response bytes straight to the socket. NoAnswer leaves the connection open and
// silent, Drop aborts it, and Endless streams a JSON array that is never closed.
void write(QTcpSocket *socket, const Reply &reply)
{
    if (reply.fault == Reply::Fault::NoAnswer)
        return;
    if (reply.fault == Reply::Fault::Drop) {
        socket->abort();
        return;
    }
    if (reply.fault == Reply::Fault::Endless) {
        // Writes more whenever the client has taken what was sent: memory stays flat here.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                      "Connection: close\r\n\r\n[");
        // The counter is shared between calls of the pump; it stops writing after 1 GiB in all (1
        // << 30 bytes).
        auto written = std::make_shared<qint64>(0);
        QPointer<QTcpSocket> target = socket;
        auto pump = [target, written] {
            // 32 * 1024 copies of "1," make a 64 KiB chunk, and at most four chunks (256 KiB) wait
            // in the socket's buffer at once.
            static const QByteArray chunk = QByteArray("1,").repeated(32 * 1024);
            while (target && target->state() == QAbstractSocket::ConnectedState &&
                   target->bytesToWrite() < 4 * chunk.size() && *written < (qint64(1) << 30)) {
                target->write(chunk);
                *written += chunk.size();
            }
        };
        // The socket is the connection's context, so the pump stops being called once the socket
        // is destroyed; the QPointer covers the same case inside the lambda.
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        // The first call fills the buffer; after that, each bytesWritten signal tops it up.
        pump();
        return;
    }
    QByteArray out =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto &[name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    // Content-Length is always sent, 0 for an empty body, so the client can find the end of a
    // kept-alive response.
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    // Headers, including the full Content-Length, go out at once; the body follows one byte per
    // tick, so a 10-byte body trickled at 50 ms takes about 500 ms.
    if (reply.trickleMs > 0 && !reply.body.isEmpty()) {
        socket->write(out);
        // One byte per tick, for as long as the client stays.
        auto *tick = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QPointer<QTcpSocket> target = socket;
        // The body is captured by value, so the timer does not depend on the Reply that produced
        // it.
        QObject::connect(tick, &QTimer::timeout, socket, [tick, target, sent, body = reply.body] {
            if (!target || target->state() != QAbstractSocket::ConnectedState ||
                *sent >= body.size()) {
                // The timer is parented to the socket and deletes itself when the body is done or
                // the client has gone.
                tick->deleteLater();
                return;
            }
            target->write(body.mid(*sent, 1));
            ++*sent;
        });
        tick->start(reply.trickleMs);
        return;
    }
    // Without a trickle, status line, headers and body go out in one write.
    out += reply.body;
    socket->write(out);
}

// Answers on the socket, now or after the reply's delay; nothing when the client has gone.
void deliver(const QPointer<QTcpSocket> &socket, const Reply &reply)
{
    if (!socket)
        return;
    // The socket is the timer's context, so a delayed answer is dropped if the socket is destroyed
    // first; the inner check repeats this for safety.
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, socket, [socket, reply] {
            if (socket)
                write(socket, reply);
        });
    else
        write(socket, reply);
}

// Runs the event loop until the predicate holds or the time runs out.
bool spinUntil(const std::function<bool()> &predicate, int timeoutMs)
{
    // A predicate that already holds returns without entering the event loop.
    if (predicate())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    // The predicate has no signal of its own, so it is polled every 2 ms while the loop keeps
    // serving sockets and timers.
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (predicate() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    tick.start(2);
    loop.exec();
    // The result is the predicate's own value, so a condition met at the last tick still counts as
    // success.
    return predicate();
}

} // namespace

// Requests parked on one gate, in arrival order; an entry's index is the number a caller passes to
// release.
struct GateState {
    struct Entry {
        Request request;
        Reply reply; // without its gate, so that the state does not own itself
        // The client may disconnect while a request is parked; deliver then does nothing.
        QPointer<QTcpSocket> socket;
        // False once answered, or from the start when the gate was already open at arrival.
        bool waiting = true;
    };
    QList<Entry> entries;
    bool open = false; // later arrivals pass at once

    // Answers one parked request. An index out of range or a request already answered only logs a
    // warning, so each request is answered at most once.
    void answer(int index, const Reply &reply)
    {
        if (index < 0 || index >= entries.size()) {
            qWarning("fake::Gate: no request %d has arrived (%d so far)", index,
                     int(entries.size()));
            return;
        }
        Entry &e = entries[index];
        if (!e.waiting) {
            qWarning("fake::Gate: request %d was already released", index);
            return;
        }
        e.waiting = false;
        Reply out = reply;
        // Any gate on the given reply is dropped, so the copy that goes out holds no reference
        // back to gate state.
        out.gate.reset();
        deliver(e.socket, out);
    }
};

// The state is held through a shared pointer, so replies made with held() and the server reach the
// same entries as this handle.
Gate::Gate() : d(std::make_shared<GateState>())
{
}

// Counts every request that reached the gate, including those that passed straight through after
// open().
int Gate::arrived() const
{
    return int(d->entries.size());
}

int Gate::waiting() const
{
    int n = 0;
    for (const auto &e : d->entries)
        n += e.waiting ? 1 : 0;
    return n;
}

Request Gate::request(int index) const
{
    return index >= 0 && index < d->entries.size() ? d->entries.at(index).request : Request{};
}

// Polls the event loop for up to 30 seconds until at least count requests have arrived.
bool Gate::waitForArrival(int count) const
{
    return spinUntil([this, count] { return d->entries.size() >= count; }, 30000);
}

// Each waiting request gets the reply it was parked with.
void Gate::release()
{
    for (int i = 0; i < d->entries.size(); ++i)
        if (d->entries.at(i).waiting)
            d->answer(i, d->entries.at(i).reply);
}

// An index out of range is passed on to answer, which only warns; the empty Reply is never sent.
void Gate::release(int index)
{
    if (index >= 0 && index < d->entries.size())
        d->answer(index, d->entries.at(index).reply);
    else
        d->answer(index, Reply{});
}

void Gate::release(int index, const Reply &reply)
{
    d->answer(index, reply);
}

// Later arrivals are answered at once, and everything parked now is released too.
void Gate::open()
{
    d->open = true;
    release();
}

// For a repeated key the first value wins; a missing key gives an empty string, which hasQuery
// tells apart from an empty value.
QString Request::queryValue(const QString &key) const
{
    for (const auto &[k, v] : query)
        if (k == key)
            return v;
    return {};
}

bool Request::hasQuery(const QString &key) const
{
    for (const auto &[k, v] : query)
        if (k == key)
            return true;
    return false;
}

// The body is parsed on the first call and the result cached for later calls.
const json::value &Request::json() const &
{
    if (!m_parsed)
        m_parsed = std::make_shared<const json::value>(json::parse(body));
    return *m_parsed;
}

// Anything that is not a JSON object yields a shared empty object, so callers can always look up
// keys.
const json::object &Request::object() const &
{
    static const json::object none;
    const json::value &v = json();
    return v.is_object() ? v.get_object() : none;
}

// Splits a multipart body at its boundary. For boundary xyz, the body
// "--xyz\r\nContent-Disposition: form-data; name=\"subject\"\r\n\r\nHi\r\n--xyz--" gives one part
// named subject with body "Hi". The loop steps past each delimiter, reads headers up to the blank
// line, takes the body up to the next CRLF plus delimiter, and stops at the closing "--".
QList<Part> Request::parts() const
{
    QList<Part> out;
    const QByteArray type = header("content-type");
    const qsizetype b = type.indexOf("boundary=");
    // Without a boundary the request is not multipart, so no parts come back.
    if (b < 0)
        return out;
    // "boundary=" is 9 characters long.
    QByteArray boundary = type.mid(b + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        // A part with no header end or no following delimiter stops the parse; the parts already
        // read are kept.
        if (headerEnd < 0)
            break;
        const qsizetype next = body.indexOf("\r\n" + delimiter, headerEnd);
        if (next < 0)
            break;
        Part part;
        // Lines are split on LF and trimmed, which also removes the CR.
        for (const QByteArray &line : body.mid(pos, headerEnd - pos).split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("content-disposition:")) {
                for (const QByteArray &attr : l.split(';')) {
                    const QByteArray a = attr.trimmed();
                    auto unquote = [](QByteArray v) {
                        if (v.startsWith('"') && v.endsWith('"'))
                            v = v.mid(1, v.size() - 2);
                        return QString::fromUtf8(v);
                    };
                    if (a.startsWith("name="))
                        part.name = unquote(a.mid(5));
                    else if (a.startsWith("filename="))
                        part.fileName = unquote(a.mid(9));
                }
            } else if (l.toLower().startsWith("content-type:")) {
                // "content-type:" is 13 characters long.
                part.contentType = l.mid(13).trimmed();
            }
        }
        // The 4 skips the blank line that ends the headers.
        part.body = body.mid(headerEnd + 4, next - headerEnd - 4);
        out << part;
        pos = body.indexOf(delimiter, next);
    }
    return out;
}

Reply Reply::json(const json::value &v, int status)
{
    Reply r;
    r.status = status;
    r.body = json::serialize(v);
    return r;
}

Reply Reply::raw(int status, QByteArray body, QByteArray contentType)
{
    Reply r;
    r.status = status;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

Reply Reply::empty(int status)
{
    Reply r;
    r.status = status;
    // With no content type, write sends no Content-Type header.
    r.contentType.clear();
    return r;
}

Reply Reply::error(int status, const QString &message)
{
    return json(json::object{{"message", json::js(message)}}, status);
}

// A root-relative Location gets the API base path put in front, the same prefix handleRequest
// strips from incoming paths, so "/login" becomes basePath + "/login". A protocol-relative
// "//host" or an absolute URL is left unchanged.
Reply Reply::redirect(int status, const QByteArray &location)
{
    Reply r = raw(status, QByteArray(), "text/html");
    const bool below = location.startsWith('/') && !location.startsWith("//");
    r.headers << std::pair{QByteArray("Location"), below ? api::basePath + location : location};
    return r;
}

Reply Reply::noAnswer()
{
    Reply r;
    r.fault = Fault::NoAnswer;
    return r;
}

Reply Reply::drop()
{
    Reply r;
    r.fault = Fault::Drop;
    return r;
}

Reply Reply::endless()
{
    Reply r;
    r.fault = Fault::Endless;
    return r;
}

// delayed, trickled and held return changed copies, so a stored reply can be reused with other
// settings.
Reply Reply::delayed(int ms) const
{
    Reply r = *this;
    r.delayMs = ms;
    return r;
}

Reply Reply::trickled(int ms) const
{
    Reply r = *this;
    r.trickleMs = ms;
    return r;
}

Reply Reply::held(const Gate &gate) const
{
    Reply r = *this;
    r.gate = gate.d;
    return r;
}

FakeServer::FakeServer(QObject *parent) : QAbstractHttpServer(parent)
{
}

// Listens only on the loopback address; port 0 lets the system pick a free port, and a result of 0
// means listening failed.
bool FakeServer::start(quint16 port)
{
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

QUrl FakeServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

// Turning logging off also discards the requests logged so far.
void FakeServer::setLogging(bool on)
{
    m_logging = on;
    if (!on)
        m_log.clear();
}

// Routes are prepended, and handleRequest stops at the first match, so the latest registration for
// a method and path overrides earlier ones.
void FakeServer::on(const QByteArray &method, const QString &path, Handler handler)
{
    m_routes.prepend(Route{method, path, std::move(handler)});
}

void FakeServer::on(const QByteArray &method, const QString &path, Reply reply)
{
    on(method, path, [reply](const Request &) { return reply; });
}

// Every request on this route is parked on the returned gate until it is released or the gate is
// opened.
Gate FakeServer::hold(const QByteArray &method, const QString &path, Reply reply)
{
    Gate gate;
    on(method, path, reply.held(gate));
    return gate;
}

// m_gates is emptied first, so these gates are forgotten; each request still waiting gets a 503.
void FakeServer::endHeld()
{
    const QList<std::shared_ptr<GateState>> gates = std::exchange(m_gates, {});
    for (const auto &gate : gates)
        for (int i = 0; i < gate->entries.size(); ++i)
            if (gate->entries.at(i).waiting)
                gate->answer(i, Reply::error(503, QStringLiteral("The test ended first.")));
}

// Compares the decoded path exactly, with no wildcard matching, and finds nothing unless logging
// was on when the request came in.
QList<Request> FakeServer::requests(const QByteArray &method, const QString &path) const
{
    QList<Request> out;
    for (const Request &r : m_log)
        if (r.method == method && r.path == path)
            out << r;
    return out;
}

// Listed in matching order, latest registration first.
QList<std::pair<QByteArray, QString>> FakeServer::routes() const
{
    QList<std::pair<QByteArray, QString>> out;
    for (const Route &route : m_routes)
        out << std::pair{route.method, route.path};
    return out;
}

int FakeServer::count(const QByteArray &method, const QString &path) const
{
    return int(requests(method, path).size());
}

// Any other method becomes OTHER, which a route reaches only if it is registered under that name.
static QByteArray methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

bool FakeServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Request r;
    r.method = methodName(request.method());
    r.rawPath = request.url().path(QUrl::FullyEncoded);
    // The decoded path loses the API base path, so routes are written without it, while rawPath
    // keeps the full encoded form.
    QString path = request.url().path(QUrl::FullyDecoded);
    const QString base = QString::fromLatin1(api::basePath);
    if (path.startsWith(base))
        path = path.mid(base.size());
    r.path = path;
    r.rawQuery = request.url().query(QUrl::FullyEncoded).toLatin1();
    // Form decoding: "+" is a blank, then percent escapes.
    for (const QByteArray &pair : r.rawQuery.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        auto decode = [](QByteArray s) {
            s.replace('+', ' ');
            return QString::fromUtf8(QByteArray::fromPercentEncoding(s));
        };
        r.query << std::pair{decode(eq < 0 ? pair : pair.left(eq)),
                             decode(eq < 0 ? QByteArray() : pair.mid(eq + 1))};
    }
    // Names are stored lower-cased, so lookups use lower-case names such as content-type.
    for (const auto &[name, value] : request.headers())
        r.headers.insert(name.toLower(), value);
    r.body = request.body();
    // Parsed here, once: the log, a gate and every handler share this one value.
    r.json();
    // The request is logged before routing, so requests that match no route are recorded too.
    if (m_logging)
        m_log << r;
    Q_EMIT requestReceived(r);

    // Stays the answer when no route matches.
    Reply reply = Reply::error(
        404, QStringLiteral("No route for %1 %2").arg(QString::fromLatin1(r.method), r.path));
    for (const Route &route : m_routes) {
        if (route.method != r.method)
            continue;
        const bool wildcard = route.path.endsWith(QLatin1String("/*"));
        if (route.path == r.path ||
            (wildcard && r.path.startsWith(route.path.left(route.path.size() - 1)))) {
            // A handler that throws answers 500 instead of taking the server down.
            try {
                reply = route.handler(r);
            } catch (const std::exception &e) {
                reply = Reply::error(500, QString::fromUtf8(e.what()));
            }
            break;
        }
    }
    // A gated reply is parked without its gate pointer, and the gate is recorded once for endHeld.
    // It waits unless the gate is already open, and returning true marks the request as handled
    // even though no answer has been written yet.
    if (const std::shared_ptr<GateState> gate = reply.gate) {
        if (!m_gates.contains(gate))
            m_gates << gate;
        reply.gate.reset();
        gate->entries << GateState::Entry{r, reply, socket, !gate->open};
        if (gate->open)
            deliver(socket, reply);
        return true;
    }
    deliver(socket, reply);
    return true;
}

// Requests the base class passes on unhandled get a JSON 404.
void FakeServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    deliver(socket, Reply::error(404, QStringLiteral("Not found.")));
}

// Reports whether any reply of a QNetworkAccessManager directly under the application object is
// still unfinished.
bool clientBusy()
{
    // The client's replies are children of its one QNetworkAccessManager, which belongs to the
    // application object.
    for (auto *manager : QCoreApplication::instance()->findChildren<QNetworkAccessManager *>(
             Qt::FindDirectChildrenOnly))
        for (auto *reply : manager->findChildren<QNetworkReply *>())
            if (!reply->isFinished())
                return true;
    return false;
}

} // namespace fake
