/*
 * Hands other areas a new bill viewer for one sale, in the chosen layout.
 */
#include "screens/bill_viewer/links.h"

#include "screens/bill_viewer/bill_viewer_screen.h"

namespace bill_viewer {

QWidget *billScreen(json::object sale, bool thermal)
{
    return new BillViewerScreen(std::move(sale), thermal);
}

} // namespace bill_viewer
