#pragma once
// The header strip of a desktop table: 34 pixels, a light slate fill rounded at the top, each
// column's title upper-cased in small heavy slate letters, aligned as its column. Clicking a
// title sorts by that column (again: the other way; a third time: the server's order), and the
// sorted column shows a small arrow. Column edges can be dragged.

#include <QHeaderView>

class TableHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TableHeader(QWidget *parent = nullptr);

    static constexpr int stripHeight = 34;
    // The text a section shows (its title upper-cased).
    QString titleOf(int logicalIndex) const;

protected:
    void paintEvent(QPaintEvent *) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sizeHint() const override;
};
