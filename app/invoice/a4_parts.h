#pragma once
// Pieces both A4 invoice layouts are built from: the palette, the item-table columns, and
// small text, caption, label-and-value and ruled-box blocks.

#include "base/json.h"
#include "doc/block.h"
#include "doc/box.h"

#include <QColor>
#include <array>
#include <vector>

namespace invoice::a4 {

inline const QColor navy{10, 26, 68};
inline const QColor dark{31, 41, 55};
inline const QColor grey{75, 85, 99};
inline const QColor light{180, 188, 203};
inline const QColor faint{227, 231, 239};
inline const QColor pale{0xEF, 0xF2, 0xF8};

// Widths of the seven item columns (0 for the description, which takes what is left) and
// their alignment.
struct ItemColumns {
    std::array<double, 7> widths;
    std::array<Qt::Alignment, 7> align;
};
extern const ItemColumns onePageColumns;
extern const ItemColumns multiPageColumns;

doc::Style style(double size, bool bold = false, const QColor &color = Qt::black);

// Text aligned as its item column, 5 left and right, 4 above and below (or as asked).
doc::Ptr txt(const ItemColumns &cols, const QString &text, int column, bool bold = false,
             const QColor &color = Qt::black, double size = 8.8, double vpad = 4);
// One row of seven item cells at the column widths, aligned at the top.
doc::Ptr itemRow(const ItemColumns &cols, std::array<doc::Ptr, 7> cells);
// A caption: capitals, 7 grey, letter spacing 0.6.
doc::Ptr caption(const QString &text);
// Caption above a value ("-" when empty), 7 left and right, 4 above and below.
doc::Ptr metaCell(const QString &caption, const QString &value, bool strong = false);
// A text 4 left and right, 3 above and below.
doc::Ptr cell(const QString &text, Qt::Alignment align = Qt::AlignLeft, bool bold = false,
              const QColor &color = Qt::black, double size = 8.5);
// Label in a 72-wide slot, then the value.
doc::Ptr kv(const QString &label, const QString &value, bool bold = false);
// Appends the buyer's address, mobile, state and GSTIN lines (those that are not empty); the
// layouts differ only in how they label the GSTIN.
void customerLines(std::vector<doc::Ptr> &out, const json::object &customer,
                   const QString &gstinLabel);
// The content inside dark rules of 0.7 on the sides asked, with padding.
doc::Ptr box(doc::Ptr content, bool top = true, bool right = true, bool bottom = true,
             bool left = true, double pad = 5);
// The content with a light rule on its left / on its top.
doc::Ptr leftRule(doc::Ptr content);
doc::Ptr topRule(doc::Ptr content, const QColor &fill = QColor());

} // namespace invoice::a4
