#pragma once
// The stock screen "Products": the stock lists of mobiles and of accessories on two tabs. Each
// list keeps its rows, search, filter and sort while the other tab is shown, so switching tabs
// reloads nothing. Embedded in the phone-style home it has no app bar of its own: its tab strip
// carries the refresh button then, the stand-in for pull-to-refresh, and F5 anywhere on it does
// the same (the shown list starts over).

#include <QWidget>

class ProductList;
class QStackedWidget;
class QTabBar;

class ProductsTabs : public QWidget {
    Q_OBJECT
public:
    // initialIndex: 0 Mobiles, 1 Accessories.
    explicit ProductsTabs(bool embedded = false, int initialIndex = 0, QWidget *parent = nullptr);

    bool isEmbedded() const { return m_embedded; }
    int currentIndex() const;
    void setCurrentIndex(int index);
    ProductList *list(int index) const;
    QTabBar *tabBar() const { return m_tabs; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void reloadShown();

    bool m_embedded;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    ProductList *m_lists[2];
};
