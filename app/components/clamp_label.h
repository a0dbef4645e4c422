#pragma once
// Text wrapped at word boundaries over at most a given number of lines, the last line cut with
// an ellipsis when the text does not fit. Font and colour come from the widget's style sheet
// like a QLabel's; the height follows the width.

#include "ui/theme.h"
#include <QStringList>

#include <QWidget>

class ClampLabel : public QWidget {
    Q_OBJECT
public:
    explicit ClampLabel(const QString &text = {}, int maxLines = 2, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    // A named text style and colour of the theme.
    void setLook(theme::Text style, const QColor &color);
    // The lines as drawn at a width (the last one with the ellipsis when cut).
    QStringList linesAt(int width) const;
    QStringList shownLines() const { return linesAt(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_text;
    int m_maxLines;
};
