#pragma once
// Another area's screen header, quoted.
#include "screens/products/detail_screen.h"
