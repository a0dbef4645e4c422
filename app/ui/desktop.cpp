#include "ui/desktop.h"

#include <QWidget>

namespace desktop {

theme::Theme desktopTheme(const theme::Theme &base)
{
    theme::Theme t = base;
    t.pageBackground = QColor(0xFFF4F7FB);
    t.bodyText = QColor(0xFF0F172A);
    // Later rules win over the base ones they repeat: flat surfaces framed by a light line.
    t.styleSheet += QStringLiteral(R"(
QWidget { color: #0F172A; }
QWidget[page="true"] { background: #F4F7FB; }
QFrame[card="true"] { background: white; border: 1px solid #E2E8F0; border-radius: 10px; }
QPushButton { border-radius: 6px; }
QPushButton[filled="true"] { border-radius: 6px; }
QPushButton[fab="true"] { border-radius: 8px; }
QDialog { background: white; border: 1px solid #E2E8F0; border-radius: 10px; }
QMenu { background: white; border: 1px solid #E2E8F0; border-radius: 8px; padding: 4px; }
QMenu::item { padding: 7px 18px; border-radius: 6px; }
QMenu::item:selected { background: #EEF2FB; color: #0F172A; }
)");
    return t;
}

const theme::Theme &desktopTheme()
{
    static const theme::Theme t = desktopTheme(theme::buildTheme());
    return t;
}

void applyTheme(QWidget *root, const theme::Theme &t)
{
    if (!root)
        return;
    QPalette pal = root->palette();
    pal.setColor(QPalette::Window, t.pageBackground);
    pal.setColor(QPalette::WindowText, t.bodyText);
    pal.setColor(QPalette::Text, t.bodyText);
    root->setPalette(pal);
    root->setStyleSheet(t.styleSheet);
}

} // namespace desktop
