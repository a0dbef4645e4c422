#pragma once
// One purchase bill as a document: number, date, amount and payment state, the supplier, every
// line with the phones received and their present status, the tax break-up and totals, and the
// notes. From here a further payment to the supplier is recorded, or the bill is deleted. Back
// closes the screen with true when a payment was recorded or the bill deleted, else false.
//
// A payment sends the bill's new running total of payments (what the server expects). So that a
// payment recorded meanwhile elsewhere is never overwritten, the bill is read again just before
// the payment goes out and the total is built from that fresh amount; when it differs from what
// the screen showed, the screen shows the fresh figures and asks again.

#include "base/json.h"
#include "ui/nav.h"

#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class Loader;
class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
namespace save {
class Runner;
}

class PurchaseDetailScreen : public QWidget, public nav::BackHandler {
    Q_OBJECT
public:
    explicit PurchaseDetailScreen(json::value id, QWidget *parent = nullptr);

    const json::value &id() const { return m_id; }
    bool changed() const { return m_changed; }
    const std::optional<json::object> &bill() const { return m_bill; }
    Loader *loader() const { return m_loader; }
    bool paying() const { return m_paying; }
    bool deleting() const { return m_deleting; }

    QCoro::Task<void> _recordPayment(json::object bill);
    QCoro::Task<void> _delete();

    bool handleBack() override;

    // Parts of the view (purchase_detail_parts.cpp).
    static QWidget *_docHeader(const json::object &bill, const json::value &id);
    static QWidget *_supplierCard(const json::object &bill);
    static QWidget *_itemCard(const json::object &item, std::optional<bool> igst);
    static QWidget *_section(const QString &icon, const QString &title, const QString &badge = {});
    static QWidget *_row(const QString &label, const QString &value, bool bold = false,
                         std::optional<QColor> color = std::nullopt);
    static QWidget *_stub(const QString &label, const QString &value, const QColor &color,
                          const QString &icon);
    static QWidget *_totals(const json::object &bill);
    static QWidget *body(const json::object &bill, const json::value &id);

    static const QString paymentUnknown;
    static const QString paymentGateway;
    static const QString deleteUnknown;
    static const QString deleteGateway;

private:
    QCoro::Task<json::value> _load();
    // The bill as the server holds it now; else why it could not be read ("" when the sign-in
    // was refused, which the program answers for itself).
    struct Fresh {
        std::optional<json::object> bill;
        QString problem;
    };
    QCoro::Task<Fresh> _fresh();
    void _bottomBar();
    void setPayBusy(bool busy);

    json::value m_id;
    std::optional<json::object> m_bill;
    std::optional<json::object> m_prefetched;
    bool m_changed = false;
    bool m_paying = false;
    bool m_deleting = false;
    Loader *m_loader = nullptr;
    QWidget *m_bar = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_pay = nullptr;
    save::Runner *m_payments = nullptr;
    save::Runner *m_deletion = nullptr;
};
