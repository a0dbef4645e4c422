#include "screens/stock/purchase_link.h"

#include "ui/notices.h"

#include <QWidget>

namespace stock {

QCoro::Task<bool> openPurchaseForm(QWidget *context)
{
    // PURCHASE FORM: the new purchase bill (PurchaseFormScreen) is not part of this version
    // yet. When it is, this is the only line to change:
    //     co_return (co_await products::go2(context, new PurchaseFormScreen())) == true;
    common::toast(context, QStringLiteral("Purchase entry is not available in this version yet"));
    co_return false;
}

} // namespace stock
