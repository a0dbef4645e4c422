#pragma once
// Small view parts of the stock screens (product detail, stock summary, movements, the stock
// list and the catalogue): white panels, section heads with a count badge, tinted tags, level
// bars, lines cut to a number of lines and the round action tiles of the product detail.

#include "components/surface.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace stockui {

// Text on at most `lines` lines, the last one cut with an ellipsis.
class WrapLabel : public QWidget {
    Q_OBJECT
public:
    WrapLabel(const QString &text, double px, int weight, const QColor &color, int lines,
              QWidget *parent = nullptr);
    QString text() const { return m_text; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QFont drawFont() const;
    QStringList layoutLines(int width) const;

    QString m_text;
    double m_px;
    int m_weight;
    QColor m_color;
    int m_lines;
};

// Once the page is in place, it takes the keyboard from the loader that built it (when the
// loader has it), so that the arrows and Page Down scroll the page.
void takeFocusFrom(QWidget *loader, QWidget *page);

// A page that scrolls up and down: a column no wider than `maxWidth` centred in it, its parts
// `spacing` apart. The caller fills `col`, then sets `page` as the scroll area's widget.
struct ScrollPage {
    QScrollArea *scroll;
    QWidget *page;
    QWidget *column;
    QVBoxLayout *col;
};
ScrollPage scrollPage(const QString &scrollName, const QString &columnName, int maxWidth,
                      int spacing);

// A white panel with a thin light border and rounded corners.
Surface *panel(QWidget *parent = nullptr);

// A section head: an icon and the title; an optional badge (its text in white on the colour)
// and an optional part at the right end.
QWidget *sectionHead(const QString &icon, const QString &title, const QString &badge = {},
                     const QColor &badgeColor = QColor(), QWidget *trailing = nullptr,
                     QWidget *parent = nullptr);

// A small rounded tag: the text (and an optional icon) in the colour on the colour at 10 %.
QLabel *tag(const QString &text, const QColor &color, QWidget *parent = nullptr);

// A thin bar filled to a share (0..1) in a colour over a pale shade of it, rounded ends.
class LevelBar : public QWidget {
    Q_OBJECT
public:
    LevelBar(double fill, const QColor &color, int height = 8, QWidget *parent = nullptr);
    double fill() const { return m_fill; }
    QSize sizeHint() const override { return {120, m_height}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double m_fill;
    QColor m_color;
    int m_height;
};

// A bar split into segments by weight (segments of weight 0 are left out); all weights 0 give
// a plain bar in the empty colour.
class SegmentBar : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        double weight;
        QColor color;
    };
    SegmentBar(QList<Segment> segments, const QColor &empty, int height = 12,
               QWidget *parent = nullptr);
    QSize sizeHint() const override { return {200, m_height}; }
    const QList<Segment> &segments() const { return m_segments; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<Segment> m_segments;
    QColor m_empty;
    int m_height;
};

// A tinted round icon over a short label; a click, Enter or Space presses it.
class ActionTile : public QAbstractButton {
    Q_OBJECT
public:
    ActionTile(const QString &icon, const QString &label, const QColor &color,
               QWidget *parent = nullptr);
    QSize sizeHint() const override { return {76, 72}; }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;

private:
    QString m_icon;
    QColor m_color;
    bool m_hover = false;
};

} // namespace stockui
