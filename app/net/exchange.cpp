#include "net/exchange.h"

#include "base/aside.h"

#include <QNetworkReply>
#include <algorithm>
#include <cstring>
#include <utility>

namespace net {

// ---- OnceBody ----

OnceBody::OnceBody(QObject *parent) : QIODevice(parent)
{
}

void OnceBody::add(QByteArray bytes)
{
    m_size += bytes.size();
    Segment s;
    s.size = bytes.size();
    s.bytes = std::move(bytes);
    m_segments.push_back(std::move(s));
}

void OnceBody::add(QIODevice *device, qint64 size)
{
    device->setParent(this);
    m_size += size;
    m_segments.push_back(Segment{QByteArray(), device, size});
}

void OnceBody::finishBuilding()
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool OnceBody::seek(qint64 pos)
{
    const qint64 at = QIODevice::pos();
    if (pos == at && pos != 0)
        return QIODevice::seek(pos);
    if (pos != 0)
        return false;
    // Rewinding before the first byte was read is harmless: a server cannot act on a request
    // whose body it never got. An empty body gives no such sign, so it never rewinds.
    if (m_used || at != 0 || m_size == 0)
        return false;
    return QIODevice::seek(0);
}

qint64 OnceBody::readData(char *data, qint64 maxSize)
{
    qint64 done = 0;
    while (done < maxSize && m_segment < m_segments.size()) {
        Segment &s = m_segments[m_segment];
        const qint64 want = std::min(maxSize - done, s.size - m_within);
        if (want <= 0) {
            ++m_segment;
            m_within = 0;
            continue;
        }
        qint64 got = 0;
        if (s.device) {
            got = s.device->read(data + done, want);
            if (got < 0)
                return done > 0 ? done : -1;
            if (got == 0) // the file ended early: the body cannot be completed
                return done > 0 ? done : -1;
        } else {
            std::memcpy(data + done, s.bytes.constData() + m_within, size_t(want));
            got = want;
        }
        m_used = true;
        done += got;
        m_within += got;
    }
    return done;
}

// ---- ReplyWatch ----

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    auto port = [](const QUrl &u) {
        const QString s = u.scheme().toLower();
        return u.port(s == QLatin1String("https") ? 443 : s == QLatin1String("http") ? 80 : -1);
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

ReplyWatch::ReplyWatch(QNetworkReply *reply, const QUrl &origin,
                       std::chrono::milliseconds timeLimit, std::chrono::milliseconds ceiling,
                       qint64 maxBytes, Redirects rule, bool carriesToken, OnceBody *body,
                       Progress progress)
    : m_reply(reply), m_origin(origin), m_maxBytes(maxBytes), m_rule(rule), m_token(carriesToken),
      m_body(body)
{
    // The network thread reads no further ahead than the cap: a reply that never ends is
    // abandoned at its cap rather than read on, and queued up for nothing, until it stops.
    reply->setReadBufferSize(maxBytes + 1);
    for (QTimer *clock : {&m_timer, &m_ceiling}) {
        clock->setSingleShot(true);
        QObject::connect(clock, &QTimer::timeout, reply, [this] {
            expired = true;
            m_timer.stop();
            m_ceiling.stop();
            m_reply->abort();
        });
    }
    m_timer.start(timeLimit);
    // Started once, here: nothing that moves later counts it again.
    m_ceiling.start(ceiling);
    // Bytes moving either way mean the line is alive: the silence counts from them (the upload's
    // progress here, the answer's bytes where they are read below).
    m_links << QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                                [this, progress](qint64 sent, qint64 total) {
                                    if (!expired)
                                        m_timer.start();
                                    if (progress && total > 0)
                                        progress(sent, total);
                                });

    m_links << QObject::connect(reply, &QNetworkReply::requestSent, reply, [this] {
        sent = true;
        if (m_body)
            m_body->markSent();
    });
    // A declared length over the cap ends the reply before its body is read; a body without
    // one is checked as it arrives.
    m_links << QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] {
        bool ok = false;
        const qint64 n = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok && n > m_maxBytes && !tooLarge) {
            tooLarge = true;
            stop();
        }
    });
    m_links << QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] {
        if (!expired && !tooLarge)
            m_timer.start(); // bytes of the answer came in
        if (tooLarge)
            return;
        // Taken as it comes: the pieces the network thread handed over move out of the reply
        // without a copy.
        QByteArray piece = m_reply->readAll();
        m_receivedBytes += piece.size();
        m_received << std::move(piece);
        if (m_receivedBytes > m_maxBytes) {
            tooLarge = true;
            m_received.clear();
            stop();
        }
    });
    m_links << QObject::connect(reply, &QNetworkReply::redirected, reply,
                                [this](const QUrl &target) { redirected(target); });
}

ReplyWatch::~ReplyWatch()
{
    for (const QMetaObject::Connection &c : std::as_const(m_links))
        QObject::disconnect(c);
}

QByteArrayList ReplyWatch::takeBody()
{
    if (m_reply->bytesAvailable() > 0)
        m_received << m_reply->readAll();
    m_receivedBytes = 0;
    return std::exchange(m_received, {});
}

void ReplyWatch::stop()
{
    // Not from inside the reply's own signal: the reply is ended on the next turn of the loop.
    QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void ReplyWatch::redirected(const QUrl &raw)
{
    const QUrl target = m_reply->url().resolved(raw);
    const QString scheme = target.scheme().toLower();
    const bool web = scheme == QLatin1String("https") || scheme == QLatin1String("http");
    const bool downgrade =
        m_origin.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
        scheme != QLatin1String("https");
    if (!web || downgrade || !target.isValid()) {
        refusedRedirect = true;
        stop();
        return;
    }
    if (sameOrigin(target, m_origin) || (m_rule == Redirects::TokenStaysHome && !m_token)) {
        Q_EMIT m_reply->redirectAllowed();
        return;
    }
    if (m_rule == Redirects::TokenStaysHome)
        elsewhere = target;
    else
        refusedRedirect = true;
    stop();
}

// ---- Decoding ----

namespace {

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

Charset charsetOf(const QByteArray &contentType)
{
    Charset cs = Charset::Unknown;
    const QList<QByteArray> parts = contentType.split(';');
    const bool isJson = !parts.isEmpty() && parts.first().trimmed().toLower() == "application/json";
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray p = parts[i].trimmed();
        const qsizetype eq = p.indexOf('=');
        if (eq > 0 && p.left(eq).trimmed().toLower() == "charset")
            cs = charsetByName(p.mid(eq + 1));
    }
    if (cs == Charset::Unknown) {
        const bool hasCharsetParam = contentType.toLower().contains("charset");
        cs = (isJson && !hasCharsetParam) ? Charset::Utf8 : Charset::Latin1;
    }
    return cs;
}

bool blank(std::string_view s)
{
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

bool ascii(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return (unsigned char)c < 0x80; });
}

Decoded parsed(std::string_view text)
{
    Decoded out;
    boost::system::error_code ec;
    json::value v = boost::json::parse(text, ec);
    if (ec)
        return out;
    out.ok = true;
    out.value = std::move(v);
    return out;
}

} // namespace

Decoded decodeReply(const QByteArray &contentType, const QByteArray &body)
{
    std::string_view text(body.constData(), size_t(body.size()));
    const Charset cs = charsetOf(contentType);
    // A byte-order mark is not part of UTF-8 JSON text.
    if (cs == Charset::Utf8 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    if (blank(text)) {
        Decoded out;
        out.empty = true;
        out.ok = true;
        return out;
    }
    switch (cs) {
    case Charset::Utf8:
        // The parser checks the UTF-8 of every string; bytes outside strings must be ASCII.
        return parsed(text);
    case Charset::Ascii:
        return ascii(text) ? parsed(text) : Decoded{};
    default:
        if (ascii(text))
            return parsed(text);
        const QByteArray utf8 = QString::fromLatin1(body).toUtf8();
        return parsed(std::string_view(utf8.constData(), size_t(utf8.size())));
    }
}

QByteArray joined(const QByteArrayList &pieces)
{
    return pieces.size() == 1 ? pieces.first() : pieces.join();
}

Decoded decodeReply(const QByteArray &contentType, QByteArrayList pieces)
{
    if (pieces.size() < 2)
        return decodeReply(contentType, joined(pieces));
    // Joined here, each piece let go of as soon as it is copied, so the body is held about once.
    // (The parser's own piecewise mode is not used: with a character cut between two pieces
    // inside a long text, this Boost.JSON reads past its input.)
    qsizetype size = 0;
    for (const QByteArray &piece : std::as_const(pieces))
        size += piece.size();
    QByteArray whole;
    whole.reserve(size);
    for (QByteArray &piece : pieces) {
        whole.append(piece);
        piece = QByteArray();
    }
    pieces.clear();
    return decodeReply(contentType, whole);
}

QCoro::Task<std::optional<Decoded>> decodeAside(QObject *owner, QByteArray contentType,
                                                QByteArrayList body)
{
    qint64 size = 0;
    for (const QByteArray &piece : std::as_const(body))
        size += piece.size();
    if (size < kDecodeAsideBytes)
        co_return decodeReply(contentType, std::move(body));
    auto work = [contentType = std::move(contentType), body = std::move(body)]() mutable {
        return decodeReply(contentType, std::move(body));
    };
    auto decoding = async::aside(owner, std::move(work));
    co_return co_await decoding;
}

} // namespace net
