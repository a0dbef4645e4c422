#pragma once
// How other areas reach the catalogue: the screen that imports products from it.

class QWidget;

namespace catalog {

// Closes with true when products were imported.
QWidget *catalogScreen();

} // namespace catalog
