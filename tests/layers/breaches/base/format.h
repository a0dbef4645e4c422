#pragma once
// A lower layer including a higher one, quoted.
#include "ui/nav.h"
