#include "screens/home/home_screen.h"
#include "ui/session_guard.h"
#include "ui/theme.h"

#include "base/format.h"
#include "net/api.h"
#include "screens/products/products.h"
#include "screens/sales/pos_screen.h"
#include "screens/sales/sales_list_screen.h"
#include "session/push.h"
#include "session/shop.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

HomeScreen::HomeScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HomeScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    m_shopName = new QLabel(this);
    m_shopName->setObjectName(QStringLiteral("shopName"));
    m_shopName->setAlignment(Qt::AlignCenter);
    m_shopName->setStyleSheet(
        theme::sheet(QStringLiteral("font-size: 26px; font-weight: 800; color: @navy;")));
    m_role = new QLabel(this);
    m_role->setObjectName(QStringLiteral("role"));
    m_role->setAlignment(Qt::AlignCenter);
    m_role->setProperty("muted", true);
    // Until the shells arrive, the two counter entries of the phone-style home.
    auto *newBill = new QPushButton(QStringLiteral("New Bill"), this);
    newBill->setObjectName(QStringLiteral("newBillButton"));
    newBill->setProperty("filled", true);
    connect(newBill, &QPushButton::clicked, this, [this] { products::go2(this, new PosScreen()); });
    auto *sales = new QPushButton(QStringLiteral("Sales"), this);
    sales->setObjectName(QStringLiteral("salesButton"));
    connect(sales, &QPushButton::clicked, this,
            [this] { products::go2(this, new SalesListScreen(false)); });
    auto *logout = new QPushButton(QStringLiteral("Log out"), this);
    logout->setObjectName(QStringLiteral("logoutButton"));
    logout->setProperty("flat", true);
    connect(logout, &QPushButton::clicked, this, [this] { _logout(); });
    layout->addWidget(m_shopName);
    layout->addWidget(m_role);
    layout->addSpacing(16);
    auto *actions = new QHBoxLayout();
    actions->setSpacing(12);
    actions->addStretch();
    actions->addWidget(newBill);
    actions->addWidget(sales);
    actions->addStretch();
    layout->addLayout(actions);
    layout->addSpacing(8);
    layout->addWidget(logout, 0, Qt::AlignCenter);
    connect(Shop::notifier(), &Shop::changed, this, &HomeScreen::refresh);
    refresh();
}

void HomeScreen::refresh()
{
    const QString name = common::str(Shop::data, "shop_name");
    m_shopName->setText(name.isEmpty() ? QStringLiteral("Velmora") : name);
    QString who = Shop::isOwner() ? QStringLiteral("Owner") : QStringLiteral("Staff");
    if (const QString staff = common::str(Shop::staff, "name"); !staff.isEmpty())
        who += QStringLiteral(" · ") + staff;
    m_role->setText(who);
}

void HomeScreen::showEvent(QShowEvent *)
{
    if (m_started)
        return;
    m_started = true;
    if (Shop::data.empty())
        _loadShop();
}

QCoro::Task<void> HomeScreen::_loadShop()
{
    try {
        const json::value me = co_await Api::get(QStringLiteral("/me"));
        Shop::set(me);
    } catch (...) {
    }
}

QCoro::Task<void> HomeScreen::_logout()
{
    QPointer<HomeScreen> self = this;
    const bool yes = co_await common::confirm(
        this, QStringLiteral("Log out"), QStringLiteral("Log out of Velmora on this computer?"));
    if (!yes || !self)
        co_return;
    json::object body;
    if (Push::token)
        body["fcm_token"] = json::js(*Push::token);
    try {
        co_await Api::post(QStringLiteral("/auth/logout"), body);
    } catch (...) {
    }
    co_await Api::clearToken();
    Shop::clear();
    if (sessionGuard::root)
        sessionGuard::root->clearTo(QStringLiteral("/login"));
}
