#pragma once
// A RecordModel that the server fills page by page: GET path with the owner's parameters,
// "q" (the search text, when not empty) and "page" from 1. A bare list reply is the whole list;
// a map gives its "data" and its "current_page" and "last_page". Views ask for the next page
// through canFetchMore/fetchMore (a table does when its end comes into sight); reload() starts
// over.
//
// Every request carries the generation of the query it belongs to; a reply to an older query is
// dropped, so the rows always belong to the latest query. A failed later page keeps the rows
// and is not asked for again until allowRetry() (the user scrolls again).

#include "base/json.h"
#include "base/record_model.h"

#include <QPointer>
#include <exception>
#include <qcoro/qcorotask.h>

class QWidget;

class PagedModel : public table::RecordModel {
    Q_OBJECT
public:
    PagedModel(QString path, json::object params, table::Columns columns,
               QObject *parent = nullptr);

    // Replies count only while the screen holding this widget is open.
    void setOwner(QWidget *owner)
    {
        m_owner = owner;
        m_hasOwner = owner != nullptr;
    }

    // Starts over: clears the rows and loads page 1; completes when it arrived or failed.
    QCoro::Task<void> reload();
    // Loads the next page (force: even when the last page was reached).
    QCoro::Task<void> _more(bool force = false);

    // New path and parameters; true when they differ from the current ones (the owner then
    // reloads). The search text is kept.
    bool setQuery(const QString &path, const json::object &params);
    QString path() const { return m_path; }
    const json::object &params() const { return m_params; }
    QString q() const { return m_q; }
    // The search text (trimmed); setting it does not reload.
    void setQ(const QString &q) { m_q = q.trimmed(); }

    bool hasStarted() const { return m_started; }
    int page() const { return m_page; }
    int lastPage() const { return m_lastPage; }
    bool isLoading() const { return m_loading; }
    std::exception_ptr error() const { return m_error; }
    // Lets the page that failed be asked for again.
    void allowRetry() { m_retryHeld = false; }

    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

Q_SIGNALS:
    // Loading started or ended, or the error changed.
    void stateChanged();
    // Every page request that ends; current is false when its reply was dropped because a
    // newer query had started.
    void pageFinished(bool current);

private:
    QString m_path;
    json::object m_params;
    QString m_q;
    QPointer<QWidget> m_owner;
    bool m_hasOwner = false;
    int m_page = 0;
    int m_lastPage = 1;
    bool m_loading = false;
    bool m_started = false;
    bool m_retryHeld = false;
    std::exception_ptr m_error;
    quint64 m_generation = 0;
};
