#pragma once
// The accessory catalog: the server's shared list of accessories, narrowed by category, brand
// and search text. The owner ticks the items the shop sells, sets the shop's sale price (the
// MRP to begin with) and, when known, the purchase price, and adds the whole selection to the
// shop's products with one request. New products start with no stock.

#include "base/json.h"
#include "screens/catalog/data/catalog_data.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class PagedList;
class QPushButton;
class Surface;
class CatalogRow;

namespace save {
class Runner;
}

class CatalogScreen : public QWidget {
    Q_OBJECT
public:
    explicit CatalogScreen(QWidget *parent = nullptr);

    const catalog::Selection &picked() const { return m_picked; }
    json::value category() const { return m_category; }
    json::value brandId() const { return m_brandId; }
    bool isImporting() const;
    PagedList *list() const { return m_list; }
    QPushButton *importButton() const { return m_import; }

    void setCategory(const json::value &key);
    void setBrand(const json::value &id);
    QCoro::Task<void> _pick(json::object item);
    QCoro::Task<void> _import();

private:
    json::object query() const;
    QWidget *row(const json::object &item);
    void refresh();

    json::value m_category;
    json::value m_brandId;
    catalog::Selection m_picked;
    PagedList *m_list = nullptr;
    Surface *m_bar = nullptr;
    QPushButton *m_import = nullptr;
    save::Runner *m_importer = nullptr;
    QList<QPointer<CatalogRow>> m_rows;
};
