#pragma once
// The header strip of a desktop table: 34 pixels, a light slate fill rounded at the top, each
// column's title upper-cased in small heavy slate letters, aligned as its column. Clicking a
// title sorts by that column (again: the other way; a third time: the server's order), and the
// sorted column shows a small arrow. Column edges can be dragged. Report tables show their
// titles as written, on a fill of their own (setTitlesAsWritten, setFill). While the grid
// scrolls sideways with its first column kept in view, the first title stays over it.

#include <QHeaderView>
#include <QMouseEvent>
#include <functional>

class TableHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TableHeader(QWidget *parent = nullptr);

    static constexpr int stripHeight = 34;
    // The text a section shows (its title, upper-cased unless written as it stands).
    QString titleOf(int logicalIndex) const;
    // The room a section's title needs, with its sort arrow, inside the cell padding.
    int titleWidth(int logicalIndex) const;
    // The first and the last section shown (hidden ones skipped), -1 for none.
    static int firstShown(const QHeaderView *header);
    static int lastShown(const QHeaderView *header);
    void setTitlesAsWritten(bool on);
    void setFill(const QColor &fill);
    QColor fill() const { return m_fill; }
    // The first section stays at the left, this wide, over the others scrolled under it (0:
    // it scrolls with them).
    void setKeptWidth(int px);
    int keptWidth() const { return m_kept; }
    // Whether a section or cell at `left`, `width` wide (viewport coordinates), lies wholly in
    // the room between the kept first column (`kept` wide, 0 for none) and `room`.
    static bool wholeInView(int left, int width, int kept, int room)
    {
        return left >= kept && left + width <= room;
    }

protected:
    void paintEvent(QPaintEvent *) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sizeHint() const override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    bool m_asWritten = false;
    QColor m_fill;
    int m_kept = 0;
    // Whether a point falls on the first section kept at the left.
    bool onKept(const QPoint &pos) const;
    // The event as if it fell on the kept section where it lies now, scrolled away.
    QMouseEvent toKept(const QMouseEvent *e) const;
    // Hands the event to the header's own handler, moved onto the kept column when it falls there.
    void forward(QMouseEvent *e, const std::function<void(QMouseEvent *)> &handler);
};
