#pragma once
// One product as the server has it now: who it is, its prices with the figures an owner checks
// (price before GST, margin, discount on the printed price), its stock with an alert level and
// a fill bar, its tax codes and, for a mobile, the IMEIs of the phones in stock. The owner
// edits, adjusts (accessories) or deletes it; anyone opens its history; the bottom bar leads to
// a new purchase ("Restock") or a new sale ("Sell").
//
// It closes with its changed flag: true once any action reloaded it or after a delete, so that
// the opener knows whether to reload. Back and Esc close it the same way.

#include "base/json.h"
#include "ui/nav.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class Loader;
class QPushButton;

namespace save {
class Runner;
}

class ProductDetailScreen : public QWidget, public nav::BackHandler {
    Q_OBJECT
public:
    explicit ProductDetailScreen(json::value id, QWidget *parent = nullptr);

    bool changed() const { return m_changed; }
    const json::value &id() const { return m_id; }
    Loader *loader() const { return m_loader; }
    bool isDeleting() const;

    // Marks the product as changed and loads it again.
    QCoro::Task<void> _reload();
    QCoro::Task<void> _delete(json::object product);
    QCoro::Task<void> _edit(json::object product);
    QCoro::Task<void> _history(json::object product);
    QCoro::Task<void> _adjust();
    QCoro::Task<void> _restock();
    QCoro::Task<void> _sell();

    bool handleBack() override;

private:
    QWidget *_body(const json::object &product);
    QWidget *_identity(const json::object &product);
    QWidget *_actions(const json::object &product);
    QWidget *_pricing(const json::object &product);
    QWidget *_stock(const json::object &product);
    QWidget *_tax(const json::object &product);
    QWidget *_imeis(const json::object &product);

    json::value m_id;
    bool m_changed = false;
    Loader *m_loader = nullptr;
    save::Runner *m_deleter = nullptr;
    QPushButton *m_restock = nullptr;
    QPushButton *m_sell = nullptr;
};
