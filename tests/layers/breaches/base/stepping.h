#pragma once
// A higher layer reached through "..", which would read as a path of this layer.
#include "base/../ui/nav.h"
