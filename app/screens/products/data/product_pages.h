#pragma once
// Reading the pages of GET /products when a screen walks the whole list (the stock list, the
// stock summary): the records of one page and the last page it names. At most 20 pages are
// ever read.

#include "base/json.h"

#include <QList>

namespace products {

inline constexpr int maxProductPages = 20;

struct ProductPage {
    QList<json::object> rows; // the map entries, in order
    int lastPage = 1;         // as the reply names it (1 without last_page, 0 unreadable)
    bool readable = true;     // false: the reply holds no page at all (strict reading)
};

// One page. A map gives its "data" list (a missing or null "data" is an empty page) and its
// "last_page"; a bare list is the only page; an empty reply is an empty page. Strict: a reply
// of any other shape, or a "data" that is not a list, is no page. Lenient: it is an empty one.
ProductPage readProductPage(const json::value &reply, bool strict);

// The "last_page" of a reply: its text read as a number and cut to a whole number; 1 when the
// key is missing or the reply is not a map, 0 when the text is no number.
int lastPageOf(const json::value &reply);

// Whether the walk goes on after page `page` of a reply naming `lastPage`.
inline bool hasNextPage(int page, int lastPage)
{
    return page + 1 <= lastPage && page + 1 <= maxProductPages;
}

} // namespace products
