/*
 * Refuses the server when the plan holds "bad-server", and writes each answer to the report as an
 * "app" line.
 */
#include "config.h"

#include "../report.h"

namespace config {

ServerChoice server()
{
    ServerChoice choice;
    if (standin::planned(L"bad-server"))
        choice.error = "The server address is not allowed";
    standin::report("app", choice.error.empty() ? "server" : "server refused");
    return choice;
}

} // namespace config
