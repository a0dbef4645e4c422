/*
 * Creates the sales screens others open: a new bill, or a bill by its id.
 */
#include "screens/sales/links.h"

#include "screens/sales/invoice_screen.h"
#include "screens/sales/pos_screen.h"

namespace sales {

QWidget *newBillScreen()
{
    return new PosScreen();
}

QWidget *invoiceScreen(const json::value &id, bool justCreated)
{
    return new InvoiceScreen(id, justCreated);
}

} // namespace sales
