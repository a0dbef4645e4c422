/*
 * Implements the record table model. Cells are built on demand by each column's accessor. Sort
 * keys (per column) and search texts (per row) are worked out lazily and cached. Because rows are
 * only added at the end, these caches just grow, and any reset empties them. The model either owns
 * its records or reads borrowed pointers that m_owner keeps alive, and count() and record() switch
 * on m_borrowing. The proxy calls lessThan and contains, and reorder moves rows and caches
 * together. columnOrder repeats the proxy's ordering with the static keyOf and keyLess, away from
 * any model.
 */
#include "base/record_model.h"

#include "base/format.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <limits>

namespace table {

QVariant dateSortValue(const QString &text)
{
    // A text that does not parse stays a text, so in keyOf it sorts after every readable date,
    // which become numbers.
    const QDate d = common::parseDate(text);
    return d.isValid() ? QVariant(d) : QVariant(text);
}

Cell dueCell(double due)
{
    if (common::aboveZero(due))
        return {.text = common::money(due), .tone = Tone::Red, .bold = true};
    return {.text = QStringLiteral("—"), .tone = Tone::Faint};
}

namespace {

bool isDigit(QChar c)
{
    // Only ASCII digits start a numeric run; other decimal digits compare as ordinary characters.
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

Qt::Alignment alignmentOf(const Column &c)
{
    // Any vertical flag in a column's align is masked out, so every cell is vertically centred.
    if (c.kind == Kind::Money)
        return Qt::AlignRight | Qt::AlignVCenter;
    return (c.align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
}

} // namespace

// Compares code units exactly as given; keyOf case-folds texts before they get here. Example:
// "SM/9" against "SM/10" matches up to the runs "9" and "10", and the shorter run wins, giving -1.
// "a007" and "a7" compare equal, since leading zeros are skipped.
int naturalCompare(const QString &a, const QString &b)
{
    const QChar *p = a.constData();
    const QChar *const pe = p + a.size();
    const QChar *q = b.constData();
    const QChar *const qe = q + b.size();
    while (p < pe && q < qe) {
        if (isDigit(*p) && isDigit(*q)) {
            // Digit runs compare by value: leading zeros skipped, then the longer run is the
            // larger number, then digit by digit.
            while (p < pe && *p == u'0')
                ++p;
            while (q < qe && *q == u'0')
                ++q;
            const QChar *ps = p;
            const QChar *qs = q;
            while (p < pe && isDigit(*p))
                ++p;
            while (q < qe && isDigit(*q))
                ++q;
            const auto plen = p - ps;
            const auto qlen = q - qs;
            if (plen != qlen)
                return plen < qlen ? -1 : 1;
            for (; ps < p; ++ps, ++qs)
                if (*ps != *qs)
                    return ps->unicode() < qs->unicode() ? -1 : 1;
            // Both pointers already stand past their equal runs.
            continue;
        }
        if (*p != *q)
            return p->unicode() < q->unicode() ? -1 : 1;
        ++p;
        ++q;
    }
    // When one text runs out first, the shorter one is the prefix and comes first.
    if (p < pe)
        return 1;
    if (q < qe)
        return -1;
    return 0;
}

RecordModel::RecordModel(Columns columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
    // One key cache per column; columns are fixed at construction, so this size holds for the
    // model's life.
    m_keys.resize(m_columns.size());
}

int RecordModel::columnOf(const QString &key) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).key == key)
            return i;
    return -1;
}

int RecordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int RecordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

Cell RecordModel::cell(int row, int column) const
{
    // Out of range gives an empty Cell, which shownText turns into "—" in a column that has an
    // accessor.
    if (row < 0 || row >= count() || column < 0 || column >= m_columns.size())
        return {};
    const Column &c = m_columns.at(column);
    return c.cell ? c.cell(record(row)) : Cell{};
}

QString RecordModel::shownText(int row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return QStringLiteral("—");
    return table::shownText(cell(row, column), m_columns.at(column));
}

QVariant RecordModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count() || index.column() >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return shownText(index.row(), index.column());
    case Qt::AccessibleTextRole: {
        const Cell c = cell(index.row(), index.column());
        const QString main = table::shownText(c, m_columns.at(index.column()));
        // Main and second lines are joined so a screen reader speaks both.
        return c.sub.isEmpty() ? main : main + QStringLiteral(", ") + c.sub;
    }
    case CellRole:
        // Invalid for columns without an accessor, so a delegate can tell them from ones with
        // empty cells.
        if (!m_columns.at(index.column()).cell)
            return {};
        return QVariant::fromValue(cell(index.row(), index.column()));
    case KindRole:
        return int(m_columns.at(index.column()).kind);
    case BlankRole:
        return m_columns.at(index.column()).blankWhenEmpty;
    case ShrinkRole:
        return m_columns.at(index.column()).shrinks;
    case RecordRole:
        // Serializes the whole record on each call.
        return QString::fromUtf8(json::serialize(record(index.row())));
    case Qt::TextAlignmentRole:
        return int(alignmentOf(m_columns.at(index.column())));
    default:
        return {};
    }
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_columns.at(section).title;
    case Qt::TextAlignmentRole:
        return int(alignmentOf(m_columns.at(section)));
    case KindRole:
        return int(m_columns.at(section).kind);
    case FreeTextRole:
        return m_columns.at(section).freeText;
    default:
        return {};
    }
}

void RecordModel::setRecords(QList<Record> records)
{
    beginResetModel();
    m_records = std::move(records);
    // Dropping the pointers and the owner together; releasing the owner may free the rows they
    // pointed to.
    m_borrowed.clear();
    m_owner.reset();
    m_borrowing = false;
    // Caches are emptied inside the reset; with search on, texts are rebuilt at once for the new
    // rows.
    dropCaches();
    if (m_searchable)
        extendSearchTexts();
    endResetModel();
}

void RecordModel::setRows(const json::value &reply)
{
    QList<Record> records;
    for (const json::value &row : json::rows(reply))
        if (row.is_object())
            records.push_back(row.get_object());
    setRecords(std::move(records));
}

void RecordModel::setSearchable(bool searchable)
{
    m_searchable = searchable;
    // Turning search off keeps the texts already built.
    if (searchable)
        extendSearchTexts();
}

void RecordModel::append(QList<Record> records)
{
    if (records.isEmpty())
        return;
    // This is a full reset, not an insertion: every borrowed record is copied once.
    if (m_borrowing) {
        // Borrowed rows are not ours to add to: the rows become the model's own.
        QList<Record> all;
        all.reserve(count() + records.size());
        for (const Record *r : m_borrowed)
            all.push_back(*r);
        all.append(std::move(records));
        setRecords(std::move(all));
        return;
    }
    const int first = int(m_records.size());
    // The range is inclusive; the empty-list return above keeps last >= first. Sort keys are not
    // extended here, because lessThan extends them on demand.
    beginInsertRows({}, first, first + int(records.size()) - 1);
    m_records.append(std::move(records));
    if (m_searchable)
        extendSearchTexts();
    endInsertRows();
}

void RecordModel::clear()
{
    if (count() == 0)
        return;
    beginResetModel();
    m_records.clear();
    m_borrowed.clear();
    m_owner.reset();
    m_borrowing = false;
    dropCaches();
    endResetModel();
}

void RecordModel::dropCaches()
{
    for (auto &keys : m_keys)
        keys.clear();
    m_search.clear();
}

RecordModel::Key RecordModel::keyOf(int row, int column) const
{
    return keyOf(m_columns.at(column), record(row));
}

RecordModel::Key RecordModel::keyOf(const Column &c, const Record &record)
{
    Key key;
    // A column with neither sortValue nor cell gives every row empty text, so all rows tie.
    if (!c.sortValue) {
        key.text = (c.cell ? c.cell(record).text : QString()).toCaseFolded();
        return key;
    }
    const QVariant v = c.sortValue(record);
    // No value (an invalid variant, an invalid date, not a number) sorts before every value.
    constexpr double none = -std::numeric_limits<double>::infinity();
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        key.isNumber = true;
        key.number = none;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        key.isNumber = true;
        key.number = v.toDouble();
        // NaN would break the ordering, since it is neither less nor greater, so it counts as no
        // value.
        if (std::isnan(key.number))
            key.number = none;
        break;
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        key.isNumber = true;
        // Julian days make dates plain numbers, so a column mixing dates and numbers sorts them
        // all by value.
        key.number = d.isValid() ? double(d.toJulianDay()) : none;
        break;
    }
    default:
        // Strings and any other type go through toString; they sort after all numbers.
        key.text = v.toString().toCaseFolded();
    }
    return key;
}

bool RecordModel::lessThan(int column, int leftRow, int rightRow) const
{
    // An unknown column keeps the model's order.
    if (column < 0 || column >= m_columns.size())
        return leftRow < rightRow;
    // Rows are only ever added at the end, so the keys of the rows seen so far stay valid.
    std::vector<Key> &keys = m_keys[size_t(column)];
    // Only rows beyond the cached ones are keyed; the cache is emptied by resets and by reorder
    // when it is stale.
    if (keys.size() < size_t(count())) {
        keys.reserve(size_t(count()));
        for (int row = int(keys.size()); row < count(); ++row)
            keys.push_back(keyOf(row, column));
    }
    return keyLess(keys[size_t(leftRow)], keys[size_t(rightRow)]);
}

bool RecordModel::keyLess(const Key &l, const Key &r)
{
    // "No value" is a number too, so it precedes texts as well.
    if (l.isNumber != r.isNumber)
        return l.isNumber; // numbers before texts
    if (l.isNumber)
        return l.number < r.number;
    return naturalCompare(l.text, r.text) < 0;
}

void RecordModel::setBorrowed(std::vector<const Record *> rows, std::shared_ptr<const void> owner)
{
    beginResetModel();
    m_records.clear();
    m_borrowed = std::move(rows);
    m_owner = std::move(owner);
    m_borrowing = true;
    dropCaches();
    if (m_searchable)
        extendSearchTexts();
    endResetModel();
}

void RecordModel::reorder(const std::vector<int> &order)
{
    const int n = count();
    // A length other than the row count is ignored and nothing changes.
    if (int(order.size()) != n)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where each row goes: the views' kept places follow their records.
    std::vector<int> place(size_t(n), -1);
    // place inverts order. For order {2,0,1}, place is {1,2,0}, so a kept index on old row 0 moves
    // to row 1.
    for (int i = 0; i < n; ++i)
        place[size_t(order[size_t(i)])] = i;
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after << index(place[size_t(i.row())], i.column());
    changePersistentIndexList(before, after);
    // Builds out[i] = items[order[i]]; this serves the QList and the std::vectors alike.
    auto permute = [&order](auto &items) {
        std::remove_reference_t<decltype(items)> out;
        out.reserve(items.size());
        for (int from : order)
            out.push_back(std::move(items[from]));
        items = std::move(out);
    };
    if (m_borrowing)
        permute(m_borrowed);
    else
        permute(m_records);
    // Full caches move with their rows. Partial ones are emptied, since their positions no longer
    // match the rows.
    for (auto &keys : m_keys)
        if (keys.size() == size_t(n))
            permute(keys);
        else
            keys.clear();
    if (m_search.size() == size_t(n))
        permute(m_search);
    else
        m_search.clear();
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::vector<int> ColumnOrder::descending() const
{
    // Runs of equal keys from the last to the first, each run in the rows' order.
    std::vector<int> out;
    out.reserve(ascending.size());
    size_t end = ascending.size();
    // Example: ascending {3,0,1,2} with ranks 3→0, 0→1, 1→1, 2→2. The runs from the end are [2],
    // [0,1], [3], giving {2,0,1,3}; the tied rows 0 and 1 keep their order.
    while (end > 0) {
        size_t start = end - 1;
        const int r = rank[size_t(ascending[start])];
        while (start > 0 && rank[size_t(ascending[start - 1])] == r)
            --start;
        out.insert(out.end(), ascending.begin() + qsizetype(start),
                   ascending.begin() + qsizetype(end));
        end = start;
    }
    return out;
}

ColumnOrder columnOrder(const Column &column, const std::vector<const Record *> &rows)
{
    const size_t n = rows.size();
    std::vector<RecordModel::Key> keys;
    keys.reserve(n);
    for (const Record *r : rows)
        keys.push_back(RecordModel::keyOf(column, *r));
    ColumnOrder out;
    out.ascending.resize(n);
    for (size_t i = 0; i < n; ++i)
        out.ascending[i] = int(i);
    // A stable sort keeps tied rows in input order, as the proxy's sort does.
    std::stable_sort(out.ascending.begin(), out.ascending.end(), [&keys](int a, int b) {
        return RecordModel::keyLess(keys[size_t(a)], keys[size_t(b)]);
    });
    out.rank.assign(n, 0);
    int rank = 0;
    // Rank rises only when a key is strictly greater than the one before, so ranks are dense from
    // 0. Keys 5,3,5 give ascending {1,0,2} and ranks {1,0,1}.
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && RecordModel::keyLess(keys[size_t(out.ascending[i - 1])],
                                          keys[size_t(out.ascending[i])]))
            ++rank;
        out.rank[size_t(out.ascending[i])] = rank;
    }
    return out;
}

QString RecordModel::searchTextOf(int row) const
{
    QString out;
    // The newline after each text keeps a filter from matching across two cells. The raw cell text
    // is used, so the "—" shown for empty cells is never matched.
    for (int column = 0; column < m_columns.size(); ++column) {
        const Cell c = cell(row, column);
        out += c.text;
        out += u'\n';
        if (!c.sub.isEmpty()) {
            out += c.sub;
            out += u'\n';
        }
    }
    return std::move(out).toCaseFolded();
}

void RecordModel::extendSearchTexts() const
{
    // The method is const because the cache is mutable; it returns at once when every row is
    // covered.
    if (m_search.size() >= size_t(count()))
        return;
    m_search.reserve(size_t(count()));
    for (int r = int(m_search.size()); r < count(); ++r)
        m_search.push_back(searchTextOf(r));
}

bool RecordModel::contains(int row, const QString &foldedText) const
{
    // An empty filter accepts every row without building any texts.
    if (foldedText.isEmpty())
        return true;
    extendSearchTexts();
    return m_search[size_t(row)].contains(foldedText);
}

} // namespace table
