#pragma once
// Closing the window while a save is on its way (save::savesUnderway) or while a screen holds an
// entry the user changed (ui/leave) first asks, saying what may still be recorded and what would
// be lost; going on stops whatever has not gone out yet (Api::abortChanges()) and closes the
// window. Otherwise (a sign-in step or a mark-read on its way is no save) it closes at once.

class QWidget;

namespace closeGuard {

// Watches the window's closing (once; later calls for the same window do nothing).
void install(QWidget *window);

} // namespace closeGuard
