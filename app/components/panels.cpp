/*
 * Builds the card panel and the section label row. The two-argument sectionLabel forwards a
 * default LabelLook to the three-argument one, so both build the same layout.
 */
#include "components/panels.h"

#include "components/elided_label.h"
#include "components/surface.h"
#include "ui/theme.h"

#include <QHBoxLayout>

namespace panels {

Surface *plain(QWidget *parent)
{
    auto *box = new Surface(parent);
    box->setLook(theme::Surface::Card);
    return box;
}

QWidget *sectionLabel(const QString &text, QWidget *parent)
{
    return sectionLabel(text, LabelLook{}, parent);
}

QWidget *sectionLabel(const QString &text, const LabelLook &look, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("sectionLabelRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(look.margins);
    layout->setSpacing(8);
    auto *bar = new Surface(row);
    // A radius of 1.5 on a bar 3 pixels wide fully rounds both ends.
    bar->setFill(QColor(theme::gold))->setRadius(1.5);
    bar->setFixedSize(3, 14);
    layout->addWidget(bar);
    auto *label = new ElidedLabel(text.toUpper(), row);
    label->setObjectName(QStringLiteral("sectionLabel"));
    label->setLook(look.text, QColor(look.color));
    label->setLetterSpacing(look.letterSpacing);
    // Stretch 1 gives the label all the spare width, while the bar keeps its fixed size.
    layout->addWidget(label, 1);
    return row;
}

} // namespace panels
