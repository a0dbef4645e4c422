#pragma once
// The screen gallery: every screen registers how to build it with fixture data, and the gallery
// renders each at 1366 x 820 and at 412 x 915 as <Name>-1366.png and <Name>-412.png.

#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace gallery {

struct Shot {
    QString name;                          // the screen class, or "Components"
    std::function<QWidget *()> make;       // builds the widget to capture
    int settleMs = 700;                    // time to let it load from the demo server
    std::function<void(QWidget *)> before; // optional: drive the widget before the capture
    std::vector<QSize> sizes{};            // optional: other window sizes than the two usual
};

struct Registrar {
    explicit Registrar(Shot shot);
};

// Lets the program run for a while (a load from the demo server, an animation) before a shot.
void wait(int ms);

// A screen hosted in a navigator (so that it can push and close), as the program shows it.
QWidget *inNavigator(QWidget *screen);

// Builds the shot with a staff member signed in; the owner is signed in again when the shot's
// widget goes.
QWidget *asStaff(const std::function<QWidget *()> &make);

// Rings up a bill on the counter found in the widget: phones, an accessory, a customer, an
// exchange and a split payment.
void ringUp(QWidget *content);

} // namespace gallery
