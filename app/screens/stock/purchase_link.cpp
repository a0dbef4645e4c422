#include "screens/stock/purchase_link.h"

#include "screens/purchases/purchase_links.h"

#include <QWidget>

namespace stock {

QCoro::Task<bool> openPurchaseForm(QWidget *context)
{
    co_return co_await purchases::openForm(context);
}

} // namespace stock
