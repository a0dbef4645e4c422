/*
 * Wraps the dashboard constructors behind the QWidget-typed functions the shells call, so the
 * shells need not know the dashboard classes.
 */
#include "screens/dashboard/links.h"

#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/desk_dashboard.h"

namespace dashboard {

QWidget *phoneDashboard(std::function<void()> onNewSale, QWidget *parent)
{
    return new Dashboard(std::move(onNewSale), parent);
}

void reload(QWidget *phoneDashboard)
{
    // A widget that is not a phone dashboard, or a null pointer, is ignored.
    if (auto *d = qobject_cast<Dashboard *>(phoneDashboard))
        d->reload();
}

QWidget *deskDashboard(OpenLabel onOpenLabel, Push onPush, QWidget *parent)
{
    return new DeskDashboard(std::move(onOpenLabel), std::move(onPush), parent);
}

} // namespace dashboard
