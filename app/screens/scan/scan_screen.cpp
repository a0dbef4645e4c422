/*
 * Reads barcodes from the default camera and hands one accepted code back to the caller. scanCode
 * pushes a ScanScreen and waits for the string it leaves with. Camera frames only replace the
 * stored image in onFrame; a 200 ms timer passes the newest unread frame to decode, which uses
 * ZXing, and then to _onDetect. _onDetect picks a code, or in IMEI mode a 15-digit run, and stops
 * the camera before leaving the page. The camera area is painted through an event filter: the live
 * image, or a no-camera message, and then the aiming frame.
 */
#include "screens/scan/scan_screen.h"

#include "base/json.h"
#include "components/icons.h"
#include "components/ui.h"
#include "components/v_app_bar.h"

#include "ui/nav.h"
#include "ui/theme.h"

#include <QCamera>
#include <QEvent>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

// Decoded texts as UTF-8 (the library's coming default).
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

namespace scan {

// Anchored at both ends, so it accepts a whole string of exactly 15 digits and nothing else.
const QRegularExpression &_imeiRe()
{
    static const QRegularExpression re(QStringLiteral("^\\d{15}$"));
    return re;
}

bool isImei(const QString &text)
{
    // Surrounding white space is dropped first, so " 123456789012345\n" passes.
    return _imeiRe().match(text.trimmed()).hasMatch();
}

QCoro::Task<std::optional<QString>> scanCode(QWidget *context, bool imeiOnly)
{
    const json::value result = co_await nav::push(context, new ScanScreen(imeiOnly));
    // A back press leaves with a value that is not a string, which gives nullopt.
    if (result.is_string())
        co_return json::qs(result.get_string());
    co_return std::nullopt;
}

// Returns an empty list for a null image. A valid result with empty text adds a nullopt entry,
// while invalid results are skipped.
QList<std::optional<QString>> decode(const QImage &image)
{
    QList<std::optional<QString>> out;
    if (image.isNull())
        return out;
    QImage grey = image;
    // Large frames are read at a smaller size: codes stay readable and decoding stays quick.
    if (grey.width() > 1280)
        grey = grey.scaledToWidth(1280, Qt::SmoothTransformation);
    // ZXing is given a luminance view, so the image is converted to 8-bit grey first. bytesPerLine
    // is passed because rows can be padded beyond the width.
    grey = grey.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    // Every format is tried, with the slower, more thorough search and rotated reads, so codes on
    // angled box labels are still found.
    hints.setFormats(ZXing::BarcodeFormat::Any);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    for (const ZXing::Result &r : ZXing::ReadBarcodes(view, hints)) {
        if (!r.isValid())
            continue;
        const std::string text = r.text();
        if (text.empty())
            out.push_back(std::nullopt);
        else
            out.push_back(QString::fromStdString(text));
    }
    return out;
}

} // namespace scan

// When this is false no camera is created, and the screen shows its "No camera found" state.
bool ScanScreen::cameraAllowed = true;

namespace {
const QRegularExpression &imeiRun()
{
    // 15 digits with no digit right before or after them.
    static const QRegularExpression re(QStringLiteral("(?<!\\d)\\d{15}(?!\\d)"));
    return re;
}
} // namespace

ScanScreen::ScanScreen(bool imeiOnly, QWidget *parent)
    : QWidget(parent), m_imeiOnly(imeiOnly), m_decodeTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("ScanScreen"));
    setAttribute(Qt::WA_StyledBackground);
    theme::mark(this, "band", QStringLiteral("scan"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The torch state flips on each press even without a camera; it is only applied when the
    // camera supports TorchOn.
    auto *torch = VAppBar::action(QStringLiteral("flash"), QStringLiteral("Torch"),
                                  [this] { toggleTorch(); });
    torch->setObjectName(QStringLiteral("torchButton"));
    m_bar = new VAppBar(title(), {torch}, this);
    column->addWidget(m_bar);
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("cameraArea"));
    // The area has no paint code of its own, so its paint and resize events are handled by this
    // screen.
    m_area->installEventFilter(this);
    column->addWidget(m_area, 1);
    m_message = new QLabel(m_area);
    m_message->setObjectName(QStringLiteral("scanMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);

    // Frames are decoded a few times a second, the newest one each time.
    m_decodeTimer->setInterval(200);
    connect(m_decodeTimer, &QTimer::timeout, this, [this] {
        // Skips ticks where no new frame has arrived since the last decode, and stops decoding
        // once a code is accepted.
        if (!m_frameFresh || isAccepted())
            return;
        m_frameFresh = false;
        feedFrame(m_frame);
    });

    // The camera, session and sink exist only if cameras are allowed and a video input is present.
    // Otherwise m_camera stays null, and the paint and camera calls check for that.
    if (cameraAllowed && !QMediaDevices::videoInputs().isEmpty()) {
        m_camera = new QCamera(QMediaDevices::defaultVideoInput(), this);
        m_session = new QMediaCaptureSession(this);
        m_sink = new QVideoSink(this);
        m_session->setCamera(m_camera);
        m_session->setVideoSink(m_sink);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &ScanScreen::onFrame);
        connect(m_camera, &QCamera::errorOccurred, this,
                [this](QCamera::Error, const QString &text) {
                    // A camera error empty of text gets a default message, and the repaint
                    // switches the area to the unavailable state.
                    m_cameraError =
                        text.isEmpty() ? QStringLiteral("The camera could not start.") : text;
                    m_area->update();
                });
    }
    rebuild();
}

ScanScreen::~ScanScreen()
{
    stopCamera();
}

QString ScanScreen::title() const
{
    return m_imeiOnly ? QStringLiteral("Scan IMEI") : QStringLiteral("Scan IMEI / barcode");
}

QString ScanScreen::message() const
{
    if (!m_refusal.isEmpty())
        return m_refusal;
    return m_imeiOnly ? QStringLiteral("Point at the IMEI barcode (15 digits) on the box label")
                      : QStringLiteral("Point at the barcode");
}

void ScanScreen::rebuild()
{
    // m_builds counts rebuilds; nothing else in this file reads it.
    ++m_builds;
    m_message->setText(message());
    theme::text(m_message, theme::Text::BodyStrong, Qt::white);
    theme::mark(m_message, "scanMessage",
                m_refusal.isEmpty() ? QStringLiteral("plain") : QStringLiteral("refusal"));
    // The message's text, and so its height, may have changed, so it is placed again above the
    // bottom edge.
    resizeEvent(nullptr);
}

void ScanScreen::_onDetect(const Detection &detection)
{
    if (isAccepted())
        return;
    QStringList codes;
    // Null entries and codes that are blank after trimming are dropped. If nothing is left, the
    // frame is ignored.
    for (const auto &raw : detection) {
        if (!raw)
            continue;
        const QString code = raw->trimmed();
        if (!code.isEmpty())
            codes << code;
    }
    if (codes.isEmpty())
        return;
    QString result;
    // In IMEI mode the first code containing a 15-digit run wins, and only that run is returned,
    // not the whole code.
    if (m_imeiOnly) {
        for (const QString &code : std::as_const(codes)) {
            const auto match = imeiRun().match(code);
            if (match.hasMatch()) {
                result = match.captured(0);
                break;
            }
        }
        // With no run, the first code is named in the refusal. The screen is rebuilt only when the
        // text changes, so repeated frames of the same box code do not lay it out again.
        if (result.isEmpty()) {
            const QString refusal = QStringLiteral("That is a box barcode (") + codes.first() +
                                    QStringLiteral("), not an IMEI. Point at the 15-digit IMEI "
                                                   "barcode.");
            if (refusal != m_refusal) {
                m_refusal = refusal;
                rebuild();
            }
            return;
        }
    } else {
        result = codes.first();
    }
    // The accepted code is stored before the camera stops and the page leaves with the code as its
    // string result, which scanCode reads.
    m_accepted = result;
    stopCamera();
    Q_EMIT codeAccepted(result);
    nav::leavePage(this, json::value(json::js(result)));
}

void ScanScreen::feedFrame(const QImage &frame)
{
    if (isAccepted())
        return;
    // Decoding runs on the GUI thread, at most once per timer tick.
    const auto codes = scan::decode(frame);
    if (!codes.isEmpty())
        _onDetect(codes);
}

void ScanScreen::onFrame(const QVideoFrame &frame)
{
    // Only the newest frame is kept. Frames that arrive between ticks replace each other, and the
    // repaint shows the live picture.
    m_frame = frame.toImage();
    m_frameFresh = true;
    m_area->update();
}

void ScanScreen::startCamera()
{
    // With no camera, or once a code is accepted, showing the screen starts nothing.
    if (!m_camera || isAccepted())
        return;
    m_camera->start();
    m_decodeTimer->start();
}

void ScanScreen::stopCamera()
{
    m_decodeTimer->stop();
    if (m_camera) {
        m_camera->stop();
        // The session is cleared of its camera and sink, so no further frames reach onFrame.
        m_session->setCamera(nullptr);
        m_session->setVideoSink(nullptr);
    }
}

void ScanScreen::toggleTorch()
{
    m_torch = !m_torch;
    if (m_camera && m_camera->isTorchModeSupported(QCamera::TorchOn))
        m_camera->setTorchMode(m_torch ? QCamera::TorchOn : QCamera::TorchOff);
}

void ScanScreen::showEvent(QShowEvent *)
{
    startCamera();
}

void ScanScreen::hideEvent(QHideEvent *)
{
    // Hiding only stops capture and decoding and keeps the session, so showing the screen again
    // restarts them through startCamera.
    if (m_camera)
        m_camera->stop();
    m_decodeTimer->stop();
}

void ScanScreen::resizeEvent(QResizeEvent *)
{
    // The message spans the area less 16 px on each side, at least 100 px, and sits 40 px above
    // the bottom. For example, a 400 x 600 area with a 40 px tall message places a 368 px wide
    // message at (16, 520).
    const int w = m_area->width() - 32;
    m_message->setFixedWidth(qMax(100, w));
    m_message->adjustSize();
    m_message->move(16, m_area->height() - 40 - m_message->height());
}

bool ScanScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Paint) {
        paintCameraArea(m_area);
        // The paint event is consumed here, so the area's default painting never runs.
        return true;
    }
    if (watched == m_area && event->type() == QEvent::Resize)
        resizeEvent(nullptr);
    return QWidget::eventFilter(watched, event);
}

void ScanScreen::paintCameraArea(QWidget *area)
{
    QPainter p(area);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r(area->rect());
    p.fillRect(r, QColor(theme::scanDark));
    // The frame is drawn only with a camera, a received frame and no error. A camera that has not
    // delivered a frame yet leaves just the dark fill and the aiming frame.
    if (m_camera && !m_frame.isNull() && m_cameraError.isEmpty()) {
        // The camera image covers the whole area.
        QSizeF s = m_frame.size();
        // Scaling expands to cover the area, cropping what overflows. For example, a 640 x 480
        // frame in a 400 x 600 area becomes 800 x 600, drawn from x = -200.
        s.scale(r.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2,
                           s.width(), s.height()),
                    m_frame);
    } else if (!m_camera || !m_cameraError.isEmpty()) {
        // No camera: say so where the picture would be.
        const QString head =
            m_camera ? QStringLiteral("Camera unavailable") : QStringLiteral("No camera found");
        const QString body =
            m_camera ? m_cameraError
                     : QStringLiteral("Connect a camera to scan codes, or type the code instead.");
        // The icon sits 16% down the area, with the heading 58 px and the detail 88 px below that
        // top.
        const double top = r.height() * 0.16;
        icons::paint(p, QStringLiteral("camera_off"), QRectF(r.center().x() - 24, top, 48, 48),
                     QColor(theme::disabledMuted));
        p.setFont(theme::font(theme::Text::Heading));
        p.setPen(Qt::white);
        p.drawText(QRectF(24, top + 58, r.width() - 48, 26), Qt::AlignCenter, head);
        p.setFont(theme::font(theme::Text::Detail));
        p.setPen(QColor(theme::scanHint));
        p.drawText(QRectF(24, top + 88, r.width() - 48, 44), Qt::AlignCenter | Qt::TextWordWrap,
                   body);
    }
    // The aiming frame only guides the user.
    const QRectF aim(r.center().x() - 150, r.center().y() - 65, 300, 130);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(aim, 6, 6);
}
