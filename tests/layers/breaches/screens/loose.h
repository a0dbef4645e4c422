#pragma once
// A file directly in screens/, in no area.
#include "base/format.h"
