#pragma once
// The stock list of one product type, mobiles or accessories: every product the server has
// for the search text (up to 20 pages, the first shown while the rest arrive), filtered by
// stock state, counted per state and sorted in memory. Wide windows show a table in a framed
// panel (header sort, row cursor, Enter opens the product); narrow ones a column of stock
// cards. A row or card opens the product detail; the owner adds products and, for
// accessories, imports them from the catalog. Every opened screen reloads the list when it
// closes.
//
// Reloads never overlap in effect: an answer to an older search is dropped. A failed reload
// keeps the products shown before and says so; with nothing shown, the error view offers
// "Retry".

#include "base/json.h"
#include "screens/stock_list/data/stock_list_model.h"

#include <QList>
#include <QWidget>
#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

class AppLoader;
class ChipRow;
class DeskTable;
class FilterChip;
class QLabel;
class QLineEdit;
class AddButton;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolButton;
class QVBoxLayout;
class Spinner;
class Surface;

class ProductList : public QWidget {
    Q_OBJECT
public:
    explicit ProductList(QString type, QWidget *parent = nullptr);
    ~ProductList() override;

    QString type() const { return m_type; }
    bool isMobiles() const { return m_type == QLatin1String("mobile"); }

    // The state.
    const QList<json::object> &items() const;
    bool isLoading() const { return m_loading; }
    std::exception_ptr error() const { return m_error; }
    QString q() const { return m_q; }
    stock_list::StockFilter filter() const { return m_filter; }
    // The menu's sort order, or none while the table is sorted by another column.
    std::optional<stock_list::StockSort> sort() const { return m_sort; }
    // The server named more pages than the 20 read.
    bool isCut() const { return m_cut; }
    stock_list::Counts counts() const;
    // The products that pass the filter, in the sorted order.
    QList<json::object> shown() const;

    stock_list::ProductListModel *model() const { return m_model; }
    stock_list::StockProxy *proxy() const { return m_proxy; }
    DeskTable *table() const { return m_table; }
    QLineEdit *searchBox() const { return m_search; }
    QTimer *searchTimer() const { return m_timer; }
    QWidget *cardsHost() const { return m_cards; }
    // "loading", "error", "table", "cards" or "empty".
    QString shownView() const;

    // Starts over from the server (also pull-to-refresh, F5 and "Retry").
    QCoro::Task<void> reload();
    void setFilter(stock_list::StockFilter filter);
    void setSort(stock_list::StockSort sort);
    // Opens a screen on top, waits until it closes and reloads.
    QCoro::Task<void> _open(QWidget *screen);
    void openProduct(const json::object &product);

    static constexpr int searchDelayMs = 400;
    static constexpr int cardBatch = 40;

protected:
    void showEvent(QShowEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void rebuild();
    void applyLook();
    void rebuildCards();
    void moreCards();
    void searchNow();
    QWidget *emptyView();

    QString m_type;
    QString m_q;
    stock_list::StockFilter m_filter = stock_list::StockFilter::all;
    std::optional<stock_list::StockSort> m_sort = stock_list::StockSort::name;
    bool m_loading = true;
    bool m_started = false;
    bool m_cut = false;
    bool m_wide = false;
    bool m_looked = false;
    std::exception_ptr m_error;
    quint64 m_generation = 0;

    stock_list::ProductListModel *m_model;
    stock_list::StockProxy *m_proxy;
    Surface *m_panel = nullptr;
    QLineEdit *m_search = nullptr;
    Spinner *m_spinner = nullptr;
    QTimer *m_timer = nullptr;
    ChipRow *m_chipScroll = nullptr;
    QList<FilterChip *> m_chips;
    QLabel *m_heading = nullptr;
    QLabel *m_cutNote = nullptr;
    QPushButton *m_catalog = nullptr;
    QToolButton *m_sortButton = nullptr;
    QStackedWidget *m_views = nullptr;
    AppLoader *m_loader = nullptr;
    QWidget *m_errorHolder = nullptr;
    DeskTable *m_table = nullptr;
    QScrollArea *m_cardScroll = nullptr;
    QWidget *m_cards = nullptr;
    QVBoxLayout *m_cardLayout = nullptr;
    int m_cardsBuilt = 0;
    bool m_cardsStale = true;
    QWidget *m_empty = nullptr;
    AddButton *m_fab = nullptr;
};
