#include "doc/document.h"

#include "doc/pdf_file.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace doc {

namespace {

// Fine enough for text and images, and a whole number of device units per point.
constexpr int kResolution = 1200;

// Room left after the file for the information dictionary appended to it (pdf::withInfo).
constexpr qsizetype kRoomAfter = 16 * 1024;

// The most of a page's content that a running header or footer takes: a longer one (a title of
// thousands of characters) is cut off there with "…" rather than fill every page it runs on.
constexpr double kMostRunning = 0.1;

struct RunningPart {
    Ptr block;
    double height = 0;
};
RunningPart running(const Document::Running &make, int page, int count, const Context &ctx,
                    const QRectF &content)
{
    RunningPart r{make(page, count), 0};
    r.height = r.block->height(ctx, content.width());
    const double most = kMostRunning * content.height();
    if (r.height > most) {
        r.block = cutAt(std::move(r.block), most);
        r.height = most;
    }
    return r;
}

// Asks the system for all the memory pages of a large buffer at once, before it is written.
// Otherwise each page is supplied on the first write to it, and every one of those stops costs
// far more than the copy into the page: a long report's file is tens of megabytes, held once in
// pieces and once whole. Only a hint: where the system cannot do it, the pages come as before.
void takeAllPages(char *begin, qsizetype size)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    constexpr qsizetype kWorthAsking = 1024 * 1024; // a bill's file never comes near
    if (size < kWorthAsking)
        return;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = (std::uintptr_t(begin) + page - 1) & ~(page - 1);
    const std::uintptr_t to = (std::uintptr_t(begin) + std::uintptr_t(size)) & ~(page - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(begin);
    Q_UNUSED(size);
#endif
}

} // namespace

// The writer's file in pieces that are filled and never moved: a long report's file grows to
// tens of megabytes, and one buffer grown to that size is copied each time it outgrows its room
// and leaves the old room behind, which made every page of a long report dearer than a page of
// a short one. The pieces are put together once, when the file is done.
class Document::Output final : public QIODevice {
public:
    // The whole file, with room for `roomAfter` bytes more at its end; the pieces go.
    QByteArray take(qsizetype roomAfter)
    {
        QByteArray file;
        file.reserve(m_size + roomAfter);
        takeAllPages(file.data(), file.capacity());
        for (QByteArray &piece : m_pieces) {
            file.append(QByteArrayView(piece));
            piece = QByteArray();
        }
        m_pieces.clear();
        m_size = 0;
        return file;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // A bill fits its first piece; each further piece is twice the last, up to a few MB.
        constexpr qsizetype kFirst = 64 * 1024;
        constexpr qsizetype kLargest = 4 * 1024 * 1024;
        for (qint64 left = size; left > 0;) {
            if (m_pieces.empty() || m_pieces.back().size() >= m_pieces.back().capacity()) {
                const qsizetype next =
                    m_pieces.empty() ? kFirst : std::min(kLargest, m_pieces.back().capacity() * 2);
                QByteArray &fresh = m_pieces.emplace_back();
                fresh.reserve(next);
                takeAllPages(fresh.data(), fresh.capacity());
            }
            QByteArray &piece = m_pieces.back();
            const qsizetype n = qsizetype(std::min<qint64>(left, piece.capacity() - piece.size()));
            piece.append(data, n);
            data += n;
            left -= n;
        }
        m_size += qsizetype(size);
        return size;
    }

private:
    std::vector<QByteArray> m_pieces;
    qsizetype m_size = 0;
};

Document::Document(Faces faces) : m_output(std::make_unique<Output>()), m_writer(nullptr)
{
    m_output->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_output.get());
    m_writer->setResolution(kResolution);
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    m_ctx = std::make_unique<Context>(m_writer.get(), std::move(faces));
}

Document::~Document() = default;

QByteArray Document::paint(const PageSetup &setup, const std::vector<Page> &pages)
{
    m_writer->setTitle(m_title);
    m_writer->setCreator(m_creator);
    m_writer->setPageSize(
        QPageSize(setup.size, QPageSize::Point, QString(), QPageSize::ExactMatch));
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    const QRectF sheet(QPointF(0, 0), setup.size);
    const QRectF content = setup.content();
    const int count = int(pages.size());
    m_pageCount = count;
    {
        QPainter p;
        if (!p.begin(m_writer.get()))
            throw DocumentError("The PDF writer could not start a page.");
        p.scale(m_ctx->scale(), m_ctx->scale());
        for (int i = 0; i < count; ++i) {
            if (i > 0 && !m_writer->newPage())
                throw DocumentError("The PDF writer could not add a page.");
            if (m_background) {
                p.save();
                m_background(p, *m_ctx, sheet);
                p.restore();
            }
            if (m_header && i + 1 >= m_headerFrom) {
                const RunningPart h = running(m_header, i + 1, count, *m_ctx, content);
                h.block->paint(p, *m_ctx,
                               QRectF(content.topLeft(), QSizeF(content.width(), h.height)));
            }
            for (const Placed &placed : pages[size_t(i)])
                placed.block->paint(p, *m_ctx, placed.rect);
            if (m_footer) {
                const RunningPart f = running(m_footer, i + 1, count, *m_ctx, content);
                f.block->paint(
                    p, *m_ctx,
                    QRectF(content.left(), content.bottom() - f.height, content.width(), f.height));
            }
        }
        if (!p.end())
            throw DocumentError("The PDF writer could not finish the document.");
    }
    m_output->close();
    QByteArray bytes = pdf::exactMediaBox(m_output->take(kRoomAfter), setup.size);
    if (!m_author.isNull())
        bytes = pdf::withInfo(std::move(bytes), {m_title, m_author, m_creator});
    return bytes;
}

QByteArray Document::flow(const PageSetup &setup, std::vector<Ptr> body, Overflow overflow)
{
    const Context &ctx = *m_ctx;
    const QRectF content = setup.content();
    const double width = content.width();
    const double headerH = m_header ? running(m_header, 1, 1, ctx, content).height : 0;
    const double footerH = m_footer ? running(m_footer, 1, 1, ctx, content).height : 0;

    std::vector<Page> pages(1);
    auto top = [&] {
        return content.top() + (m_header && int(pages.size()) >= m_headerFrom ? headerH : 0);
    };
    const double bottom = content.bottom() - footerH;
    double y = top();
    auto newPage = [&] {
        pages.emplace_back();
        y = top();
    };
    auto place = [&](const Ptr &b, double h) {
        pages.back().push_back({b, QRectF(content.left(), y, width, h)});
        y += h;
    };
    constexpr double eps = 1e-6;

    std::deque<Ptr> queue;
    for (Ptr &b : body)
        if (b)
            queue.push_back(std::move(b));
    while (!queue.empty()) {
        Ptr b = queue.front();
        queue.pop_front();
        const bool pageEmpty = pages.back().empty() || y <= top() + eps;
        if (pageEmpty && b->atPageTop)
            b = b->atPageTop;
        const double h = b->height(ctx, width);
        if (b->keepWithNext && !queue.empty() && !pageEmpty &&
            y + h + queue.front()->minHead(ctx, width) > bottom + eps) {
            newPage();
            queue.push_front(b);
            continue;
        }
        if (y + h <= bottom + eps) {
            place(b, h);
            continue;
        }
        if (b->splittable()) {
            Split s = b->split(ctx, width, bottom - y);
            if (s.head) {
                place(s.head, s.head->height(ctx, width));
                newPage();
                if (s.rest)
                    queue.push_front(s.rest);
                continue;
            }
        }
        if (pageEmpty) {
            if (overflow == Overflow::Fail)
                throw PageOverflow(b->tooTall.isEmpty()
                                       ? std::string("A part of the document is too long to fit "
                                                     "on one page.")
                                       : b->tooTall.toStdString());
            // Taller than a whole page and not to be cut between its lines: cut off at the
            // page's end with "…", and the rest of the document goes on.
            Split s = b->cutOff(ctx, width, bottom - y, b);
            place(s.head, bottom - y);
            newPage();
            if (s.rest)
                queue.push_front(s.rest);
            continue;
        }
        newPage();
        queue.push_front(b);
    }
    // A gap or a rule left alone at the end makes no page of its own.
    if (pages.size() > 1 && pages.back().empty())
        pages.pop_back();
    return paint(setup, pages);
}

QByteArray Document::single(const PageSetup &setup, Ptr content)
{
    std::vector<Page> pages(1);
    pages[0].push_back({std::move(content), setup.content()});
    return paint(setup, pages);
}

QByteArray Document::roll(double width, const QMarginsF &margins, Ptr content)
{
    const double inner = width - margins.left() - margins.right();
    const double h = content->height(*m_ctx, inner);
    // Whole points of height: the writer rounds page sizes to them.
    const double sheetH = std::ceil(h + margins.top() + margins.bottom());
    PageSetup setup{QSizeF(width, sheetH), margins};
    std::vector<Page> pages(1);
    pages[0].push_back({std::move(content), QRectF(margins.left(), margins.top(), inner, h)});
    return paint(setup, pages);
}

} // namespace doc
