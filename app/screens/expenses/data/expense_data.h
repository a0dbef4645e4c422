#pragma once
// The one reader of GET /expenses replies. Servers have answered with a bare list, with rows
// under one of several keys (also inside a paginated envelope), with category totals as a list
// or as a map, and with or without a grand total; every shape reads into the same three parts.

#include "base/json.h"

#include <initializer_list>
#include <optional>
#include <string_view>

struct ExpenseData {
    json::array rows;       // the expense records
    json::array categories; // {category, total[, label]} maps
    double total = 0;

    // Reads any reply; never fails (anything unusable gives no rows, no categories, 0).
    static ExpenseData of(const json::value &reply);

    // The first non-empty list of rows met walking the row keys depth first, at most three keys
    // below the reply; an empty list where rows were expected gives an empty list; else none.
    static std::optional<json::array> _findList(const json::value &v, int depth = 0);
    // A map with "amount" or "expense_date".
    static bool _isRow(const json::value &v);
    // The first value present and not null under the keys, looked for in the reply, then in its
    // "data" map, then in its "summary" map.
    static const json::value *_pick(const json::value &reply,
                                    std::initializer_list<std::string_view> keys);
};
