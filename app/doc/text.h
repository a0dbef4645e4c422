#pragma once
// A run of text in one style, wrapped at word boundaries to the width it is given.

#include "block.h"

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
    struct Laid {
        double width = -1;
        double height = 0;
        std::unique_ptr<QTextLayout> layout;
    };
    const Laid &lay(const Context &ctx, double width) const;

    QString m_text;
    Style m_style;
    Qt::Alignment m_align;
    bool m_wrap;
    bool m_fit = false;
    mutable Laid m_laid;
    mutable double m_natural = -1;
    mutable double m_min = -1;
};

// Shorthand for the most common block.
Ptr text(const QString &text, const Style &style, Qt::Alignment align = Qt::AlignLeft);

} // namespace doc
