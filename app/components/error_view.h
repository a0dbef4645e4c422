#pragma once
// A failure shown in place of content: a cloud-off icon, the message and "Retry".

#include <QWidget>
#include <exception>
#include <functional>

class QLabel;
class QPushButton;

class ErrorView : public QWidget {
    Q_OBJECT
public:
    ErrorView(std::exception_ptr error, std::function<void()> retry, QWidget *parent = nullptr);

    // The text shown for a failure: the error's own text (a server failure's message).
    static QString messageOf(std::exception_ptr error);

    QString message() const;
    QPushButton *retryButton() const { return m_retry; }

private:
    QLabel *m_text;
    QPushButton *m_retry;
};
