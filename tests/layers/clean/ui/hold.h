#pragma once
#include "base/format.h"
