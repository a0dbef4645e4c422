#pragma once
// How the home screen reaches the desktop shell (the wide layout of "/home").

class QWidget;

namespace desktop {

QWidget *shell(QWidget *parent = nullptr);

} // namespace desktop
