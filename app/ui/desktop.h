#pragma once
// The desktop look: a copy of the application theme with the flat, bordered desktop surfaces.
// The desktop shell and the frame of the sign-in screens apply it to everything inside them.

#include "ui/theme.h"

class QWidget;

namespace desktop {

// The desktop copy of a theme.
theme::Theme desktopTheme(const theme::Theme &base);
// The desktop copy of the application theme, built once for the run.
const theme::Theme &desktopTheme();
// Gives a widget and everything inside it a theme (dialogs opened from inside follow it).
void applyTheme(QWidget *root, const theme::Theme &t);

} // namespace desktop
