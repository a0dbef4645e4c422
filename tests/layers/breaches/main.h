#pragma once
// The top may include any screen.
#include "screens/products/detail_screen.h"
#include <screens/sales/pos.h>
