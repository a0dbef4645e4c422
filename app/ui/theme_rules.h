#pragma once
// Shared by the theme's two files: the rules of the named text styles, colours and surfaces.

#include <QString>

namespace theme::detail {

// The rules that give the named styles, colours and surfaces their looks.
QString namedRules();

} // namespace theme::detail
