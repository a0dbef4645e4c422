#pragma once
// How other areas read codes with the camera: scanCode opens the scanner on the nearest screen
// stack and hands back the one code it accepted, or nothing when the user goes back. In IMEI
// mode only a run of exactly 15 digits is accepted and any other code is refused on the screen.
// Without a camera the screen says so; back still returns nothing.

#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace scan {

// Exactly 15 decimal digits once the surrounding white space is removed.
bool isImei(const QString &text);
// Opens the scanner on the nearest screen stack; the accepted code, or nullopt after back.
QCoro::Task<std::optional<QString>> scanCode(QWidget *context, bool imeiOnly = false);

} // namespace scan
