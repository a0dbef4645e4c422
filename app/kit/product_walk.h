#pragma once
// Walks GET /products page by page, one request after the other, at most 20 pages: the stock
// list and the stock summary read the whole product list this way.

#include "base/json.h"
#include "screens/products/data/product_pages.h"

#include <functional>
#include <qcoro/qcorotask.h>

namespace products {

struct WalkPage {
    QList<json::object> rows;
    int page = 1;     // its number, from 1
    int lastPage = 1; // the last page the reply names
};

// Sends the query with "page" = 1, 2, ... and hands each page to onPage, which returns false to
// stop the walk (its answer no longer counts). A failed request fails the walk with its error;
// with `strict`, a reply that holds no page at all fails it too.
QCoro::Task<void> walk(json::object query, bool strict, std::function<bool(WalkPage)> onPage);

// Every product of the walk, in page order (the stock summary's reading: lenient), and whether
// the list went on past the last page read.
struct AllProducts {
    QList<json::object> rows;
    bool cut = false; // the server named more pages than are read
};
QCoro::Task<AllProducts> allProducts(json::object query = {});

} // namespace products
