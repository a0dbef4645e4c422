#pragma once
// Parts of the purchase form: the supplier tile, the bill-date box and the dark totals panel.

#include "base/json.h"

#include <QAbstractButton>
#include <QDate>
#include <QMap>
#include <optional>

class QLabel;
class Surface;
class ElidedLabel;
namespace purchases {
class PurchaseBill;
}

// The chosen supplier (initials, name, mobile) or the invitation to pick one; the whole tile is
// one button. An error replaces the second line in red and turns the border red.
class SupplierTile : public QAbstractButton {
    Q_OBJECT
public:
    explicit SupplierTile(QWidget *parent = nullptr);

    void setSupplier(const std::optional<json::object> &supplier);
    void setError(const QString &error);
    QString errorText() const { return m_error; }
    QString titleText() const;
    QString lineText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void refresh();

    std::optional<json::object> m_supplier;
    QString m_error;
    QLabel *m_avatar;
    ElidedLabel *m_title;
    ElidedLabel *m_line;
    QLabel *m_trail;
};

// A read-only date shown like a field ("Bill date" over the date); a press opens the picker.
class DateBox : public QAbstractButton {
    Q_OBJECT
public:
    DateBox(const QString &label, QWidget *parent = nullptr);
    void setDate(const QDate &date);
    QString dateText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QLabel *m_label;
    QLabel *m_value;
};

// The bill's figures on navy: items with GST, the discount when there is one, the bill total,
// paid now and the balance due.
class TotalsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TotalsPanel(QWidget *parent = nullptr);
    void show(const purchases::PurchaseBill &bill);
    // The value shown in a row ("items", "discount", "total", "paid", "balance").
    QString value(const QString &row) const;
    bool hasRow(const QString &row) const;
    // Whether the balance due is shown as owed (in red): at least one paisa.
    bool owing() const { return m_owing; }

private:
    QWidget *_sum(const QString &key, const QString &label, bool big = false);

    Surface *m_box;
    QMap<QString, QWidget *> m_rows;
    QMap<QString, QLabel *> m_values;
    bool m_owing = false;
    bool m_shown = false;
};
