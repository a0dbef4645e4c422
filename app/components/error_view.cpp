/*
 * Builds a column with stretch above and below, so the icon, message and Retry button sit centred
 * together. The message comes from the exception through messageOf. Retry calls the given
 * callback.
 */
#include "components/error_view.h"

#include "components/ui.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ErrorView::ErrorView(std::exception_ptr error, std::function<void()> retry, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("errorView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    column->addStretch();
    column->addWidget(
        ui::iconLabel(QStringLiteral("cloud_off"), 48, QColor(theme::disabledMuted), this), 0,
        Qt::AlignHCenter);
    m_text = ui::label(messageOf(error), theme::Text::Item, QColor(theme::ink), this);
    m_text->setObjectName(QStringLiteral("errorText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    column->addSpacing(4);
    m_retry = new QPushButton(QStringLiteral("Retry"), this);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setMinimumWidth(120);
    connect(m_retry, &QPushButton::clicked, this, [retry] {
        // A retry that was passed empty makes the button do nothing.
        if (retry)
            retry();
    });
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch();
}

QString ErrorView::messageOf(std::exception_ptr error)
{
    // A null exception pointer gets the generic message.
    if (!error)
        return QStringLiteral("Something went wrong.");
    // The exception is thrown again so its type can be tested. A std::exception shows its what()
    // text, decoded as UTF-8. Any other type falls through to the generic message.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) { // a server failure's text is its message

        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Something went wrong.");
}

QString ErrorView::message() const
{
    return m_text->text();
}
