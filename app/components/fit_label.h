#pragma once
// One line of text (a money figure, a caption) that is a plain label while it has room, and is
// drawn in the largest smaller size that fits its width when it has not, down to a floor that is
// still readable; past the floor it is cut with an ellipsis. It asks for its natural width but
// accepts less, so a long figure (a bill in crores) never widens a card, a row or the window
// around it: it shrinks and stays whole.
//
// Its room is the room it really has: inside its padding and border (a pill's, from the style
// sheet), and only the part of it that a page scrolling up and down shows (what would lie under
// the page's scroll bar or past its edge is no room).
//
// It is a QLabel, styled like one (a named text style of the theme and a colour); its text,
// alignment and properties are the label's. By default it takes the width its layout gives it
// and no more (an Ignored horizontal size policy); one that should ask for its natural width
// sets a Preferred policy.

#include "ui/theme.h"

#include <QColor>
#include <QFont>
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
    // Asks the layout for at least the room that shows the text whole at that smallest size, so
    // that a figure beside a text that may end in an ellipsis (a name, a bill number) takes its
    // room from that text. Off by default: the label then accepts any width.
    void setKeepsWhole(bool keep);

    // The least width a label accepts that does not keep its text whole (setKeepsWhole).
    static constexpr int leastWidth = 16;

    // `font` as it is while `text` with `around` pixels beside it fits `width`, else with its
    // size in pixels (whether given in pixels or in points) lowered until it does, down to
    // `floorPx`. Measured to the fraction of a pixel, as text is drawn.
    static QFont shrunk(QFont font, const QString &text, double width, int floorPx,
                        double around = 0);

    QSize minimumSizeHint() const override;

    // Where the text is drawn: inside the padding, border, margin and indent, and within what a
    // page that scrolls only up and down shows of the label.
    QRect textRoom() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int m_floor = 9;
    bool m_keepsWhole = false;
};
