#pragma once
// The new-bill screen at the counter: find phones by IMEI and accessories by name or barcode
// (typed, scanned, or from a USB barcode reader that types the code and Enter), adjust rates
// and discounts, name or pick the customer, take an old phone in exchange, split the payment,
// and post the bill. On success the screen gives its place to the new invoice.
//
// The screen holds the bill and places its parts (screens/sales/pos/): search, lines,
// customer, exchange, payments and the figures. Each part edits the bill and says so; the
// screen then shows the figures again. Field messages go through the screen's Form.

#include "base/json.h"
#include "screens/sales/data/pos_model.h"
#include "ui/save_runner.h"

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

class Form;
class QFrame;
class QPushButton;
class QScrollArea;
class VAppBar;
namespace pos {
class BillDiscount;
class Checkout;
class Customer;
class Exchange;
class Lines;
class Payments;
class Search;
class Summary;
} // namespace pos

class PosScreen : public QWidget {
    Q_OBJECT
public:
    explicit PosScreen(QWidget *parent = nullptr);
    ~PosScreen() override;

    // The bill and its totals, as the screen shows them.
    const sales::Bill &bill() const { return m_bill; }
    double subtotal() const { return m_bill.subtotal(); }
    double billDiscAmount() const { return m_bill.billDiscAmount(); }
    QList<double> billShares() const { return m_bill.billShares(); }
    double extraTax() const { return m_bill.extraTax(); }
    double exchange() const { return m_bill.exchange(); }
    double payable() const { return m_bill.payable(); }
    double paidTotal() const { return m_bill.paidTotal(); }

    const json::array &results() const;
    bool searching() const;
    bool saving() const { return m_saving; }
    const save::Errors &fieldErrors() const;

    // Search with the given text (after the pause in typing).
    void _lookup(const QString &text);
    // Adds a hit to the bill.
    void _add(const json::object &hit);
    QCoro::Task<void> _pickCustomer();
    QCoro::Task<void> _save();

    // How long typing must pause before the search runs.
    static int &debounceMs;

protected:
    void showEvent(QShowEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void initState();
    void build();
    void _layoutColumns();
    void _fixTabOrder();
    void refresh();
    void _placeErrors();
    void _focusSearch();
    void _lineRemoved();
    QCoro::Task<void> _pickDate();

    sales::Bill m_bill;
    sales::Bill m_opened; // the bill as the counter opened, for what leaving would lose
    Form *m_form = nullptr;
    bool m_saving = false;
    bool m_saved = false;
    QList<int> m_sentPayRows;
    bool m_started = false;

    // How the bill and paying it share the screen's width.
    struct Columns {
        // One column at phone width; on the desktop the bill and paying it side by side where
        // both fit, else stacked in one column (the bill first).
        enum Mode { Unset, OneColumn, Stacked, SideBySide } mode = Unset;
        int side = 0;             // the side column's width when side by side
        bool lineRows = false;    // each line as one row rather than a small card
        bool customerRow = false; // the customer's fields three across
        // The same arrangement (the side column may differ in width).
        bool operator==(const Columns &o) const
        {
            return mode == o.mode && lineRows == o.lineRows && customerRow == o.customerRow;
        }
    };
    static Columns columnsFor(int width, bool wide);
    Columns m_columns;

    // View.
    VAppBar *m_bar = nullptr;
    QPushButton *m_dateChip = nullptr;
    QScrollArea *m_leftScroll = nullptr;
    QScrollArea *m_rightScroll = nullptr;
    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
    QWidget *m_column = nullptr;
    QFrame *m_side = nullptr;
    pos::Search *m_search = nullptr;
    pos::Lines *m_lines = nullptr;
    pos::Customer *m_customer = nullptr;
    pos::Exchange *m_exchange = nullptr;
    pos::Payments *m_payments = nullptr;
    pos::BillDiscount *m_billDiscount = nullptr;
    pos::Summary *m_summary = nullptr;
    pos::Checkout *m_checkout = nullptr;
};
