#include "kit/product_walk.h"

#include "net/api.h"

#include <memory>
#include <stdexcept>

namespace products {

QCoro::Task<void> walk(json::object query, bool strict, std::function<bool(WalkPage)> onPage)
{
    for (int page = 1;; ++page) {
        query["page"] = page;
        auto request = Api::get(QStringLiteral("/products"), query);
        const json::value reply = co_await request;
        ProductPage read = readProductPage(reply, strict);
        if (!read.readable)
            throw std::runtime_error("The product list could not be read.");
        const int last = read.lastPage;
        if (!onPage(WalkPage{std::move(read.rows), page, last}))
            co_return;
        if (!hasNextPage(page, last))
            co_return;
    }
}

QCoro::Task<AllProducts> allProducts(json::object query)
{
    auto all = std::make_shared<AllProducts>();
    // Arguments of a coroutine call are kept in named values, and the call is its own
    // statement before the await: temporaries inside an awaited call are not safe here.
    const std::function<bool(WalkPage)> collect = [all](WalkPage page) {
        all->rows.append(std::move(page.rows));
        all->cut = page.lastPage > maxProductPages;
        return true;
    };
    auto walking = walk(std::move(query), false, collect);
    co_await walking;
    co_return *all;
}

} // namespace products
