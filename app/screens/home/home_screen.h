#pragma once
// The screen behind "/home". Until the shells arrive it shows the shop's name and a log-out
// action; when it opens with no shop record it asks GET /me again.

#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;

class HomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit HomeScreen(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *) override;

private:
    QCoro::Task<void> _loadShop();
    QCoro::Task<void> _logout();
    void refresh();

    QLabel *m_shopName;
    QLabel *m_role;
    bool m_started = false;
};
