#pragma once
// The A4 invoice flowing over as many pages as its lines need: the item table splits between
// rows at page ends; its last line, the totals, the GST summary and the closing box with the
// signature stay together on one page (only where they are taller than a page do they go on
// block by block, the summary split between its rows).

#include "doc/document.h"
#include "invoice/invoice_values.h"

namespace invoice::multiPage {

doc::PageSetup setup();
std::vector<doc::Ptr> body(const InvoiceValues &v);
doc::Document::Background background(const InvoiceValues &v);
// The item table's rate of tax: gst_percent alone; whole values without decimals, any other
// value as sent.
QString rateOf(const json::object &item);

} // namespace invoice::multiPage
