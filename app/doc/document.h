#pragma once
// A PDF document made of blocks: one fixed page, pages that flow, or a roll as tall as its
// content. Layout runs to the end before the first stroke is painted, so running headers and
// footers know the page count ("Page 2 of 5").

#include "doc/block.h"

#include <QPdfWriter>
#include <functional>
#include <memory>
#include <vector>

namespace doc {

struct PageSetup {
    QSizeF size;       // points
    QMarginsF margins; // points
    QRectF content() const { return QRectF(QPointF(0, 0), size).marginsRemoved(margins); }
};

inline constexpr double a4Width = 595.28;
inline constexpr double a4Height = 841.89;
inline constexpr double rollWidth = 226.77; // 80 mm

class Document {
public:
    explicit Document(Faces faces);
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // The context blocks are measured with; the same one paints them.
    const Context &context() const { return *m_ctx; }

    void setTitle(const QString &title) { m_title = title; }
    void setAuthor(const QString &author) { m_author = author; }
    void setCreator(const QString &creator) { m_creator = creator; }

    // Painted first on every page, over the whole sheet (margins included).
    using Background = std::function<void(QPainter &, const Context &, const QRectF &sheet)>;
    void setBackground(Background background) { m_background = std::move(background); }
    // Running header (from page `fromPage` on) and footer (every page), made for page N of M.
    using Running = std::function<Ptr(int page, int count)>;
    void setHeader(Running header, int fromPage = 1)
    {
        m_header = std::move(header);
        m_headerFrom = fromPage;
    }
    void setFooter(Running footer) { m_footer = std::move(footer); }

    // What flowing pages do with a block (or a table row) taller than a whole page.
    enum class Overflow {
        CutOff, // cut off at the page's end with "…" (Block::cutOff); the rest follows
        Fail,   // no document: PageOverflow with the block's tooTall text
    };
    // Pages that flow: blocks go one under the other, splittable blocks are cut between their
    // rows at page ends; a block that is not splittable stays whole on one page.
    QByteArray flow(const PageSetup &page, std::vector<Ptr> body,
                    Overflow overflow = Overflow::CutOff);
    // One page whose content block fills the area inside the margins.
    QByteArray single(const PageSetup &page, Ptr content);
    // One page of a fixed width whose height is that of its content.
    QByteArray roll(double width, const QMarginsF &margins, Ptr content);

    // The number of pages the last flow() made.
    int pageCount() const { return m_pageCount; }

private:
    struct Placed {
        Ptr block;
        QRectF rect;
    };
    using Page = std::vector<Placed>;

    QByteArray paint(const PageSetup &setup, const std::vector<Page> &pages);

    // What the writer writes goes here, in pieces, and comes out as the one file at the end.
    class Output;
    std::unique_ptr<Output> m_output;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<Context> m_ctx;
    QString m_title, m_author, m_creator;
    Background m_background;
    Running m_header, m_footer;
    int m_headerFrom = 1;
    int m_pageCount = 0;
};

} // namespace doc
