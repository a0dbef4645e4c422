/*
 * Gives other areas a new catalog screen with no parent widget.
 */
#include "screens/catalog/links.h"

#include "screens/catalog/catalog_screen.h"

namespace catalog {

QWidget *catalogScreen()
{
    return new CatalogScreen();
}

} // namespace catalog
