#pragma once
// The stock history of one product: "History: " and its name over the pages of
// GET /products/<id>/movements, each movement with its arrow, cause, date, reference and the
// signed quantity. It closes with no value and changes nothing.

#include "base/json.h"

#include <QWidget>

class PagedList;

class MovementsScreen : public QWidget {
    Q_OBJECT
public:
    MovementsScreen(json::value productId, QString title, QWidget *parent = nullptr);

    PagedList *list() const { return m_list; }
    // The row of one movement.
    static QWidget *row(const json::object &movement);

private:
    PagedList *m_list;
};
