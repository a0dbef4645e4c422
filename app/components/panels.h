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

// The theme's card surface (white, a 1-pixel border in the line colour, rounded corners).
Surface *plain(QWidget *parent = nullptr);

// A section label: a short gold bar, then the text upper-cased in small, bold, spaced type. The
// label's text part is named "sectionLabel".
QWidget *sectionLabel(const QString &text, QWidget *parent = nullptr);

// The text look and the room around a section label, for an area whose labels stand out more.
struct LabelLook {
    QMargins margins{2, 10, 0, 6};
    theme::Text text = theme::Text::CaptionStrong;
    QRgb color = theme::slate;
    double letterSpacing = 1.2;
};
QWidget *sectionLabel(const QString &text, const LabelLook &look, QWidget *parent = nullptr);

} // namespace panels
