#include "doc/document.h"

#include "doc/pdf_file.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <cmath>
#include <deque>
#include <utility>

namespace doc {

namespace {

// Fine enough for text and images, and a whole number of device units per point.
constexpr int kResolution = 1200;

} // namespace

Document::Document(Faces faces) : m_buffer(std::make_unique<QBuffer>()), m_writer(nullptr)
{
    m_buffer->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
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
                Ptr h = m_header(i + 1, count);
                h->paint(p, *m_ctx,
                         QRectF(content.topLeft(),
                                QSizeF(content.width(), h->height(*m_ctx, content.width()))));
            }
            for (const Placed &placed : pages[size_t(i)])
                placed.block->paint(p, *m_ctx, placed.rect);
            if (m_footer) {
                Ptr f = m_footer(i + 1, count);
                const double fh = f->height(*m_ctx, content.width());
                f->paint(p, *m_ctx,
                         QRectF(content.left(), content.bottom() - fh, content.width(), fh));
            }
        }
        if (!p.end())
            throw DocumentError("The PDF writer could not finish the document.");
    }
    m_buffer->close();
    // The writer's bytes are taken over, not copied: the buffer is done with.
    QByteArray bytes = pdf::exactMediaBox(std::exchange(m_buffer->buffer(), {}), setup.size);
    if (!m_author.isNull())
        bytes = pdf::withInfo(std::move(bytes), {m_title, m_author, m_creator});
    return bytes;
}

QByteArray Document::flow(const PageSetup &setup, std::vector<Ptr> body)
{
    const Context &ctx = *m_ctx;
    const QRectF content = setup.content();
    const double width = content.width();
    const double headerH = m_header ? m_header(1, 1)->height(ctx, width) : 0;
    const double footerH = m_footer ? m_footer(1, 1)->height(ctx, width) : 0;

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
        const double h = b->height(ctx, width);
        const bool pageEmpty = pages.back().empty() || y <= top() + eps;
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
