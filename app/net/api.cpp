#include "net/api.h"

#include "base/async.h"
#include "base/format.h"
#include "net/config.h"
#include "net/exchange.h"
#include "net/secret_store.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>
#include <utility>

using namespace std::chrono_literals;

namespace {

std::optional<QString> g_token;
// Raised whenever the token is saved or cleared: a failure of a request issued under an
// earlier sign-in must not sign out again (or sign out a newer sign-in).
quint64 g_session = 0;
QUrl g_server;
bool g_serverSet = false;
std::chrono::milliseconds g_jsonTimeout = 40s;
std::chrono::milliseconds g_downloadTimeout = 60s;
std::chrono::milliseconds g_jsonCeiling = Api::kCeilingTimes * g_jsonTimeout;
std::chrono::milliseconds g_downloadCeiling = Api::kCeilingTimes * g_downloadTimeout;
qint64 g_jsonLimit = Api::kJsonReplyLimit;
qint64 g_downloadLimit = Api::kDownloadLimit;
SecretStore *g_store = nullptr;

SecretStore &store()
{
    if (g_store)
        return *g_store;
    static KeychainSecretStore keychain;
    return keychain;
}

bool g_shutDown = false;

QNetworkAccessManager &client()
{
    // One client for the whole run so that connections are reused. It belongs to the
    // application object: its network thread must stop before the process tears down.
    static QPointer<QNetworkAccessManager> nam;
    if (!nam) {
        nam = new QNetworkAccessManager(QCoreApplication::instance());
        nam->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
        QObject::connect(nam, &QObject::destroyed, [] { g_shutDown = true; });
    }
    return *nam;
}

// Once the application is going away, a request that a resumed caller starts would outlive it.
void refuseAfterShutdown()
{
    if (g_shutDown)
        throw ApiException(0, QStringLiteral("Network error. Please retry."));
}

const char *const kTokenKey = "token";

// Form encoding of one query component: unreserved characters stay, blanks become "+",
// everything else (including "+", "&" and "=") is percent-encoded.
QByteArray formEncode(const QString &text)
{
    QByteArray out;
    for (unsigned char c : text.toUtf8()) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~' || c == '*')
            out += char(c);
        else if (c == ' ')
            out += '+';
        else
            out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
    }
    return out;
}

bool isSocketFailure(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    // The connection closed before the answer and the request was not sent again.
    case QNetworkReply::ContentReSendError:
        return true;
    default:
        return false;
    }
}

// Failures that happen before any byte of the request can have reached the server.
bool surelyNotSent(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
        return true;
    default:
        return false;
    }
}

ApiException noAnswer(const QString &message, bool unknownOutcome)
{
    ApiException e(0, message);
    e.unknownOutcome = unknownOutcome;
    return e;
}

const QString kUnexpected = QStringLiteral("Unexpected reply from the server");

// The texts of a field's messages, however the server wrote them: a text, a number, a list of
// them, or lists nested in lists. Objects inside are other fields (flattened by the caller).
void textsOf(const json::value &v, json::array &out)
{
    if (v.is_array()) {
        for (const json::value &item : v.get_array())
            if (!item.is_object())
                textsOf(item, out);
    } else if (!v.is_null() && !v.is_object()) {
        const QString text = json::text(v);
        if (!text.trimmed().isEmpty())
            out.push_back(json::js(text));
    }
}

// A 422's field messages as a map from the request's dotted key to a list of texts, whatever
// shape "errors" came in: {"mobile": ["..."]} as it is; nested fields ({"customer": {"mobile":
// [...]}}, {"items": [{"imeis": [...]}]}) under dotted keys ("customer.mobile", "items.0.imeis");
// a text or a list of texts for the form as a whole under the key "", where no input is, so that
// they are said as the notice. A field's value that is a text (no list) stays a text: it is no
// field message, though the full text of the error still says it. Never JSON: a value is shown
// by its texts.
void flattenMessages(const json::value &v, const std::string &key, json::object &out)
{
    auto join = [&key](const std::string &part) { return key.empty() ? part : key + '.' + part; };
    if (v.is_object()) {
        for (const auto &kv : v.get_object())
            flattenMessages(kv.value(), join(std::string(kv.key())), out);
        return;
    }
    if (!key.empty() && !v.is_array()) {
        if (!v.is_null() && !out.contains(key))
            out[key] = json::js(json::text(v));
        return;
    }
    json::array texts;
    textsOf(v, texts);
    if (v.is_array()) {
        const json::array &list = v.get_array();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].is_object())
                flattenMessages(list[i], join(std::to_string(i)), out);
    }
    if (texts.empty())
        return;
    if (json::array *held = out.if_contains(key) ? out[key].if_array() : nullptr)
        for (json::value &t : texts)
            held->push_back(std::move(t));
    else
        out[key] = std::move(texts);
}

json::object fieldMessages(const json::value &errors)
{
    json::object out;
    flattenMessages(errors, std::string(), out);
    return out;
}
const QString kOddFigure =
    QStringLiteral("Check the amounts: one of them is too large or not a number.");
const QString kConflict =
    QStringLiteral("Not saved: it conflicts with what the server holds. Reload and try again.");
const QString kReadConflict = QStringLiteral("The server reported a conflict. Please retry.");

// A token usable in a header: held, and free of line breaks and other control characters,
// which would end the header and start others.
bool usableToken(const std::optional<QString> &token)
{
    return token && !token->isEmpty() && !common::hasControlChars(*token);
}

const QString kNotSignedIn = QStringLiteral("Not signed in. Please log in.");

// What may be asked while no one is signed in: signing in itself, the lookup lists and the
// information pages.
bool isPublic(const QString &path)
{
    if (path.contains(QLatin1String("..")))
        return false;
    return path.startsWith(QLatin1String("/auth/")) || path == QLatin1String("/meta") ||
           path == QLatin1String("/pages") || path.startsWith(QLatin1String("/pages/"));
}

// Anything else fails at once, without a word on the network: a screen or sheet left over
// from a sign-in that ended has no one to act for.
void refuseWhenSignedOut(const QString &path)
{
    if (!usableToken(g_token) && !isPublic(path))
        throw ApiException(401, kNotSignedIn);
}

QNetworkRequest jsonRequest(const QUrl &url)
{
    QNetworkRequest req(url);
    req.setRawHeader("Accept", "application/json");
    if (usableToken(g_token))
        req.setRawHeader("Authorization", "Bearer " + g_token->toUtf8());
    // Every redirect is judged by the reply's watch: the token stays with the server's origin.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::UserVerifiedRedirectPolicy);
    return req;
}

// A change is never sent on to another address, not even within the server: the network stack
// would repeat a redirected POST, PUT, PATCH or DELETE as a GET, whose success would then read as
// the change's. Its 3xx reply comes back as it is and counts as an unexpected answer.
void keepChangeHere(QNetworkRequest &req)
{
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
}

// The changes on their way, for the question asked before the user leaves and for stopping
// them then. Never destroyed: a reply may go after the program's statics.
QList<QPointer<QNetworkReply>> &changes()
{
    static auto *all = new QList<QPointer<QNetworkReply>>();
    return *all;
}

void trackChange(QNetworkReply *reply)
{
    changes().removeIf([](const QPointer<QNetworkReply> &r) { return !r || r->isFinished(); });
    changes().append(reply);
}

// Deletes later: the objects of a reply may still be inside the signal that resumed us.
struct LaterDeleter {
    void operator()(QObject *o) const { o->deleteLater(); }
};
using Later = std::unique_ptr<QObject, LaterDeleter>;

// Waits until the reply has finished; false when it was destroyed first (its client goes away
// with the application), so that no waiting coroutine is left stranded.
QCoro::Task<bool> finished(QNetworkReply *reply)
{
    if (reply->isFinished())
        co_return true;
    async::Completion<bool> done;
    QObject::connect(reply, &QNetworkReply::finished, reply, [done] { done.complete(true); });
    QObject::connect(reply, &QObject::destroyed, [done] { done.complete(false); });
    co_return co_await done;
}

// Waits for a JSON reply and turns it into a value or an ApiException (steps shared by every
// JSON request and the multipart upload). `session` is the sign-in the request was issued under;
// `body` is the request's body, if any.
QCoro::Task<json::value> finish(QNetworkReply *reply, quint64 session, net::OnceBody *body,
                                Later keepAlive = {}, UploadProgress progress = {})
{
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(
        reply, [](QNetworkReply *r) { r->deleteLater(); });
    const QNetworkRequest req = reply->request();
    net::ReplyWatch watch(reply, req.url(), g_jsonTimeout, g_jsonCeiling, g_jsonLimit,
                          net::Redirects::SameOrigin, req.hasRawHeader("Authorization"), body,
                          std::move(progress));
    const bool answered = co_await finished(reply);
    if (!answered) {
        guard.release();
        throw noAnswer(QStringLiteral("Network error. Please retry."), true);
    }

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (watch.tooLarge)
        throw noAnswer(QStringLiteral("The reply from the server is too large."), true);
    const int redirect = statusAttr.toInt();
    if (watch.refusedRedirect || (redirect >= 300 && redirect < 400)) {
        // An answer that sends the request elsewhere is not the server's answer: a read
        // redirected away from the server, or any redirect of a change, which may have been
        // carried out before the server pointed elsewhere.
        ApiException e(redirect, kUnexpected);
        e.unknownOutcome = true;
        throw e;
    }
    if (watch.expired || !statusAttr.isValid()) {
        const QNetworkReply::NetworkError error = reply->error();
        const bool unknown = watch.sent || watch.expired || !surelyNotSent(error);
        if (!watch.expired && isSocketFailure(error))
            throw noAnswer(QStringLiteral("No internet connection"), unknown);
        throw noAnswer(QStringLiteral("Network error. Please retry."), unknown);
    }
    const int status = statusAttr.toInt();
    std::optional<net::Decoded> aside =
        co_await net::decodeAside(reply, reply->rawHeader("Content-Type"), watch.takeBody());
    if (!aside) {
        // The client went away with the application while the reply was being decoded.
        guard.release();
        throw noAnswer(QStringLiteral("Network error. Please retry."), true);
    }
    net::Decoded &decoded = *aside;
    if (status >= 200 && status < 300) {
        // No body means done; a body that is not JSON (a portal's page, a cut-off reply) is
        // not an answer of the server.
        if (!decoded.ok) {
            ApiException e(status, kUnexpected);
            e.unknownOutcome = true;
            throw e;
        }
        co_return std::move(decoded.value);
    }

    const json::value &value = decoded.value;
    QString message;
    const json::value *msg = json::at(value, "message");
    const QByteArray verb = req.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    // A message is a text (or a number, a flag) the server wrote for the user; an object or a
    // list in its place is none, and its JSON is not for the user's eyes.
    if (msg && !msg->is_null() && !msg->is_object() && !msg->is_array())
        message = json::text(*msg);
    else if (status == 409 && verb != "DELETE")
        // The default names a delete: a refused save is none, and a read is neither.
        message = body ? kConflict : kReadConflict;
    else
        message = Api::_default(status);
    json::object errors;
    if (const json::value *errs = json::at(value, "errors"))
        errors = fieldMessages(*errs);
    ApiException error(status, message, std::move(errors), value);
    // A gateway that answers in the server's place may have passed the change on before it
    // failed or gave up waiting: the change may have been carried out.
    if (body && status >= 502 && status <= 504)
        error.unknownOutcome = true;
    // Only a failure of the current sign-in is reported: several at once, or a late one of an
    // earlier sign-in, must not sign out again. The caller gets the failure too.
    if (session == g_session && (status == 401 || status == 403))
        Q_EMIT Api::events()->rejected(status, message);
    throw error;
}

QCoro::Task<json::value> sendJson(QByteArray verb, QString path, json::object query,
                                  std::optional<json::object> body)
{
    refuseAfterShutdown();
    refuseWhenSignedOut(path);
    // A figure that cannot be written as a number would go out as null and wipe the value on
    // the server: nothing is sent.
    if (body && json::hasNonFinite(*body))
        throw ApiException(0, kOddFigure);
    const quint64 session = g_session;
    QNetworkRequest req = jsonRequest(Api::_uri(path, query));
    QNetworkReply *reply = nullptr;
    net::OnceBody *once = nullptr;
    if (verb == "GET") {
        reply = client().sendCustomRequest(req, verb);
    } else {
        // A change goes out once: its body cannot be rewound for a second attempt. DELETE
        // carries an empty one for the same reason.
        once = new net::OnceBody();
        if (body) {
            req.setRawHeader("Content-Type", "application/json");
            once->add(json::serialize(*body));
        }
        once->finishBuilding();
        keepChangeHere(req);
        reply = client().sendCustomRequest(req, verb, once);
        once->setParent(reply);
        trackChange(reply);
    }
    co_return co_await finish(reply, session, once);
}

} // namespace

// ---- ApiException ----

ApiException::ApiException(int status_, QString message_, json::object errors_, json::value body_)
    : status(status_), message(std::move(message_)), errors(std::move(errors_)),
      body(std::move(body_)), m_what(message.toUtf8())
{
}

QString ApiException::full() const
{
    if (errors.empty())
        return message;
    QStringList lines;
    for (const auto &kv : errors) {
        if (kv.value().is_array()) {
            QStringList items;
            for (const auto &item : kv.value().get_array())
                items << json::text(item);
            lines << items.join(u'\n');
        } else {
            lines << json::text(kv.value());
        }
    }
    return lines.join(u'\n');
}

std::optional<QString> ApiException::field(std::string_view key) const
{
    const json::array *list = json::arrayAt(errors, key);
    if (!list || list->empty())
        return std::nullopt;
    return json::text(list->front());
}

QString ApiException::textOf(std::exception_ptr error)
{
    if (!error)
        return QStringLiteral("Unknown error");
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.message;
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

const char *ApiException::what() const noexcept
{
    return m_what.constData();
}

NetworkError::NetworkError(const QString &message) : std::runtime_error(message.toStdString())
{
}

// ---- Api ----

QCoro::Task<json::value> Api::get(QString path, json::object query)
{
    return sendJson("GET", std::move(path), std::move(query), std::nullopt);
}

QCoro::Task<json::value> Api::post(QString path, json::object body)
{
    return sendJson("POST", std::move(path), {}, std::move(body));
}

QCoro::Task<json::value> Api::put(QString path, json::object body)
{
    return sendJson("PUT", std::move(path), {}, std::move(body));
}

QCoro::Task<json::value> Api::patch(QString path, json::object body)
{
    return sendJson("PATCH", std::move(path), {}, std::move(body));
}

QCoro::Task<json::value> Api::del(QString path)
{
    return sendJson("DELETE", std::move(path), {}, std::nullopt);
}

QCoro::Task<json::value> Api::multipart(QString path, FormFields fields,
                                        std::optional<QString> filePath, QString fileField,
                                        UploadProgress progress)
{
    refuseAfterShutdown();
    refuseWhenSignedOut(path);
    // multipart/form-data, built here so that the upload, like every change, goes out once.
    auto *body = new net::OnceBody();
    std::unique_ptr<QObject> bodyOwner(body);
    QByteArray boundary = "velmora-";
    for (int i = 0; i < 3; ++i)
        boundary += QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    // Names and file names stay inside their quotes and on their line.
    auto quoted = [](QString s) {
        for (QChar &c : s)
            if (c == u'"' || common::hasControlChars(QString(c)))
                c = u'_';
        return s.toUtf8();
    };
    for (const auto &[name, value] : fields) {
        body->add("--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + quoted(name) +
                  "\"\r\n\r\n" + value.toUtf8() + "\r\n");
    }
    if (filePath) {
        auto *file = new QFile(*filePath);
        if (!file->open(QIODevice::ReadOnly)) {
            delete file;
            throw ApiException(0, QStringLiteral("Network error. Please retry."));
        }
        const qint64 size = file->size();
        body->add("--" + boundary + "\r\nContent-Disposition: form-data; name=\"" +
                  quoted(fileField) + "\"; filename=\"" + quoted(QFileInfo(*filePath).fileName()) +
                  "\"\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                  QByteArray::number(size) + "\r\n\r\n");
        body->add(file, size);
        body->add("\r\n");
    }
    body->add("--" + boundary + "--\r\n");
    body->finishBuilding();

    // A client of its own for this one upload.
    auto *uploader = new QNetworkAccessManager();
    Later uploaderOwner(uploader);
    const quint64 session = g_session;
    QNetworkRequest req = jsonRequest(_uri(path));
    req.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    keepChangeHere(req);
    QNetworkReply *reply = uploader->post(req, body);
    body->setParent(reply);
    trackChange(reply);
    bodyOwner.release();
    co_return co_await finish(reply, session, body, std::move(uploaderOwner), std::move(progress));
}

int Api::changesUnderway()
{
    int count = 0;
    for (const QPointer<QNetworkReply> &r : std::as_const(changes()))
        if (r && !r->isFinished())
            ++count;
    return count;
}

void Api::abortChanges()
{
    // A copy: an aborted reply finishes at once, and whoever waits on it may start another.
    const QList<QPointer<QNetworkReply>> now = std::exchange(changes(), {});
    for (const QPointer<QNetworkReply> &r : now)
        if (r && !r->isFinished())
            r->abort();
}

QCoro::Task<Download> Api::download(QString path)
{
    if (g_shutDown)
        throw NetworkError(QStringLiteral("The application is closing."));
    refuseWhenSignedOut(path);
    const QUrl origin = _uri(path);
    QUrl url = origin;
    bool withToken = usableToken(g_token);
    const QByteArray bearer = withToken ? "Bearer " + g_token->toUtf8() : QByteArray();
    // The ceiling bounds the whole download, every redirect it follows included.
    QDeadlineTimer left(g_downloadCeiling);
    // A redirect to another origin is fetched again without the token, a few times at most.
    for (int hop = 0;; ++hop) {
        QNetworkRequest req(url);
        if (withToken)
            req.setRawHeader("Authorization", bearer);
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
        QNetworkReply *reply = client().get(req);
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(
            reply, [](QNetworkReply *r) { r->deleteLater(); });
        net::ReplyWatch watch(reply, origin, g_downloadTimeout,
                              std::chrono::milliseconds(std::max<qint64>(0, left.remainingTime())),
                              g_downloadLimit, net::Redirects::TokenStaysHome, withToken);
        const bool answered = co_await finished(reply);
        if (!answered) {
            guard.release();
            throw NetworkError(QStringLiteral("The download was cancelled."));
        }
        if (watch.elsewhere && hop < 8) {
            url = *watch.elsewhere;
            withToken = false;
            continue;
        }
        const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (watch.expired)
            throw NetworkError(QStringLiteral("The download timed out."));
        if (watch.tooLarge)
            throw NetworkError(QStringLiteral("The file is too large to download."));
        if (!statusAttr.isValid())
            throw NetworkError(reply->errorString());
        const int status = statusAttr.toInt();
        if (status >= 300 || watch.refusedRedirect || watch.elsewhere)
            throw ApiException(status,
                               QStringLiteral("Could not download the file (%1)").arg(status));
        Download out;
        out.status = status;
        for (const auto &[name, value] : reply->rawHeaderPairs())
            out.headers.insert(name.toLower(), value);
        out.body = net::joined(watch.takeBody());
        co_return out;
    }
}

std::optional<QString> Api::token()
{
    return g_token;
}

QCoro::Task<void> Api::loadToken()
{
    g_token = co_await store().read(QString::fromLatin1(kTokenKey));
    if (!usableToken(g_token))
        g_token.reset();
}

QCoro::Task<void> Api::saveToken(QString token)
{
    if (!usableToken(token))
        throw ApiException(0, kUnexpected);
    g_token = token;
    ++g_session;
    co_await store().write(QString::fromLatin1(kTokenKey), token);
}

QCoro::Task<void> Api::clearToken()
{
    g_token.reset();
    ++g_session;
    Q_EMIT events()->signedOut();
    co_await store().remove(QString::fromLatin1(kTokenKey));
}

QString Api::seg(const QString &id)
{
    // QUrl decodes "%2E" back to ".", and servers resolve "." and ".." segments, so a
    // dot-only id is sent with its percent signs escaped: it stays one harmless segment.
    if (id == QLatin1String(".") || id == QLatin1String(".."))
        return QString(id).replace(u'.', QStringLiteral("%252E"));
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QString Api::seg(const json::value &id)
{
    return seg(id.is_null() ? QString() : json::text(id));
}

QUrl Api::_uri(const QString &path, const json::object &query)
{
    const QUrl base = server();
    QString text = base.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                 QUrl::StripTrailingSlash);
    text += QString::fromLatin1(api::basePath) + path;
    QUrl url(text, QUrl::StrictMode);
    QByteArray q;
    for (const auto &kv : query) {
        if (kv.value().is_null())
            continue;
        const QString v = json::text(kv.value());
        if (v.isEmpty())
            continue;
        if (!q.isEmpty())
            q += '&';
        q += formEncode(json::qs(kv.key())) + '=' + formEncode(v);
    }
    if (!q.isEmpty())
        url.setQuery(QString::fromLatin1(q), QUrl::StrictMode);
    return url;
}

QString Api::_default(int status)
{
    switch (status) {
    case 401:
        return QStringLiteral("Session expired. Please log in again.");
    case 403:
        return QStringLiteral("This shop has been blocked.");
    case 404:
        return QStringLiteral("Not found.");
    case 409:
        return QStringLiteral("Cannot delete: it has bills.");
    case 422:
        return QStringLiteral("Please check the form.");
    case 429:
        return QStringLiteral("Too many requests. Please wait and retry.");
    case 502:
        return QStringLiteral("Gateway did not respond. Please retry.");
    default:
        return QStringLiteral("Server error (%1)").arg(status);
    }
}

void Api::setServer(const QUrl &server)
{
    g_server = server;
    g_serverSet = true;
}

QUrl Api::server()
{
    if (!g_serverSet) {
        g_server = config::server().url;
        g_serverSet = true;
    }
    return g_server;
}

void Api::setTimeouts(std::chrono::milliseconds jsonLimit, std::chrono::milliseconds downloadLimit)
{
    g_jsonTimeout = jsonLimit;
    g_downloadTimeout = downloadLimit;
    setCeilings(kCeilingTimes * jsonLimit, kCeilingTimes * downloadLimit);
}

void Api::setCeilings(std::chrono::milliseconds json, std::chrono::milliseconds download)
{
    g_jsonCeiling = json;
    g_downloadCeiling = download;
}

void Api::setReplyLimits(qint64 json, qint64 download)
{
    g_jsonLimit = json;
    g_downloadLimit = download;
}

void Api::setSecretStore(SecretStore *s)
{
    g_store = s;
}

void Api::resetForTests(std::optional<QString> token)
{
    g_token = std::move(token);
    ++g_session;
}

json::object api::recordOf(const json::value &reply)
{
    std::optional<json::object> record = json::oneRecord(reply);
    if (!record)
        throw ApiException(200, kUnexpected);
    return std::move(*record);
}

ApiEvents *Api::events()
{
    static QPointer<ApiEvents> events;
    if (!events)
        events = new ApiEvents(QCoreApplication::instance());
    return events;
}
