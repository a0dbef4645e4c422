#include "screens/desktop/desktop_shell.h"

#include "kit/unread_count.h"
#include "screens/dashboard/links.h"
#include "screens/desktop/shell_menus.h"
#include "screens/desktop/shell_parts.h"
#include "screens/home/links.h"
#include "session/shop.h"
#include "ui/desktop.h"
#include "ui/leave.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/screen_registry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>

using namespace desktop;

DesktopShell::DesktopShell(QWidget *parent, QList<nav::Navigator::Held> carried) : QWidget(parent)
{
    setObjectName(QStringLiteral("DesktopShell"));
    desktop::applyTheme(this, desktop::desktopTheme());
    setAttribute(Qt::WA_StyledBackground);
    setProperty("page", true);

    QPointer<DesktopShell> self = this;
    auto openId = [self](const QString &id) {
        if (self)
            self->open(id);
    };
    m_title = new TitleBar(
        [self] {
            if (self)
                self->open(QStringLiteral("notif"));
        },
        [self](const QString &choice) {
            if (!self)
                return;
            if (choice == QLatin1String("logout"))
                self->_logout();
            else if (choice == QLatin1String("settings"))
                self->open(QStringLiteral("settings"));
        },
        this);
    m_entries = new EntryBar(openId, this);
    m_left = new LeftMenu(openId, this);
    m_right = new RightMenu(
        openId,
        [self] {
            if (self)
                self->_deleteAccount();
        },
        [self] {
            if (self)
                self->_logout();
        },
        this);
    m_status = new StatusBar(this);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("contentArea"));
    // Screens pick their layout from the room they are given here, not from the window; every
    // width the shell leaves them is a desktop place.
    common::markLayoutFrame(m_content, 0);
    // A page never widens or lengthens the shell: the menus, the entry bar and the status bar
    // stay whole in the window whatever the page would like.
    m_content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSizeConstraint(QLayout::SetNoConstraint);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_title);
    column->addWidget(m_entries);
    auto *row = new QHBoxLayout();
    row->setSpacing(0);
    row->addWidget(m_left);
    row->addWidget(m_content, 1);
    row->addWidget(m_right);
    column->addLayout(row, 1);
    column->addWidget(m_status);

    connect(notifications::UnreadCount::instance(), &notifications::UnreadCount::changed, m_title,
            [this](int count) { m_title->bell()->setCount(count); });
    m_title->bell()->setCount(notifications::unreadNotifications());
    // A shop record that arrives later (a start without network) shows at once in the bars
    // and in the role filter of the menus.
    connect(Shop::notifier(), &Shop::changed, this, [this] { refreshFrame(); });
    installKeys();
    if (carried.isEmpty())
        rebuild();
    else
        adopt(std::move(carried));
}

void DesktopShell::installKeys()
{
    auto bind = [this](QKeyCombination key, std::function<void()> action) {
        auto *s = new QShortcut(QKeySequence(key), this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        s->setAutoRepeat(true);
        connect(s, &QShortcut::activated, this, std::move(action));
    };
    // Owner-only items are bound for every role: opening refuses them for staff.
    for (const Binding &b : bindings()) {
        const QString id = b.id;
        if (id == backTarget) // Esc travels as a key event from the focus up (keyPressEvent)
            m_backKey = b.key;
        else if (id == refreshTarget)
            bind(b.key, [this] { refresh(); });
        else
            bind(b.key, [this, id] { open(id); });
    }
}

nav::Navigator *DesktopShell::inner() const
{
    return m_inner;
}

QWidget *DesktopShell::rootPage() const
{
    if (!m_inner || m_inner->depth() == 0)
        return nullptr;
    QWidget *page = m_inner->widget(0);
    if (auto *frame = qobject_cast<EntryFrame *>(page))
        return frame->page();
    return page;
}

bool DesktopShell::open(const QString &id)
{
    const std::optional<Item> item = byId(id);
    if (!item || !_ok(*item, Shop::isOwner()))
        return false;
    // Every page of the content area goes: not while one of them saves, and only after asking
    // where one holds an entry.
    QPointer<DesktopShell> self = this;
    return leave::request(this, m_content, [self, id] {
        if (self)
            self->start(id);
    });
}

void DesktopShell::start(const QString &id)
{
    m_current = id;
    ++m_generation;
    rebuild();
}

void DesktopShell::refresh()
{
    open(m_current);
}

void DesktopShell::_back()
{
    if (m_inner && m_inner->back())
        return;
    if (m_current != QLatin1String("dash"))
        open(QStringLiteral("dash"));
}

bool DesktopShell::_openLabel(const QString &label)
{
    const std::optional<QString> id = idOfLabel(label, Shop::isOwner());
    return id && open(*id);
}

QCoro::Task<json::value> DesktopShell::_push(QWidget *page)
{
    if (!m_inner) {
        delete page;
        co_return json::value();
    }
    co_return co_await m_inner->push(page);
}

QCoro::Task<void> DesktopShell::_logout()
{
    co_await home::logout(this, QStringLiteral("computer"));
}

void DesktopShell::_deleteAccount()
{
    // From the shell itself the page covers the whole window, not only the content area.
    registry::open(this, QStringLiteral("DeleteAccountScreen"), {},
                   QStringLiteral("Delete account"));
}

QWidget *DesktopShell::_page(const Item &item)
{
    if (item.id == QLatin1String("dash")) {
        QPointer<DesktopShell> self = this;
        QWidget *dash = dashboard::deskDashboard(
            [self](const QString &label) {
                if (self)
                    self->_openLabel(label);
            },
            [self](QWidget *page) -> QCoro::Task<json::value> {
                if (!self) {
                    delete page;
                    return []() -> QCoro::Task<json::value> { co_return json::value(); }();
                }
                return self->_push(page);
            });
        return dash;
    }
    QWidget *page = registry::screen(item.screen, item.args, item.label);
    if (framed(item))
        return new EntryFrame(page);
    return page;
}

void DesktopShell::refreshFrame()
{
    const bool owner = Shop::isOwner();
    const Item current = _cur(m_current, owner);
    m_title->refresh(current);
    m_entries->refresh(owner, current.id);
    m_left->refresh(owner, current.id);
    m_right->refresh(owner, current.id);
    m_status->refresh();
}

nav::Navigator *DesktopShell::freshStack()
{
    refreshFrame();
    // A fresh stack for every opening: the old one and every page in it go.
    if (m_inner)
        nav::discard(m_inner);
    auto *inner = new nav::Navigator(m_content);
    inner->setObjectName(QStringLiteral("contentNavigator"));
    m_inner = inner;
    m_content->layout()->addWidget(inner);
    QPointer<DesktopShell> self = this;
    connect(inner, &nav::Navigator::stackChanged, this, [self, inner] {
        // An entry page that closed itself after saving leaves the stack empty: show the
        // dashboard rather than an empty content area.
        if (self && self->m_inner == inner && inner->depth() == 0)
            self->start(QStringLiteral("dash"));
    });
    return inner;
}

void DesktopShell::rebuild()
{
    nav::Navigator *inner = freshStack();
    inner->push(_page(_cur(m_current, Shop::isOwner())));
}

namespace {

const char *const kShellItem = "shellItem";

// The item whose own page this is, when the role may open it: the item the page was the root
// page of in a shell before (the same screen may serve two items), else the first item that
// opens the same screen with the same arguments. An entry page made without the registry (a
// list's own "new" button) is its entry's page by its screen's name.
std::optional<Item> ownItem(const QWidget *page, bool owner)
{
    if (const std::optional<Item> was = byId(page->property(kShellItem).toString());
        was && _ok(*was, owner) && registry::madeAs(page, was->screen, was->args))
        return was;
    const bool stamped = !registry::nameOf(page).isEmpty();
    for (const Item &item : _all()) {
        if (item.screen.isEmpty() || !_ok(item, owner))
            continue;
        if (stamped ? registry::madeAs(page, item.screen, item.args)
                    : item.id.startsWith(QLatin1String("e_")) && item.screen == page->objectName())
            return item;
    }
    return std::nullopt;
}

} // namespace

void DesktopShell::adopt(QList<nav::Navigator::Held> pages)
{
    pages.removeIf([](const nav::Navigator::Held &h) { return !h.page; });
    if (pages.isEmpty()) {
        rebuild();
        return;
    }
    // The page at the bottom, when it is an item's own page, is that item's page at the root of
    // the content area (an entry page in its frame, as the entry bar opens it), and the item is
    // current: the title, the menus and F5 name it. Any other page stands above the dashboard.
    const bool owner = Shop::isOwner();
    const std::optional<Item> own = ownItem(pages.front().page, owner);
    m_current = own ? own->id : QStringLiteral("dash");
    ++m_generation;
    nav::Navigator *inner = freshStack();
    if (own && framed(*own)) {
        QWidget *page = pages.front().page;
        pages.front().page = new EntryFrame(page);
        page->show();
    } else if (!own) {
        inner->push(_page(_cur(m_current, owner)));
    }
    inner->adopt(std::move(pages));
}

QList<nav::Navigator::Held> DesktopShell::release()
{
    if (!m_inner)
        return {};
    // The stack goes to the other layout: its emptying here opens nothing.
    disconnect(m_inner.data(), nullptr, this, nullptr);
    // The dashboard at the root is the shell's own; the other layout has one of its own.
    const bool dashRoot = m_current == QLatin1String("dash");
    QList<nav::Navigator::Held> pages = m_inner->release(dashRoot ? 1 : 0);
    // The root page remembers its item, for the shell it may come back to.
    if (!dashRoot && !pages.isEmpty()) {
        QWidget *root = pages.front().page;
        if (auto *frame = qobject_cast<EntryFrame *>(root))
            root = frame->page();
        root->setProperty(kShellItem, m_current);
    }
    for (nav::Navigator::Held &h : pages) {
        auto *frame = qobject_cast<EntryFrame *>(h.page);
        if (!frame)
            continue;
        // Out of the entry frame, which is the shell's way of showing an entry page.
        QWidget *page = frame->page();
        nav::markCarried(page);
        page->setParent(nullptr);
        h.page = page;
        frame->deleteLater();
    }
    return pages;
}

void DesktopShell::showEvent(QShowEvent *)
{
    if (m_started)
        return;
    m_started = true;
    home::loadShop(this);
    notifications::refreshUnread();
    // The keyboard goes to the page, unless it is already on it (a page carried over from the
    // other layout keeps the input the user was typing in).
    if (m_inner)
        if (QWidget *top = m_inner->top(); top && !top->isAncestorOf(QApplication::focusWidget()))
            top->setFocus();
}

void DesktopShell::resizeEvent(QResizeEvent *)
{
    refreshFrame();
}

void DesktopShell::keyPressEvent(QKeyEvent *e)
{
    // Esc reaches the shell when the content area had nothing to go back to (or the focus was
    // in a menu).
    if (e->keyCombination() == m_backKey) {
        _back();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
