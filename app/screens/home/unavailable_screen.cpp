/*
 * Lays out a placeholder page. An app bar titled with the given title comes first unless the page
 * is embedded. Below it is a padded column holding an inbox icon, the title and the fixed message.
 */
#include "screens/home/unavailable_screen.h"

#include "components/icons.h"
#include "components/ui.h"
#include "components/v_app_bar.h"
#include "ui/theme.h"

#include <QLabel>
#include <QVBoxLayout>

UnavailableScreen::UnavailableScreen(QString title, bool embedded, QWidget *parent)
    : QWidget(parent), m_title(std::move(title))
{
    setObjectName(QStringLiteral("UnavailableScreen"));
    setProperty("page", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (!embedded)
        outer->addWidget(new VAppBar(m_title, {}, this));
    auto *body = new QVBoxLayout();
    body->setContentsMargins(24, 24, 24, 24);
    body->setSpacing(10);
    // Stretches of 2 above and 3 below put two fifths of the spare height over the block and three
    // fifths under it. The block therefore sits a little above centre.
    body->addStretch(2);
    auto *icon = ui::iconLabel(QStringLiteral("inbox"), 56, QColor(theme::muted), this);
    body->addWidget(icon, 0, Qt::AlignHCenter);
    auto *heading = ui::label(m_title, theme::Text::Title, QColor(theme::ink), this);
    heading->setObjectName(QStringLiteral("unavailableTitle"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    body->addWidget(heading);
    // The text comes from message(), so the wording lives in one place for any code that reads it.
    auto *text = ui::label(message(), theme::Text::Body, QColor(theme::muted), this);
    text->setObjectName(QStringLiteral("unavailableText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    body->addWidget(text);
    body->addStretch(3);
    outer->addLayout(body, 1);
}

QString UnavailableScreen::message()
{
    return QStringLiteral("Not available in this version yet");
}
