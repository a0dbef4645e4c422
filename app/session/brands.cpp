#include "session/meta.h"

#include "base/format.h"

namespace common {

std::optional<json::object> brandById(const json::value &id)
{
    if (id.is_null())
        return std::nullopt; // "no brand" must not match a brand that lacks an id
    const QString wanted = str(id);
    for (const auto &entry : Meta::brands()) {
        if (entry.is_object() && str(entry.get_object(), "id") == wanted)
            return entry.get_object();
    }
    return std::nullopt;
}

} // namespace common
