#pragma once
// The period of a report as the hub and the view write it, and the file name of its document.

#include "base/date_range.h"

#include <QString>

namespace reports {

// "05 Apr 2025" for one day, else the two days joined by " – " (the hub) or " to " (the view).
QString hubPeriod(const DateRange &range);
QString viewPeriod(const DateRange &range);

// "Velmora_" + the title with blanks as "_" + "_" + first day + "_to_" + last day + ".pdf".
// The title may come from the server: characters that no file name may hold (/ \ : * ? " < > |
// and control characters) become "_" as well.
QString fileName(const QString &title, const DateRange &range);

} // namespace reports
