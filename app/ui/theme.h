#pragma once
// The application's look: palette, fonts and one style sheet.

#include <QColor>
#include <QString>

class QApplication;

namespace theme {

inline constexpr QRgb brand = 0xFF1749D6;
inline constexpr QRgb lightBlue = 0xFF3D7BFF;
inline constexpr QRgb navy = 0xFF0A1A44;
inline constexpr QRgb gold = 0xFFC9A04A;
inline constexpr QRgb amber = 0xFFF5A623;
inline constexpr QRgb page = 0xFFF4F6FC;
inline constexpr QRgb border = 0xFFD6DCE6;
inline constexpr QRgb ink = 0xFF15203B;
inline constexpr QRgb muted = 0xFF6B7489;
inline constexpr QRgb green = 0xFF16A34A;
inline constexpr QRgb red = 0xFFDC2626;
inline constexpr QRgb orange = 0xFFEA580C;
inline constexpr int radius = 6;

struct Theme {
    QString styleSheet;
    QColor pageBackground;
    QColor bodyText;
};

// The application theme.
Theme buildTheme();
// Applies a theme to the whole application (palette, fonts, style sheet).
void apply(QApplication &app, const Theme &t);
// Loads the bundled fonts once.
void loadFonts();

} // namespace theme
