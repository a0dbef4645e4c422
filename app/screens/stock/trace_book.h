#pragma once
// The sales found for the phones of one IMEI list, kept until the list is loaded again.
// A phone card asks the book for its phone's sale; the first card that asks starts the search,
// and every later card of the same phone (the card built again as it comes back into view) gets
// the kept result without a request. forget() starts over: every reload of the list (F5, the
// refresh button, Retry, a new search text, another status) calls it, so a phone that showed
// "Invoice not found" is looked for again once its sale may have been entered.
//
// The search (for a phone that has left stock and whose record names no sale):
// 1. GET /sales with "q" = IMEI 1. Of its hits, the first 3 are read in full (GET
//    /sales/<id>): a hit that holds the phone on a line is its sale (stock::pickSale), else
//    one that names it anywhere, in a return or replacement record too (stock::pickHit).
// 2. When none does, GET /sales with "from" = the purchase's bill date (no query without one),
//    and the first 15 of those sales are read in full and judged by their lines.
// Every answer is kept until forget(), so a sale read for one phone is not read again for
// another, and two phones bought on the same day share the dated list. One phone costs at most
// 20 requests (two lists, 3 hits, 15 dated sales), most phones 2.
//
// At most `maxRequests` requests of the book are on their way at once (4 by default); the rest
// wait in the order they were asked for, so the cards at the top of the list are served first.
// Failures are silent: a request that fails counts as no answer, and a search that finds
// nothing ends with the sale not found. Only answers are kept, never failures: a search that
// came to nothing because a request failed is made again by the next card of that phone (the
// card built again, F5). Nothing is sent once the screen that owns the book has closed.

#include "base/json.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

class TraceBook : public QObject {
    Q_OBJECT
public:
    explicit TraceBook(QWidget *owner, int maxRequests = 4);
    ~TraceBook() override;

    enum class State {
        None,     // nothing to look for (in stock, a sale in the record, no IMEI 1)
        Finding,  // the search is running or waiting for a free request
        Found,    // a sale that holds the phone
        NotFound, // the search ended without one
    };
    struct Trace {
        State state = State::None;
        std::optional<json::object> sale; // the record's own sale, or the one found
    };

    // The sale of a phone for its card. Starts the search the first time a phone that needs
    // one is asked for, and again after a search that a failure cut short; otherwise answers
    // from what is kept.
    Trace trace(const json::object &unit);
    // What is known of the phone now, without starting a search.
    Trace known(const json::object &unit) const;
    // Forgets every sale found and every answer kept: the next card of each phone searches
    // again, with requests of its own. Searches still running end without a word and send
    // nothing more; their answers are not kept.
    void forget();

    int maxRequests() const { return m_max; }
    // Requests sent so far, on their way now, and the most that were on their way at once.
    int requestsSent() const { return m_sent; }
    int inFlight() const { return m_inFlight; }
    int peakInFlight() const { return m_peak; }
    // Searches started so far.
    int searches() const { return m_searches; }

Q_SIGNALS:
    // The search for the phone of this key (stock::traceKey) has ended.
    void traced(const QString &key);

private:
    using Reply = std::optional<json::value>; // nullopt: the request failed

    QCoro::Task<void> _findSale(QString key, json::object unit);
    // The details of sales by id, read at once (each as its own request, within the limit);
    // `failed` tells whether any request failed.
    struct Details {
        QList<std::optional<json::object>> records;
        bool failed = false;
    };
    QCoro::Task<Details> _details(QList<json::value> ids);
    // A GET answered from what is kept, or joined to the same request on its way, or sent.
    QCoro::Task<Reply> _get(QString path, json::object query);
    // Waits for a free request; false when the book is closing or its screen has closed.
    QCoro::Task<bool> _slot();
    void _release();
    bool ownerOpen() const;
    static QString requestKey(const QString &path, const json::object &query);

    QPointer<QWidget> m_owner;
    int m_max;
    int m_inFlight = 0;
    int m_peak = 0;
    int m_sent = 0;
    int m_searches = 0;
    quint64 m_round = 0; // raised by forget(): answers of an earlier round are not kept
    QHash<QString, Trace> m_traces;
    QSet<QString> m_cutShort; // searches that ended without a sale after a failed request
    QHash<QString, json::value> m_replies; // kept answers
    // Requests being answered (by request key) and searches waiting for a free request.
    struct Waits;
    std::unique_ptr<Waits> m_waits;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
