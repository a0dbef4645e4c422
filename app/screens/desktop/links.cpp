#include "screens/desktop/links.h"

#include "screens/desktop/desktop_shell.h"

namespace desktop {

QWidget *shell(QWidget *parent)
{
    return new DesktopShell(parent);
}

} // namespace desktop
