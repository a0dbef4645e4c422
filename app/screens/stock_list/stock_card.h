#pragma once
// The card of one product in the stock list's narrow look: a strip in the stock state's colour,
// the brand tile, the name, the variant line, the cost, sale and value figures, and the
// quantity with OUT, LOW, PCS or QTY under it. A click, Enter or Space runs the tap action.

#include "base/json.h"
#include "components/stock_parts.h"
#include "components/tap_panel.h"

#include <QColor>
#include <functional>

class StockCard : public TapPanel {
    Q_OBJECT
public:
    StockCard(json::object product, std::function<void()> onTap, QWidget *parent = nullptr);

    // The colour of a stock state: red when out, orange when low, green otherwise.
    static QColor stateColor(const json::object &product);
    // The second line: variant, colour, "Used", the category's label, "Inactive".
    static QString detailLine(const json::object &product);
    // "OUT", "LOW", "PCS" (a mobile) or "QTY".
    static QString tagText(const json::object &product);

    const json::object &product() const { return m_product; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    json::object m_product;
    QColor m_state;
};
