#pragma once
// A new purchase bill from a supplier: the supplier (picked from the suppliers or added there),
// the supplier's bill number and date, the products on the bill with their rates and GST and,
// for every phone, its IMEIs, the discount and what was paid at once. Saving posts the bill and
// brings the stock in; the screen then closes with true. It takes no parameters, so every opener
// (the purchases list, a supplier's page, the desktop's F4, a product's "Restock") opens it empty.

#include "screens/purchases/data/purchase_bill.h"

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class DateBox;
class DecimalField;
class Field;
class Form;
class FormCard;
class FormPage;
class PurchaseLineCard;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SaveBar;
class SupplierTile;
class TotalsPanel;

class PurchaseFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseFormScreen(QWidget *parent = nullptr);

    const purchases::PurchaseBill &bill() const { return m_bill; }
    bool saving() const;
    Form *form() const { return m_form; }
    PurchaseLineCard *lineCard(int index) const;
    int lineCount() const { return int(m_lines.size()); }

    // Adds a line for the product (what the product picker's choice does).
    void addProduct(const json::object &product);
    // Sets the supplier (what the supplier picker's choice does).
    void setSupplier(const json::object &supplier);
    void setBillDate(const QDate &date);

    QCoro::Task<void> _addItem();
    QCoro::Task<void> _pickSupplier();
    QCoro::Task<void> _pickDate();
    QCoro::Task<void> _save();

    static const QString unknownOutcome;

protected:
    void showEvent(QShowEvent *) override;

private:
    void build();
    void rebuildLines();
    // After a refusal of a line's IMEIs: the keyboard at the refused code, in view.
    void showRefusedImei();
    void refresh();
    void removeLine(int index);
    void fixTabOrder();
    QCoro::Task<void> _scan(int index);
    bool checkNumbers();

    purchases::PurchaseBill m_bill;
    purchases::PurchaseBill m_opened; // as the form opened, for what leaving would lose
    bool m_started = false;

    Form *m_form = nullptr;
    FormPage *m_page = nullptr;
    SupplierTile *m_supplier = nullptr;
    Field *m_billNo = nullptr;
    DateBox *m_date = nullptr;
    FormCard *m_itemsCard = nullptr;
    QLabel *m_itemsSubtitle = nullptr;
    QPushButton *m_add = nullptr;
    QWidget *m_placeholder = nullptr;
    QVBoxLayout *m_linesLayout = nullptr;
    QList<PurchaseLineCard *> m_lines;
    QLabel *m_itemsErrors = nullptr;
    DecimalField *m_discount = nullptr;
    DecimalField *m_paid = nullptr;
    QPushButton *m_unpaid = nullptr;
    QPushButton *m_paidInFull = nullptr;
    TotalsPanel *m_totals = nullptr;
    SaveBar *m_saveBar = nullptr;
};
