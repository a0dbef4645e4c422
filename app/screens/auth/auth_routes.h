#pragma once
// The screen behind "/login".

class QWidget;

namespace auth {
QWidget *loginRoute();
}
