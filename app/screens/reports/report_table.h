#pragma once
// A report section in table mode: one column per key met in the rows, headed by the key in
// words as written on a strip tinted with the accent, numeric columns at the right, money in
// bold, rows alternating white and faint blue; a header click sorts by the column. The
// table is as tall as its rows up to a limit, then scrolls on its own (its header stays), and
// scrolls sideways when its columns need more room than it has.

#include "base/json.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <vector>

class DeskTable;
namespace table {
class RecordModel;
}

class ReportTable : public QWidget {
    Q_OBJECT
public:
    ReportTable(std::vector<json::object> rows, int maxHeight, QWidget *parent = nullptr);

    DeskTable *table() const { return m_table; }
    void setMaxHeight(int px);
    QStringList keys() const;
    int shownRows() const;
    // The text of a cell as shown, by row on screen and column key.
    QString textAt(int shownRow, const QString &key) const;
    // Sorts by the column of the key, as a header click does.
    void sortBy(const QString &key, Qt::SortOrder order = Qt::AscendingOrder);
    // The heading row's fill: the accent blue at 7 % on white.
    static QColor headingTint();

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void measure();
    void fit();
    void shareWidth();

    table::RecordModel *m_model;
    DeskTable *m_table;
    int m_maxHeight;
    QList<int> m_natural; // the width each column would like, in pixels
    int m_sharedFor = -1;
};
