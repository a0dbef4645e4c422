#pragma once
// The blocks a report view is made of, each built from one part of the reply: the header panel
// with the period and what the report means, the key figures, the GST payable table, the B2C
// figures, the profit-and-loss statement, sales by staff and the money received by payment
// mode; and the headings and white panels they sit in.

#include "base/date_range.h"
#include "base/json.h"
#include "screens/reports/data/report_info.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class DatePresets;
class QProgressBar;
class QVBoxLayout;
class Surface;

namespace reports {

// A short gold bar, the title in capitals, an optional grey hint cut to one line, and an
// optional control at the right end.
QWidget *heading(const QString &title, const QString &hint = {}, QWidget *action = nullptr);
// A white box with a thin light border and rounded corners, with a small inner margin unless
// told otherwise.
Surface *panel(QWidget *child, bool pad = true);

// The white strip of period chips ("periodChips") under a report screen's app bar; `picked` hears
// each choice. The chips are handed back through `chips`.
Surface *periodStrip(const DateRange &range, std::function<void(std::optional<DateRange>)> picked,
                     DatePresets **chips, QWidget *parent);
// A thin bar that keeps moving while something is on its way.
QProgressBar *movingBar(const QString &name, int height, QWidget *parent);

// The report's colour as a colour (the catalogue keeps it as ARGB).
QColor colorOf(const ReportInfo &info);

QWidget *headerPanel(const ReportInfo &info, const QString &period);
QWidget *emptyNotice();
QWidget *keyFigures(const std::vector<json::object> &figures, const QColor &accent);
QWidget *pnlStatement(const std::vector<json::object> &lines);
QWidget *staffSales(const std::vector<json::object> &rows);
QWidget *paymentModes(const json::object &modes, const QColor &accent);

} // namespace reports

// The GST payable table: one row per head (output, credit notes, input, net) and the total
// payable or credit carried forward. Narrower than its figures need as a table (a phone with
// lakhs of rupees of tax), each head shows its output, credit notes and input under its name,
// its net at the right.
class GstPayable : public QWidget {
    Q_OBJECT
public:
    explicit GstPayable(std::vector<json::object> heads, QWidget *parent = nullptr);

    bool isCompact() const { return m_compact; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *buildForm(bool compact) const;
    void setForm(bool compact);

    std::vector<json::object> m_heads;
    QVBoxLayout *m_layout;
    QWidget *m_form = nullptr;
    bool m_compact = false;
    int m_tableWidth = 0;
    int m_compactWidth = 0;
};

// A flat object as label and value lines (the B2C figures).
class KeyValues : public QWidget {
    Q_OBJECT
public:
    explicit KeyValues(const json::object &data, QWidget *parent = nullptr);
};
