#pragma once
// The camera scanner behind scan::scanCode (screens/scan/links.h).

#include "screens/scan/links.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class QCamera;
class QLabel;
class QMediaCaptureSession;
class QTimer;
class QToolButton;
class QVideoFrame;
class QVideoSink;
class VAppBar;

namespace scan {

// "^\d{15}$", built once.
const QRegularExpression &_imeiRe();
// Every barcode found in an image (all symbologies), in the order the decoder reports them.
QList<std::optional<QString>> decode(const QImage &image);

} // namespace scan

class ScanScreen : public QWidget {
    Q_OBJECT
public:
    // One detection: the raw values of its barcodes (a barcode may carry none).
    using Detection = QList<std::optional<QString>>;

    explicit ScanScreen(bool imeiOnly = false, QWidget *parent = nullptr);
    ~ScanScreen() override;

    // Whether the screen may open a camera at all (tests and the gallery turn it off).
    static bool cameraAllowed;

    // Handles one detection (what the camera view calls for each decoded frame).
    void _onDetect(const Detection &detection);
    // Decodes one camera frame and handles what it holds.
    void feedFrame(const QImage &frame);

    bool imeiOnly() const { return m_imeiOnly; }
    bool isAccepted() const { return m_accepted.has_value(); }
    std::optional<QString> accepted() const { return m_accepted; }
    // The refusal message, or the hint while there is none.
    QString message() const;
    bool isRefusing() const { return !m_refusal.isEmpty(); }
    bool hasCamera() const { return m_camera != nullptr; }
    bool torchOn() const { return m_torch; }
    // How often the message part of the view was rebuilt.
    int builds() const { return m_builds; }
    QString title() const;

Q_SIGNALS:
    void codeAccepted(const QString &code);

protected:
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void startCamera();
    void stopCamera();
    void toggleTorch();
    void onFrame(const QVideoFrame &frame);
    void paintCameraArea(QWidget *area);

    bool m_imeiOnly;
    std::optional<QString> m_accepted;
    QString m_refusal;
    QString m_cameraError;
    bool m_torch = false;
    int m_builds = 0;

    VAppBar *m_bar;
    QWidget *m_area;
    QLabel *m_message;
    QCamera *m_camera = nullptr;
    QMediaCaptureSession *m_session = nullptr;
    QVideoSink *m_sink = nullptr;
    QTimer *m_decodeTimer;
    QImage m_frame;
    bool m_frameFresh = false;
};
