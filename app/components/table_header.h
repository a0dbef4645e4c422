#pragma once
// The header strip of a desktop table: 34 pixels, a light slate fill rounded at the top, each
// column's title upper-cased in small heavy slate letters, aligned as its column. Clicking a
// title sorts by that column (again: the other way; a third time: the server's order), and the
// sorted column shows a small arrow. Column edges can be dragged. Report tables show their
// titles as written, on a fill of their own (setTitlesAsWritten, setFill).

#include <QHeaderView>

class TableHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TableHeader(QWidget *parent = nullptr);

    static constexpr int stripHeight = 34;
    // The text a section shows (its title, upper-cased unless written as it stands).
    QString titleOf(int logicalIndex) const;
    void setTitlesAsWritten(bool on);
    bool titlesAsWritten() const { return m_asWritten; }
    void setFill(const QColor &fill);
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent *) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sizeHint() const override;

private:
    bool m_asWritten = false;
    QColor m_fill;
};
