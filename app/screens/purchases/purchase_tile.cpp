/*
 * Builds a purchase bill card whose tap pushes the bill's detail screen and, when that screen
 * closes with true, calls the list's onChanged callback. The constructor fills the card from the
 * purchases:: readers of the stored bill. The static open is shared with table rows, so _open only
 * forwards the tile's own bill and callback to it.
 */
#include "screens/purchases/purchase_tile.h"

#include "components/bill_card.h"

#include "screens/purchases/data/purchase_record.h"
#include "screens/purchases/purchase_detail_screen.h"
#include "ui/nav.h"

#include <QPointer>
#include <QVBoxLayout>

PurchaseTile::PurchaseTile(json::object purchase, std::function<void()> onChanged, bool flat,
                           QWidget *parent)
    : QWidget(parent), m_purchase(std::move(purchase)), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("purchaseTile"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    BillCard::Data d;
    d.title = purchases::billTitle(m_purchase);
    d.party = purchases::supplierName(m_purchase);
    d.partyIcon = QStringLiteral("truck");
    d.date = purchases::dateText(m_purchase);
    d.total = purchases::total(m_purchase);
    d.due = purchases::listDue(m_purchase);
    d.icon = QStringLiteral("inventory");
    // The click lambda holds a guarded pointer, so a click delivered after the tile is destroyed
    // does nothing instead of calling into a dead object.
    QPointer<PurchaseTile> self = this;
    auto *card = new BillCard(
        d,
        [self] {
            if (self)
                self->_open();
        },
        flat, this);
    card->setObjectName(QStringLiteral("billCard"));
    col->addWidget(card);
}

QCoro::Task<void> PurchaseTile::_open()
{
    return open(this, m_purchase, m_onChanged);
}

QCoro::Task<void> PurchaseTile::open(QWidget *from, json::object purchase,
                                     std::function<void()> onChanged)
{
    // Taken before the co_await: the opener may be closed while the detail screen is up, and
    // isOpen on this guard decides whether onChanged may still run.
    QPointer<QWidget> self = from;
    const json::value *id = json::at(purchase, "id");
    // A bill without "id" still opens the detail screen, with a null id.
    const json::value purchaseId = id ? *id : json::value();
    const json::value changed = co_await nav::push(from, new PurchaseDetailScreen(purchaseId));
    // Only a payment or a deletion changes the list.
    if (!nav::isOpen(self) || !changed.is_bool() || !changed.get_bool())
        co_return;
    if (onChanged)
        onChanged();
}
