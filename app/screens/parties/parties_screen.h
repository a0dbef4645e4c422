#pragma once
// The list of customers or suppliers ("customers" / "suppliers", also the first path segment
// of every party endpoint). In pick mode a tapped or newly added party closes the list and goes
// back to the opener as its record.

#include "json.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class PartiesScreen : public QWidget {
    Q_OBJECT
public:
    PartiesScreen(QString kind, bool pick, QWidget *parent = nullptr);

    QString kind() const { return m_kind; }
    bool pick() const { return m_pick; }
    bool sup() const { return m_kind == QLatin1String("suppliers"); }

    // Reloads the list from the first page.
    void reload();

private:
    QCoro::Task<void> _tap(json::object party);
    QCoro::Task<void> _add();

    QString m_kind;
    bool m_pick = false;
    QWidget *m_list = nullptr;
};
