/*
 * Gives other areas the parties list pushed in pick mode, awaited for the chosen record, and the
 * party card's round link button.
 */
#include "screens/parties/links.h"

#include "screens/parties/parties_screen.h"
#include "ui/nav.h"

namespace parties {

QCoro::Task<json::value> pick(QWidget *context, QString kind)
{
    co_return co_await nav::push(context, new PartiesScreen(std::move(kind), true));
}

QWidget *linkButton(const QString &icon, const QColor &colour, const QString &link,
                    const QString &name)
{
    return PartyCard::round(icon, colour, link, name);
}

} // namespace parties
