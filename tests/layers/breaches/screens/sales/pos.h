#pragma once
#include "screens/products/links.h"
#include <screens/products/data/names.h>
#include <QWidget>
