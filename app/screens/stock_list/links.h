#pragma once
// How other areas reach the stock list: the Mobiles and Accessories tabs.

class QWidget;

namespace stock_list {

// The tabs, opened on a tab (0 mobiles, 1 accessories); embedded: without an app bar of its own.
QWidget *productsTabs(bool embedded, int initialIndex);

} // namespace stock_list
