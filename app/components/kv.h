#pragma once
// A label-value row: the label in muted grey takes the free width, the value sits at the right.
// Bold values are larger, heavier and dark blue (totals).

#include <QWidget>

class QLabel;

class KV : public QWidget {
    Q_OBJECT
public:
    KV(const QString &label, const QString &value, bool bold = false, QWidget *parent = nullptr);

    void setValue(const QString &value);
    QString value() const;
    QString label() const;
    QLabel *valueLabel() const { return m_value; }

private:
    QLabel *m_label;
    QLabel *m_value;
};
