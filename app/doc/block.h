#pragma once
// The building blocks of our documents. A block measures itself for a width and paints itself
// into a rectangle; both run against the same paint device (the PDF writer) so that what was
// measured is what gets painted. All lengths are in points (1/72 inch).

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QPainter;
class QPaintDevice;

namespace doc {

// A text style.
struct Style {
    double size = 8.8;
    bool bold = false;
    QColor color = Qt::black;
    double spacing = 0; // extra space after every character

    Style withSize(double s) const
    {
        Style c = *this;
        c.size = s;
        return c;
    }
    Style withBold(bool b = true) const
    {
        Style c = *this;
        c.bold = b;
        return c;
    }
    Style withSpacing(double sp) const
    {
        Style c = *this;
        c.spacing = sp;
        return c;
    }
};

// The font families a document writes with (doc/faces.h loads them).
struct Faces {
    QString regular;
    QString bold;
};

// A document that cannot be built (malformed input, a writer that fails).
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Flowing pages that cannot be laid out: a part that must stay whole on one page (a box, a
// table row) is taller than a page. Its text says which part, in words for the user
// (Block::tooTall).
class PageOverflow : public DocumentError {
public:
    using DocumentError::DocumentError;
};

// A text shaped on the device and kept in points: each line's glyph runs, placed from the
// line's left end and the text's top, and the line's width.
struct Shaped {
    struct Line {
        double width = 0;
        QList<QGlyphRun> runs;
    };
    double width = -1; // the width it was laid out for; <0: unlimited
    double size = 0;   // the text size it was set in
    double shift = 0;  // how far the lines sit below the top (a shrunk line)
    std::vector<Line> lines;
};

// The device blocks measure and paint on, with the document's fonts.
class Context {
public:
    Context(QPaintDevice *device, Faces faces);

    QPaintDevice *device() const { return m_device; }
    // Device units per point.
    double scale() const { return m_scale; }
    const Faces &faces() const { return m_faces; }
    // A font of the style, sized for the device (device units, not points). Made once per
    // style and document.
    QFont font(const Style &style) const;
    // The height of one line and the ascent of a style, in points.
    double lineHeight(const Style &style) const;
    double ascent(const Style &style) const;
    // The width of a text on one line, in points (no layout: for single words).
    double advance(const Style &style, const QString &text) const;
    // The same font at the size it has in points: text shaped on the device is painted with it
    // on a painter that works in points.
    QRawFont inPoints(const QRawFont &deviceFont) const;
    // Texts shaped on one line with no width limit, kept for the document: the same text in the
    // same style is shaped once however many cells show it.
    std::shared_ptr<const Shaped> &oneLine(const Style &style, const QString &text) const;

    // The part of the page that shows while a block cut off at a page's end paints (in points):
    // lines of text outside it are left out of the file rather than hidden under a clip.
    const std::optional<QRectF> &visible() const { return m_visible; }
    void setVisible(std::optional<QRectF> visible) const { m_visible = std::move(visible); }

private:
    struct Face {
        int id = 0;
        QFont font;
        std::optional<QFontMetricsF> metrics;
        double line = 0;
        double ascent = 0;
    };
    const Face &face(const Style &style) const;

    QPaintDevice *m_device;
    Faces m_faces;
    double m_scale = 1;
    double m_spacingUnit = 1; // device units that one unit of QFont letter spacing adds
    mutable QHash<quint64, Face> m_faceCache;
    struct Lines {
        QHash<QString, std::shared_ptr<const Shaped>> kept;   // asked for again
        QHash<QString, std::shared_ptr<const Shaped>> recent; // seen once, lately
    };
    mutable QHash<int, Lines> m_oneLine; // by face
    mutable QHash<QRawFont, QRawFont> m_pointFonts;
    mutable std::optional<QRectF> m_visible;
};

class Block;
using Ptr = std::shared_ptr<Block>;

// The two parts of a block cut at a page end: head fits the room left; rest goes on.
struct Split {
    Ptr head;
    Ptr rest;
};

class Block {
public:
    virtual ~Block() = default;

    // The width the block takes when nothing limits it (text on one line, fixed sizes).
    virtual double naturalWidth(const Context &ctx) const { return 0; }
    // The least width the block can take without breaking inside a word.
    virtual double minWidth(const Context &ctx) const { return naturalWidth(ctx); }
    virtual double height(const Context &ctx, double width) const = 0;
    virtual void paint(QPainter &p, const Context &ctx, const QRectF &rect) const = 0;

    // The share of a column's spare height that this block takes (0: its own height only).
    virtual double grow() const { return 0; }

    // Flowing pages: only blocks that can be cut between their lines say so.
    virtual bool splittable() const { return false; }
    // Cuts the block so that the head fits in room; head is null when nothing fits.
    virtual Split split(const Context &ctx, double width, double room) const { return {}; }
    // The least height of a head part (the whole height for a block that cannot be cut).
    virtual double minHead(const Context &ctx, double width) const { return height(ctx, width); }
    // A block taller than a whole page that cannot be cut between its lines (one huge text,
    // a table row with a huge cell) is cut off at the page's end with "…" instead, so that the
    // rest of the document still prints: head fills room, rest goes on the next page. Most
    // blocks have no rest (what did not fit is left out); `self` is this block.
    virtual Split cutOff(const Context &ctx, double width, double room, const Ptr &self) const;

    // Keeps the block on the page of the block after it (headings over tables).
    bool keepWithNext = false;
    // On flowing pages, what is placed instead of this block where it starts a page: a box
    // left open at the top, to close the frame under the block above it, is drawn closed where
    // nothing stands above it. Null: the block itself.
    Ptr atPageTop;
    // What the user is told when this block, or a row of it, is taller than a page on flowing
    // pages that cut nothing off (Document::Overflow::Fail); empty: a general sentence.
    QString tooTall;
};

// The block shown `height` high at most: what is below is cut off, and a cut is marked "…".
Ptr cutAt(Ptr block, double height);

// Small geometry helpers.
inline QRectF inset(const QRectF &r, const QMarginsF &m)
{
    return r.marginsRemoved(m);
}

} // namespace doc
