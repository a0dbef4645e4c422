/*
 * Pushes a screen on the context's navigator; with no navigator, the screen is deleted and null
 * returned.
 */
#include "screens/products/products.h"

#include "ui/nav.h"

namespace products {

QCoro::Task<json::value> go2(QWidget *context, QWidget *page)
{
    nav::Navigator *navigator = nav::Navigator::of(context);
    if (!navigator) {
        delete page;
        co_return json::value();
    }
    co_return co_await navigator->push(page);
}

} // namespace products
