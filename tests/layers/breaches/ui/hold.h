#pragma once
#include "ui/nav.h"
