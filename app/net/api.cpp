#include "net/api.h"

#include "base/async.h"
#include "net/config.h"
#include "net/secret_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>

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
        nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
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

enum class Charset { Utf8, Latin1, Ascii, Unknown };

Charset charsetByName(QByteArray name)
{
    name = name.trimmed().toLower();
    if (name.startsWith('"') && name.endsWith('"') && name.size() >= 2)
        name = name.mid(1, name.size() - 2);
    static const QList<QByteArray> utf8 = {"utf-8", "utf8"};
    static const QList<QByteArray> latin1 = {"iso-8859-1",  "iso_8859-1",     "iso8859-1", "latin1",
                                             "l1",          "iso-ir-100",     "cp819",     "ibm819",
                                             "csisolatin1", "iso_8859-1:1987"};
    static const QList<QByteArray> ascii = {
        "us-ascii", "ascii",   "iso646-us", "ansi_x3.4-1968",   "ansi_x3.4-1986", "cp367",
        "ibm367",   "csascii", "us",        "iso_646.irv:1991", "iso-ir-6"};
    if (utf8.contains(name))
        return Charset::Utf8;
    if (latin1.contains(name))
        return Charset::Latin1;
    if (ascii.contains(name))
        return Charset::Ascii;
    return Charset::Unknown;
}

// Decodes a reply body by its Content-Type; nullopt when the bytes do not decode.
std::optional<QString> decodeBody(const QByteArray &contentType, const QByteArray &body)
{
    Charset cs = Charset::Unknown;
    bool isJson = false;
    const QList<QByteArray> parts = contentType.split(';');
    if (!parts.isEmpty())
        isJson = parts.first().trimmed().toLower() == "application/json";
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray p = parts[i].trimmed();
        const qsizetype eq = p.indexOf('=');
        if (eq > 0 && p.left(eq).trimmed().toLower() == "charset")
            cs = charsetByName(p.mid(eq + 1));
    }
    const bool hasCharsetParam = contentType.toLower().contains("charset");
    if (cs == Charset::Unknown)
        cs = (isJson && !hasCharsetParam) ? Charset::Utf8 : Charset::Latin1;

    switch (cs) {
    case Charset::Utf8: {
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = dec(body);
        if (dec.hasError())
            return std::nullopt;
        // A byte-order mark is not part of the JSON text.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    case Charset::Ascii:
        for (char c : body)
            if (static_cast<unsigned char>(c) > 0x7F)
                return std::nullopt;
        return QString::fromLatin1(body);
    default:
        return QString::fromLatin1(body);
    }
}

json::value decodeValue(const QByteArray &contentType, const QByteArray &body)
{
    const auto text = decodeBody(contentType, body);
    if (!text || text->isEmpty())
        return nullptr;
    return json::parse(*text);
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
        return true;
    default:
        return false;
    }
}

QNetworkRequest jsonRequest(const QUrl &url)
{
    QNetworkRequest req(url);
    req.setRawHeader("Accept", "application/json");
    if (g_token)
        req.setRawHeader("Authorization", "Bearer " + g_token->toUtf8());
    return req;
}

// Bounds a reply in time; remembers whether the limit was what ended it.
struct Deadline {
    QTimer timer;
    bool expired = false;
    Deadline(QNetworkReply *reply, std::chrono::milliseconds limit)
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, reply, [this, reply] {
            expired = true;
            reply->abort();
        });
        timer.start(limit);
    }
};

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
// JSON request and the multipart upload). `session` is the sign-in the request was issued under.
QCoro::Task<json::value> finish(QNetworkReply *reply, quint64 session, Later keepAlive = {})
{
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(
        reply, [](QNetworkReply *r) { r->deleteLater(); });
    Deadline deadline(reply, g_jsonTimeout);
    if (!co_await finished(reply)) {
        guard.release();
        throw ApiException(0, QStringLiteral("Network error. Please retry."));
    }

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (deadline.expired || !statusAttr.isValid()) {
        if (!deadline.expired && isSocketFailure(reply->error()))
            throw ApiException(0, QStringLiteral("No internet connection"));
        throw ApiException(0, QStringLiteral("Network error. Please retry."));
    }
    const int status = statusAttr.toInt();
    const json::value value = decodeValue(reply->rawHeader("Content-Type"), reply->readAll());
    if (status >= 200 && status < 300)
        co_return value;

    QString message;
    const json::value *msg = json::at(value, "message");
    if (msg && !msg->is_null())
        message = json::text(*msg);
    else
        message = Api::_default(status);
    json::object errors;
    if (const json::object *errs = json::objectAt(value, "errors"))
        errors = *errs;
    ApiException error(status, message, std::move(errors), value);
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
    const quint64 session = g_session;
    QNetworkRequest req = jsonRequest(Api::_uri(path, query));
    QByteArray bytes;
    if (body) {
        req.setRawHeader("Content-Type", "application/json");
        bytes = json::serialize(*body);
    }
    QNetworkReply *reply =
        body ? client().sendCustomRequest(req, verb, bytes) : client().sendCustomRequest(req, verb);
    co_return co_await finish(reply, session);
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
                                        std::optional<QString> filePath, QString fileField)
{
    refuseAfterShutdown();
    auto *parts = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    std::unique_ptr<QObject> partsOwner(parts);
    for (const auto &[name, value] : fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(name));
        part.setBody(value.toUtf8());
        parts->append(part);
    }
    if (filePath) {
        auto *file = new QFile(*filePath, parts);
        if (!file->open(QIODevice::ReadOnly))
            throw ApiException(0, QStringLiteral("Network error. Please retry."));
        const QString fileName = QFileInfo(*filePath).fileName();
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                           .arg(fileField, QString(fileName).replace(u'"', u'_')));
        part.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
        part.setHeader(QNetworkRequest::ContentLengthHeader, file->size());
        part.setBodyDevice(file);
        parts->append(part);
    }
    // A client of its own for this one upload.
    auto *uploader = new QNetworkAccessManager();
    Later uploaderOwner(uploader);
    const quint64 session = g_session;
    QNetworkRequest req = jsonRequest(_uri(path));
    QNetworkReply *reply = uploader->post(req, parts);
    parts->setParent(reply);
    partsOwner.release();
    co_return co_await finish(reply, session, std::move(uploaderOwner));
}

QCoro::Task<Download> Api::download(QString path)
{
    if (g_shutDown)
        throw NetworkError(QStringLiteral("The application is closing."));
    QNetworkRequest req(_uri(path));
    if (g_token)
        req.setRawHeader("Authorization", "Bearer " + g_token->toUtf8());
    QNetworkReply *reply = client().get(req);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> guard(
        reply, [](QNetworkReply *r) { r->deleteLater(); });
    Deadline deadline(reply, g_downloadTimeout);
    if (!co_await finished(reply)) {
        guard.release();
        throw NetworkError(QStringLiteral("The download was cancelled."));
    }
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (deadline.expired)
        throw NetworkError(QStringLiteral("The download timed out."));
    if (!statusAttr.isValid())
        throw NetworkError(reply->errorString());
    const int status = statusAttr.toInt();
    if (status >= 300)
        throw ApiException(status, QStringLiteral("Could not download the file (%1)").arg(status));
    Download out;
    out.status = status;
    for (const auto &[name, value] : reply->rawHeaderPairs())
        out.headers.insert(name.toLower(), value);
    out.body = reply->readAll();
    co_return out;
}

std::optional<QString> Api::token()
{
    return g_token;
}

QCoro::Task<void> Api::loadToken()
{
    g_token = co_await store().read(QString::fromLatin1(kTokenKey));
    if (g_token && g_token->isEmpty())
        g_token.reset();
}

QCoro::Task<void> Api::saveToken(QString token)
{
    g_token = token;
    ++g_session;
    co_await store().write(QString::fromLatin1(kTokenKey), token);
}

QCoro::Task<void> Api::clearToken()
{
    g_token.reset();
    ++g_session;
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
}

void Api::setSecretStore(SecretStore *s)
{
    g_store = s;
}

void Api::resetForTests()
{
    g_token.reset();
}

ApiEvents *Api::events()
{
    static QPointer<ApiEvents> events;
    if (!events)
        events = new ApiEvents(QCoreApplication::instance());
    return events;
}
