#include "resources.h"

namespace resources {

namespace {

// Filled before main() runs, from other files' static initialisers: built on first use.
std::vector<std::string> &registered()
{
    static std::vector<std::string> all;
    return all;
}

} // namespace

int add(const char *name)
{
    registered().push_back(name);
    return int(registered().size());
}

const std::vector<std::string> &names()
{
    return registered();
}

} // namespace resources
