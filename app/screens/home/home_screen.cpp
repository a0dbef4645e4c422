#include "screens/home/home_screen.h"

#include "screens/desktop/links.h"
#include "screens/home/links.h"
#include "screens/home/phone_home.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QPointer>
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

void HomeScreen::applyLayout()
{
    const bool wide = common::isWide(this);
    if (wide && !m_shell) {
        if (m_phone)
            nav::discard(m_phone);
        m_phone = nullptr;
        m_shell = desktop::shell(this);
        layout()->addWidget(m_shell);
        m_shell->show();
    } else if (!wide && !m_phone) {
        if (m_shell)
            nav::discard(m_shell);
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
    }
}
