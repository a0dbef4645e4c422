#pragma once
// A small pill with the humanised status in the colour of its tone, on that colour at 12 %.
// The tone follows from words in the status: paid green; part, due, pending orange; unpaid,
// fail, defect, return red; in_stock, success, active green; anything else blue-grey.

#include <QColor>
#include <QLabel>

class StatusChip : public QLabel {
    Q_OBJECT
public:
    explicit StatusChip(const QString &status, QWidget *parent = nullptr);

    static QColor tone(const QString &status);
    void setStatus(const QString &status);
    QColor toneColor() const { return m_tone; }

private:
    QColor m_tone;
};
