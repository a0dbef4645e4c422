#include "base/record_proxy.h"

#include "base/record_model.h"

namespace table {

RecordProxy::RecordProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

void RecordProxy::setSourceModel(QAbstractItemModel *source)
{
    m_records = qobject_cast<RecordModel *>(source);
    Q_ASSERT(!source || m_records);
    QSortFilterProxyModel::setSourceModel(source);
}

void RecordProxy::setFilterText(const QString &text)
{
    const QString folded = text.trimmed().toCaseFolded();
    if (folded == m_folded)
        return;
    m_folded = folded;
    // One layout change instead of a removal per run of hidden rows: with thousands of rows
    // the per-run signals would cost the view far more than the filtering itself.
    invalidate();
}

int RecordProxy::modelRow(int proxyRow) const
{
    const QModelIndex i = mapToSource(index(proxyRow, 0));
    return i.isValid() ? i.row() : -1;
}

int RecordProxy::proxyRow(int modelRow) const
{
    if (!m_records || modelRow < 0 || modelRow >= m_records->rowCount())
        return -1;
    const QModelIndex i = mapFromSource(m_records->index(modelRow, 0));
    return i.isValid() ? i.row() : -1;
}

bool RecordProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!m_records)
        return QSortFilterProxyModel::lessThan(left, right);
    return m_records->lessThan(left.column(), left.row(), right.row());
}

bool RecordProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return !m_records || m_records->contains(sourceRow, m_folded);
}

} // namespace table
