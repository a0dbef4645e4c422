#pragma once
// The A4 invoice on one page in a fixed frame: the item area takes the height the other bands
// leave, and its column rules run to the bottom of the frame however few lines the bill has.

#include "doc/document.h"
#include "invoice/invoice_values.h"

namespace invoice::onePage {

doc::PageSetup setup();
// The page content: the framed invoice, then the closing line.
doc::Ptr content(const InvoiceValues &v);
// The watermark behind the content.
doc::Document::Background background(const InvoiceValues &v);
// The item lines as they are printed in the item area.
std::vector<doc::Ptr> itemLines(const InvoiceValues &v);

} // namespace invoice::onePage
