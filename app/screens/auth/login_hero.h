#pragma once
// The animated navy header of the sign-in screen: soft glows, two translucent waves and a few
// dots behind the floating logo art, the two-coloured product name and the tagline pill. On
// the OTP step a round back button sits at its top left.

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QSizeF>
#include <QWidget>
#include <functional>

class QPainter;
class QTimer;
class QToolButton;
class QVariantAnimation;

// The two waves behind the header's content: painted from the box size alone, no state.
class HeaderWaves {
public:
    void paint(QPainter &p, const QSizeF &size) const;
    // A new painter never asks for a repaint.
    bool shouldRepaint(const HeaderWaves &) const { return false; }
};

class LoginHero : public QWidget {
    Q_OBJECT
public:
    LoginHero(int topInset, bool otpStep, std::function<void()> onBack, QWidget *parent = nullptr);

    void setOtpStep(bool otpStep);
    bool isOtpStep() const { return m_otp; }
    QToolButton *backButton() const { return m_back; }
    // The floating animation (3 s forwards, then backwards, for as long as the header lives).
    // Its time is moved along by the header's frames, a modest number per second, while the
    // header shows in a window that is neither hidden nor minimised.
    QVariantAnimation *_float() const { return m_float; }
    // The eased animation value t (0 .. 1 .. 0).
    double floatValue() const;
    // Whether the frames run.
    bool isMoving() const;
    static constexpr int kFramesPerSecond = 25;

    // One square badge of the floating art.
    static void _badge(QPainter &p, const QRectF &box, const QString &icon, const QColor &fill);

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintBackground(QPainter &p) const;
    void startMotion();
    void stopMotion();

    QVariantAnimation *m_float;
    QTimer *m_frames;
    QElapsedTimer m_clock;
    qint64 m_phaseMs = 0;
    QPointer<QWidget> m_watched;
    QPixmap m_background;
    QToolButton *m_back;
    std::function<void()> m_onBack;
    bool m_otp;
};
