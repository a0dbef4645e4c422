#pragma once
// A report section in table mode: one column per key met in the rows, headed by the key in
// words, numeric columns at the right, money in bold; a header click sorts by the column. The
// table is as tall as its rows up to a limit, then scrolls on its own (its header stays), and
// scrolls sideways when its columns need more room than it has.

#include "base/json.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class ReportTable : public QWidget {
    Q_OBJECT
public:
    ReportTable(std::vector<json::object> rows, int maxHeight, QWidget *parent = nullptr);

    void setMaxHeight(int px);
    QStringList keys() const;
    int shownRows() const;
    // The text of a cell as shown, by row on screen and column key.
    QString textAt(int shownRow, const QString &key) const;
    // Sorts by the column of the key, as a header click does.
    void sortBy(const QString &key, Qt::SortOrder order = Qt::AscendingOrder);

private:
    std::vector<json::object> m_rows;
    int m_maxHeight;
};
