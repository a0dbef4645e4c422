#pragma once
// Private to the counter (PosScreen): the "Payment" heading and panel: one row per payment
// (mode chips, amount, "Ref / UTR", a delete button while there are several), "Split payment"
// and "Pay full".

#include <QList>
#include <QWidget>
#include <vector>

class Form;
class QPushButton;
class QVBoxLayout;
namespace sales {
class Bill;
}

namespace pos {

class Payments : public QWidget {
    Q_OBJECT
public:
    Payments(sales::Bill &bill, Form *form, QWidget *parent = nullptr);
    ~Payments() override;

    // Builds the rows anew from the bill's payments.
    void rebuild();
    // Shows the chosen modes and the delete buttons.
    void refresh();
    // "Pay full": the last row takes what is still due.
    void payFull();
    QList<QWidget *> tabOrder() const;

Q_SIGNALS:
    // A figure of the bill changed.
    void changed();
    // The rows were rebuilt: the keyboard chain changed.
    void rebuilt();

private:
    struct Row;

    sales::Bill &m_bill;
    Form *m_form;
    QVBoxLayout *m_rowsLayout = nullptr;
    std::vector<Row> m_rows;
    QPushButton *m_split = nullptr;
    QPushButton *m_payFull = nullptr;
};

} // namespace pos
