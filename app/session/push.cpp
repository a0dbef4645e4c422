#include "session/push.h"

namespace Push {
std::optional<QString> token;
}

namespace push {

static int s_runs = 0;

void _background(const json::object &)
{
    // Nothing of the message is read; there is no backend to initialise on the desktop.
    ++s_runs;
}

int backgroundRuns()
{
    return s_runs;
}

} // namespace push
