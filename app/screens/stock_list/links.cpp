/*
 * Creates a new parentless ProductsTabs for callers outside the stock list; the caller takes
 * ownership.
 */
#include "screens/stock_list/links.h"

#include "screens/stock_list/products_tabs.h"

namespace stock_list {

QWidget *productsTabs(bool embedded, int initialIndex)
{
    return new ProductsTabs(embedded, initialIndex);
}

} // namespace stock_list
