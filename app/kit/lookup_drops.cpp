/*
 * Builds drop-down items from Meta's lookup lists and skips any entry that is not a JSON object.
 * The state list uses the code as text for both value and label; the brand list keeps only brands
 * whose id reduces to a 64-bit whole number.
 */
#include "kit/lookup_drops.h"

#include "base/format.h"
#include "kit/brand_badge.h"
#include "session/meta.h"

#include <QIcon>
#include <cmath>

namespace common {

Drop *stateDrop(const QString &value, std::function<void(const QString &)> onChanged,
                const QString &error, const QString &label)
{
    QList<DropItem> items;
    for (const auto &entry : Meta::states()) {
        if (!entry.is_object())
            continue;
        // The value is the code as a JSON string, and the label joins code and name with " - ".
        const QString code = str(entry.get_object(), "code");
        items.push_back(
            {json::js(code), code + QStringLiteral(" - ") + str(entry.get_object(), "name"), {}});
    }
    // An empty value becomes null, so the drop-down starts with nothing chosen.
    auto *drop = new Drop(label, items, value.isEmpty() ? json::value() : json::js(value));
    drop->setObjectName(QStringLiteral("stateDrop"));
    drop->setIcon(QStringLiteral("map"));
    drop->setError(error);
    // The drop-down's JSON value is turned back into text for the caller.
    if (onChanged)
        drop->onChanged([onChanged](const json::value &v) { onChanged(str(v)); });
    return drop;
}

QList<DropItem> brandItems()
{
    QList<DropItem> items;
    for (const auto &entry : Meta::brands()) {
        if (!entry.is_object())
            continue;
        const json::object &brand = entry.get_object();
        const json::value *id = json::at(brand, "id");
        // A double is accepted only when it is whole and below 9e15 in magnitude, where it
        // converts exactly: 12.0 becomes 12, while 12.5 is skipped.
        std::optional<std::int64_t> whole;
        if (id && id->is_int64())
            whole = id->get_int64();
        else if (id && id->is_uint64() && id->get_uint64() <= uint64_t(INT64_MAX))
            whole = std::int64_t(id->get_uint64());
        else if (id && id->is_double() && std::fmod(id->get_double(), 1.0) == 0 &&
                 std::fabs(id->get_double()) < 9e15)
            whole = std::int64_t(id->get_double());
        if (!whole)
            continue;
        items.push_back({json::value(*whole), str(brand, "name"),
                         QIcon(BrandBadge::pixmap(json::value(*whole), 28, 2.0))});
    }
    return items;
}

} // namespace common
