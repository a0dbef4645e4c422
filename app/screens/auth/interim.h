#pragma once
// Small stand-ins for the shared page frame (app bar, one-shot loader, error view) used by the
// sign-in and information screens until the shared components are in place.

#include "json.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>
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

namespace interim {

// The navy header above the sign-in card, with a back button on the code step.
class Hero final : public QWidget {
    Q_OBJECT
public:
    Hero(int topInset, bool otpStep, std::function<void()> onBack, QWidget *parent = nullptr);
    void setOtpStep(bool otpStep);
    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override { return {412, m_topInset + 6 + 44 + 120 + 54 + 38 + 78}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_topInset;
    QWidget *m_back;
};

} // namespace interim

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QComboBox;

namespace interim {

// A labelled text field with its error under the box.
class Field final : public QWidget {
    Q_OBJECT
public:
    explicit Field(const QString &label, int maxLines = 1, QWidget *parent = nullptr);
    Field *setRequired(bool required);
    Field *setError(const QString &error);
    Field *setMaxLength(int n);
    Field *setDigitsOnly(int maxDigits);
    QString text() const;
    void setText(const QString &text);
    QString errorText() const;
    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *textEdit() const { return m_multi; }

private:
    QLabel *m_error;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
};

// The state drop-down: one item per state of the lookup lists.
class StateDrop final : public QWidget {
    Q_OBJECT
public:
    StateDrop(const QString &label, const QString &value,
              std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    void setError(const QString &error);
    QString errorText() const;
    QComboBox *combo() const { return m_combo; }

private:
    QComboBox *m_combo;
    QLabel *m_error;
};

// The shop-logo chooser: a preview and a "Shop logo" button, the error under it.
class LogoPicker final : public QWidget {
    Q_OBJECT
public:
    LogoPicker(std::optional<QString> file, std::function<void(QString)> onPicked,
               QWidget *parent = nullptr);
    void setFile(std::optional<QString> file);
    void setError(const QString &error);
    QString errorText() const;

private:
    QLabel *m_preview;
    QLabel *m_error;
};

} // namespace interim
