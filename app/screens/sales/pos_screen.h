#pragma once
// The new-bill screen at the counter: find phones by IMEI and accessories by name or barcode
// (typed, scanned, or from a USB barcode reader that types the code and Enter), adjust rates
// and discounts, name or pick the customer, take an old phone in exchange, split the payment,
// and post the bill. On success the screen gives its place to the new invoice.

#include "base/json.h"
#include "screens/sales/data/pos_model.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QFrame;
namespace save {
class Runner;
}
class Drop;
class VAppBar;

class Field;
class Toggle;
class Spinner;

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

    const json::array &results() const { return m_results; }
    bool searching() const { return m_searching; }
    bool saving() const { return m_saving; }
    const QMap<QString, QString> &fieldErrors() const { return m_errors; }

    // Search with the given text (after the pause in typing).
    void _lookup(const QString &text);
    // Adds a hit to the bill.
    void _add(const json::object &hit);
    QCoro::Task<void> _pickCustomer();
    QCoro::Task<void> _save();

    // How long typing must pause before the search runs.
    static int debounceMs;

protected:
    void showEvent(QShowEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void initState();
    void build();
    QWidget *_searchCard();
    QWidget *_customerCard();
    QWidget *_exchangeCard();
    QWidget *_paymentCard();
    QWidget *_billDiscountField();
    QWidget *_summary();
    QWidget *_checkoutBar();
    QWidget *_head(const QString &icon, const QString &title, QLabel **badge, QWidget *trailing);
    QPushButton *_unitToggle(bool percent, QWidget *parent);

    void _rebuildResults();
    void _rebuildLines();
    void _rebuildPays();
    void _layoutColumns();
    void _fixTabOrder();
    void refresh();
    void _focusSearch();
    void _onSearchEnter();
    QCoro::Task<void> _runLookup(QString query);
    QCoro::Task<void> _scanSearch();
    QCoro::Task<void> _scanExchangeImei();
    QCoro::Task<void> _pickDate();
    void _payFull();
    void _removeLine(int index);
    void _step(int index, int delta);

    sales::Bill m_bill;
    json::array m_results;
    bool m_searching = false;
    QTimer m_searchTimer;
    QString m_pendingQuery;
    QString m_lastQuery;
    quint64 m_lookupSeq = 0;
    save::Runner *m_runner = nullptr;
    bool m_saving = false;
    bool m_saved = false;
    QMap<QString, QString> m_errors;
    QList<int> m_sentPayRows;
    bool m_started = false;
    int m_wide = -1;

    // View.
    VAppBar *m_bar = nullptr;
    QPushButton *m_dateChip = nullptr;
    QScrollArea *m_leftScroll = nullptr;
    QScrollArea *m_rightScroll = nullptr;
    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
    QWidget *m_column = nullptr;
    QWidget *m_pinned = nullptr;
    QFrame *m_side = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QPushButton *m_scanButton = nullptr;
    Spinner *m_searchSpinner = nullptr;
    QFrame *m_resultsCard = nullptr;
    QVBoxLayout *m_resultsLayout = nullptr;
    QList<QPushButton *> m_resultRows;
    QLabel *m_itemsBadge = nullptr;
    QWidget *m_emptyCart = nullptr;
    QVBoxLayout *m_linesLayout = nullptr;
    struct LineView;
    std::vector<LineView> m_lineViews;
    QPushButton *m_pickButton = nullptr;
    Field *m_mobile = nullptr;
    Field *m_name = nullptr;
    Field *m_address = nullptr;
    Drop *m_state = nullptr;
    Field *m_gstin = nullptr;
    Toggle *m_exchangeSwitch = nullptr;
    QWidget *m_exchangePanel = nullptr;
    Drop *m_brand = nullptr;
    Field *m_exModel = nullptr;
    Field *m_exImei = nullptr;
    QPushButton *m_exScan = nullptr;
    Field *m_exValue = nullptr;
    QCheckBox *m_toStock = nullptr;
    QVBoxLayout *m_paysLayout = nullptr;
    struct PayView;
    std::vector<PayView> m_payViews;
    QPushButton *m_split = nullptr;
    QPushButton *m_payFull = nullptr;
    QWidget *m_billDiscBox = nullptr;
    Field *m_billDisc = nullptr;
    QPushButton *m_billDiscToggle = nullptr;
    QLabel *m_billDiscNote = nullptr;
    QMap<QString, QWidget *> m_sumRows;
    QMap<QString, QLabel *> m_sumValues;
    Toggle *m_taxSwitch = nullptr;
    QFrame *m_errorPanel = nullptr;
    QLabel *m_errorText = nullptr;
    QLabel *m_checkoutTotal = nullptr;
    QLabel *m_checkoutCount = nullptr;
    QPushButton *m_createBill = nullptr;
    Spinner *m_saveSpinner = nullptr;
};
