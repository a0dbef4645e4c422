// Start-up and the placeholder home.

#include "gallery.h"
#include "main.h"
#include "screens/home/home_screen.h"

namespace {

const gallery::Registrar
    splash({QStringLiteral("SplashScreen"), [] { return new SplashScreen(); }, 1600, {}});
const gallery::Registrar home(
    {QStringLiteral("HomeScreen"), [] { return gallery::inNavigator(new HomeScreen()); }, 300, {}});

} // namespace
