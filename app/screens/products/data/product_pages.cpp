/*
 * Reads one reply of the paged product list into its object rows and its last page number. A reply
 * that is null, or a map without a usable "data", gives an empty page that stays readable.
 */
#include "screens/products/data/product_pages.h"

#include "base/format.h"

#include <algorithm>
#include <cmath>

namespace products {

int lastPageOf(const json::value &reply)
{
    if (!reply.is_object())
        return 1;
    const json::value *last = json::at(reply.get_object(), "last_page");
    if (!last)
        return 1;
    // last_page is read from its text, so a number and a numeric string both work: "3.7" reads as
    // 3 after the cut.
    const auto n = common::readDecimal(json::text(*last));
    if (!n)
        return 0;
    // Far beyond any walk's cap; kept in range of an int.
    return int(std::clamp(std::trunc(*n), -1e6, 1e6));
}

ProductPage readProductPage(const json::value &reply, bool strict)
{
    ProductPage page;
    page.lastPage = lastPageOf(reply);
    const json::array *rows = nullptr;
    if (reply.is_array()) {
        rows = &reply.get_array();
    } else if (reply.is_object()) {
        const json::value *data = json::at(reply.get_object(), "data");
        if (data && data->is_array())
            rows = &data->get_array();
        else if (data && !data->is_null() && strict)
            page.readable = false;
    } else if (!reply.is_null() && strict) {
        page.readable = false;
    }
    // Entries that are not objects are dropped in both modes, so a page can hold fewer rows than
    // its list.
    if (rows) {
        page.rows.reserve(qsizetype(rows->size()));
        for (const json::value &row : *rows)
            if (row.is_object())
                page.rows.push_back(row.get_object());
    }
    return page;
}

} // namespace products
