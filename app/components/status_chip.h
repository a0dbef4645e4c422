#pragma once
// A small pill with the humanised status in the colour of its tone, on that colour at 12 %.
// The tone follows from words in the status: paid green; part, due, pending orange; unpaid,
// fail, defect, return red; in_stock, success, active green; anything else blue-grey. It never
// asks for less than its whole word: "Pa…" could be Paid, Partial or Part returned, so what
// stands beside it (a bill number, a name) gives way instead. Squeezed all the same by a layout
// with no room at all, the word ends in an ellipsis rather than being clipped.

#include <QColor>
#include <QWidget>

class StatusChip : public QWidget {
    Q_OBJECT
public:
    explicit StatusChip(const QString &status, QWidget *parent = nullptr);

    static QColor tone(const QString &status);
    void setStatus(const QString &status);
    QString text() const { return m_text; }
    QColor toneColor() const { return m_tone; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QFont chipFont() const;

    QString m_text;
    QColor m_tone;
};
