#pragma once
// Screen stacks. A Navigator shows the top of a stack of screens; push() completes with the
// value the pushed screen closes with (null on back). Navigators nest: the desktop shell keeps
// its own inner one, and of() finds the nearest. Esc goes back on the innermost navigator
// around the focus that can go back; one that cannot passes the key on to the widgets around
// it.
//
// One door out: every way the user closes, replaces or covers a page goes through ui/leave
// (back(), leavePage(), leaveFor(), push()), which waits while a change of the page is on its
// way and asks before an entry is lost. The calls named "ByProgram" close or replace pages
// without asking: they are for the program's own course only (a form that saved, a bill
// replaced by its invoice, the sign-in lost), never for a button or key of the user's.

#include "base/json.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

namespace nav {

// A screen that wants a say when the user goes back (Esc, the back button).
class BackHandler {
public:
    virtual ~BackHandler() = default;
    // Return true when the screen handled it (for example by closing itself with a value).
    virtual bool handleBack() = 0;
};

class Navigator : public QStackedWidget {
    Q_OBJECT
public:
    using Factory = std::function<QWidget *()>;

    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    void setRoutes(QHash<QString, Factory> routes);
    bool hasRoute(const QString &name) const { return m_routes.contains(name); }

    // Pushes a screen (taking ownership); completes with its close value, null on back. A page
    // whose change is on its way is not covered: the notice says to wait, the screen is deleted
    // and the value is null.
    QCoro::Task<json::value> push(QWidget *screen);
    // Closes the given screen (or the top when null) with a value, without asking: the
    // program's own course only.
    void closeByProgram(QWidget *screen, json::value result = nullptr);
    // Puts a screen in place of the given one (or of the page that holds it), without asking;
    // whoever waits on the old screen now waits on the new one.
    void replaceByProgram(QWidget *old, QWidget *screen);
    // Removes every screen without asking and shows the named route alone.
    void clearToByProgram(const QString &route);
    // The system back (Esc, the back arrow): asks the top screen, else pops it unless it is the
    // only one. The user leaves the top screen by it, so it goes through ui/leave first: not
    // while a change of the screen is on its way, and after asking where an entry would be lost.
    // True when it went back or is waiting on the user; false when there was nothing to go back
    // to (the key goes on to the widgets around the stack).
    bool back();

    // Pages on their way to another stack (the other layout of the home screen), each with
    // whoever waits on its close value and where the keyboard was on it.
    struct Waiter;
    struct Held {
        QWidget *page = nullptr;
        std::shared_ptr<Waiter> waiter;
        QString route;
        QPointer<QWidget> focus;
    };
    // Takes the pages from `from` up out of this stack, bottom first, without closing them.
    QList<Held> release(int from);
    // Shows pages taken from another stack above the page at `below` (on top when -1), in their
    // order; whoever waited on them now waits here, and the top one is shown as it was left.
    void adopt(QList<Held> pages, int below = -1);

    QWidget *top() const;
    int depth() const { return count(); }
    QString routeOf(QWidget *screen) const;
    // The page of this stack that holds the widget (the widget itself when it is one).
    QWidget *pageOf(QWidget *widget) const;

    static Navigator *of(const QWidget *widget);

Q_SIGNALS:
    void stackChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool backNow();
    void finish(QWidget *screen, json::value result);
    void show(QWidget *screen);
    void keepFocus();
    void focusTop();

    QHash<QString, Factory> m_routes;
    QHash<QWidget *, std::shared_ptr<Waiter>> m_waiters;
    QHash<QWidget *, QString> m_routeNames;
    QHash<QWidget *, QPointer<QWidget>> m_focus;
};

// False once the screen that holds the widget has been closed (it may linger until its deferred
// delete): "the screen is still shown" for late replies.
bool isOpen(const QWidget *widget);

// True while the page that holds the widget moves from one stack to another (the home screen's
// layouts): it is hidden for that moment only, and nothing of it closes.
bool isCarried(const QWidget *widget);
// Marks a page taken out of the frame it was shown in on its way to another stack (adopt ends it).
void markCarried(QWidget *page);

// Pushes the screen on the stack nearest to the context (inside the desktop shell that is its
// content area) and completes with the value the screen closes with, null on back. Without a
// stack, or while a change of the page it would cover is on its way (which the notice says to
// wait for), the screen is deleted and the value is null.
QCoro::Task<json::value> push(QWidget *context, QWidget *screen);

// Closes the screen on its navigator with a value (true after a save), without asking: the
// program's own course only.
void closeByProgram(QWidget *screen, json::value result = nullptr);

// What leaving does with an entry the screen holds: asks first (the back arrow's way), or drops
// it, the user having said so (a form's "Cancel").
enum class Entry { Ask, Drop };
// The user leaves the page that holds `screen`, which closes with `result` (a record a picker
// was asked for): not while a change of it is on its way or a dialog is open over the window;
// after the question where an entry would be lost (unless `entry` drops it). True when it
// closed at once.
bool leavePage(QWidget *screen, json::value result = nullptr, Entry entry = Entry::Ask);
// The user puts the screen `make` builds in place of the page that holds `old`, on the same
// terms; nothing is built when the page stays.
bool leaveFor(QWidget *old, std::function<QWidget *()> make);

// Takes a widget out of use: marked closed (its late replies see isOpen() false), hidden, and
// deleted once the event loop is back (it may be the sender of the signal being handled).
void discard(QWidget *widget);

} // namespace nav
