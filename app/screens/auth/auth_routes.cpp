#include "auth_routes.h"

#include <QLabel>
#include <QVBoxLayout>

namespace auth {

// Sign-in arrives with its own screen; until then the route says where the user is.
QWidget *loginRoute()
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("LoginScreen"));
    page->setProperty("page", true);
    page->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(QStringLiteral("Sign in"), page);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: 800;"));
    layout->addWidget(label);
    return page;
}

} // namespace auth
