#pragma once
// Small building blocks of the counter and party screens: a labelled input box with icon,
// prefix, trailing control and error line; a pill switch; a busy spinner; a button that also
// answers Enter; a wrapping row.

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace sales::ui {

// Sets an object-scoped look on the root of a screen of this area.
void applyLook(QWidget *root);

// A labelled single-line input: label over a framed box holding an icon, an optional prefix,
// the edit and an optional trailing control; an error line under the box.
class FieldBox : public QWidget {
    Q_OBJECT
public:
    FieldBox(const QString &label, const QString &icon, const QString &name,
             QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QLabel *label() const { return m_label; }
    void setLabel(const QString &text);
    void setPrefix(const QString &prefix);
    void addTrailing(QWidget *widget);
    void setError(const QString &message); // "" hides it
    QString error() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_label;
    QFrame *m_frame;
    QLabel *m_prefix;
    QLineEdit *m_edit;
    QLabel *m_error;
};

// Marks a framed input box (or a combo box) as showing an error.
void setErrorLook(QWidget *w, bool error);

// A pill switch.
class Toggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit Toggle(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {44, 26}; }

protected:
    void paintEvent(QPaintEvent *) override;
};

// A small turning arc while something loads.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(QColor color, int size = 18, QWidget *parent = nullptr);
    void setRunning(bool running);
    bool isRunning() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void hideEvent(QHideEvent *) override;
    void showEvent(QShowEvent *) override;

private:
    QColor m_color;
    QTimer m_timer;
    int m_angle = 0;
    bool m_running = false;
};

// A push button that Enter and Return press too, as keyboard users expect.
class Tap : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *e) override;
};

// A tinted square holding an icon.
QLabel *iconTile(const QString &icon, QColor tone, int side, int iconSize, QWidget *parent);

} // namespace sales::ui
