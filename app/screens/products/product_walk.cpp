/*
 * Pages through the server's product list, passing each page's rows with its number and last page
 * to a callback that can stop the walk; allProducts gathers every row.
 */
#include "screens/products/product_walk.h"

#include "net/api.h"

#include <memory>
#include <stdexcept>

namespace products {

QCoro::Task<void> walk(json::object query, bool strict, std::function<bool(WalkPage)> onPage)
{
    for (int page = 1;; ++page) {
        query["page"] = page;
        const json::value reply = co_await Api::get(QStringLiteral("/products"), query);
        ProductPage read = readProductPage(reply, strict);
        // An unreadable page throws, ending the walk with an error.
        if (!read.readable)
            throw std::runtime_error("The product list could not be read.");
        const int last = read.lastPage;
        if (!onPage(WalkPage{std::move(read.rows), page, last}))
            co_return;
        // The walk also stops when the callback returns false.
        if (!hasNextPage(page, last))
            co_return;
    }
}

QCoro::Task<QList<json::object>> allProducts(json::object query)
{
    auto rows = std::make_shared<QList<json::object>>();
    co_await walk(std::move(query), false, [rows](WalkPage page) {
        rows->append(std::move(page.rows));
        return true;
    });
    co_return *rows;
}

} // namespace products
