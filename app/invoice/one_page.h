#pragma once
// The A4 invoice on one page in a fixed frame: the item area takes the height the other bands
// leave, and its column rules run to the bottom of the frame however few lines the bill has.
// Where the lines do not fit the area as they are usually spaced (fourteen phones with their
// IMEIs), they may be set closer: `Spacing::Close` gives each line less room above and below.

#include "doc/document.h"
#include "invoice/invoice_values.h"

namespace invoice::onePage {

enum class Spacing { Usual, Close };

doc::PageSetup setup();
// The page content: the framed invoice, then the closing line.
doc::Ptr content(const InvoiceValues &v, Spacing spacing = Spacing::Usual);
// The watermark behind the content.
doc::Document::Background background(const InvoiceValues &v);
// The item lines as they are printed in the item area.
std::vector<doc::Ptr> itemLines(const InvoiceValues &v, Spacing spacing = Spacing::Usual);

} // namespace invoice::onePage
