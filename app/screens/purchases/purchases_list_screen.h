#pragma once
// The register of purchase bills from suppliers, in the order the server sends them: searchable
// by bill number or supplier, a table on the desktop and bill cards at phone width. A bill opens
// its detail; "New Purchase" opens the purchase form, and the list starts over after a save.

#include "components/add_button.h"
#include <QWidget>
#include <qcoro/qcorotask.h>

class PagedList;

class PurchasesListScreen : public QWidget {
    Q_OBJECT
public:
    explicit PurchasesListScreen(QWidget *parent = nullptr);

    PagedList *list() const { return m_list; }
    AddButton *newButton() const { return m_new; }

    QCoro::Task<void> _newPurchase();

private:
    PagedList *m_list = nullptr;
    AddButton *m_new = nullptr;
};
