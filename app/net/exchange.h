#pragma once
// Inner parts of the REST client: request bodies that go out once, the watch kept over every
// reply (time limit, size cap, redirects, whether the request went out) and the one-pass
// decoding of a reply body. Only net/api.cpp uses these.

#include "base/json.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QIODevice>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

class QNetworkReply;

namespace net {

// A request body that goes out once. When a connection closes before the answer has arrived,
// the network stack sends the request again after rewinding its body; this body refuses to be
// rewound once any of it was read or the request was sent, so the request fails instead and a
// change the server may already have applied is never sent twice. It holds bytes and, for
// uploads, files streamed between them. An empty body (DELETE) works the same way.
class OnceBody final : public QIODevice {
    Q_OBJECT
public:
    explicit OnceBody(QObject *parent = nullptr);

    void add(QByteArray bytes);
    // Streams `size` bytes of an open device; the body takes it over.
    void add(QIODevice *device, qint64 size);
    // Opens the body for reading; call after the last add().
    void finishBuilding();
    // The request has been written out: no rewinding from now on.
    void markSent() { m_used = true; }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool seek(qint64 pos) override;
    bool reset() override { return seek(0); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Segment {
        QByteArray bytes;
        QIODevice *device = nullptr;
        qint64 size = 0;
    };
    std::vector<Segment> m_segments;
    size_t m_segment = 0; // the segment being read
    qint64 m_within = 0;  // bytes of it already read
    qint64 m_size = 0;
    bool m_used = false;
};

// Where a redirect may lead. The bearer token never leaves the server's origin (scheme, host
// and port); a redirect from https to http is never followed.
enum class Redirects {
    SameOrigin,     // JSON requests: a redirect elsewhere is refused
    TokenStaysHome, // downloads: a redirect elsewhere is fetched again without the token
};

// Bounds one reply and remembers how it ended. Lives as long as the caller waits for the reply.
// Two clocks end it. The time limit is a limit of silence: it counts from the last bytes moved
// in either direction, so a large upload on a slow line runs as long as it keeps moving, and one
// that stalls ends. The ceiling bounds the exchange as a whole, from the start, whatever moves:
// a server that sends a byte now and then, just before the silence would end, keeps no request
// busy past it.
class ReplyWatch {
public:
    // Bytes of the request body sent so far, and its whole size.
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    ReplyWatch(QNetworkReply *reply, const QUrl &origin, std::chrono::milliseconds timeLimit,
               std::chrono::milliseconds ceiling, qint64 maxBytes, Redirects rule,
               bool carriesToken, OnceBody *body = nullptr, Progress progress = {});
    ~ReplyWatch();
    ReplyWatch(const ReplyWatch &) = delete;
    ReplyWatch &operator=(const ReplyWatch &) = delete;

    bool expired = false;          // the time limit or the ceiling ended it
    bool tooLarge = false;         // the reply passed the size cap
    bool sent = false;             // the request was written out completely
    bool refusedRedirect = false;  // a redirect that may not be followed ended it
    std::optional<QUrl> elsewhere; // a redirect to another origin to fetch without the token

    // The time limit's timer (tests end a silence with it) and the ceiling's.
    QTimer *timer() { return &m_timer; }
    QTimer *ceiling() { return &m_ceiling; }

    // The reply's body, in the pieces it arrived in. It is taken from the reply as it comes, so
    // a large body is never copied into one piece on the caller's thread (tens of megabytes at
    // once would freeze the window); decodeAside joins and parses them on a worker.
    QByteArrayList takeBody();

private:
    void redirected(const QUrl &target);
    void stop();

    QNetworkReply *m_reply;
    QUrl m_origin;
    qint64 m_maxBytes;
    Redirects m_rule;
    bool m_token;
    QPointer<OnceBody> m_body;
    QByteArrayList m_received;
    qint64 m_receivedBytes = 0;
    QTimer m_timer;
    QTimer m_ceiling;
    QList<QMetaObject::Connection> m_links;
};

// Scheme, host and port (with the scheme's default) agree.
bool sameOrigin(const QUrl &a, const QUrl &b);

// The reply body decoded by its Content-Type and parsed as JSON, in one pass over the bytes.
struct Decoded {
    bool empty = false; // no body, or blanks only
    bool ok = false;    // decoded and parsed (also for an empty body, as null)
    json::value value;  // null unless ok
};
Decoded decodeReply(const QByteArray &contentType, const QByteArray &body);

// The same, of a body in the pieces it arrived in (let go of as they are read).
Decoded decodeReply(const QByteArray &contentType, QByteArrayList pieces);

// The pieces of a body as one (the piece itself when there is only one).
QByteArray joined(const QByteArrayList &pieces);

// Bodies from this size on are decoded on a worker thread: parsing a reply of tens of megabytes
// takes long enough to freeze the window. Smaller ones are decoded at once.
inline constexpr qint64 kDecodeAsideBytes = 256 * 1024;

// decodeReply, on a worker thread for a large body, resuming on the caller's thread. Nothing
// when `owner` (the reply) was destroyed before the decoding ended.
QCoro::Task<std::optional<Decoded>> decodeAside(QObject *owner, QByteArray contentType,
                                                QByteArrayList body);

} // namespace net
