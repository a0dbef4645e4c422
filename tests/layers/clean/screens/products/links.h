#pragma once
#include "screens/products/detail_screen.h"
