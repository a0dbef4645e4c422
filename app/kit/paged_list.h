#pragma once
// A list the server delivers page by page: an optional search box (400 ms after the last
// keystroke the list starts over with the new text), an optional header, the rows, and the
// next page loaded as the user scrolls within 300 pixels of the end. F5 and the refresh button
// reload it. The records live in a PagedModel (paging, the stale-reply guard); the list shows
// them in one of two looks:
// - wide windows (common::isWide) with columns: a DeskTable over the model, no widget per row;
//   header clicks sort, the keyboard cursor moves by rows and Enter or a click opens a row
//   (Options::onOpen);
// - otherwise: a card per record built by Options::itemBuilder, in a CardList: only the cards
//   in view and a margin around them are built, as the user scrolls, so a page of 100,000
//   records costs a few dozen cards. Nothing is built while the table is shown.
// Pages keep loading while the rows do not fill the view and pages remain, so a tall window
// never waits for a scroll that cannot happen.

#include "base/json.h"
#include "base/table_columns.h"

#include <QList>
#include <QWidget>
#include <exception>
#include <functional>
#include <qcoro/qcorotask.h>

class CardList;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class Surface;
class DeskTable;
class PagedModel;

class PagedList : public QWidget {
    Q_OBJECT
public:
    using ItemBuilder = std::function<QWidget *(QWidget *context, const json::object &item,
                                                std::function<void()> reload)>;
    using OpenRow = std::function<void(const json::object &item, std::function<void()> reload)>;
    struct Options {
        QString path{};            // as "/sales"
        json::object params{};     // further query values; null and "" are not sent
        ItemBuilder itemBuilder{}; // builds the card of one record (narrow look)
        QString emptyText{};       // title of the empty view
        bool searchable = false;   // a search box above the list
        QString hint{};            // the search box's hint
        QWidget *header = nullptr; // shown between the search box and the rows
        bool flat = false;         // cards without a card frame
        table::Columns columns{};  // the table of the wide look; none: cards in every width
        OpenRow onOpen{};          // what opening a table row does
        // A picker: Enter in the search box picks the only match (searching at once when the
        // search has not run yet, as a reader's code and Enter do).
        bool pickOnEnter = false;
    };

    explicit PagedList(Options options, QWidget *parent = nullptr);

    // Starts over: clears the rows and loads page 1; completes when it arrived or failed.
    QCoro::Task<void> reload();
    // Starts over because the user asked for the list again (F5, a refresh button, Retry):
    // says so first (refreshing), so that what the owner keeps beside the rows can go too.
    QCoro::Task<void> refresh();
    // Loads the next page (force: even when the last page was reached).
    QCoro::Task<void> _more(bool force = false);

    // The owner's new path and parameters: the list starts over only when they differ (the
    // search text is kept).
    void setQuery(const QString &path, const json::object &params);
    QString path() const;
    const json::object &params() const;

    // The title of the empty view; the owner may change it as its search changes.
    void setEmptyText(const QString &text);
    QString emptyText() const { return m_o.emptyText; }

    // The search text; setting it does not reload (call reload()).
    QString q() const;
    void setQ(const QString &q);

    PagedModel *model() const { return m_model; }
    const QList<json::object> &items() const;
    int page() const;
    int lastPage() const;
    bool isLoading() const;
    std::exception_ptr error() const;
    bool isTableLook() const { return m_tableLook; }

    QLineEdit *searchBox() const { return m_search; }
    QTimer *searchTimer() const { return m_timer; }
    // The cards' scrolling list (narrow look).
    CardList *scrollArea() const { return m_scroll; }
    // The table of the wide look (none without columns).
    DeskTable *table() const { return m_table; }
    // The cards built now, in the order of their records (narrow look: those in view and a
    // margin around them; none before the cards were first shown).
    QList<QWidget *> rows() const;
    // The card of a record when it is built, else none.
    QWidget *rowAt(int record) const;
    // "list", "empty" or "error".
    QString shownView() const;

    static constexpr int searchDelayMs = 400;
    static constexpr int prefetchPx = 300;
    // Room under the last card for a floating button (phone width; on the desktop a screen's
    // add button stands in its header, never over the table).
    static constexpr int bottomRoom = 110;

Q_SIGNALS:
    // Every page request that ends; current is false when its reply was dropped because a
    // newer query had started.
    void pageFinished(bool current);
    // The user asked for the list again (refresh()); the rows start over right after.
    void refreshing();

protected:
    void showEvent(QShowEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void applyLook();
    void syncCards();
    void clearCards();
    QWidget *makeCard(int record);
    void fillView();
    void scheduleFill();
    void scrolled(int value, int maximum);
    void openRow(int modelRow);
    // The keyboard between the search box and the rows: Down from the box to the first row, Up
    // and Down from row to row, Up from the first row back to the box.
    bool stepRows(QWidget *from, int step);
    bool focusRow(int record);
    // Opens the only record, as a tap or Enter on it would.
    void pickOnly();
    void searchEntered();

    Options m_o;
    PagedModel *m_model;
    bool m_tableLook = false;
    bool m_wide = false;
    bool m_looked = false;
    bool m_fillPending = false;
    bool m_pickWhenOne = false; // Enter came before the search's answer

    Surface *m_frame;
    QVBoxLayout *m_frameLayout;
    Surface *m_searchRow = nullptr;
    QLineEdit *m_search = nullptr;
    QTimer *m_timer;
    QStackedWidget *m_views;
    CardList *m_scroll;
    QWidget *m_loaderRow;
    QWidget *m_tablePage = nullptr;
    DeskTable *m_table = nullptr;
    QWidget *m_tableLoader = nullptr;
    QWidget *m_emptyView;
    QLabel *m_emptyTitle = nullptr;
    QWidget *m_errorHolder;
};
