#pragma once
// The sort and filter stage between a RecordModel and its view: sorts by the columns' cached
// sort keys (equal keys keep the server's order) and keeps the rows whose cell texts contain
// the filter text, whatever the case. Sorting by column -1 gives the server's order back.

#include <QSortFilterProxyModel>

namespace table {

class RecordModel;

class RecordProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit RecordProxy(QObject *parent = nullptr);

    // The source must be a RecordModel.
    void setSourceModel(QAbstractItemModel *source) override;
    RecordModel *records() const { return m_records; }

    // Keeps the rows that contain the text in any cell (blanks at the ends ignored).
    void setFilterText(const QString &text);

    // The model row of a proxy row, -1 for none.
    int modelRow(int proxyRow) const;
    // The proxy row of a model row, -1 when it is filtered out.
    int proxyRow(int modelRow) const;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    RecordModel *m_records = nullptr;
    QString m_folded;
};

} // namespace table
