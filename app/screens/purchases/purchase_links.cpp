#include "screens/purchases/purchase_links.h"

#include "base/format.h"
#include "components/bill_card.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace purchases {

QCoro::Task<bool> openDetail(QWidget *context, json::value id)
{
    // PURCHASE DETAIL: the purchase bill's own screen (PurchaseDetailScreen) is not part of this
    // version yet. When it is, this is the only place to change:
    //     const json::value changed =
    //         co_await products::go2(context, new PurchaseDetailScreen(std::move(id)));
    //     co_return changed.is_bool() && changed.get_bool();
    Q_UNUSED(id);
    common::toast(context, QStringLiteral("Purchase bills are not available in this version yet"));
    co_return false;
}

QCoro::Task<bool> openForm(QWidget *context)
{
    // PURCHASE FORM: the new purchase bill (PurchaseFormScreen) is not part of this version
    // yet. When it is, this is the only place to change:
    //     const json::value saved = co_await products::go2(context, new PurchaseFormScreen());
    //     co_return saved.is_bool() && saved.get_bool();
    common::toast(context, QStringLiteral("Purchase entry is not available in this version yet"));
    co_return false;
}

namespace {

QCoro::Task<void> openFromTile(QPointer<QWidget> from, json::value id,
                               std::function<void()> onChanged)
{
    if (!from)
        co_return;
    const bool changed = co_await openDetail(from, std::move(id));
    if (changed && nav::isOpen(from) && onChanged)
        onChanged();
}

} // namespace

QWidget *tile(const json::object &purchase, std::function<void()> onChanged, QWidget *parent)
{
    // PURCHASE TILE: the purchases list's own tile (PurchaseTile) takes this place once it is
    // part of this version:
    //     return new PurchaseTile(purchase, std::move(onChanged), false, parent);
    BillCard::Data data;
    const QString no = common::str(purchase, "bill_no");
    data.title = no.isEmpty() ? QStringLiteral("#") + common::str(purchase, "id") : no;
    QString supplier;
    if (const json::object *s = json::objectAt(purchase, "supplier"))
        supplier = common::str(*s, "name");
    if (supplier.isEmpty())
        supplier = common::str(purchase, "supplier_name");
    data.party = supplier;
    data.partyIcon = QStringLiteral("truck");
    data.date = common::niceDate(json::first(purchase, {"bill_date", "date"})
                                     ? *json::first(purchase, {"bill_date", "date"})
                                     : json::value());
    data.total = common::numOf(json::first(purchase, {"total", "grand_total"}));
    data.due = common::numOf(json::first(purchase, {"due", "balance_due"}));
    data.icon = QStringLiteral("inventory");
    const json::value *id = json::first(purchase, {"id"});
    // The tap needs the card itself as the place to open the bill from.
    auto holder = std::make_shared<QPointer<QWidget>>();
    auto *card = new BillCard(
        data,
        [holder, id = id ? *id : json::value(), onChanged = std::move(onChanged)] {
            openFromTile(*holder, id, onChanged);
        },
        false, parent);
    card->setObjectName(QStringLiteral("purchaseTile"));
    *holder = card;
    return card;
}

} // namespace purchases
