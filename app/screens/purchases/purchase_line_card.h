#pragma once
// One line of the purchase form: the product with its count and total, the rate excluding GST,
// the GST rate, and either the quantity or one row per phone with its two IMEI fields and a
// scan button. A row for the next phone is always waiting under the last one.
//
// Entering IMEIs at speed: a USB barcode reader types the digits and Enter. Enter in IMEI 1
// moves to IMEI 2 of the same phone, Enter in IMEI 2 to IMEI 1 of the next phone, and Enter in
// the waiting empty row leaves the line (the form moves on to the next line). A code read into
// IMEI 2 stays there only when it belongs to the same handset as IMEI 1 (sameHandset): phones
// with one SIM scanned in a row would otherwise be paired as one dual-SIM phone. What is typed
// into IMEI 2 and left without Enter stays as typed. A field whose code is no IMEI, or repeats
// one already on the bill, keeps the focus with its text selected, so the next scan replaces it.
//
// The card edits its line of the form's bill in place; the bill outlives the card.

#include "screens/purchases/data/purchase_bill.h"

#include <QList>
#include <QWidget>
#include <array>

class DecimalField;
class Drop;
class ElidedLabel;
class Field;
class QBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

class PurchaseLineCard : public QWidget {
    Q_OBJECT
public:
    // Narrow: the two IMEI fields of a phone stand one above the other (phone widths).
    PurchaseLineCard(purchases::PurchaseBill *bill, int index, bool narrow,
                     QWidget *parent = nullptr);

    int index() const { return m_index; }
    DecimalField *rate() const { return m_rate; }
    Drop *gst() const { return m_gst; }
    DecimalField *qty() const { return m_qty; }
    QToolButton *removeButton() const { return m_remove; }
    int unitRows() const { return int(m_units.size()); }
    Field *imei(int unit, int slot) const;
    QToolButton *scanButton(int unit) const;

    // The count and total line after any change on the form.
    void refresh();
    // Shows the marks of this line (and clears those of every other field of it).
    void setMarks(const QList<purchases::ImeiMark> &marks);
    // Moves the focus on after Enter in an IMEI field (or a scan into it).
    void advance(int unit, int slot);
    // Puts a scanned code into the phone's first empty field (else a new phone); returns the
    // unit and slot it went to.
    std::pair<int, int> putCode(int unit, const QString &code);
    // A code read into IMEI 2 of the phone that belongs to another handset than its IMEI 1
    // moves to IMEI 1 of the next, empty phone; returns that phone's row, or -1 when the code
    // stays (the same handset, no IMEI, or a next phone that already holds codes).
    int passToNextPhone(int unit, const purchases::ImeiTest &isImei);
    // Focus to where this line is filled in first: the next empty IMEI 1, or the quantity.
    void focusEntry();
    // The line's focusable controls in the order they stand.
    QList<QWidget *> tabChain() const;

Q_SIGNALS:
    void changed();
    void removeRequested(int index);
    // Enter in an IMEI field: the form judges the bill's IMEIs, then calls advance().
    void imeiEntered(int index, int unit, int slot);
    // The focus left an IMEI field.
    void imeiLeft();
    // Enter in the waiting empty row: the line is done.
    void forward(int index);
    void scanRequested(int index, int unit);
    // A row for another phone was added.
    void rowAdded();

private:
    purchases::PItem &line() const;
    void addUnitRow();
    void ensureWaitingRow();

    purchases::PurchaseBill *m_bill;
    int m_index;
    ElidedLabel *m_title = nullptr;
    QLabel *m_sub = nullptr;
    QToolButton *m_remove = nullptr;
    DecimalField *m_rate = nullptr;
    Drop *m_gst = nullptr;
    DecimalField *m_qty = nullptr;
    QVBoxLayout *m_unitsLayout = nullptr;
    struct UnitRow {
        QWidget *row;
        QBoxLayout *pair;
        std::array<Field *, 2> fields;
        QToolButton *scan;
    };
    QList<UnitRow> m_units;
    bool m_narrow;
};
