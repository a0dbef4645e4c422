#pragma once
// The life of one phone on a card: a strip and a pill in the colour of its status, the product
// (a tap opens it), the IMEIs with copy buttons, the figures (cost, days held, sale amount) and
// the life line: bought (a tap opens the purchase bill), sold (a tap opens the invoice) and,
// where it happened, returned, replaced or found defective.
//
// When the phone's record does not carry its sale, the card asks the list's TraceBook for it
// and shows "Finding sale invoice…" until the book has an answer; a card built again for the
// same phone gets the kept answer at once.

#include "base/json.h"
#include "components/surface.h"
#include "screens/stock/trace_book.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

class PhoneCard : public Surface {
    Q_OBJECT
public:
    // The book may be null: the card then looks for nothing.
    PhoneCard(json::object unit, TraceBook *book, QWidget *parent = nullptr);

    const json::object &unit() const { return m_unit; }
    // The phone's sale, given by its record or found; none otherwise.
    const std::optional<json::object> &sale() const { return m_trace.sale; }
    bool finding() const { return m_trace.state == TraceBook::State::Finding; }
    QColor statusColor() const { return m_color; }

    // One step of the life line: a circle in the colour with the icon in white and a grey line
    // down to the next step unless it is the last; the title over its line; the amount and a
    // chevron at the right. Tappable (mouse, Enter, Space) when it has an action.
    struct Step {
        QString icon;
        QColor c;
        QString title;
        QString line1;
        QString amount{};
        bool last = false;
        std::function<void()> onTap{};
    };
    static QWidget *step(const Step &s, QWidget *parent = nullptr);
    // One figure of the facts row: a grey icon, a small grey label over the value.
    static QWidget *fact(const QString &icon, const QString &label, const QString &value,
                         const QColor &c, QWidget *parent = nullptr);
    // An IMEI with its label and a copy button ("<label> copied").
    static QWidget *imeiRow(const QString &label, const QString &imei, QWidget *parent = nullptr);

    QCoro::Task<void> _openProduct();
    QCoro::Task<void> _openPurchase();
    QCoro::Task<void> _openSale();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void refresh();
    QWidget *_header();
    QWidget *_imeis();
    QWidget *_facts();
    QWidget *_life();

    json::object m_unit;
    QPointer<TraceBook> m_book;
    QString m_key;
    TraceBook::Trace m_trace;
    QString m_status;
    QColor m_color;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_facts = nullptr;
    QWidget *m_life = nullptr;
};
