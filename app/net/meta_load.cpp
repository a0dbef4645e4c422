// Meta keeps the lookup lists in the sign-in state, which knows no network; fetching them
// belongs here, beside the REST client.

#include "net/api.h"
#include "session/meta.h"

QCoro::Task<void> Meta::load()
{
    try {
        const json::value reply = co_await Api::get(QStringLiteral("/meta"));
        if (reply.is_object())
            data = reply.get_object();
    } catch (...) {
        // The defaults stay for the whole run.
    }
}
