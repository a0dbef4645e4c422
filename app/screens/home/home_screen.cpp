#include "screens/home/home_screen.h"

#include "screens/desktop/links.h"
#include "screens/home/links.h"
#include "screens/home/phone_home.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QPointer>
#include <QScopedValueRollback>
#include <QVBoxLayout>

HomeScreen::HomeScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HomeScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QWidget *HomeScreen::shell() const
{
    return m_shell;
}

PhoneHome *HomeScreen::phone() const
{
    return m_phone;
}

void HomeScreen::showEvent(QShowEvent *)
{
    // The window's width decides the layout also while a page the home opened covers it (the
    // home, hidden then, is not resized).
    if (QWidget *w = window(); w && w != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = w;
        w->installEventFilter(this);
    }
    applyLayout();
    if (m_started)
        return;
    m_started = true;
    home::loadShop(this);
}

void HomeScreen::resizeEvent(QResizeEvent *)
{
    if (isVisible())
        applyLayout();
}

bool HomeScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize && m_started && nav::isOpen(this))
        applyLayout();
    return QWidget::eventFilter(watched, event);
}

void HomeScreen::applyLayout()
{
    const bool wide = common::isWide(this);
    // Taking pages off the stack shows the home again, which asks for its layout once more.
    if (m_switching || (wide == bool(m_shell) && !wide == bool(m_phone)))
        return;
    const QScopedValueRollback<bool> switching(m_switching, true);
    // The pages the user works in go over to the other layout as they are, with what was typed
    // and any save on its way: in the shell's content area when wide, above the home on the
    // program's stack when narrow.
    nav::Navigator *stack = nav::Navigator::of(this);
    const int at = stack ? stack->indexOf(this) : -1;
    if (wide) {
        QList<nav::Navigator::Held> carried;
        if (stack && at >= 0)
            carried = stack->release(at + 1);
        if (m_phone)
            nav::discard(m_phone);
        m_phone = nullptr;
        m_shell = desktop::shell(this, std::move(carried));
        layout()->addWidget(m_shell);
        m_shell->show();
    } else {
        QList<nav::Navigator::Held> carried;
        if (m_shell) {
            carried = desktop::releasePages(m_shell);
            nav::discard(m_shell);
        }
        m_shell = nullptr;
        QPointer<HomeScreen> self = this;
        m_phone = new PhoneHome(
            m_tab,
            [self](int index) {
                if (self)
                    self->m_tab = index;
            },
            this);
        layout()->addWidget(m_phone);
        m_phone->show();
        if (stack && at >= 0 && !carried.isEmpty())
            stack->adopt(std::move(carried), at);
    }
}
