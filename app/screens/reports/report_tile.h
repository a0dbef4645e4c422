#pragma once
// A white tile that opens something: the pointer tints it, a click, Enter or Space presses it,
// and a ring shows when it has the keyboard focus. Its children lay themselves out inside.

#include <QWidget>

class ReportTile : public QWidget {
    Q_OBJECT
public:
    explicit ReportTile(QWidget *parent = nullptr);

Q_SIGNALS:
    void pressed();

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;

private:
    bool m_hover = false;
};
