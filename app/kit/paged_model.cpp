/*
 * Fills the record model from the server one page at a time. reload() bumps a generation and
 * resets paging, then each _more() awaits one page and keeps the reply only when the object, its
 * screen and its generation are still current. Views ask for later pages through
 * canFetchMore/fetchMore.
 */
#include "kit/paged_model.h"

#include "base/format.h"
#include "net/api.h"
#include "ui/nav.h"

#include <cmath>

namespace {

// Reads a page number from a reply: a value that is not finite gives lo, anything else is
// truncated and held in [lo, hi], so 2.7 gives 2 and -3 with lo 1 gives 1.
int wholePage(double n, int lo, int hi)
{
    if (!std::isfinite(n))
        return lo;
    return int(std::clamp(std::trunc(n), double(lo), double(hi)));
}

} // namespace

PagedModel::PagedModel(QString path, json::object params, table::Columns columns, QObject *parent)
    : table::RecordModel(std::move(columns), parent), m_path(std::move(path)),
      m_params(std::move(params))
{
}

bool PagedModel::setQuery(const QString &path, const json::object &params)
{
    // The params are compared by their serialized text, so an equal query changes nothing and the
    // owner skips the reload.
    if (path == m_path && json::serialize(params) == json::serialize(m_params))
        return false;
    m_path = path;
    m_params = params;
    return true;
}

bool PagedModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the root has more rows, and only after a first load, with no request out, no held
    // failure and pages remaining.
    return !parent.isValid() && m_started && !m_loading && !m_retryHeld && m_page < m_lastPage;
}

void PagedModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        _more();
}

QCoro::Task<void> PagedModel::reload()
{
    m_started = true;
    // A new query: whatever is still on its way belongs to the old one.
    ++m_generation;
    // Cleared so that the forced _more below is not turned away by a request of the old generation
    // still on its way.
    m_loading = false;
    m_page = 0;
    m_lastPage = 1;
    m_error = nullptr;
    m_retryHeld = false;
    clear();
    co_await _more(true);
}

QCoro::Task<void> PagedModel::_more(bool force)
{
    if (m_loading || (!force && m_page >= m_lastPage))
        co_return;
    m_started = true;
    QPointer<PagedModel> self = this;
    const quint64 generation = m_generation;
    m_loading = true;
    Q_EMIT stateChanged();

    json::object query = m_params;
    query["q"] = json::js(m_q);
    query["page"] = m_page + 1;
    json::value reply;
    std::exception_ptr failure;
    try {
        reply = co_await Api::get(m_path, query);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A closed screen shows nothing more; its list may linger until the deferred delete.
    if (m_hasOwner && (!m_owner || !nav::isOpen(m_owner)))
        co_return;
    // A reload during the await bumped the generation, so this reply is dropped and reported as
    // not current.
    if (generation != m_generation) {
        Q_EMIT pageFinished(false);
        co_return;
    }
    if (failure) {
        m_error = failure;
        // The rows loaded so far stay; canFetchMore stays false until allowRetry().
        m_retryHeld = true;
    } else {
        // The records are moved out of the reply, not copied: a page may hold a hundred
        // thousand.
        QList<json::object> records;
        json::value *rows = &reply;
        if (reply.is_object())
            rows = reply.get_object().if_contains("data");
        if (rows && rows->is_array()) {
            records.reserve(qsizetype(rows->get_array().size()));
            for (json::value &r : rows->get_array())
                if (r.is_object())
                    records.push_back(std::move(r.get_object()));
        }
        if (reply.is_object()) {
            const json::object &o = reply.get_object();
            m_page = wholePage(common::numOf(json::at(o, "current_page")), 1, 1073741824);
            const json::value *last = json::first(o, {"last_page"});
            // Without last_page the current page counts as the last, so no more pages are asked
            // for; a last_page of 0 stops paging too.
            m_lastPage = last ? wholePage(common::numOf(*last), 0, 1073741824) : m_page;
        } else {
            // A bare array is the whole list: page 1 of 1.
            m_page = 1;
            m_lastPage = 1;
        }
        m_loading = false;
        append(std::move(records));
    }
    m_loading = false;
    Q_EMIT stateChanged();
    Q_EMIT pageFinished(true);
}
