// Start-up.

#include "gallery.h"
#include "main.h"

namespace {

// The splash screen on its own, without a navigator or a setup step.
const gallery::Registrar
    splash({QStringLiteral("SplashScreen"), [] { return new SplashScreen(); }, 1600, {}});

} // namespace
