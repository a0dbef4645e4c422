#include "screens/sales/sale_tile.h"

#include "base/format.h"
#include "components/bill_card.h"
#include "components/desk_cells.h"
#include "components/desk_row.h"
#include "screens/products/products.h"
#include "screens/sales/invoice_screen.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace sales {

QString customerOf(const json::object &sale)
{
    if (const json::object *customer = json::objectAt(sale, "customer"))
        return common::str(*customer, "name");
    const QString name = common::str(sale, "customer_name");
    return name.isEmpty() ? QStringLiteral("Walk-in") : name;
}

QString billNoOf(const json::object &sale)
{
    const json::value *no = json::first(sale, {"invoice_no", "number"});
    if (no)
        return common::str(*no);
    return QStringLiteral("#") + common::str(sale, "id");
}

} // namespace sales

namespace {

QString mobileOf(const json::object &sale)
{
    if (const json::object *customer = json::objectAt(sale, "customer"))
        if (const QString m = common::str(*customer, "mobile"); !m.isEmpty())
            return m;
    return common::str(sale, "customer_mobile");
}

// A cell that keeps to the right edge of its column.
QWidget *rightAligned(QWidget *cell)
{
    auto *holder = new QWidget();
    auto *h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    h->addWidget(cell);
    return holder;
}

QString dateOf(const json::object &sale)
{
    const json::value *d = json::first(sale, {"invoice_date", "date"});
    return d ? common::niceDate(*d) : QString();
}

} // namespace

SaleTile::SaleTile(json::object sale, std::function<void()> onChanged, bool flat, bool wide,
                   QWidget *parent)
    : QWidget(parent), m_sale(std::move(sale)), m_onChanged(std::move(onChanged)), m_flat(flat),
      m_wide(wide)
{
    setObjectName(QStringLiteral("SaleTile"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(build());
}

const DeskCols &SaleTile::columns()
{
    static const DeskCols cols = {
        {QStringLiteral("Invoice No"), 2, Qt::AlignLeft},
        {QStringLiteral("Date"), 2, Qt::AlignLeft},
        {QStringLiteral("Customer"), 4, Qt::AlignLeft},
        {QStringLiteral("Status"), 2, Qt::AlignLeft},
        {QStringLiteral("Amount"), 2, Qt::AlignRight},
        {QStringLiteral("Balance"), 2, Qt::AlignRight},
    };
    return cols;
}

QWidget *SaleTile::build()
{
    QPointer<SaleTile> self = this;
    auto open = [self] {
        if (self)
            self->_open();
    };
    const json::value *totalValue = json::first(m_sale, {"total", "grand_total"});
    const double due = common::numOf(json::first(m_sale, {"due", "balance_due"}));
    const QString status = common::str(m_sale, "status");

    if (!m_wide) {
        BillCard::Data data;
        data.title = sales::billNoOf(m_sale);
        data.party = sales::customerOf(m_sale);
        data.partyIcon = QStringLiteral("person");
        data.date = dateOf(m_sale);
        data.total = common::numOf(totalValue);
        data.due = due;
        data.status = status;
        data.icon = QStringLiteral("receipt");
        auto *card = new BillCard(data, open, m_flat, this);
        return card;
    }

    QWidget *statusTag;
    const QString lower = status.toLower();
    if (lower == QLatin1String("returned") || lower == QLatin1String("cancelled"))
        statusTag = common::deskTag(status, QColor::fromRgb(theme::red));
    else if (due > 0)
        statusTag = common::deskTag(QStringLiteral("Due"), QColor::fromRgb(theme::orange));
    else
        statusTag = common::deskTag(QStringLiteral("Paid"), QColor::fromRgb(theme::green));

    QWidget *balance = due > 0
                           ? common::deskText(common::money(due), true, QColor::fromRgb(theme::red))
                           : common::deskText(QStringLiteral("—"), false, QColor(0x94, 0xA3, 0xB8));
    QList<QWidget *> cells = {
        common::deskText(sales::billNoOf(m_sale), true, QColor::fromRgb(theme::brand)),
        common::deskText(dateOf(m_sale)),
        common::deskText(sales::customerOf(m_sale), false, QColor(), mobileOf(m_sale)),
        statusTag,
        rightAligned(
            common::deskText(common::money(totalValue ? *totalValue : json::value()), true)),
        rightAligned(balance),
    };
    cells[0]->setObjectName(QStringLiteral("billNo"));
    cells[3]->setObjectName(QStringLiteral("statusTag"));
    cells[5]->setObjectName(QStringLiteral("balance"));
    return new DeskRow(columns(), cells, open, this);
}

QCoro::Task<void> SaleTile::_open()
{
    QPointer<SaleTile> self = this;
    const json::value *id = json::at(m_sale, "id");
    co_await products::go2(this, new InvoiceScreen(id ? *id : json::value(), false));
    // A tile that went away meanwhile went with its list: there is nothing left to refresh.
    if (nav::isOpen(self) && self->m_onChanged)
        self->m_onChanged();
}
