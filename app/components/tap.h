#pragma once
// The push button of the form kit. Enter and Return press it when it has the focus, as they do
// every focused button (keyboard::install).

#include <QPushButton>

class Tap : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};
