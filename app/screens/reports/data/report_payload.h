#pragma once
// The reply of GET /reports/<key>, read as it comes: every member is optional and a member of
// the wrong kind counts as empty, so no reply shape can fail the view. The view shows what the
// members present say; the report key changes only the title of a plain list of rows.

#include "base/json.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace reports {

// A titled list of rows (its object entries only), read where they lie in the reply: a report
// of a hundred thousand rows is not copied to be shown.
struct Section {
    QString title;
    std::vector<const json::object *> rows;
};

// One line of the profit-and-loss statement as shown.
struct PnlLine {
    QString label;
    QString amountText; // "− ₹120.00", "₹50.00 (loss)", "₹300.00"
    enum class Tone { Navy, Green, Red } tone = Tone::Navy;
    bool strong = false; // "subtotal" and "total": a rule above, bold
    bool total = false;  // "total": shaded, the largest amount
};

// One line of "Sales by staff".
struct StaffLine {
    QString name;  // "Owner" when the row has none
    QString bills; // "12 bills"
    QString total; // money
};

// One payment mode of "How customers paid".
struct ModeLine {
    QString label;
    QString share;   // "60%", "0%" when nothing was received
    QString amount;  // money
    double fraction; // of the bar, 0..1
};

// One GST head as the payable table shows it.
struct GstHeadLine {
    QString name;         // upper-cased
    QString output;       // money without ".00"
    QString creditNotes;  // "—" for none, else "− " and the money without ".00"
    QString input;        // likewise
    QString net;          // money of the absolute net without ".00"
    QString netWord;      // "payable", "credit c/f", "nil"
    bool payable = false; // net above 0 (red), else green
};
struct GstTotal {
    QString label;  // "Total GST payable" or "Net credit carried forward"
    QString amount; // money of the absolute total, with paise
    bool payable = false;
};

// One product of the top-selling list.
struct TopProduct {
    QString name;
    double qty = 0;
    double amount = 0;
};

// The reply as the view reads it. It reads the reply where it is (thousands of rows are not
// copied), so the reply must outlive it.
class ReportPayload {
public:
    // A reply that is not an object counts as an empty object.
    explicit ReportPayload(const json::value &reply, QString key = QString());
    explicit ReportPayload(const json::object &reply, QString key = QString());
    // It would outlive a reply made for it.
    ReportPayload(json::value &&, QString = QString()) = delete;
    ReportPayload(json::object &&, QString = QString()) = delete;

    const json::object &data() const { return *m_data; }

    // The key figures: the object entries of `summary` (a list).
    std::vector<json::object> figures() const;
    // `payment_modes` when it is an object.
    json::object paymentModes() const;
    // The object entries of `rows.heads`.
    std::vector<json::object> heads() const;
    // `rows.b2c` when it is an object.
    std::optional<json::object> b2c() const;
    // `lines`, else `rows.lines`: the object entries when it is a list.
    std::vector<json::object> lines() const;
    // `by_staff`, else `rows.by_staff`.
    std::vector<json::object> staff() const;
    // The lists of rows, in the reply's order, without those shown as the statement or the
    // staff table.
    std::vector<Section> sections() const;
    // `top_products`, else `top_items`, else inside an object `rows`: `top_products`, `items`,
    // `products`.
    QList<TopProduct> topProducts() const;

    // Whether the view has nothing to show but its header.
    bool isEmpty() const;

private:
    const json::object *m_data;
    QString m_key;
};

// The title of a section for a member of an object `rows`.
QString sectionTitle(const QString &member);

PnlLine pnlLine(const json::object &line);
StaffLine staffLine(const json::object &row);
QList<ModeLine> modeLines(const json::object &modes);
QString modesTotal(const json::object &modes);
// The name of a GST head: head, else name, else label, else type, upper-cased.
QString gstHeadName(const json::object &head);
// Whether a member of a GST head holds an amount (output, credit_notes, input, net): numbers or
// numeric text, whatever the money test says of their keys.
bool isGstHeadAmount(const QString &key);
GstHeadLine gstHeadLine(const json::object &head);
GstTotal gstTotal(const std::vector<json::object> &heads);

// The one figure the hub shows for a report: (label, value), or nullopt when the reply has no
// usable figure.
std::optional<std::pair<QString, QString>> headline(const QString &key, const json::value &reply);

} // namespace reports
