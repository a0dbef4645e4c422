#pragma once
// Draws the cells of a desktop table from the model's table::Cell: one line, a main line over a
// grey second line, a name wrapped onto two lines, a small tag framed in its colour or a pill
// filled with it, or figures kept to the right; a column that shrinks draws a cell too wide for
// it in a smaller size rather than cut it; tones become theme colours. Rows are white, the row
// under the pointer and the row under the cursor are tinted, and a thin line closes each row.

#include "base/table_columns.h"

#include <QColor>
#include <QFontMetrics>
#include <QStringList>
#include <QStyledItemDelegate>

class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    static QColor colorOf(table::Tone tone);
    // Space inside a cell at each side; the outer columns keep a wider edge.
    static constexpr int padding = 6;
    static constexpr int edge = 12;
    // Row heights: one line, or a main line over a second one.
    static constexpr int oneLineHeight = 38;
    static constexpr int twoLineHeight = 48;

    static QFont mainFont(const QFont &base, bool bold);
    // A Wrap cell's lines at a width: the text whole, or two lines, the second cut only when
    // the text needs more than two.
    static QStringList wrapped(const QString &text, const QFontMetrics &fm, int width);
    static QFont subFont(const QFont &base);
    static QFont tagFont(const QFont &base);
    // What a tag or a pill shows (a tag upper-cased), and the room around it inside its frame.
    static QString tagWord(table::Kind kind, const QString &text);
    static int tagRoom(table::Kind kind);
};
