#pragma once
// A push button that Enter and Return press too, as keyboard users expect of the focused
// button (a plain QPushButton answers only Space outside dialogs).

#include <QPushButton>

class Tap : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *e) override;
};
