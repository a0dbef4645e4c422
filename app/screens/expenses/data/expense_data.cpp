/*
 * Reads a GET /expenses reply of any shape into rows, category totals and a grand total. of()
 * takes the rows from _findList, then uses _pick to look for category totals and a grand total in
 * the reply, its "data" map or its "summary" map. When the reply gives no usable total, the total
 * is the sum of the rows' amounts. When it gives no categories, they are built by grouping the
 * rows by category. _findList recurses through the row keys and uses _isRow to tell rows from
 * other lists.
 */
#include "screens/expenses/data/expense_data.h"

#include "base/format.h"

#include <algorithm>
#include <vector>

namespace {

// The keys tried at every level, in this order; emptyKeys is the smaller set under which an empty
// list is taken to mean "no rows".
constexpr std::string_view rowKeys[] = {"data", "expenses", "list",    "items",
                                        "rows", "entries",  "records", "results"};
constexpr std::string_view emptyKeys[] = {"data", "expenses", "list", "items"};

// A total the server gave: a number, or text that reads as one.
bool isNumeric(const json::value &v)
{
    if (v.is_number())
        return true;
    if (!v.is_string())
        return false;
    bool ok = false;
    // Trimming lets " 12.5 " count as a number; an empty or non-numeric text leaves ok false.
    json::qs(v.get_string()).trimmed().toDouble(&ok);
    return ok;
}

} // namespace

bool ExpenseData::_isRow(const json::value &v)
{
    const json::object *o = v.if_object();
    return o && (o->contains("amount") || o->contains("expense_date"));
}

std::optional<json::array> ExpenseData::_findList(const json::value &v, int depth)
{
    // The reply itself is depth 0, so a list nested more than three keys below it is never
    // reached.
    if (depth > 3)
        return std::nullopt;
    if (const json::array *list = v.if_array()) {
        // Only the first element is checked, so a list of other things (say, numbers) is not taken
        // as rows; later non-map elements are dropped below.
        if (!list->empty() && !_isRow(list->front()))
            return std::nullopt;
        json::array out;
        for (const json::value &e : *list)
            if (e.is_object())
                out.push_back(e);
        return out;
    }
    const json::object *map = v.if_object();
    if (!map)
        return std::nullopt;
    for (std::string_view key : rowKeys) {
        const json::value *child = json::at(*map, key);
        if (!child)
            continue;
        // An empty list found here is skipped, so a later key with rows wins: {"data": [],
        // "expenses": [{"amount": 5}]} gives the "expenses" list.
        if (auto found = _findList(*child, depth + 1); found && !found->empty())
            return found;
    }
    // Only reached when no key gave rows; a paginated envelope such as {"data": {"data": []}} then
    // gives an empty list rather than none.
    for (std::string_view key : emptyKeys) {
        const json::value *child = json::at(*map, key);
        if (!child)
            continue;
        if (child->is_array() && child->get_array().empty())
            return json::array{};
        if (const json::array *inner = json::arrayAt(*child, "data"); inner && inner->empty())
            return json::array{};
    }
    return std::nullopt;
}

const json::value *ExpenseData::_pick(const json::value &reply,
                                      std::initializer_list<std::string_view> keys)
{
    // Every key is tried in the reply before any in "data", so a key present in the reply wins
    // over all of "data" and "summary".
    std::vector<const json::object *> candidates;
    if (const json::object *o = reply.if_object()) {
        candidates.push_back(o);
        if (const json::object *d = json::objectAt(*o, "data"))
            candidates.push_back(d);
        if (const json::object *s = json::objectAt(*o, "summary"))
            candidates.push_back(s);
    }
    for (const json::object *c : candidates)
        if (const json::value *v = json::first(*c, keys))
            return v;
    return nullptr;
}

ExpenseData ExpenseData::of(const json::value &reply)
{
    ExpenseData out;
    out.rows = _findList(reply).value_or(json::array{});

    const json::value *c =
        _pick(reply, {"by_category", "categories", "category_totals", "by_categories"});
    // Map shape: {"rent": {"total": 500, "label": "Rent"}} becomes {category: "rent", total: 500,
    // label: "Rent"}, and {"rent": 500} becomes {category: "rent", total: 500}.
    if (c && c->is_object()) {
        for (const auto &entry : c->get_object()) {
            json::object total;
            if (const json::object *figures = entry.value().if_object()) {
                total["category"] = entry.key();
                for (const auto &f : *figures)
                    total[f.key()] = f.value();
            } else {
                total["category"] = entry.key();
                total["total"] = entry.value();
            }
            out.categories.push_back(std::move(total));
        }
    } else if (c && c->is_array()) {
        // List shape: the maps are kept as given.
        for (const json::value &e : c->get_array())
            if (e.is_object())
                out.categories.push_back(e);
    }

    const json::value *t = _pick(reply, {"total", "total_amount", "sum"});
    // A total given as text that does not read as a number falls back to the row sum; rows of 120
    // and 80.5 give 200.5.
    if (t && isNumeric(*t)) {
        out.total = common::numOf(*t);
    } else {
        for (const json::value &row : out.rows)
            out.total += common::numOf(json::at(row, "amount"));
    }

    if (out.categories.empty() && !out.rows.empty()) {
        std::vector<std::pair<QString, double>> groups;
        for (const json::value &row : out.rows) {
            const json::value *cat = json::at(row, "category");
            // A missing or null category goes into "other".
            const QString key =
                cat && !cat->is_null() ? common::str(*cat) : QStringLiteral("other");
            // The amount's text read as a number: a real number and numeric text alike.
            const double amount = common::numOf(common::str(json::at(row, "amount")));
            // A linear search keeps the groups in the order their categories first appear.
            auto it = std::find_if(groups.begin(), groups.end(),
                                   [&](const auto &g) { return g.first == key; });
            if (it == groups.end())
                groups.emplace_back(key, amount);
            else
                it->second += amount;
        }
        // Sorted largest first, and stable, so ties keep first-seen order: food 30, travel 50,
        // food 40 give food 70, then travel 50.
        std::stable_sort(groups.begin(), groups.end(),
                         [](const auto &a, const auto &b) { return a.second > b.second; });
        for (const auto &[key, sum] : groups)
            out.categories.push_back(json::object{{"category", json::js(key)}, {"total", sum}});
    }
    return out;
}
