#pragma once
// A QR symbol at error correction level L exactly (never raised to a higher level when the
// data would allow it), black modules on white, drawn into a square.

#include "doc/block.h"

#include <QByteArray>
#include <vector>

namespace doc {

class Qr final : public Block {
public:
    // The symbol for UTF-8 text in a square of the given side, with a quiet zone of `quiet`
    // modules inside the square.
    Qr(const QString &text, double side, int quiet = 2);

    double naturalWidth(const Context &) const override { return m_side; }
    double height(const Context &, double) const override { return m_side; }
    void paint(QPainter &p, const Context &ctx, const QRectF &rect) const override;

    int modules() const { return m_size; }
    bool valid() const { return m_size > 0; }
    // The level-L symbol's modules, row by row (empty when the text does not fit any version).
    static std::vector<bool> encode(const QByteArray &utf8, int *size);

private:
    std::vector<bool> m_dark;
    int m_size = 0;
    double m_side;
    int m_quiet;
};

Ptr qr(const QString &text, double side, int quiet = 2);

} // namespace doc
