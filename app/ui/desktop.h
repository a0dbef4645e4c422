#pragma once
// The desktop look: a copy of the application theme with the flat, bordered desktop surfaces.
// The desktop shell and the frame of the sign-in screens apply it to everything inside them.

#include "ui/theme.h"

class QWidget;

namespace desktop {

// The desktop frame's own colours: the dark bars and menu, its gold, the light lines and page.
inline constexpr QRgb navy = 0xFF0B1736;
inline constexpr QRgb gold = 0xFFE8B931;
inline constexpr QRgb line = 0xFFE2E8F0;
inline constexpr QRgb page = 0xFFF4F7FB;
inline constexpr QRgb slate = 0xFF0F172A;
inline constexpr QRgb grey = 0xFF64748B;

// The desktop copy of a theme.
theme::Theme desktopTheme(const theme::Theme &base);
// The desktop copy of the application theme, built once for the run.
const theme::Theme &desktopTheme();
// Gives a widget and everything inside it a theme (dialogs opened from inside follow it).
void applyTheme(QWidget *root, const theme::Theme &t);

} // namespace desktop
