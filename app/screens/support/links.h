#pragma once
// How other areas reach the support screens: asking the server to delete the account.

#include <qcoro/qcorotask.h>

class QWidget;

namespace support {

// Opens the deletion screen on the nearest screen stack and completes when it closes.
QCoro::Task<void> requestAccountDeletion(QWidget *context);

} // namespace support
