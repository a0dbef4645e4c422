#pragma once
// Loads one value and shows it: the loading animation until the first data arrives, an error
// view with "Retry" when the load failed and nothing was shown yet, otherwise the builder's
// content. A reload keeps the content on screen, also when it fails. F5 (and a refresh button
// the screen may put in its app bar) runs the same reload as pull-to-refresh would.

#include "base/json.h"

#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

class Loader : public QWidget {
    Q_OBJECT
public:
    using Load = std::function<QCoro::Task<json::value>()>;
    using Builder = std::function<QWidget *(QWidget *context, const json::value &data,
                                            std::function<void()> reload)>;

    Loader(Load load, Builder builder, QWidget *parent = nullptr);

    // Loads again; the data shown stays until the new data is there.
    QCoro::Task<void> reload();

    const json::value &data() const;
    // The same value, shared: a reader that may outlive this load (a document made on another
    // thread, a list that reads rows where they are) keeps it alive without copying it.
    std::shared_ptr<const json::value> shared() const { return m_data; }
    // Hands the loaded data over to the builder calling it, which then owns the only copy: the
    // loader keeps none (data() is null) but still counts as holding data, so a reload keeps the
    // view on screen as it does otherwise. For replies of many thousands of records. (Copied
    // only when a reader still shares it.)
    json::value takeData();
    std::exception_ptr error() const { return m_error; }
    bool isLoading() const { return m_loading; }
    // The builder's view, the error view or the loading animation, whichever shows.
    QWidget *view() const { return m_view; }

Q_SIGNALS:
    // Each load that ends and still counts (an older load overtaken by a newer one does not).
    void finished();

protected:
    void showEvent(QShowEvent *) override;
    void keyPressEvent(QKeyEvent *) override;

private:
    void rebuild(bool dataChanged);
    void setView(QWidget *w);

    Load m_load;
    Builder m_builder;
    std::shared_ptr<json::value> m_data;
    bool m_handedOver = false; // the builder took the data
    std::exception_ptr m_error;
    bool m_loading = true;
    bool m_started = false;
    quint64 m_generation = 0;
    QVBoxLayout *m_layout;
    QWidget *m_view = nullptr;
    enum class Shown { None, Loading, Error, Content } m_shown = Shown::None;
};
