#pragma once
// The frame a signed-in user works in when the window is wide: the title bar, the entry bar,
// the dark menu at the left, the content area with a screen stack of its own, the light menu
// at the right and the status bar. Exactly one menu item is current; the content area shows
// its page at the root of a fresh inner stack, and pages opened from it stack above it while
// the menus stay. Every menu click, entry button and shortcut starts the item afresh; F5
// refreshes the screen shown as its refresh button does, and starts the item afresh only where
// the screen has none.

#include "base/json.h"
#include "screens/desktop/desk_items.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace nav {
class Navigator;
}

namespace desktop {
class TitleBar;
class EntryBar;
class LeftMenu;
class RightMenu;
class StatusBar;
} // namespace desktop

class DesktopShell final : public QWidget {
    Q_OBJECT
public:
    explicit DesktopShell(QWidget *parent = nullptr);

    QString currentId() const { return m_current; }
    int generation() const { return m_generation; }
    // The content area's screen stack, and the page at its root (inside the entry frame for
    // entry pages).
    nav::Navigator *inner() const;
    QWidget *rootPage() const;

    // Makes the item current with a fresh page; an unknown item, or one the role may not open,
    // changes nothing. Returns whether it opened.
    bool open(const QString &id);
    // F5: the screen shown presses its own refresh button (VAppBar::refreshOf); without one,
    // the current item afresh.
    void refresh();
    // Esc: back inside the content area, else to the dashboard.
    void _back();
    // Opens the item that bears exactly this label, when the role may open it.
    bool _openLabel(const QString &label);
    // Pushes a page on the content area's stack; completes with its close value.
    QCoro::Task<json::value> _push(QWidget *page);
    QCoro::Task<void> _logout();
    // The delete-account page over the whole window.
    void _deleteAccount();

    desktop::TitleBar *titleBar() const { return m_title; }
    desktop::EntryBar *entryBar() const { return m_entries; }
    desktop::LeftMenu *leftMenu() const { return m_left; }
    desktop::RightMenu *rightMenu() const { return m_right; }
    desktop::StatusBar *statusBar() const { return m_status; }

protected:
    void showEvent(QShowEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    void rebuild();
    void refreshFrame();
    QWidget *_page(const desktop::Item &item);
    void installKeys();

    QKeyCombination m_backKey = QKeyCombination(Qt::Key_Escape);
    QString m_current = QStringLiteral("dash");
    int m_generation = 0;
    bool m_started = false;
    QPointer<nav::Navigator> m_inner;
    QWidget *m_content;
    desktop::TitleBar *m_title;
    desktop::EntryBar *m_entries;
    desktop::LeftMenu *m_left;
    desktop::RightMenu *m_right;
    desktop::StatusBar *m_status;
};
