#pragma once
// The phone-style home shown in narrow windows: five tab pages kept alive side by side, an app
// bar on the Sales, Stock and More tabs, a "New Bill" button on the first two tabs and the
// bottom navigation. The Reports page is made when the owner first opens its tab (staff never
// get it). F5 reloads the tab shown, wherever the keyboard is (a tap on the bottom bar takes no
// keyboard, so it may still be on the tab left or nowhere); the More tab has nothing to reload.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class BottomNav;
class QPushButton;
class QShortcut;
class QStackedWidget;
class VAppBar;

class PhoneHome final : public QWidget {
    Q_OBJECT
public:
    PhoneHome(int tab, std::function<void(int)> onTab, QWidget *parent = nullptr);

    int tab() const { return m_tab; }
    // Selects a tab as the bottom bar does (a tab the role may not see changes nothing).
    void select(int index);
    // The page of a tab; null for a page not made yet.
    QWidget *page(int index) const;
    QWidget *dashboard() const { return m_dashboard; }
    VAppBar *appBar() const { return m_bar; }
    BottomNav *bottomNav() const { return m_nav; }
    QPushButton *newBillButton() const { return m_newBill; }

    QCoro::Task<void> _newSale();
    // Reloads the shown tab, as F5 does wherever the keyboard is: the tab page answers F5 itself.
    void reloadShown();

    static QString titleOf(int index);

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void showTab(int index);
    void placeButton();

    int m_tab = 0;
    std::function<void(int)> m_onTab;
    bool m_owner = true;
    QStackedWidget *m_pages;
    QList<QWidget *> m_made;
    QWidget *m_dashboard = nullptr;
    VAppBar *m_bar;
    BottomNav *m_nav;
    QPushButton *m_newBill;
    QShortcut *m_reloadKey = nullptr;
};
