#pragma once
// Closing the window while a change is on its way (Api::changesUnderway()) first asks, saying
// that the change may still be recorded; going on stops whatever has not gone out yet
// (Api::abortChanges()) and closes the window. Without a change on its way the window closes at
// once.

class QWidget;

namespace closeGuard {

// Watches the window's closing (once; later calls for the same window do nothing).
void install(QWidget *window);

} // namespace closeGuard
