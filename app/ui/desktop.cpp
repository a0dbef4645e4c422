/*
 * Builds the desktop theme as a copy of a base theme with its page and text colours replaced and
 * extra style rules appended. It caches one copy built from the application theme, and applies a
 * theme to a widget and its children through both the palette and the style sheet.
 */
#include "ui/desktop.h"

#include <QWidget>

namespace desktop {

theme::Theme desktopTheme(const theme::Theme &base)
{
    theme::Theme t = base;
    t.pageBackground = QColor(theme::pageWide);
    t.bodyText = QColor(theme::inkStrong);
    // Later rules win over the base ones they repeat: flat surfaces framed by a light line.
    t.styleSheet += theme::sheet(QStringLiteral(R"(
QWidget { color: @inkStrong; }
QWidget[page="true"] { background: @pageWide; }
QFrame[card="true"] { background: white; border: 1px solid @borderWide; border-radius: 10px; }
QPushButton { border-radius: 6px; }
QPushButton[filled="true"] { border-radius: 6px; }
QPushButton[fab="true"] { border-radius: 8px; }
QDialog { background: white; border: 1px solid @borderWide; border-radius: 10px; }
QMenu { background: white; border: 1px solid @borderWide; border-radius: 8px; padding: 4px; }
QMenu::item { padding: 7px 18px; border-radius: 6px; }
QMenu::item:selected { background: @tint; color: @inkStrong; }
QMenu#accountMenu::item:default { color: @red; }
)"));
    return t;
}

const theme::Theme &desktopTheme()
{
    // A function-local static: built from the application theme on the first call only, so later
    // changes to that theme are not seen here.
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
    // setStyleSheet replaces whatever sheet the widget had, and the widgets inside it inherit the
    // new one.
    root->setStyleSheet(t.styleSheet);
}

} // namespace desktop
