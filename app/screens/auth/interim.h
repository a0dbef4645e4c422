#pragma once
// Small stand-ins for the shared page frame (app bar, one-shot loader, error view) used by the
// sign-in and information screens until the shared components are in place.

#include "json.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace interim {

class AppBar final : public QFrame {
    Q_OBJECT
public:
    explicit AppBar(const QString &title, QWidget *parent = nullptr);
};

class ErrorView final : public QWidget {
    Q_OBJECT
public:
    ErrorView(std::exception_ptr error, std::function<void()> retry, QWidget *parent = nullptr);
    static QString textOf(std::exception_ptr error);
};

class Loader final : public QWidget {
    Q_OBJECT
public:
    using Load = std::function<QCoro::Task<json::value>()>;
    using Builder = std::function<QWidget *(const json::value &data, std::function<void()> reload)>;
    Loader(Load load, Builder builder, QWidget *parent = nullptr);
    QCoro::Task<void> reload();

protected:
    void showEvent(QShowEvent *) override;

private:
    void rebuild();
    Load m_load;
    Builder m_builder;
    std::optional<json::value> m_data;
    std::exception_ptr m_error;
    bool m_loading = true;
    bool m_started = false;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_view;
};

} // namespace interim
