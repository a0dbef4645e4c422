// The stand-in application's compiled-in resources. Like Qt's compiled resource files, each set
// is a source file that nothing calls: its static initialiser adds it here, or it is missing.
#pragma once

#include <string>
#include <vector>

namespace resources {

// Returns a value only so that it can initialise a static.
int add(const char *name);
const std::vector<std::string> &names();

} // namespace resources
