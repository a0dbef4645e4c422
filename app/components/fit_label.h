#pragma once
// One line of text (a money figure, a caption) that is a plain label while it has room, and is
// drawn in the largest smaller size that fits its width when it has not, down to a floor that is
// still readable; past the floor it is cut with an ellipsis. It asks for its natural width but
// accepts less, so a long figure (a bill in crores) never widens a card, a row or the window
// around it: it shrinks and stays whole.
//
// It is a QLabel, styled like one (a named text style of the theme and a colour); its text,
// alignment and properties are the label's. By default it takes the width its layout gives it
// and no more (an Ignored horizontal size policy); one that should ask for its natural width
// sets a Preferred policy.

#include "ui/theme.h"

#include <QColor>
#include <QLabel>
#include <QString>

class FitLabel final : public QLabel {
    Q_OBJECT
public:
    // In a named text style of the theme.
    FitLabel(const QString &text, theme::Text style, const QColor &colour,
             QWidget *parent = nullptr);

    // The smallest pixel size the text shrinks to (9 unless set).
    void setMinimumPixelSize(int px);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int m_floor = 9;
};
