#pragma once
#include <base/format.h>
#include <net/if.h>
