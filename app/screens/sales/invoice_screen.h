#pragma once
// The one place where a saved bill is shown and worked on: the ticket with number, status and
// amounts; the document actions (A4 bill, thermal receipt, share, save); the customer with call
// and chat; the items with their GST split and, for the owner, phone replacement; the bill
// summary; the payments; and a bottom bar to return items and to collect the balance or start
// a new bill. The view's parts are in screens/sales/invoice_detail/. The bill is read like a
// page: Up, Down, Page Up, Page Down, Home and End scroll it wherever the keyboard is on the
// screen, the bottom bar's buttons included.

#include "base/json.h"
#include "screens/sales/invoice_bar.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class Loader;
class QScrollArea;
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
    // payment is out, another does not start. A payment the server refused brings the dialog
    // back with what was typed and why, never over a question open meanwhile (closing the
    // window, logging out): leave::afterQuestions.
    QCoro::Task<void> _collect(json::object sale);
    bool collecting() const { return m_collecting; }
    // The POST /sales/{id}/payments body of the dialog's inputs.
    static json::object paymentBody(const QString &mode, const QString &amount,
                                    const QString &reference);

private:
    QWidget *_content(const json::value &data);
    QWidget *_actions();
    QWidget *_items(const json::object &sale);
    QWidget *_payments(const json::object &sale);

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
    // The bill's scrolling page, made again with every record the loader hands over.
    QPointer<QScrollArea> m_scroll;
};
