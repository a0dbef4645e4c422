#include "screens/expenses/expense_panels.h"

#include "components/surface.h"
#include "ui/theme.h"

namespace expenses {

Surface *_panel(QWidget *parent)
{
    auto *panel = new Surface(parent);
    panel->setFill(QColor(theme::white))->setBorder(QColor(theme::border), 1.0);
    panel->setRadius(theme::radius);
    return panel;
}

} // namespace expenses
