#include "doc/services.h"

namespace doc {

namespace {
// Both start null; the setters replace them as given, and the getters return them, possibly null.
Source *g_source = nullptr;
Sharer *g_sharer = nullptr;
} // namespace

void setSource(Source *source)
{
    g_source = source;
}

Source *source()
{
    return g_source;
}

void setSharer(Sharer *sharer)
{
    g_sharer = sharer;
}

Sharer *sharer()
{
    return g_sharer;
}

} // namespace doc
