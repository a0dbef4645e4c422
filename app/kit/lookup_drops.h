#pragma once
// Drop-downs filled from the lookup lists.

#include "components/drop.h"

#include <QList>
#include <QString>
#include <functional>

namespace common {

// The state drop-down: one item per state of the lookup list, value the code as text, shown as
// "code - name", with a map icon.
Drop *stateDrop(const QString &value, std::function<void(const QString &)> onChanged,
                const QString &error = QString(), const QString &label = QStringLiteral("State"));
// One drop-down item per brand of the lookup list: the id as a whole number, the brand's badge
// and name. Brands whose id is not a whole number cannot be chosen and are left out.
QList<DropItem> brandItems();

} // namespace common
