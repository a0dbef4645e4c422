#include "screens/products/product_links.h"

#include "ui/notices.h"

#include <QPointer>
#include <QWidget>

namespace products {

QCoro::Task<bool> openDetail(QWidget *context, json::value id)
{
    // PRODUCT DETAIL: the product's own screen (ProductDetailScreen) is not part of this
    // version yet. When it is, this is the only place to change:
    //     const json::value changed =
    //         co_await products::go2(context, new ProductDetailScreen(std::move(id)));
    //     co_return changed.is_bool() && changed.get_bool();
    Q_UNUSED(id);
    common::toast(context, QStringLiteral("Product details are not available in this version yet"));
    co_return false;
}

} // namespace products
