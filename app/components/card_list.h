#pragma once
// A scrolling column of rows that makes only the rows in view, and a margin above and below
// them, as the user scrolls; rows far out of view are let go of. A list of 100,000 records costs
// a few dozen widgets, whatever its length.
//
// Rows are made by a function of their index. A row's height is measured when it is made, and
// again when its width changes or its layout asks; a row not made yet counts at the mean height
// of the rows measured so far, so the scroll range is close from the start and exact once every
// row was seen. The rows in view stay where they are when rows above them turn out taller or
// shorter than counted.
//
// A header and a footer widget scroll with the rows. The rows may sit in one panel (a fill, a
// border and rounded corners drawn behind all of them). The keyboard: the controls of the rows
// follow one another in row order for Tab and Shift+Tab, a control that takes the keyboard is
// scrolled into view (which makes its neighbours), and the row that holds the keyboard is never
// let go of.

#include <QAbstractScrollArea>
#include <QColor>
#include <QMargins>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

class CardList : public QAbstractScrollArea {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(int row)>;
    struct Panel {
        QColor fill;
        QColor border; // none when invalid
        double radius = 0;
    };

    explicit CardList(QWidget *parent = nullptr);
    ~CardList() override;

    // The function that makes row i; the list owns what it returns.
    void setBuilder(Builder builder);
    // Widgets above and below the rows that scroll with them; the list owns them.
    void setHeader(QWidget *header);
    void setFooter(QWidget *footer);
    QWidget *header() const { return m_header; }
    QWidget *footer() const { return m_footer; }
    // Room around the block of rows, and between two rows.
    void setRowMargins(const QMargins &margins);
    void setSpacing(int px);
    // One panel drawn behind all rows (none by default).
    void setPanel(const Panel &panel);

    int count() const { return int(m_height.size()); }
    // More rows at the end keep the rows made; fewer drop the rows past the new end.
    void setCount(int count);
    // Every row anew (the records behind the rows changed), scrolled to the top.
    void reset(int count);

    // The widget of row i when it is made, else none.
    QWidget *rowWidget(int row) const;
    // The rows made now, in row order, and their indexes.
    QList<QWidget *> madeRows() const;
    QList<int> madeIndexes() const;
    // How many rows the builder has made since the list was created.
    int rowsBuilt() const { return m_built; }
    // The index of a row widget (or of a widget inside one), else -1.
    int rowOf(const QWidget *w) const;

    // Scrolls as little as needed to show row i whole (its top when it is taller than the view).
    void scrollToRow(int row);
    // The height of everything the list scrolls: header, rows (as counted) and footer.
    int contentHeight() const;
    // Lays out now instead of on the next turn of the event loop.
    void layOutNow();

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    bool viewportEvent(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Made {
        QWidget *widget = nullptr;
        bool dirty = true;
        std::vector<QPointer<QWidget>> stops; // its Tab stops, in their order when made
    };

    // Heights (each with the spacing after it) in a Fenwick tree: the top of any row and the
    // row at any offset in log time, so long lists scroll as cheaply as short ones.
    void treeRebuild();
    void treeAdd(int row, qint64 delta);
    qint64 prefix(int row) const; // the sum of the heights of rows [0, row)
    int rowAtOffset(qint64 y) const;

    int rowsTop() const;
    qint64 rowTop(int row) const;
    qint64 rowsHeight() const;
    int measure(QWidget *w, int width) const;
    void setHeightOf(int row, int h);
    int estimate() const;
    void make(int row);
    void release(int row);
    void schedule();
    void layOut();
    void place();
    void updateRange();
    void chainTabOrder();
    void showFocus(QWidget *now);
    static std::vector<QPointer<QWidget>> stopsIn(QWidget *root);
    int margin() const;
    // Rows of the margin made on one turn of the event loop.
    static constexpr int kAheadPerTurn = 2;

    Builder m_builder;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_footer;
    int m_headerH = 0;
    int m_footerH = 0;
    QMargins m_margins;
    int m_spacing = 0;
    Panel m_panel;

    std::vector<int> m_height; // measured or counted, without the spacing
    std::vector<char> m_known;
    std::vector<qint64> m_tree;
    qint64 m_knownSum = 0;
    int m_knownCount = 0;
    int m_counted = 60; // the height a row not measured yet counts at
    std::map<int, Made> m_made;
    int m_built = 0;
    int m_width = -1;
    bool m_laying = false;
    bool m_scheduled = false;
    bool m_chainDirty = false;
};
