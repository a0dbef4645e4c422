#pragma once
// Sign-in by mobile number and a one-time code sent by SMS. Two steps in one card: the number,
// then the six digits. A known number lands on "/home"; a new one goes on to register a shop.

#include "ui/nav.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class NumberBox;
class OtpBoxes;
class PrimaryButton;
class CountdownRing;
class StepHost;
class LoginHero;

class LoginScreen final : public QWidget, public nav::BackHandler {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget *parent = nullptr);
    ~LoginScreen() override;

    // "^[6-9]\d{9}$" on the trimmed text.
    static bool isValidMobile(const QString &text);
    // "Resend code in 0:" and the seconds with at least two digits.
    static QString countdownText(int seconds);

    bool handleBack() override;

    // State, readable by tests.
    bool otpStep() const { return m_otpStep; }
    bool busy() const { return m_busy; }
    int secondsLeft() const { return m_secondsLeft; }
    QString mobileError() const { return m_mobileError; }
    QString otpError() const { return m_otpError; }

    QCoro::Task<void> _send();
    QCoro::Task<void> _verify();
    void _countdown(int seconds);
    void _backToMobile();
    // One second of the resend countdown.
    void _tick();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    QWidget *_mobileStep();
    QWidget *_otpStep();
    QWidget *_feature(const QString &icon, const QString &label, QRgb colour);
    QWidget *_links();
    void _setBusy(bool busy);
    void _showOtpStep();
    void refresh();
    void relayout();
    QString mobile() const;

    // State.
    bool m_otpStep = false;
    // Counts the moves between the two steps: an answer for a step left meanwhile is dropped.
    quint64 m_stepGen = 0;
    bool m_busy = false;
    QString m_mobileError;
    QString m_otpError;
    int m_secondsLeft = 0;
    QTimer *m_resendTimer = nullptr;

    // View.
    QScrollArea *m_scroll;
    QWidget *m_content;
    LoginHero *m_hero;
    QWidget *m_card;
    QWidget *m_features;
    QWidget *m_secure;
    QWidget *m_linkRow;
    StepHost *m_steps;
    QWidget *m_mobilePage;
    QWidget *m_otpPage;
    NumberBox *m_numberBox;
    QLineEdit *m_mobile;
    QLabel *m_validMark;
    QLabel *m_mobileErrorLabel;
    PrimaryButton *m_getOtp;
    QLabel *m_sentTo;
    OtpBoxes *m_boxes;
    QWidget *m_otpErrorRow;
    QLabel *m_otpErrorLabel;
    PrimaryButton *m_verifyButton;
    QPushButton *m_resend;
    QWidget *m_countdownRow;
    CountdownRing *m_ring;
    QLabel *m_countdownLabel;
};
