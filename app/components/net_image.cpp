/*
 * Loads an image from an http or https address into a fixed square widget, with an optional
 * placeholder shown until it loads and again if it fails. Bodies already fetched this run come
 * from a shared cache during construction; otherwise the first show starts one GET through a
 * shared network manager, bounded by a timer and a byte limit. The body is decoded as SVG when the
 * address path ends in .svg, else as a raster image, and finished reports the outcome. paintEvent
 * places the result by the chosen Fit inside an optional rounded clip.
 */
#include "components/net_image.h"

#include <QCache>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTimer>
#include <QUrl>

namespace {

QNetworkAccessManager *network()
{
    // Held in a guarded pointer and parented to the application, so it is made again if it was
    // destroyed.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager;
}

// Fetched bodies by address, weighed in kilobytes, at most about 16 MB.
QCache<QString, QByteArray> &bodies()
{
    // Each body costs its size in kilobytes (see start), so the cap is 16,384 such units; QCache
    // drops the least recently used entries past it.
    static QCache<QString, QByteArray> cache(16 * 1024);
    return cache;
}

} // namespace

NetImage::NetImage(const QString &url, int size, QWidget *placeholder, Fit fit, QWidget *parent)
    : QWidget(parent), m_url(url.trimmed()), m_size(size), m_placeholder(placeholder), m_fit(fit)
{
    setObjectName(QStringLiteral("netImage"));
    setFixedSize(size, size);
    if (m_placeholder) {
        m_placeholder->setParent(this);
        m_placeholder->show();
    }
    // Decided once from the address; accept uses it to choose the decoder.
    m_vector = isVector(m_url);
    if (m_url.isEmpty())
        return;
    // Already fetched this run: show it at once.
    if (QByteArray *cached = bodies().object(m_url)) {
        // A cached body that does not decode leaves the state Empty, so the first show fetches it
        // again. A load from the cache emits no finished signal.
        if (accept(*cached))
            m_state = State::Loaded;
    }
}

NetImage::~NetImage()
{
    if (m_reply)
        m_reply->abort();
}

void NetImage::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

bool NetImage::isVector(const QString &url)
{
    const QUrl u(url.trimmed());
    if (!u.isValid())
        return false;
    return u.path().toLower().endsWith(QLatin1String(".svg"));
}

void NetImage::showEvent(QShowEvent *)
{
    // Only from Empty: Loaded, Loading and Failed never start a second request.
    if (m_state == State::Empty && !m_url.isEmpty())
        start();
}

void NetImage::resizeEvent(QResizeEvent *)
{
    if (m_placeholder) {
        m_placeholder->adjustSize();
        const QSize s = m_placeholder->size().boundedTo(size());
        // Centred and never larger than the widget: a placeholder sized 100 x 30 in a 64 square
        // gets 64 x 30 at (0, 17).
        m_placeholder->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2,
                                   s.width(), s.height());
    }
}

void NetImage::start()
{
    const QUrl u(m_url);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        u.host().isEmpty()) {
        fail();
        return;
    }
    m_state = State::Loading;
    QNetworkRequest req(u);
    // Follows at most 5 redirects, and none from https to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setMaximumRedirectsAllowed(5);
    QNetworkReply *reply = network()->get(req);
    m_reply = reply;
    // The timer is the reply's child, so it goes with the reply; its abort ends the reply with an
    // error, and the finished handler then fails.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, &QNetworkReply::abort);
    timer->start(timeoutMs);
    // Refuse oversized bodies as early as the size is known.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        const QVariant len = reply->header(QNetworkRequest::ContentLengthHeader);
        if (len.isValid() && len.toLongLong() > maxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Redirects are already followed here, so any status of 300 or more counts as a failure.
        if (reply->error() != QNetworkReply::NoError || status >= 300) {
            fail();
            return;
        }
        // Reads one byte past the limit so that an oversized body is seen as too long instead of
        // being cut short.
        const QByteArray body = reply->read(maxBytes + 1);
        if (body.size() > maxBytes || !accept(body)) {
            fail();
            return;
        }
        // Example: a 300,000-byte body costs 292; a body under 1 KB still costs 1.
        bodies().insert(m_url, new QByteArray(body), qMax(1, int(body.size() / 1024)));
        m_state = State::Loaded;
        Q_EMIT finished(true);
    });
}

bool NetImage::accept(const QByteArray &bytes)
{
    if (m_vector) {
        auto svg = std::make_unique<QSvgRenderer>(bytes);
        if (!svg->isValid())
            return false;
        // The previous renderer is replaced only once the new data has proved valid.
        m_svg = std::move(svg);
    } else {
        QImage img;
        if (!img.loadFromData(bytes) || img.isNull())
            return false;
        m_image = img;
    }
    if (m_placeholder)
        m_placeholder->hide();
    update();
    return true;
}

void NetImage::fail()
{
    // The placeholder stays, for vector and raster images alike.
    m_state = State::Failed;
    if (m_placeholder)
        m_placeholder->show();
    Q_EMIT finished(false);
}

QRectF NetImage::target(const QSizeF &source) const
{
    const QRectF box(rect());
    // An empty source size fills the whole widget.
    if (source.isEmpty())
        return box;
    QSizeF s = source;
    switch (m_fit) {
    case Fit::Fill:
        return box;
    // Example for a 200 x 100 source in a 64 square: Contain gives 64 x 32 at y 16; Cover gives
    // 128 x 64 at x -32, clipped in paintEvent.
    case Fit::Contain:
        s.scale(box.size(), Qt::KeepAspectRatio);
        break;
    case Fit::Cover:
        s.scale(box.size(), Qt::KeepAspectRatioByExpanding);
        break;
    // ScaleDown only shrinks: a 40 x 20 image keeps its size, centred at (12, 22).
    case Fit::ScaleDown:
        if (s.width() > box.width() || s.height() > box.height())
            s.scale(box.size(), Qt::KeepAspectRatio);
        break;
    }
    return QRectF(box.center().x() - s.width() / 2, box.center().y() - s.height() / 2, s.width(),
                  s.height());
}

void NetImage::paintEvent(QPaintEvent *)
{
    // Paints once loaded or while a decoded image is held; before that the placeholder child is
    // all that shows.
    if (m_state != State::Loaded && !(m_svg || !m_image.isNull()))
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_radius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.setClipPath(clip);
    } else {
        p.setClipRect(rect());
    }
    if (m_svg) {
        // The view box gives the SVG's aspect ratio for the fit; without one the renderer's
        // default size is used.
        QSizeF natural = m_svg->viewBoxF().size();
        if (natural.isEmpty())
            natural = m_svg->defaultSize();
        m_svg->render(&p, target(natural));
    } else if (!m_image.isNull()) {
        p.drawImage(target(m_image.size()), m_image);
    }
}
