#pragma once
// The A4 invoice flowing over as many pages as its lines need: the item table and the GST
// summary split between rows at page ends; every other block (the header, the buyer, the
// totals, the closing box with the signature, each line) stays whole on one page. A block or
// row taller than a page makes no bill: flowing these pages fails with doc::PageOverflow, whose
// text tells the user which text is too long and where it is edited.

#include "doc/document.h"
#include "invoice/invoice_values.h"

namespace invoice::multiPage {

doc::PageSetup setup();
// The blocks, measured where need be in the document's context (which of two long texts makes
// the closing box too tall for a page).
std::vector<doc::Ptr> body(const InvoiceValues &v, const doc::Context &ctx);
doc::Document::Background background(const InvoiceValues &v);
// The item table's rate of tax: gst_percent alone; whole values without decimals, any other
// value as sent.
QString rateOf(const json::object &item);

} // namespace invoice::multiPage
