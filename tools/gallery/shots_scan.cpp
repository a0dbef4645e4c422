// The scanner screen: its hint, and the refusal of a box barcode in IMEI mode.

#include "gallery.h"
#include "screens/scan/scan_screen.h"

#include <QWidget>

namespace {

QWidget *scanner()
{
    // The gallery never opens a camera; the screen shows what it shows without one.
    ScanScreen::cameraAllowed = false;
    return gallery::inNavigator(new ScanScreen(true));
}

const gallery::Registrar scan({QStringLiteral("ScanScreen"), [] { return scanner(); }, 300, {}});
const gallery::Registrar refused({QStringLiteral("ScanScreenRefused"), [] { return scanner(); },
                                  300,
                                  [](QWidget *root) {
                                      if (auto *s = root->findChild<ScanScreen *>())
                                          s->_onDetect({QStringLiteral("8806094935721")});
                                  }});

} // namespace
