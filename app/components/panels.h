#pragma once
// The white bordered panel that figures and lists sit in (the expenses, staff and salary
// screens), and the small section label above a panel.
//
//     Surface *panel = panels::plain();             // no padding of its own
//     auto *column = new QVBoxLayout(panel);
//     column->setContentsMargins(14, 12, 14, 12);   // each user pads as it needs
//     root->addWidget(panels::sectionLabel(QStringLiteral("Entries")));
//     root->addWidget(panel);

#include "ui/theme.h"

#include <QMargins>
#include <QString>

class QWidget;
class Surface;

namespace panels {

// A white panel with a 1-pixel border in the line colour and corners of radius 6.
Surface *plain(QWidget *parent = nullptr);

// A section label: a short gold bar, then the text upper-cased in small, bold, spaced type. The
// label's text part is named "sectionLabel".
QWidget *sectionLabel(const QString &text, QWidget *parent = nullptr);

// The text look and the room around a section label, for an area whose labels stand out more.
struct LabelLook {
    QMargins margins{2, 10, 0, 6};
    double px = 11.5;
    int weight = 800;
    QRgb color = theme::slate;
    double letterSpacing = 1.2;
};
QWidget *sectionLabel(const QString &text, const LabelLook &look, QWidget *parent = nullptr);

} // namespace panels
