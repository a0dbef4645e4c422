#pragma once
// Text from the server is shown as it is written: a label never takes it for markup. Qt's
// labels guess by default (Qt::AutoText) and would draw a ticket subject "<b>Urgent</b>" in
// bold, or a name holding a table as a table. install() turns every label that has not chosen
// its text format into a plain one before it is first shown. A label that shows markup of its
// own says so with setTextFormat(Qt::RichText) and escapes whatever outside text goes into it.
// The information pages' bodies, which are HTML, are text browsers, not labels.

class QApplication;

namespace plainLabels {

void install(QApplication &app);

} // namespace plainLabels
