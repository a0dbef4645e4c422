#pragma once
// The frame a signed-in user works in when the window is wide: the title bar, the entry bar,
// the dark menu at the left, the content area with a screen stack of its own, the light menu
// at the right and the status bar. Exactly one menu item is current; the content area shows
// its page at the root of a fresh inner stack, and pages opened from it stack above it while
// the menus stay. Every menu click, entry button, shortcut and F5 starts the item afresh, once
// the pages it replaces may go (ui/leave: not while one saves; after asking where one holds an
// entry).

#include "base/json.h"
#include "screens/desktop/desk_items.h"
#include "ui/nav.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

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
    // `carried`: the pages the phone layout had open, shown in the content area (see adopt).
    explicit DesktopShell(QWidget *parent = nullptr, QList<nav::Navigator::Held> carried = {});

    QString currentId() const { return m_current; }
    int generation() const { return m_generation; }
    // The content area's screen stack, and the page at its root (inside the entry frame for
    // entry pages).
    nav::Navigator *inner() const;
    QWidget *rootPage() const;

    // Makes the item current with a fresh page; an unknown item, or one the role may not open,
    // changes nothing. Returns whether it opened at once (it may wait for the user's answer).
    bool open(const QString &id);
    // F5: the current item afresh.
    void refresh();
    // Esc: back inside the content area, else to the dashboard.
    void _back();
    // Opens the item that bears exactly this label, when the role may open it.
    bool _openLabel(const QString &label);
    // Pushes a page on the content area's stack; completes with its close value.
    QCoro::Task<json::value> _push(QWidget *page);
    QCoro::Task<void> _logout();

    // The pages of the other layout, kept as they were (what was typed, a save on its way), in
    // a fresh content area: an entry page at the bottom as that entry's page, any other above
    // the dashboard.
    void adopt(QList<nav::Navigator::Held> pages);
    // The pages the user works in, out of the content area for the other layout, the
    // dashboard at its root left behind; the shell is to go after this.
    QList<nav::Navigator::Held> release();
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
    // The item current with a fresh page, the pages before it gone.
    void start(const QString &id);
    nav::Navigator *freshStack();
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
