/*
 * Encodes the text into a level-L QR module grid once, at construction, and paints it as black
 * rectangles inside a white square that includes the quiet zone.
 */
#include "doc/qr.h"

#include <QPainter>
#include <qrcodegen.hpp>

namespace doc {

std::vector<bool> Qr::encode(const QByteArray &utf8, int *size)
{
    using qrcodegen::QrCode;
    using qrcodegen::QrSegment;
    *size = 0;
    // The size is zeroed first, so a text too long for any version, which makes the library throw,
    // leaves size 0 and an empty grid.
    try {
        const std::vector<QrSegment> segs = QrSegment::makeSegments(utf8.constData());
        // encodeText() would raise the level whenever the data leaves room; readers of the
        // printed code expect level L.
        const QrCode code = QrCode::encodeSegments(segs, QrCode::Ecc::LOW, QrCode::MIN_VERSION,
                                                   QrCode::MAX_VERSION, -1, false);
        const int n = code.getSize();
        // The grid is row-major: module (x, y) is at y * n + x, the order paint reads.
        std::vector<bool> out(size_t(n) * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                out[size_t(y) * n + x] = code.getModule(x, y);
        *size = n;
        return out;
    } catch (const std::exception &) {
        return {};
    }
}

Qr::Qr(const QString &text, double side, int quiet) : m_side(side), m_quiet(quiet)
{
    m_dark = encode(text.toUtf8(), &m_size);
}

void Qr::paint(QPainter &p, const Context &, const QRectF &rect) const
{
    if (m_size <= 0)
        return;
    const double side = std::min({m_side, rect.width(), rect.height()});
    // The square is centred across the rectangle and sits at its top.
    const QRectF square(rect.left() + (rect.width() - side) / 2, rect.top(), side, side);
    // Module size is the side over the modules plus both quiet zones. For 21 modules, quiet 2 and
    // side 50 this gives 2 points, with the symbol starting 4 points in.
    const double m = side / (m_size + 2 * m_quiet);
    const QPointF origin = square.topLeft() + QPointF(m * m_quiet, m * m_quiet);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(square, Qt::white);
    // One rectangle per run of dark modules keeps the file small and leaves no seams.
    for (int y = 0; y < m_size; ++y) {
        int x = 0;
        while (x < m_size) {
            if (!m_dark[size_t(y) * m_size + x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < m_size && m_dark[size_t(y) * m_size + x])
                ++x;
            p.fillRect(QRectF(origin.x() + start * m, origin.y() + y * m, (x - start) * m, m),
                       Qt::black);
        }
    }
    p.restore();
}

Ptr qr(const QString &text, double side, int quiet)
{
    return std::make_shared<Qr>(text, side, quiet);
}

} // namespace doc
