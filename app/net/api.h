#pragma once
// The one client of the API server. Every JSON request goes through here: URL building,
// headers, the time and size limits, charset decoding and errors as ApiException. A request
// that changes something (POST, PUT, PATCH, DELETE, uploads) is sent once and never again by
// the network stack, and never follows a redirect (its 3xx is an unexpected reply whose outcome
// is unknown); the bearer token never follows a redirect away from the server's origin. A
// sign-in the server no longer accepts (401) or refuses (403) is reported once through
// Api::events(); the program decides what the user sees. While no one is signed in, only the
// sign-in requests and the public ones (lookup lists, information pages) go out; any other
// fails at once with status 401 "Not signed in. Please log in.".

#include "base/json.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <stdexcept>
#include <utility>

class SecretStore;

// The failure of a server request, as screens see it.
class ApiException : public std::exception {
public:
    ApiException(int status, QString message, json::object errors = {}, json::value body = nullptr);

    int status = 0;      // the HTTP status; 0 when no reply arrived
    QString message;     // text for the user
    json::object errors; // field key -> list of messages
    json::value body;    // the decoded reply, or null

    // True when the request may have been carried out although no usable answer came back:
    // the connection dropped or was reset after the request went out (status 0, "No internet
    // connection"), the time limit passed (status 0, "Network error. Please retry."), the reply
    // was too large (status 0), a 2xx reply was not JSON, a read was redirected away or a change
    // was redirected at all (the reply's status, "Unexpected reply from the server"), or a
    // gateway answered a change in the server's place (502, 503, 504), having perhaps passed it
    // on. A screen that saved something says then that the outcome is unknown instead of
    // inviting a second save. False for every other error status the server answered with, and
    // when the request surely never left (connection refused, host not found, the program
    // closing, a file that could not be read).
    bool unknownOutcome = false;

    // The message when there are no field errors, else every field message on its own line.
    QString full() const;
    // The first message of one field, when errors[key] is a non-empty list.
    std::optional<QString> field(std::string_view key) const;

    // Text for the user about any failure: a server failure's message, another exception's
    // text, else "Unknown error".
    static QString textOf(std::exception_ptr error);

    const char *what() const noexcept override;

private:
    QByteArray m_what;
};

// A download that failed on the network or ran out of time: not an ApiException, it reaches
// the caller as it came.
class NetworkError : public std::runtime_error {
public:
    explicit NetworkError(const QString &message);
};

// Reports of the client that concern the whole program.
class ApiEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // A JSON request of the current sign-in failed with 401 or 403 (status, server message).
    // Raised once per failure, alongside the ApiException the caller gets.
    void rejected(int status, const QString &message);
    // The token was cleared: no one is signed in any more.
    void signedOut();
};

// The raw reply of Api::download.
struct Download {
    int status = 0;
    QHash<QByteArray, QByteArray> headers; // names lower-cased ("content-type")
    QByteArray body;
};

// Text parts of a multipart upload, sent in this order.
using FormFields = QList<std::pair<QString, QString>>;
// How far an upload has gone: bytes of the request sent so far, and its whole size.
using UploadProgress = std::function<void(qint64 sent, qint64 total)>;

class Api {
public:
    Api() = delete;

    static QCoro::Task<json::value> get(QString path, json::object query = {});
    static QCoro::Task<json::value> post(QString path, json::object body = {});
    static QCoro::Task<json::value> put(QString path, json::object body);
    static QCoro::Task<json::value> patch(QString path, json::object body);
    static QCoro::Task<json::value> del(QString path);
    // The upload's progress goes to `progress` as it is sent, for the screen to show.
    static QCoro::Task<json::value> multipart(QString path, FormFields fields,
                                              std::optional<QString> filePath, QString fileField,
                                              UploadProgress progress = {});
    static QCoro::Task<Download> download(QString path);

    // Changes (POST, PUT, PATCH, DELETE and uploads) sent and not answered yet.
    static int changesUnderway();
    // Stops every change still on its way, as the user leaves (the window closing, a sign-out):
    // what has not gone out yet is never sent, while what has may still be carried out by the
    // server. Each fails as a change whose outcome is unknown.
    static void abortChanges();

    // Token kept in memory and in the credential store under "token". A token that is empty or
    // holds a control character is never kept or sent: saveToken fails with "Unexpected reply
    // from the server" and loadToken reads it as none.
    static std::optional<QString> token();
    static QCoro::Task<void> loadToken();
    static QCoro::Task<void> saveToken(QString token);
    static QCoro::Task<void> clearToken();

    // One path segment with "/", "?", "#" and ".." made harmless, for ids placed in paths.
    static QString seg(const QString &id);
    static QString seg(const json::value &id);

    // The full URL of a path with the query rules: null and "" dropped, everything else as text.
    static QUrl _uri(const QString &path, const json::object &query = {});
    static QString _default(int status);

    // Configuration. The base is scheme://host[:port]; the API path is appended here.
    static void setServer(const QUrl &server);
    static QUrl server();
    // Time limits (40 s for JSON requests and uploads, 60 s for downloads) count from the last
    // bytes moved in either direction, not from the start: a slow upload that keeps moving is
    // never cut off midway while the server may still take it whole. Setting them also sets the
    // ceilings to kCeilingTimes the limits.
    static void setTimeouts(std::chrono::milliseconds json, std::chrono::milliseconds download);
    // The ceiling of an exchange as a whole, from the moment it starts, however steadily its
    // bytes move: this many time limits, 400 s for JSON requests and uploads, 600 s for
    // downloads (across the redirects a download follows). Room for the largest transfers on a
    // slow line: a reply at its 32 MiB cap needs 82 KiB/s, a 4 MB attachment 10 KiB/s. A server
    // that sends a byte now and then, just before the silence would end, holds no request
    // longer.
    static constexpr int kCeilingTimes = 10;
    // Other ceilings (tests); setTimeouts puts them back to kCeilingTimes the limits.
    static void setCeilings(std::chrono::milliseconds json, std::chrono::milliseconds download);
    // Size caps of a reply: a JSON reply or a download past its cap is abandoned.
    static constexpr qint64 kJsonReplyLimit = 32 * 1024 * 1024;
    static constexpr qint64 kDownloadLimit = 64 * 1024 * 1024;
    static void setReplyLimits(qint64 json, qint64 download);
    static void setSecretStore(SecretStore *store); // not owned; nullptr restores the default

    // Program-wide reports (created on first use, owned by the application object).
    static ApiEvents *events();

    // Test support: the in-memory token as a new run has it (none), or a sign-in of the test's
    // own that the credential store does not know of.
    static void resetForTests(std::optional<QString> token = std::nullopt);
};

namespace api {
// The base path every request is sent under.
inline constexpr const char *basePath = "/velmora/api/v1";

// The one record a reply to a read brings: its "data" when that is an object, else the reply
// itself. A reply that brings none (null, a list, {}, or a "data" that is no object, as in
// {"data": null}) fails as "Unexpected reply from the server": a form filled from nothing would
// save blanks over what the server holds, so such a load is a failed load.
json::object recordOf(const json::value &reply);
} // namespace api
