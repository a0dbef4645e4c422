#pragma once
#include "base/format.h"
#include "ui/hold.h"
