#pragma once
// Screen stacks. A Navigator shows the top of a stack of screens; push() completes with the
// value the pushed screen closes with (null on back). Navigators nest: the desktop shell keeps
// its own inner one, and of() finds the nearest. Esc goes back on the innermost navigator
// around the focus that can go back; one that cannot passes the key on to the widgets around
// it.

#include "base/json.h"

#include <QHash>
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

    // Pushes a screen (taking ownership); completes with its close value, null on back.
    QCoro::Task<json::value> push(QWidget *screen);
    QCoro::Task<json::value> pushNamed(const QString &route);
    // Closes the given screen (or the top when null) with a value.
    void close(QWidget *screen, json::value result = nullptr);
    // Puts a screen in place of the given one (or of the page that holds it); whoever waits on
    // the old screen now waits on the new one.
    void replace(QWidget *old, QWidget *screen);
    // Removes every screen and shows the named route alone.
    void clearTo(const QString &route);
    // The system back: asks the top screen, else pops it unless it is the only one.
    bool back();

    QWidget *top() const;
    int depth() const { return count(); }
    QString routeOf(QWidget *screen) const;

    static Navigator *of(const QWidget *widget);

Q_SIGNALS:
    void stackChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The page of this stack that holds the widget (the widget itself when it is one).
    QWidget *pageOf(QWidget *widget) const;
    struct Waiter;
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

// Pushes the screen on the stack nearest to the context (inside the desktop shell that is its
// content area) and completes with the value the screen closes with, null on back. Without a
// stack the screen is deleted and the value is null.
QCoro::Task<json::value> push(QWidget *context, QWidget *screen);

// Closes the screen on its navigator with a value (true after a save, a record for pickers).
void close(QWidget *screen, json::value result = nullptr);

// Takes a widget out of use: marked closed (its late replies see isOpen() false), hidden, and
// deleted once the event loop is back (it may be the sender of the signal being handled).
void discard(QWidget *widget);

} // namespace nav
