#pragma once
// A run of text in one style, wrapped at word boundaries to the width it is given.

#include "doc/block.h"

#include <QTextLayout>
#include <memory>

namespace doc {

class Text final : public Block {
public:
    Text(QString text, Style style, Qt::Alignment align = Qt::AlignLeft, bool wrap = true);

    // A text that never wraps but is set smaller when its line does not fit (codes and
    // numbers in narrow columns).
    static std::shared_ptr<Text> fitted(QString text, Style style, Qt::Alignment align);

    double naturalWidth(const Context &ctx) const override;
    double minWidth(const Context &ctx) const override;
    double height(const Context &ctx, double width) const override;
    void paint(QPainter &p, const Context &ctx, const QRectF &rect) const override;

    const QString &text() const { return m_text; }

private:
    // The lines of the text at a width, each one line height below the last, so that what is
    // measured is exactly what is painted.
    std::unique_ptr<QTextLayout> lay(const Context &ctx, double width, int *lines) const;
    double lineHeight(const Context &ctx) const;
    Style fittedStyle(const Context &ctx, double width) const;

    QString m_text;
    Style m_style;
    Qt::Alignment m_align;
    bool m_wrap;
    bool m_fit = false;
    bool m_multiline = false;
    mutable double m_natural = -1;
    mutable double m_min = -1;
    mutable double m_line = -1;
    mutable double m_heightWidth = -1; // the width the last height was measured for
    mutable double m_height = 0;
};

// Shorthand for the most common block.
Ptr text(const QString &text, const Style &style, Qt::Alignment align = Qt::AlignLeft);

} // namespace doc
