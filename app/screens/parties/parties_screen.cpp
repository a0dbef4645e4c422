#include "parties_screen.h"

#include "nav.h"

#include <QVBoxLayout>

PartiesScreen::PartiesScreen(QString kind, bool pick, QWidget *parent)
    : QWidget(parent), m_kind(std::move(kind)), m_pick(pick)
{
    setObjectName(QStringLiteral("PartiesScreen"));
}

void PartiesScreen::reload()
{
}

QCoro::Task<void> PartiesScreen::_tap(json::object party)
{
    if (m_pick)
        nav::close(this, party);
    co_return;
}

QCoro::Task<void> PartiesScreen::_add()
{
    co_return;
}
