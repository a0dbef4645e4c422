#pragma once
// Private to the counter (PosScreen): the figures of the bill. The bill discount input with its
// note; the dark summary of totals with the "Prices include GST" switch and the panel that
// lists every field message; and the checkout bar with the total and "Create Bill".

#include "ui/save_runner.h"

#include <QFrame>
#include <QMap>
#include <QWidget>

class Field;
class Form;
class QLabel;
class QPushButton;
class Spinner;
class Toggle;
namespace sales {
class Bill;
}

namespace pos {

class BillDiscount : public QWidget {
    Q_OBJECT
public:
    BillDiscount(sales::Bill &bill, Form *form, QWidget *parent = nullptr);
    void refresh();
    QList<QWidget *> tabOrder() const;

Q_SIGNALS:
    void changed();

private:
    sales::Bill &m_bill;
    Field *m_field = nullptr;
    QPushButton *m_toggle = nullptr;
    QLabel *m_note = nullptr;
};

class Summary : public QWidget {
    Q_OBJECT
public:
    explicit Summary(sales::Bill &bill, QWidget *parent = nullptr);
    void refresh();
    // Lists every message of the form, also those of keys that no input shows.
    void showErrors(const save::Errors &errors);
    QList<QWidget *> tabOrder() const;

Q_SIGNALS:
    void changed();

private:
    QWidget *totals();

    sales::Bill &m_bill;
    QMap<QString, QWidget *> m_rows;
    QMap<QString, QLabel *> m_values;
    Toggle *m_taxSwitch = nullptr;
    QFrame *m_errorPanel = nullptr;
    QLabel *m_errorText = nullptr;
};

class Checkout : public QFrame {
    Q_OBJECT
public:
    explicit Checkout(QWidget *parent = nullptr);
    // The payable, the number of lines, and whether a save is running.
    void showBill(double payable, qsizetype lines, bool saving);
    QPushButton *button() const { return m_create; }

Q_SIGNALS:
    void create();

private:
    QLabel *m_total = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_create = nullptr;
    Spinner *m_spinner = nullptr;
};

} // namespace pos
