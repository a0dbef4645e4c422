#pragma once
// A list the server delivers page by page: an optional search box (400 ms after the last
// keystroke the list starts over with the new text), an optional header, the rows, and the
// next page loaded as the user scrolls within 300 pixels of the end. In wide windows with a
// desktop header it takes the table look. F5 and the refresh button reload it.
//
// Every page request carries the generation of the query it belongs to; a reply to an older
// query is dropped, so the rows always belong to the latest query. Pages keep loading while the
// rows do not fill the view and pages remain, so a tall window never waits for a scroll that
// cannot happen.

#include "base/json.h"
#include "components/desk_col.h"

#include <QList>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class Surface;
class DeskHeader;
class AppLoader;

class PagedList : public QWidget {
    Q_OBJECT
public:
    using ItemBuilder = std::function<QWidget *(QWidget *context, const json::object &item,
                                                std::function<void()> reload)>;
    struct Options {
        QString path{};                       // as "/sales"
        json::object params{};                // further query values; null and "" are not sent
        ItemBuilder itemBuilder{};            // builds the row of one record
        QString emptyText{};                  // title of the empty view
        bool searchable = false;              // a search box above the list
        QString hint{};                       // the search box's hint
        QWidget *header = nullptr;            // shown between the search box and the rows
        bool flat = false;                    // rows without a card frame
        std::optional<DeskCols> deskHeader{}; // table look in wide windows
    };

    explicit PagedList(Options options, QWidget *parent = nullptr);

    // Starts over: clears the rows and loads page 1; completes when it arrived or failed.
    QCoro::Task<void> reload();
    // Loads the next page (force: even when the last page was reached).
    QCoro::Task<void> _more(bool force = false);

    // The owner's new path and parameters: the list starts over only when they differ (the
    // search text is kept).
    void setQuery(const QString &path, const json::object &params);
    QString path() const { return m_o.path; }
    const json::object &params() const { return m_o.params; }

    // The title of the empty view; the owner may change it as its search changes.
    void setEmptyText(const QString &text);
    QString emptyText() const { return m_o.emptyText; }

    // The search text; setting it does not reload (call reload()).
    QString q() const { return m_q; }
    void setQ(const QString &q);

    const QList<json::object> &items() const { return m_items; }
    int page() const { return m_page; }
    int lastPage() const { return m_lastPage; }
    bool isLoading() const { return m_loading; }
    std::exception_ptr error() const { return m_error; }
    bool isTableLook() const { return m_table; }

    QLineEdit *searchBox() const { return m_search; }
    QTimer *searchTimer() const { return m_timer; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The row widgets as built, in order.
    QList<QWidget *> rows() const { return m_rowWidgets; }
    // "list", "empty" or "error".
    QString shownView() const;

    static constexpr int searchDelayMs = 400;
    static constexpr int prefetchPx = 300;

Q_SIGNALS:
    // Every page request that ends; current is false when its reply was dropped because a
    // newer query had started.
    void pageFinished(bool current);

protected:
    void showEvent(QShowEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    void rebuild();
    void applyLook();
    void appendRows(int from);
    void clearRows();
    QWidget *wrapRow(QWidget *row);
    void fillView();
    void scheduleFill();

    Options m_o;
    QList<json::object> m_items;
    int m_page = 0;
    int m_lastPage = 1;
    bool m_loading = false;
    std::exception_ptr m_error;
    QString m_q;
    quint64 m_generation = 0;
    bool m_started = false;
    bool m_table = false;
    bool m_wide = false;
    bool m_looked = false;
    bool m_fillPending = false;

    Surface *m_frame;
    QVBoxLayout *m_frameLayout;
    QWidget *m_searchRow = nullptr;
    QLineEdit *m_search = nullptr;
    QTimer *m_timer;
    DeskHeader *m_deskHeader = nullptr;
    QWidget *m_headerHolder = nullptr;
    QStackedWidget *m_views;
    QScrollArea *m_scroll;
    QWidget *m_rowsHost;
    QVBoxLayout *m_rowsLayout;
    QWidget *m_loaderRow;
    QWidget *m_emptyView;
    QLabel *m_emptyTitle = nullptr;
    QWidget *m_errorHolder;
    QList<QWidget *> m_rowWidgets;  // as built by the item builder
    QList<QWidget *> m_rowWrappers; // what sits in the layout
};
