#pragma once
// The stock summary: what the stock is worth at cost and at sale price, how many units are
// mobiles and accessories, how healthy the stock is, what needs restocking and which products
// hold the most money. It loads the server's summary and every product (up to 20 pages) at
// once and works out the page from both; F5, the refresh button and "Retry" load both again.

#include "base/json.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class Loader;

class StockSummaryScreen : public QWidget {
    Q_OBJECT
public:
    explicit StockSummaryScreen(QWidget *parent = nullptr);

    Loader *loader() const { return m_loader; }

    // {"summary": the summary record, "products": every product of up to 20 pages}.
    static QCoro::Task<json::value> _load();
    // The page for a loaded value.
    QWidget *summaryBody(const json::value &loaded);

    QCoro::Task<void> _restock();
    QCoro::Task<void> _openProduct(json::value id);
    QCoro::Task<void> _openTabs(int index);

private:
    QWidget *_valuePanel(double valueAtCost, double saleValue, double margin, double units);
    QWidget *_typeTile(const QString &key, const QString &label, double units, double total,
                       const QString &icon, QRgb color, int tab);
    QWidget *_health(int healthy, int low, int out);
    QWidget *_alertCard(const json::object &product);
    QWidget *_topRow(int rank, const json::object &product, double value, double valueAtCost);

    Loader *m_loader;
};
