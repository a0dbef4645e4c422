#pragma once
// A horizontal dashed rule: 4-pixel dashes with 4-pixel gaps across the whole width.

#include <QWidget>

class DashedLine : public QWidget {
    Q_OBJECT
public:
    explicit DashedLine(QWidget *parent = nullptr);

    // Dashes drawn at a width: one per 8 pixels, rounded down.
    static int dashesFor(int width) { return width > 0 ? width / 8 : 0; }
    int dashCount() const { return dashesFor(width()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override;
};
