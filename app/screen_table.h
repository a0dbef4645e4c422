#pragma once
// The program's table of screens opened by name (ui/screen_registry.h), filled at start-up. It
// lives at the top because only the top may include every area.

namespace screenTable {

void install();

} // namespace screenTable
