#pragma once
// A lower layer including a screen, angled.
#include <base/format.h>
#include <net/if.h>
#include <screens/products/detail_screen.h>
