/*
 * Opens a product's detail and completes with true only when it closes with boolean true; any
 * other value, null from back included, gives false.
 */
#include "screens/products/product_links.h"

#include "screens/products/product_detail_screen.h"
#include "ui/nav.h"

#include <QPointer>
#include <QWidget>

namespace products {

QCoro::Task<bool> openDetail(QWidget *context, json::value id)
{
    const json::value changed = co_await nav::push(context, new ProductDetailScreen(std::move(id)));
    co_return changed.is_bool() && changed.get_bool();
}

} // namespace products
