/*
 * Builds the card for one sale and opens that sale's invoice detail from it. The constructor puts
 * the card made by build into a layout with no margins. A tap on the card runs the static open,
 * which pushes an InvoiceScreen, waits for it to leave and then calls onChanged. sales::saleTile
 * and sales::openSale are free functions that forward to the same constructor and to open.
 */
#include "screens/sales/sale_tile.h"

#include "screens/sales/links.h"

#include "base/format.h"
#include "components/bill_card.h"

#include "screens/sales/invoice_screen.h"
#include "ui/nav.h"

#include <QPointer>
#include <QVBoxLayout>

SaleTile::SaleTile(json::object sale, std::function<void()> onChanged, bool flat, QWidget *parent)
    : QWidget(parent), m_sale(std::move(sale)), m_onChanged(std::move(onChanged)), m_flat(flat)
{
    setObjectName(QStringLiteral("SaleTile"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(build());
}

QWidget *SaleTile::build()
{
    // The card's tap callback can outlive this tile, so it holds a guarded pointer and does
    // nothing once the tile is destroyed.
    QPointer<SaleTile> self = this;
    auto open = [self] {
        if (self)
            self->_open();
    };
    // A null result from json::first leaves the card's date empty rather than formatting a missing
    // value.
    const json::value *date = json::first(m_sale, {"invoice_date", "date"});
    BillCard::Data data;
    data.title = sales::billNoOf(m_sale);
    data.party = sales::customerOf(m_sale);
    data.partyIcon = QStringLiteral("person");
    data.date = date ? common::niceDate(*date) : QString();
    data.total = common::numOf(json::first(m_sale, {"total", "grand_total"}));
    data.due = common::numOf(json::first(m_sale, {"due", "balance_due"}));
    data.status = common::str(m_sale, "status");
    data.icon = QStringLiteral("receipt");
    return new BillCard(data, open, m_flat, this);
}

QCoro::Task<void> SaleTile::_open()
{
    // Forwards to the static open, with this tile as the origin and the stored sale and callback.
    return open(this, m_sale, m_onChanged);
}

namespace sales {

QWidget *saleTile(json::object sale, std::function<void()> onChanged, bool flat, QWidget *parent)
{
    return new SaleTile(std::move(sale), std::move(onChanged), flat, parent);
}

QCoro::Task<void> openSale(QWidget *from, json::object sale, std::function<void()> onChanged)
{
    co_await SaleTile::open(from, std::move(sale), std::move(onChanged));
}

} // namespace sales

QCoro::Task<void> SaleTile::open(QWidget *from, json::object sale, std::function<void()> onChanged)
{
    QPointer<QWidget> self = from;
    const json::value *id = json::at(sale, "id");
    // A sale with no "id" opens the invoice screen with a null id value.
    const json::value saleId = id ? *id : json::value();
    // Resumes only once the pushed invoice screen has left the stack, and its result is ignored.
    co_await nav::push(from, new InvoiceScreen(saleId, false));
    // A list that went away meanwhile has nothing left to refresh.
    if (nav::isOpen(self) && onChanged)
        onChanged();
}
