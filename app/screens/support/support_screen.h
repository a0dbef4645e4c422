#pragma once
// The shop's support tickets: a top bar with the support contacts' call and mail buttons and
// "New ticket", status tabs (All, Open, Replied, Closed) and the tickets page by page from GET
// /tickets with "status". A ticket opens its conversation; coming back, and a new ticket sent,
// reload the list.

#include "base/json.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class PagedList;
class QPushButton;
class QToolButton;

class SupportScreen : public QWidget {
    Q_OBJECT
public:
    explicit SupportScreen(QWidget *parent = nullptr);

    // The chosen status filter ("" for all).
    QString status() const { return m_status; }
    void setStatus(const QString &status);
    PagedList *list() const { return m_list; }
    QToolButton *callButton() const { return m_call; }
    QToolButton *mailButton() const { return m_mail; }

    // The links of the contact buttons ("" when the contact is missing).
    static QString callLink();
    static QString mailLink();

    QCoro::Task<void> _newTicket();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QWidget *_topBar();
    QWidget *_tabs();
    void rebuildTabs();

    QString m_status;
    PagedList *m_list = nullptr;
    QToolButton *m_call = nullptr;
    QToolButton *m_mail = nullptr;
    QList<std::pair<QString, QPushButton *>> m_tabs;
};
