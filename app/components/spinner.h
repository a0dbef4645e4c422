#pragma once
// A small indeterminate progress ring (the busy state of buttons).

#include <QColor>
#include <QWidget>

class QVariantAnimation;

class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int size = 24, const QColor &color = Qt::white, QWidget *parent = nullptr);
    void setColor(const QColor &c);
    // Shows and turns it, or hides it.
    void setRunning(bool running) { setVisible(running); }
    bool isRunning() const { return !isHidden(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QColor m_color;
    QVariantAnimation *m_spin;
};
