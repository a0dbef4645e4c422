// The stand-in of a compiled resource file (the application's images and fonts): present in
// the program only when the library settings bring initialisers along.
#include "resources.h"

namespace {

const int registered = resources::add("assets");

} // namespace
