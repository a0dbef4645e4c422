/*
 * Builds the shared card panel and the section heading row of the expenses screens. _panel returns
 * a Surface in the card look. _label lays out a short gold bar beside the heading in capitals,
 * using the margins, text look, colour and letter spacing of a LabelLook.
 */
#include "screens/expenses/expense_panels.h"

#include "components/elided_label.h"
#include "components/surface.h"
#include "ui/theme.h"

#include <QHBoxLayout>

namespace expenses {

Surface *_panel(QWidget *parent)
{
    auto *panel = new Surface(parent);
    panel->setLook(theme::Surface::Card);
    return panel;
}

QWidget *_label(const QString &text, QWidget *parent)
{
    // The one-argument form uses a default-constructed LabelLook.
    return _label(text, LabelLook{}, parent);
}

QWidget *_label(const QString &text, const LabelLook &look, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("sectionLabelRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(look.margins);
    layout->setSpacing(8);
    auto *bar = new Surface(row);
    bar->setFill(QColor(theme::gold))->setRadius(1.5);
    bar->setFixedSize(3, 14);
    layout->addWidget(bar);
    // The heading is upper-cased here, so callers may pass any case; the label elides it when the
    // row is narrow.
    auto *label = new ElidedLabel(text.toUpper(), row);
    label->setObjectName(QStringLiteral("sectionLabel"));
    label->setLook(look.text, QColor(look.color));
    label->setLetterSpacing(look.letterSpacing);
    layout->addWidget(label, 1);
    return row;
}

} // namespace expenses
