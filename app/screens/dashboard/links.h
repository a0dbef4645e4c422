#pragma once
// How the shells reach the dashboards: the phone-style home's first tab and the desktop shell's
// dashboard page.

#include "base/json.h"

#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class QWidget;

namespace dashboard {

// The phone-style dashboard; onNewSale runs when its "New Bill" is pressed.
QWidget *phoneDashboard(std::function<void()> onNewSale, QWidget *parent = nullptr);
// Loads a phone-style dashboard again (after a sale was saved elsewhere).
void reload(QWidget *phoneDashboard);

// The desktop dashboard. onOpenLabel opens a menu item by its label ("View All", the tiles);
// onPush shows a screen in the shell's content area and completes with its close value.
using OpenLabel = std::function<void(const QString &)>;
using Push = std::function<QCoro::Task<json::value>(QWidget *)>;
QWidget *deskDashboard(OpenLabel onOpenLabel, Push onPush, QWidget *parent = nullptr);

} // namespace dashboard
