#pragma once
// One line of text cut with an ellipsis when it does not fit: it asks for its whole text but
// accepts any width. Font and colour come from the widget's style sheet like a QLabel's.

#include "ui/theme.h"

#include <QWidget>

class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString &text = {}, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // The text as drawn at the current width (with the ellipsis when cut).
    QString shownText() const;
    void setAlignment(Qt::Alignment a);
    // A named text style and colour of the theme.
    void setLook(theme::Text style, const QColor &color);
    // Extra space between letters in pixels (style sheets cannot set it).
    void setLetterSpacing(double px);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QFont drawFont() const;

    QString m_text;
    double m_spacing = 0;
    Qt::Alignment m_align = Qt::AlignLeft | Qt::AlignVCenter;
};
