#include "screens/stock/trace_book.h"

#include "base/format.h"
#include "net/api.h"
#include "screens/stock/data/phone_trace.h"
#include "ui/nav.h"

#include "base/async.h"

#include <QWidget>
#include <algorithm>
#include <deque>
#include <vector>

struct TraceBook::Waits {
    QHash<QString, async::Completion<TraceBook::Reply>> onTheirWay;
    std::deque<async::Completion<bool>> forSlot;
};

TraceBook::TraceBook(QWidget *owner, int maxRequests)
    : QObject(owner), m_owner(owner), m_max(std::max(0, maxRequests)),
      m_waits(std::make_unique<Waits>())
{
    setObjectName(QStringLiteral("traceBook"));
}

TraceBook::~TraceBook()
{
    // Searches still waiting for a request end here without touching the book again.
    *m_alive = false;
    auto waiting = std::exchange(m_waits->forSlot, {});
    for (const auto &turn : waiting)
        turn.complete(false);
}

TraceBook::Trace TraceBook::trace(const json::object &unit)
{
    if (auto sale = stock::givenSale(unit))
        return {State::None, std::move(sale)};
    if (!stock::needsSearch(unit))
        return {};
    const QString key = stock::traceKey(unit);
    if (const auto it = m_traces.constFind(key); it != m_traces.cend() && !m_cutShort.contains(key))
        return *it;
    m_cutShort.remove(key);
    m_traces.insert(key, Trace{State::Finding, std::nullopt});
    ++m_searches;
    _findSale(key, unit);
    // The search may have ended at once, from replies kept for other phones.
    return m_traces.value(key);
}

TraceBook::Trace TraceBook::known(const json::object &unit) const
{
    if (auto sale = stock::givenSale(unit))
        return {State::None, std::move(sale)};
    if (!stock::needsSearch(unit))
        return {};
    return m_traces.value(stock::traceKey(unit), Trace{State::Finding, std::nullopt});
}

void TraceBook::forget()
{
    ++m_round;
    m_traces.clear();
    m_cutShort.clear();
    m_replies.clear();
}

QCoro::Task<void> TraceBook::_findSale(QString key, json::object unit)
{
    const std::shared_ptr<bool> alive = m_alive;
    const quint64 round = m_round;
    // Whether the search is to go on: the screen is there and nothing was forgotten since.
    auto current = [&] { return *alive && m_round == round; };
    std::optional<json::object> found;
    bool failed = false;
    // The ids of the first sales of a list, to be read in full.
    auto idsOf = [](const QList<json::object> &rows, int most) {
        QList<json::value> ids;
        for (const json::object &row : rows) {
            if (ids.size() >= most)
                break;
            if (const json::value *id = json::first(row, {"id"}))
                ids << *id;
        }
        return ids;
    };

    bool ended = false;
    // 1. The sales the server finds for the IMEI; a hit counts only when it names the phone.
    json::object byImei;
    byImei["q"] = json::js(stock::imeiOf(unit));
    const Reply hits = co_await _get(QStringLiteral("/sales"), byImei);
    if (!current())
        co_return;
    failed = !hits;
    const auto hitRows = hits ? stock::saleRows(*hits) : std::nullopt;
    if (!hitRows) {
        ended = true;
    } else if (!hitRows->isEmpty()) {
        const Details details = co_await _details(idsOf(*hitRows, stock::searchHitsChecked));
        if (!current())
            co_return;
        failed = failed || details.failed;
        found = stock::pickHit(details.records, unit);
    }

    // 2. Otherwise the sales since the phone was bought.
    if (!found && !ended) {
        const json::object purchase = stock::purchaseOf(unit);
        json::object since;
        since["from"] = json::js(common::str(purchase, "bill_date"));
        const Reply dated = co_await _get(QStringLiteral("/sales"), since);
        if (!current())
            co_return;
        failed = failed || !dated;
        // Only a map with a list of sales counts here.
        if (dated && dated->is_object()) {
            if (const auto rows = stock::saleRows(*dated)) {
                const Details details = co_await _details(idsOf(*rows, stock::datedSalesChecked));
                if (!current())
                    co_return;
                failed = failed || details.failed;
                found = stock::pickSale(details.records, unit);
            }
        }
    }

    m_traces.insert(key, found ? Trace{State::Found, found} : Trace{State::NotFound, {}});
    if (!found && failed)
        m_cutShort.insert(key);
    Q_EMIT traced(key);
}

QCoro::Task<TraceBook::Details> TraceBook::_details(QList<json::value> ids)
{
    const std::shared_ptr<bool> alive = m_alive;
    // All asked for at once; each waits for a free request of its own.
    std::vector<QCoro::Task<Reply>> reads;
    reads.reserve(size_t(ids.size()));
    for (const json::value &id : ids)
        reads.push_back(_get(QStringLiteral("/sales/") + Api::seg(id), {}));
    Details out;
    for (auto &read : reads) {
        const Reply reply = co_await std::move(read);
        out.failed = out.failed || !reply;
        out.records << (reply ? stock::saleDetail(*reply) : std::nullopt);
    }
    if (!*alive)
        co_return {};
    co_return out;
}

QCoro::Task<TraceBook::Reply> TraceBook::_get(QString path, json::object query)
{
    const std::shared_ptr<bool> alive = m_alive;
    const quint64 round = m_round;
    // A request of an earlier round is never joined by a later one: after forget() every
    // search asks the server anew.
    const QString key = QString::number(round) + u' ' + requestKey(path, query);
    if (const auto kept = m_replies.constFind(key); kept != m_replies.cend())
        co_return *kept;
    if (const auto going = m_waits->onTheirWay.constFind(key);
        going != m_waits->onTheirWay.cend()) {
        const async::Completion<Reply> joined = *going;
        co_return co_await joined;
    }
    const async::Completion<Reply> done;
    m_waits->onTheirWay.insert(key, done);
    Reply reply;
    const bool go = co_await _slot();
    if (!*alive) {
        done.complete(std::nullopt);
        co_return std::nullopt;
    }
    if (go && m_round != round) {
        // Forgotten while it waited for a request: nothing goes out for it.
        m_waits->onTheirWay.remove(key);
        _release();
    } else if (go) {
        ++m_sent;
        try {
            reply = co_await Api::get(path, query);
        } catch (...) {
            // A failed request counts as no answer; it is not kept, so another phone may ask
            // again.
            reply = std::nullopt;
        }
        if (*alive) {
            if (reply && m_round == round)
                m_replies.insert(key, *reply);
            m_waits->onTheirWay.remove(key);
            _release();
        }
    } else {
        m_waits->onTheirWay.remove(key);
    }
    done.complete(reply);
    co_return reply;
}

QCoro::Task<bool> TraceBook::_slot()
{
    const std::shared_ptr<bool> alive = m_alive;
    if (!ownerOpen())
        co_return false;
    if (m_inFlight < m_max) {
        ++m_inFlight;
        m_peak = std::max(m_peak, m_inFlight);
        co_return true;
    }
    const async::Completion<bool> turn;
    m_waits->forSlot.push_back(turn);
    // Whoever hands over the turn has counted this request as on its way.
    const bool go = co_await turn;
    co_return go &&*alive;
}

void TraceBook::_release()
{
    --m_inFlight;
    if (!ownerOpen()) {
        auto waiting = std::exchange(m_waits->forSlot, {});
        for (const auto &turn : waiting)
            turn.complete(false);
        return;
    }
    while (m_inFlight < m_max && !m_waits->forSlot.empty()) {
        const async::Completion<bool> turn = m_waits->forSlot.front();
        m_waits->forSlot.pop_front();
        ++m_inFlight;
        m_peak = std::max(m_peak, m_inFlight);
        turn.complete(true);
    }
}

bool TraceBook::ownerOpen() const
{
    // A book without a screen (a bench, a test) is always open.
    if (m_owner.isNull())
        return parent() == nullptr;
    return nav::isOpen(m_owner);
}

QString TraceBook::requestKey(const QString &path, const json::object &query)
{
    return path + u'?' + QString::fromUtf8(json::serialize(query));
}
