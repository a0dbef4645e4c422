/*
 * Serves a report section's rows to a list view without copying them: m_rows points into the reply
 * that m_owner keeps alive, m_lines caches each RegisterLine on first request, and m_shown maps
 * view rows to source rows in ascending order. setQuery and setSearchTexts both end in filter,
 * which resets the model and rebuilds m_shown. Expansion is kept per source row, so a line stays
 * open across searches that hide and show it.
 */
#include "screens/reports/data/register_model.h"

#include <algorithm>

namespace reports {

RegisterModel::RegisterModel(std::vector<const json::object *> rows,
                             std::shared_ptr<const void> owner, QObject *parent)
    : QAbstractListModel(parent), m_rows(std::move(rows)), m_owner(std::move(owner)),
      m_lines(m_rows.size())
{
    // With no query every row is shown, so m_shown starts as 0..n-1; m_lines starts with one empty
    // slot per row.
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
    // The cache is mutable so const callers such as data can fill it; sourceRow comes from
    // m_shown, so it lies within m_rows.
    std::unique_ptr<RegisterLine> &slot = m_lines[size_t(sourceRow)];
    if (!slot)
        slot = std::make_unique<RegisterLine>(registerLine(*m_rows[size_t(sourceRow)]));
    return *slot;
}

const RegisterLine &RegisterModel::line(int shownRow) const
{
    return lineOf(m_shown.at(size_t(shownRow)));
}

QVariant RegisterModel::data(const QModelIndex &index, int role) const
{
    // Rows outside the shown range give an empty QVariant instead of reaching m_shown.at.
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
    // A long section without texts keeps its old rows until setSearchTexts arrives; clearing the
    // query still filters at once, since an empty query needs no texts.
    if (!query.isEmpty() && waitsForTexts())
        return; // filtered once the texts come
    filter();
}

std::vector<QString> RegisterModel::searchTexts(const std::vector<const json::object *> &rows)
{
    std::vector<QString> out;
    out.reserve(rows.size());
    for (const json::object *row : rows)
        out.push_back(searchText(*row));
    return out;
}

void RegisterModel::setSearchTexts(Texts texts)
{
    // Texts of another length are ignored, since filter indexes them by source row; e.g. 5000 rows
    // with 4999 texts are dropped.
    if (!texts || texts->size() != m_rows.size())
        return;
    m_search = std::move(texts);
    if (!m_query.isEmpty())
        filter();
}

void RegisterModel::filter()
{
    // Short sections build their texts here on the first search; long ones reach this with a query
    // only once texts are set, because of the check in setQuery.
    if (!m_query.isEmpty() && !m_search)
        m_search = std::make_shared<const std::vector<QString>>(searchTexts(m_rows));
    beginResetModel();
    m_shown.clear();
    const int n = int(m_rows.size());
    if (m_query.isEmpty()) {
        m_shown.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            m_shown.push_back(i);
    } else {
        const std::vector<QString> &texts = *m_search;
        // Source rows are pushed in ascending order, which the binary search in shownRow relies
        // on.
        for (int i = 0; i < n; ++i)
            if (texts[size_t(i)].contains(m_query))
                m_shown.push_back(i);
    }
    endResetModel();
}

int RegisterModel::shownRow(int sourceRow) const
{
    // The shown rows keep the section's order.
    const auto it = std::lower_bound(m_shown.begin(), m_shown.end(), sourceRow);
    // Example: m_shown = {2, 5, 9}; source row 5 gives 1, while source row 6 lands on 9 and gives
    // -1.
    return it != m_shown.end() && *it == sourceRow ? int(it - m_shown.begin()) : -1;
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
    // remove returns false when the row was closed, and then it is opened instead.
    if (!m_expanded.remove(source))
        m_expanded.insert(source);
    const QModelIndex i = index(shownRow);
    // Only ExpandedRole is announced, so views re-read that role without the line being worked out
    // again.
    Q_EMIT dataChanged(i, i, {ExpandedRole});
    return true;
}

} // namespace reports
