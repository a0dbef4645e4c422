#pragma once
// The painted parts of the sign-in and registration screens: the big primary button with its
// spinner, the mobile number box, the six code boxes over one hidden field, the countdown ring
// and the host that cross-fades between the two sign-in steps.

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVariantAnimation>
#include <array>

class QLineEdit;
class QTimer;

class QScrollArea;

// A thin, quiet scroll bar for the sign-in screens' columns.
void slimScrollBar(QScrollArea *area);

// Full width, 54 high, radius 8: navy with a white label and icon when it can act, grey when
// it cannot, a white spinner instead of both while busy.
class PrimaryButton final : public QPushButton {
    Q_OBJECT
public:
    PrimaryButton(const QString &label, const QString &icon, bool iconFirst = false,
                  QWidget *parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // While busy: how far an upload has gone ("Uploading 45%" beside the ring); "" for none.
    void setProgressText(const QString &text);
    QString progressText() const { return m_busy ? m_progress : QString(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_icon;
    bool m_iconFirst;
    bool m_busy = false;
    QString m_progress;
    QTimer *m_spin;
    int m_angle = 0;
};

// The rounded box around the mobile number; its border tells the state of the number.
class NumberBox final : public QFrame {
    Q_OBJECT
public:
    enum class State { Idle, Valid, Error };
    explicit NumberBox(QWidget *parent = nullptr);
    void setState(State s);
    State state() const { return m_state; }
    QColor borderColour() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    State m_state = State::Idle;
};

// Six boxes showing the digits of one hidden field. The field takes the keyboard; clicking
// the boxes focuses it with the caret at the end, so digits always go into the next box.
class OtpBoxes final : public QWidget {
    Q_OBJECT
public:
    explicit OtpBoxes(QWidget *parent = nullptr);
    QLineEdit *field() const { return m_field; }
    void setError(bool error);
    QSize sizeHint() const override { return {6 * 44 + 5 * 8, 54}; }
    QSize minimumSizeHint() const override { return {6 * 36 + 5 * 4, 54}; }

    struct Look {
        QColor border;
        QColor fill;
        double width = 1.5;
    };
    // What box i looks like for the current text, focus and error.
    Look targetLook(int i) const;
    QRectF boxRect(int i) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restyle();
    QLineEdit *m_field;
    bool m_error = false;
    std::array<Look, 6> m_from{};
    std::array<Look, 6> m_to{};
    QVariantAnimation m_anim;
    QTimer *m_caret;
    bool m_caretOn = true;
};

// A small ring filled to a fraction.
class CountdownRing final : public QWidget {
    Q_OBJECT
public:
    explicit CountdownRing(QWidget *parent = nullptr);
    void setFraction(double f);
    double fraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double m_fraction = 0;
};

// Shows one of several step widgets at a time; a change cross-fades over 260 ms while the new
// step slides in from 8 % of the width to the right.
class StepHost final : public QWidget {
    Q_OBJECT
public:
    explicit StepHost(QWidget *parent = nullptr);
    void addStep(QWidget *step);
    void setCurrent(QWidget *step, bool animate = true);
    QWidget *current() const { return m_current; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *) override;
    void paintEvent(QPaintEvent *) override;
    bool event(QEvent *e) override;

private:
    void place();
    QList<QWidget *> m_steps;
    QPointer<QWidget> m_current;
    QPixmap m_ghost;
    QVariantAnimation m_anim;
};
