#pragma once
// One line of text (a figure, a caption) drawn in its own size, or in the largest smaller size
// that fits the width, down to a floor that is still readable; past the floor it is cut with an
// ellipsis. It never asks for more width than it is given: money figures in narrow cells stay
// whole instead of being clipped.
//
// Its height is the line height of its own size; callers that want room around the line set a
// fixed height of their own, and one that should ask for its natural width sets a Preferred
// horizontal size policy.

#include "ui/theme.h"

#include <QColor>
#include <QString>
#include <QWidget>

class FitLabel final : public QWidget {
    Q_OBJECT
public:
    // In a named text style of the theme.
    FitLabel(QString text, theme::Text style, QColor colour, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setAlignment(Qt::Alignment a);
    // The smallest pixel size the text shrinks to (8 unless set).
    void setMinimumPixelSize(int px);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QFont fontAt(int px) const;

    QString m_text;
    int m_px;
    int m_weight;
    QColor m_colour;
    int m_floor = 8;
    Qt::Alignment m_align = Qt::AlignLeft | Qt::AlignVCenter;
};
