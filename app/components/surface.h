#pragma once
// A painted box: fill, border and rounded corners, drawn by the widget itself so that it looks
// the same under any style sheet and costs no style-sheet parsing per row.

#include "ui/theme.h"

#include <QColor>
#include <QWidget>

class Surface : public QWidget {
    Q_OBJECT
public:
    enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8, AllSides = 15 };
    enum Corner { TopLeft = 1, TopRight = 2, BottomRight = 4, BottomLeft = 8, AllCorners = 15 };

    explicit Surface(QWidget *parent = nullptr);

    Surface *setFill(const QColor &c);
    Surface *setBorder(const QColor &c, double width = 1.0, int sides = AllSides);
    Surface *setRadius(double r, int corners = AllCorners);
    Surface *setHoverFill(const QColor &c); // fill under the mouse pointer (invalid: none)
    // A named surface of the theme: its fill, border and radius.
    Surface *setLook(theme::Surface look);

    QColor fill() const { return m_fill; }
    QColor border() const { return m_border; }
    double radius() const { return m_radius; }
    bool hovered() const { return m_hover; }

    // The outline the surface paints, for clipping children's painting to it.
    QPainterPath shape(const QRectF &r) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    QColor m_fill = Qt::white;
    QColor m_border;
    QColor m_hoverFill;
    double m_borderWidth = 1.0;
    int m_sides = AllSides;
    double m_radius = 0;
    int m_corners = AllCorners;
    bool m_hover = false;
};
