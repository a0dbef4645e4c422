#pragma once
// Stand-in until the expenses screens land: the white bordered panel the expenses, staff and
// salary screens share.

class QWidget;
class Surface;

namespace expenses {

// A white panel with a 1-pixel border in the line colour and corners of radius 6; no padding.
Surface *_panel(QWidget *parent = nullptr);

} // namespace expenses
