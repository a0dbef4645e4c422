#pragma once
// The A4 invoice flowing over as many pages as its lines need: the item table and the GST
// summary split between rows at page ends; every other block stays whole.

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
