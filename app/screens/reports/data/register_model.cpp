#include "screens/reports/data/register_model.h"

namespace reports {

RegisterModel::RegisterModel(std::vector<json::object> rows, QObject *parent)
    : QAbstractListModel(parent), m_rows(std::move(rows)), m_lines(m_rows.size())
{
    m_shown.reserve(m_rows.size());
    for (int i = 0; i < int(m_rows.size()); ++i)
        m_shown.push_back(i);
}

int RegisterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

const RegisterLine &RegisterModel::lineOf(int sourceRow) const
{
    std::optional<RegisterLine> &slot = m_lines[size_t(sourceRow)];
    if (!slot)
        slot = registerLine(m_rows[size_t(sourceRow)]);
    return *slot;
}

const RegisterLine &RegisterModel::line(int shownRow) const
{
    return lineOf(m_shown.at(size_t(shownRow)));
}

QVariant RegisterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_shown.size()))
        return {};
    // Laying out closed lines asks only this: it must not work out the line.
    if (role == ExpandedRole)
        return isExpanded(index.row());
    const RegisterLine &l = line(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return l.title;
    case SubRole:
        return l.sub;
    case AmountRole:
        return l.amount;
    case NegativeRole:
        return l.negative;
    case ExpandableRole:
        return l.expandable();
    case ExtraNamesRole:
        return l.extraNames;
    case ExtraTextsRole:
        return l.extraTexts;
    default:
        return {};
    }
}

QHash<int, QByteArray> RegisterModel::roleNames() const
{
    return {{TitleRole, "title"},           {SubRole, "sub"},
            {AmountRole, "amount"},         {NegativeRole, "negative"},
            {ExpandableRole, "expandable"}, {ExpandedRole, "expanded"},
            {ExtraNamesRole, "extraNames"}, {ExtraTextsRole, "extraTexts"}};
}

void RegisterModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    if (!query.isEmpty() && m_search.empty()) {
        m_search.reserve(m_rows.size());
        for (const json::object &row : m_rows)
            m_search.push_back(searchText(row));
    }
    beginResetModel();
    m_shown.clear();
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (query.isEmpty() || m_search[size_t(i)].contains(query))
            m_shown.push_back(i);
    endResetModel();
}

bool RegisterModel::isExpanded(int shownRow) const
{
    return shownRow >= 0 && shownRow < int(m_shown.size()) &&
           m_expanded.contains(m_shown[size_t(shownRow)]);
}

bool RegisterModel::toggle(int shownRow)
{
    if (shownRow < 0 || shownRow >= int(m_shown.size()) || !line(shownRow).expandable())
        return false;
    const int source = m_shown[size_t(shownRow)];
    if (!m_expanded.remove(source))
        m_expanded.insert(source);
    const QModelIndex i = index(shownRow);
    Q_EMIT dataChanged(i, i, {ExpandedRole});
    return true;
}

} // namespace reports
