/*
 * Entry points into the product screens for other areas. openDetail pushes the detail and turns
 * its close value into a changed flag; the other two only construct the screens.
 */
#include "screens/products/links.h"

#include "screens/products/product_detail_screen.h"
#include "screens/products/product_form_screen.h"
#include "ui/nav.h"

#include <QPointer>
#include <QWidget>

namespace products {

QCoro::Task<bool> openDetail(QWidget *context, json::value id)
{
    const json::value changed = co_await nav::push(context, new ProductDetailScreen(std::move(id)));
    co_return changed.is_bool() && changed.get_bool();
}

QWidget *detailScreen(json::value id)
{
    return new ProductDetailScreen(std::move(id));
}

QWidget *newProductScreen(const QString &type)
{
    return new ProductFormScreen(type, std::nullopt);
}

} // namespace products
