#pragma once
// One line of the purchase form: the product with its count and total, the rate excluding GST,
// the GST rate, and either the quantity or the phones' IMEIs: one multi-line field, one phone
// per line, a dual-SIM phone's two IMEIs on its line separated by a comma, blank or slash. A USB
// barcode reader types a code and Enter, so each code it reads is a phone of its own; the scan
// button adds the camera's code on a new line.
//
// The card edits its line of the form's bill in place; the bill outlives the card.

#include "screens/purchases/data/purchase_bill.h"

#include <QList>
#include <QWidget>

class ClampLabel;
class DecimalField;
class Drop;
class Field;
class QLabel;
class QToolButton;

class PurchaseLineCard : public QWidget {
    Q_OBJECT
public:
    PurchaseLineCard(purchases::PurchaseBill *bill, int index, QWidget *parent = nullptr);

    int index() const { return m_index; }
    DecimalField *rate() const { return m_rate; }
    Drop *gst() const { return m_gst; }
    DecimalField *qty() const { return m_qty; }
    QToolButton *removeButton() const { return m_remove; }
    // Phone lines only (else null).
    Field *imeis() const { return m_imeis; }
    QToolButton *scanButton() const { return m_scan; }

    // The count and total line after any change on the form.
    void refresh();
    // Puts the keyboard in the IMEIs at a code the server refused, when the text holds it
    // (else at the end); nothing on a quantity line.
    void showRefusedCode(const QString &code);
    // Adds a scanned code as a phone of its own: on a new line, or as the text when there is
    // none yet.
    void appendCode(const QString &code);
    // Focus to where this line is filled in first: the end of the IMEIs, or the quantity.
    void focusEntry();
    // Focus to the IMEIs with the part at fault selected (none: the end of the text).
    void showImeiProblem(int from, int length);
    // The line's focusable controls in the order they stand.
    QList<QWidget *> tabChain() const;

Q_SIGNALS:
    void changed();
    void removeRequested(int index);
    void scanRequested(int index);

private:
    purchases::PItem &line() const;
    void fitImeis();
    void fitImeisSoon();

    purchases::PurchaseBill *m_bill;
    int m_index;
    ClampLabel *m_title = nullptr;
    QLabel *m_sub = nullptr;
    QToolButton *m_remove = nullptr;
    DecimalField *m_rate = nullptr;
    Drop *m_gst = nullptr;
    DecimalField *m_qty = nullptr;
    Field *m_imeis = nullptr;
    QToolButton *m_scan = nullptr;
    bool m_fitQueued = false;
};
