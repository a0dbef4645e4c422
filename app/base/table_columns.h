#pragma once
// The columns of a record table: what a column is called, what it shows of a record, what it
// sorts by, how it is drawn and aligned, and its share of the width. Plain data without widgets,
// so that an area's data part defines its tables next to its records; the view turns the tones
// into theme colours.
//
//     const table::Columns &stockColumns()
//     {
//         static const table::Columns cols = {
//             {.key = "name", .title = "Product", .kind = table::Kind::TwoLine, .flex = 4,
//              .cell = [](const table::Record &p) {
//                  return table::Cell{.text = common::str(p, "name"), .sub = brandOf(p),
//                                     .bold = true};
//              }},
//             {.key = "price", .title = "Price", .kind = table::Kind::Money, .flex = 2,
//              .cell = [](const table::Record &p) {
//                  return table::Cell{.text = common::money(common::numOf(p, "price"))};
//              },
//              .sortValue = [](const table::Record &p) { return common::numOf(p, "price"); }},
//         };
//         return cols;
//     }

#include "base/json.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <Qt>
#include <functional>

namespace table {

using Record = json::object;

// How a cell is drawn.
enum class Kind : quint8 {
    Text,    // one line, cut with an ellipsis
    TwoLine, // a main line over a smaller grey second line (rows grow to hold both)
    Tag,     // a small upper-cased tag framed in its tone
    Pill,    // a small tag as written, in its tone on the tone at 12 %, rounded
    Money,   // one line kept to the right edge, so that figures line up
    Wrap,    // a name that takes a second line where the column is narrow (rows grow to hold it)
};

// What a cell's colour means; the view picks the theme colour.
enum class Tone : quint8 { Ink, Brand, Slate, Faint, Green, Orange, Red };

// What one record shows in one column.
struct Cell {
    QString text{};        // the main line; an empty one shows "—" (unless the column is blank)
    QString sub{};         // the grey second line of a TwoLine column ("" for none)
    Tone tone = Tone::Ink; // colour of the main line (of the frame and text for a tag)
    bool bold = false;
};

struct Column {
    QString key;   // names the column (tests, sorting from code)
    QString title; // the header label (shown upper-cased)
    Kind kind = Kind::Text;
    int flex = 1;                               // share of the width that fixed columns leave
    int width = 0;                              // a fixed width in pixels instead, when above 0
    Qt::Alignment align = Qt::AlignLeft;        // Money columns always sit at the right
    std::function<Cell(const Record &)> cell{}; // none: the column stays blank
    // What the column sorts by: a number (any numeric QVariant), a QDate, or a text; texts
    // compare without case and with digit runs as numbers ("SM/9" before "SM/10"), and come
    // after numbers; no value (an invalid QVariant or date) comes first. Without it the column
    // sorts by its cell's text.
    std::function<QVariant(const Record &)> sortValue{};
    // Where the table lacks the room for every column whole: the key of the column under whose
    // text this one's shows as a second line, this column leaving ("": it always stays).
    QString foldInto{};
    // Free text by nature (an address, a note): the column's text, or the second line of a
    // two-line column, gives up its room first and may end in an ellipsis where room runs out.
    bool freeText = false;
    // An empty cell stays blank rather than showing "—" (report tables, where a row without
    // the key has nothing to say).
    bool blankWhenEmpty = false;
    // Where the column is narrower than a cell's text, the cell is drawn smaller until it fits,
    // never cut (the small tables whose columns keep their shares whatever they hold).
    bool shrinks = false;
    // The party a row is known by after its first column (a register's customer or supplier):
    // where the table is short of room it folds first, before any other column that may, and
    // is the last to come back, so that the row's name stands under its number rather than a
    // code or a date in its place.
    bool foldsFirst = false;
};

// What a cell of the column shows: its text, or "—" for an empty one unless the column stays
// blank; a column without cells shows nothing.
inline QString shownText(const Cell &cell, const Column &column)
{
    if (!column.cell || !cell.text.isEmpty() || column.blankWhenEmpty)
        return cell.text;
    return QStringLiteral("—");
}

using Columns = QList<Column>;

// A sort value for a date the server sent as text: the day when it reads as one, else the text.
QVariant dateSortValue(const QString &text);

// A balance still owed: the amount in bold red, or a faint "—" when nothing is owed.
Cell dueCell(double due);

} // namespace table

Q_DECLARE_METATYPE(table::Cell)
