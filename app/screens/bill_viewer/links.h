#pragma once
// How other areas reach the bill viewer: a sale's bill as a document, to preview, print and share.

#include "base/json.h"

class QWidget;

namespace bill_viewer {

// thermal: the 80 mm roll; else A4.
QWidget *billScreen(json::object sale, bool thermal);

} // namespace bill_viewer
