/*
 * Opens the purchase screens through nav::push and reduces the value each screen finishes with to
 * yes or no: only a JSON true counts, and anything else, null included, reads as false.
 */
#include "screens/purchases/links.h"

#include "screens/purchases/purchase_detail_screen.h"
#include "screens/purchases/purchase_form_screen.h"
#include "screens/purchases/purchase_tile.h"
#include "ui/nav.h"

#include <QWidget>

namespace purchases {

QCoro::Task<bool> openDetail(QWidget *context, json::value id)
{
    const json::value changed =
        co_await nav::push(context, new PurchaseDetailScreen(std::move(id)));
    co_return changed.is_bool() && changed.get_bool();
}

QCoro::Task<bool> openForm(QWidget *context)
{
    const json::value saved = co_await nav::push(context, new PurchaseFormScreen());
    co_return saved.is_bool() && saved.get_bool();
}

QWidget *tile(const json::object &purchase, std::function<void()> onChanged, QWidget *parent)
{
    return new PurchaseTile(purchase, std::move(onChanged), false, parent);
}

} // namespace purchases
