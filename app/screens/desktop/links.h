#pragma once
// How the home screen reaches the desktop shell (the wide layout of "/home").

#include "ui/nav.h"

#include <QList>

class QWidget;

namespace desktop {

// The shell, showing in its content area the pages the phone layout had open (none: the
// dashboard).
QWidget *shell(QWidget *parent = nullptr, QList<nav::Navigator::Held> carried = {});
// The pages the user works in inside the shell, taken out for the phone layout.
QList<nav::Navigator::Held> releasePages(QWidget *shell);

} // namespace desktop
