/*
 * Builds a DesktopShell from carried pages and takes its pages back out; any other widget yields
 * no pages.
 */
#include "screens/desktop/links.h"

#include "screens/desktop/desktop_shell.h"

namespace desktop {

QWidget *shell(QWidget *parent, QList<nav::Navigator::Held> carried)
{
    return new DesktopShell(parent, std::move(carried));
}

QList<nav::Navigator::Held> releasePages(QWidget *shell)
{
    if (auto *s = qobject_cast<DesktopShell *>(shell))
        return s->release();
    return {};
}

} // namespace desktop
