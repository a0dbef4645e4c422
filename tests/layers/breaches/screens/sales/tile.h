#pragma once
// Another area's screen header, angled.
#include <screens/products/detail_screen.h>
