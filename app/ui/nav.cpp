#include "ui/nav.h"

#include "base/async.h"
#include "ui/hold.h"
#include "ui/keyboard.h"
#include "ui/leave.h"
#include "ui/notices.h"

#include <QApplication>

#include <QKeyEvent>

namespace nav {

namespace {

const char *const kClosed = "velmoraClosed";
const char *const kCarried = "velmoraCarried";

// A removed screen lingers until its deferred delete; mark it so that late replies of its
// requests neither show notices nor navigate.
void retire(QWidget *screen)
{
    screen->setProperty(kClosed, true);
    screen->hide();
    screen->deleteLater();
    // What it held goes with it: a question naming its entry says so no more.
    leave::Entries::tell();
}

} // namespace

bool isOpen(const QWidget *widget)
{
    if (!widget)
        return false;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(kClosed).toBool())
            return false;
    }
    return true;
}

struct Navigator::Waiter {
    async::Completion<json::value> done;
};

Navigator::Navigator(QWidget *parent) : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("navigator"));
}

void Navigator::keyPressEvent(QKeyEvent *event)
{
    // Esc does what the system back does. A key event travels from the focused widget up
    // through its parents, so the innermost navigator gets it first; when it has nothing to go
    // back to, the key goes on to the widgets around it (an outer stack, a shell).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (back())
            event->accept();
        else
            event->ignore();
        return;
    }
    QStackedWidget::keyPressEvent(event);
}

Navigator::~Navigator()
{
    // Its screens go with it: the openers that wake up below must see them as closed.
    setProperty(kClosed, true);
    auto waiters = std::exchange(m_waiters, {});
    for (const auto &w : waiters)
        w->done.complete(nullptr);
}

void Navigator::setRoutes(QHash<QString, Factory> routes)
{
    m_routes = std::move(routes);
}

void Navigator::keepFocus()
{
    // Where the keyboard was on the screen that goes under, to return there when it shows
    // again (back from a picker lands on the button that opened it).
    QWidget *below = top();
    QWidget *focused = QApplication::focusWidget();
    if (below && focused && below->isAncestorOf(focused))
        m_focus.insert(below, focused);
}

void Navigator::focusTop()
{
    QWidget *t = top();
    if (!t)
        return;
    QPointer<QWidget> kept = m_focus.take(t);
    if (kept && kept->isVisibleTo(t) && kept->isEnabled())
        kept->setFocus(Qt::OtherFocusReason);
    else
        keyboard::focusEntry(t);
}

void Navigator::show(QWidget *screen)
{
    keepFocus();
    addWidget(screen);
    setCurrentWidget(screen);
    keyboard::focusEntry(screen);
    Q_EMIT stackChanged();
}

QCoro::Task<json::value> Navigator::push(QWidget *screen)
{
    // A page whose change is on its way stays in view: its answer is shown on it. This holds
    // for a page opened over the whole window as much as for one opened over a content page.
    if (QWidget *covered = top(); covered && save::underwayWithin(covered)) {
        common::toast(covered, leave::waitText());
        delete screen;
        co_return json::value();
    }
    auto waiter = std::make_shared<Waiter>();
    m_waiters.insert(screen, waiter);
    show(screen);
    co_return co_await waiter->done;
}

void Navigator::finish(QWidget *screen, json::value result)
{
    auto waiter = m_waiters.take(screen);
    m_routeNames.remove(screen);
    m_focus.remove(screen);
    removeWidget(screen);
    retire(screen);
    focusTop();
    Q_EMIT stackChanged();
    if (waiter)
        waiter->done.complete(std::move(result));
}

void Navigator::closeByProgram(QWidget *screen, json::value result)
{
    if (!screen)
        screen = top();
    if (!screen || indexOf(screen) < 0)
        return;
    // Closing a screen below the top closes everything above it first.
    while (top() && top() != screen)
        finish(top(), nullptr);
    finish(screen, std::move(result));
}

QWidget *Navigator::pageOf(QWidget *widget) const
{
    QWidget *page = widget;
    while (page && page->parentWidget() != this)
        page = page->parentWidget();
    return page;
}

void Navigator::replaceByProgram(QWidget *old, QWidget *screen)
{
    // A screen shown inside a frame page is replaced with its whole page.
    old = pageOf(old);
    const int index = old ? indexOf(old) : -1;
    if (index < 0) {
        push(screen);
        return;
    }
    if (auto waiter = m_waiters.take(old))
        m_waiters.insert(screen, waiter);
    m_routeNames.remove(old);
    m_focus.remove(old);
    insertWidget(index, screen);
    setCurrentWidget(screen);
    removeWidget(old);
    retire(old);
    keyboard::focusEntry(screen);
    Q_EMIT stackChanged();
}

void Navigator::clearToByProgram(const QString &route)
{
    auto waiters = std::exchange(m_waiters, {});
    m_routeNames.clear();
    m_focus.clear();
    while (count() > 0) {
        QWidget *w = widget(count() - 1);
        removeWidget(w);
        retire(w);
    }
    if (auto factory = m_routes.value(route)) {
        QWidget *screen = factory();
        m_routeNames.insert(screen, route);
        show(screen);
    } else {
        Q_EMIT stackChanged();
    }
    for (const auto &w : waiters)
        w->done.complete(nullptr);
}

bool Navigator::back()
{
    QWidget *t = top();
    if (!t)
        return false;
    // Nothing to go back to, and nobody on the screen to ask: the widgets around decide.
    if (!dynamic_cast<BackHandler *>(t) && count() <= 1)
        return false;
    QPointer<Navigator> self = this;
    QPointer<QWidget> page = t;
    auto went = std::make_shared<bool>(true);
    const bool now = leave::request(this, t, [self, page, went] {
        if (self && page && self->top() == page)
            *went = self->backNow();
    });
    return now ? *went : true;
}

bool Navigator::backNow()
{
    QWidget *t = top();
    if (!t)
        return false;
    if (auto *handler = dynamic_cast<BackHandler *>(t); handler && handler->handleBack())
        return true;
    if (count() <= 1)
        return false;
    finish(t, nullptr);
    return true;
}

QList<Navigator::Held> Navigator::release(int from)
{
    QList<Held> out;
    from = std::max(from, 0);
    QWidget *focused = QApplication::focusWidget();
    while (count() > from) {
        QWidget *page = widget(count() - 1);
        Held held;
        held.page = page;
        held.waiter = m_waiters.take(page);
        held.route = m_routeNames.take(page);
        held.focus = m_focus.take(page);
        if (focused && page->isAncestorOf(focused))
            held.focus = focused;
        page->setProperty(kCarried, true);
        removeWidget(page);
        out.prepend(std::move(held));
    }
    Q_EMIT stackChanged();
    return out;
}

void Navigator::adopt(QList<Held> pages, int below)
{
    if (pages.isEmpty())
        return;
    int at = below < 0 ? count() : std::min(below + 1, count());
    for (Held &h : pages) {
        if (!h.page)
            continue;
        if (h.waiter)
            m_waiters.insert(h.page, h.waiter);
        if (!h.route.isEmpty())
            m_routeNames.insert(h.page, h.route);
        insertWidget(at++, h.page);
        if (h.focus)
            m_focus.insert(h.page, h.focus);
    }
    setCurrentWidget(top());
    for (const Held &h : std::as_const(pages))
        if (h.page)
            h.page->setProperty(kCarried, QVariant());
    focusTop();
    Q_EMIT stackChanged();
}

void markCarried(QWidget *page)
{
    if (page)
        page->setProperty(kCarried, true);
}

bool isCarried(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w->property(kCarried).toBool())
            return true;
    return false;
}

QWidget *Navigator::top() const
{
    return count() > 0 ? widget(count() - 1) : nullptr;
}

QString Navigator::routeOf(QWidget *screen) const
{
    return m_routeNames.value(screen);
}

Navigator *Navigator::of(const QWidget *widget)
{
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *n = qobject_cast<Navigator *>(w))
            return n;
    }
    return nullptr;
}

void discard(QWidget *widget)
{
    if (widget)
        retire(widget);
}

QCoro::Task<json::value> push(QWidget *context, QWidget *screen)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        delete screen;
        co_return json::value();
    }
    // The stack covers no page whose change is on its way (Navigator::push).
    co_return co_await navigator->push(screen);
}

void closeByProgram(QWidget *screen, json::value result)
{
    if (Navigator *n = Navigator::of(screen))
        n->closeByProgram(n->pageOf(screen), std::move(result));
}

bool leavePage(QWidget *screen, json::value result, Entry entry)
{
    Navigator *n = Navigator::of(screen);
    if (!n)
        return false;
    // The screen may be a child of the pushed page: the page that holds it goes.
    QPointer<Navigator> stack = n;
    QPointer<QWidget> page = n->pageOf(screen);
    auto go = [stack, page, result = std::move(result)] {
        if (stack && page && stack->indexOf(page) >= 0)
            stack->closeByProgram(page, result);
    };
    return entry == Entry::Drop ? leave::requestDropping(screen, page, std::move(go))
                                : leave::request(screen, page, std::move(go));
}

bool leaveFor(QWidget *old, std::function<QWidget *()> make)
{
    Navigator *n = Navigator::of(old);
    if (!n || !make)
        return false;
    QPointer<Navigator> stack = n;
    QPointer<QWidget> page = n->pageOf(old);
    return leave::request(old, page, [stack, page, make = std::move(make)] {
        if (stack && page && stack->indexOf(page) >= 0)
            stack->replaceByProgram(page, make());
    });
}

} // namespace nav
