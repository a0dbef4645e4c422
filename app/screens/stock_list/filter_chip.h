#pragma once
// A stock filter chip: its icon, caption and count in a small badge, in its colour. Chosen it is
// filled with the colour and its text turns white.

#include <QAbstractButton>
#include <QColor>

class FilterChip : public QAbstractButton {
    Q_OBJECT
public:
    FilterChip(const QString &icon, const QString &caption, const QColor &color,
               QWidget *parent = nullptr);

    void setCount(int count);
    int count() const { return m_count; }
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QFont captionFont() const;
    QFont badgeFont() const;

    QString m_icon;
    QColor m_color;
    int m_count = 0;
    bool m_chosen = false;
};
