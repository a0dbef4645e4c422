#pragma once
// The application's logo mark: a white rounded square with a brand-blue smartphone and a gold
// rupee badge near its lower right corner.

#include <QWidget>

class BrandLogo : public QWidget {
    Q_OBJECT
public:
    explicit BrandLogo(int size = 92, QWidget *parent = nullptr);
    // Paints the mark into a square.
    static void paint(QPainter &p, const QRectF &square);

protected:
    void paintEvent(QPaintEvent *) override;
};
