#pragma once
// The one place where a saved bill is shown and worked on: the ticket with number, status and
// amounts; the document actions (A4 bill, thermal receipt, share, save); the customer with call
// and chat; the items with their GST split and, for the owner, phone replacement; the bill
// summary; the payments; and a bottom bar to return items and to collect the balance or start
// a new bill.

#include "base/json.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class Loader;
class QPushButton;
class QHBoxLayout;

// The bottom bar: "Return" (owner only) and the main button, "Collect " with the balance or
// "New Bill". It reads the screen's current bill whenever it is rebuilt, and its buttons read it
// again at the moment of the tap.
class InvoiceBar : public QWidget {
    Q_OBJECT
public:
    using Current = std::function<std::optional<json::object>()>;

    InvoiceBar(std::function<void()> onReturn, std::function<void()> onMain, Current current,
               QWidget *parent = nullptr);

    // Redraws the buttons from the current bill.
    void rebuild();
    QPushButton *returnButton() const { return m_return; }
    QPushButton *mainButton() const { return m_main; }

    // The balance of a bill as the bar reads it: due, else balance_due; 0 without a bill.
    static double dueOf(const std::optional<json::object> &sale);

private:
    std::function<void()> m_onReturn;
    std::function<void()> m_onMain;
    Current m_current;
    QPushButton *m_return;
    QPushButton *m_main;
};

namespace save {
class Runner;
}

class InvoiceScreen : public QWidget {
    Q_OBJECT
public:
    InvoiceScreen(json::value id, bool justCreated, QWidget *parent = nullptr);

    const json::value &id() const { return m_id; }
    bool justCreated() const { return m_justCreated; }
    // The last bill the loader handed over; none before the first load.
    const std::optional<json::object> &sale() const { return m_sale; }
    Loader *loader() const { return m_loader; }
    InvoiceBar *bar() const { return m_bar; }

    // Loads the bill again.
    QCoro::Task<void> reload();
    // The "Collect payment" dialog and, when saved, its request. While one is open or its
    // payment is out, another does not start.
    QCoro::Task<void> _collect(json::object sale);
    bool collecting() const { return m_collecting; }
    // The POST /sales/{id}/payments body of the dialog's inputs.
    static json::object paymentBody(const QString &mode, const QString &amount,
                                    const QString &reference);

private:
    QWidget *_content(const json::value &data);
    QWidget *_banner(const json::object &sale);
    QWidget *_ticket(const json::object &sale);
    QWidget *_actions();
    QWidget *_customerCard(const json::object &customer);
    QWidget *_itemTile(const json::object &sale, const json::object &item, int index);
    QWidget *_summary(const json::object &sale);
    QWidget *_sumRow(const QString &label, const QString &value, bool bold = false,
                     const QColor &color = QColor());
    QWidget *_paymentRow(const json::object &payment);
    QWidget *_invHead(const QString &text, const QString &badge = QString());

    void _returnTapped();
    void _mainTapped();
    QCoro::Task<void> _openReturn(json::object sale);
    QCoro::Task<void> _openReplace(json::value saleId, json::object item);
    QCoro::Task<void> _shareBill();
    QCoro::Task<void> _saveBill();
    void _openViewer(bool thermal);

    json::value m_id;
    bool m_justCreated = false;
    std::optional<json::object> m_sale;
    Loader *m_loader = nullptr;
    InvoiceBar *m_bar = nullptr;
    save::Runner *m_payments = nullptr;
    bool m_collecting = false;
};
