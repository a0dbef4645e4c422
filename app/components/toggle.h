#pragma once
// An on/off pill switch, brand blue when on. Space or Enter flips it; the theme's focus ring
// shows while it has the keyboard.

#include <QAbstractButton>

class Toggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit Toggle(QWidget *parent = nullptr);
    QSize sizeHint() const override { return {44, 26}; }

protected:
    void paintEvent(QPaintEvent *) override;
};
