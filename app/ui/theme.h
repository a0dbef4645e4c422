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

// Desktop tables.
inline constexpr QRgb borderWide = 0xFFE2E8F0; // wide cards, table frames and row lines
inline constexpr QRgb headerFill = 0xFFF1F5F9; // a table's header strip
inline constexpr QRgb slate = 0xFF475569;      // header labels
inline constexpr QRgb slateLight = 0xFF64748B; // second lines of cells
inline constexpr QRgb faintSlate = 0xFF94A3B8; // empty cells, scroll bar handles
inline constexpr QRgb cellInk = 0xFF111827;    // the main line of a cell
inline constexpr QRgb rowHover = 0xFFF5F9FF;   // a row under the pointer
inline constexpr QRgb rowCurrent = 0xFFE8F0FE; // the row under the keyboard cursor
inline constexpr QRgb focus = 0xFF3D7BFF;      // the focus ring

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
