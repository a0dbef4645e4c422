#pragma once
// Taking back some or all of a bill's items. The user sets how many pieces of each line come
// back; the refund is worked out from the lines' unit prices and may be changed by hand. The
// server records the return and answers with a credit note number. Closes with true once saved.

#include "base/json.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class DecimalField;
class Drop;
class Field;
class Form;
class QLabel;
class QPushButton;
class QVBoxLayout;

class ReturnScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReturnScreen(json::object sale, QWidget *parent = nullptr);

    // The bill's lines that are maps, in the record's order.
    const QList<json::object> &items() const { return m_items; }
    // Price of one piece of a line: its total (else amount) over its quantity; a quantity of 0
    // or none divides by 1.
    static double _unit(const json::object &item);
    // Pieces of a line that can still come back: qty (1 when missing) less returned_qty, whole.
    static int returnable(const json::object &item);
    // The credit note number of a save's answer: at its root, else in its data map.
    static QString creditNoteOf(const json::value &reply);

    int count(int index) const;
    // Sets a line's count within 0..returnable, refills the refund and redraws.
    void step(int index, int delta);
    // The POST /sales/{id}/return body from the current state.
    json::object requestBody() const;
    bool isBusy() const;

    QCoro::Task<void> _save();

private:
    void build();
    // Whether any item is chosen to go back.
    bool anyChosen() const;
    QWidget *_row(int index);
    void _recalc();
    void refresh();

    json::object m_sale;
    QList<json::object> m_items;
    // Counts by line index, kept in the order each line was first set, as the request lists them.
    QList<std::pair<int, int>> m_counts;
    QString m_refundMode = QStringLiteral("cash");

    Form *m_form = nullptr;
    Drop *m_mode = nullptr;
    DecimalField *m_refund = nullptr;
    Field *m_reason = nullptr;
    QLabel *m_itemsError = nullptr;
    QPushButton *m_save = nullptr;
};
