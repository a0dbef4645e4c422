/*
 * Builds the stock movements screen of one product for other areas, passing the id and title
 * through.
 */
#include "screens/stock/links.h"

#include "screens/stock/movements_screen.h"

namespace stock {

QWidget *movementsScreen(json::value productId, QString title)
{
    return new MovementsScreen(std::move(productId), std::move(title));
}

} // namespace stock
