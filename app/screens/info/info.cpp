/*
 * Helpers for the information pages: a slug-to-look table, opening a page screen, checking links
 * and handing them to the system, a width-capped centring wrapper, and reading the page list and
 * page detail out of server replies.
 */
#include "screens/info/info.h"
#include "ui/theme.h"

#include "screens/info/page_screen.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHash>

namespace info {

Look pageLook(const QString &slug)
{
    // The table is built once, on the first call. A slug not in it falls back to the grey
    // "article" look.
    static const QHash<QString, Look> looks = {
        {QStringLiteral("about"), {QStringLiteral("info"), theme::brand}},
        {QStringLiteral("terms"), {QStringLiteral("gavel"), theme::violet}},
        {QStringLiteral("privacy"), {QStringLiteral("shield"), theme::green}},
        {QStringLiteral("refund-policy"), {QStringLiteral("exchange"), theme::collect}},
        {QStringLiteral("contact"), {QStringLiteral("support"), theme::teal}},
        {QStringLiteral("faq"), {QStringLiteral("quiz"), theme::red}},
    };
    return looks.value(slug, Look{QStringLiteral("article"), theme::muted});
}

QCoro::Task<json::value> openPage(QWidget *context, QString slug, QString title)
{
    // Any exception from the push is swallowed and an empty value returned, so callers awaiting
    // openPage see no failure.
    try {
        co_await nav::push(context, new PageScreen(slug, title));
    } catch (...) {
    }
    co_return json::value();
}

bool isOpenableLink(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // The scheme is compared in lower case, so "HTTPS" passes. A web link also needs a host. A
    // tel: or mailto: link whose path is blank after trimming is refused.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("tel") || scheme == QLatin1String("mailto"))
        return !url.path().trimmed().isEmpty();
    return false;
}

bool openLink(QWidget *context, const QUrl &url)
{
    if (!isOpenableLink(url)) {
        common::toast(context, QStringLiteral("This link cannot be opened"));
        return false;
    }
    // The system's answer is not awaited: a link it cannot open leaves the screen as it is.
    QDesktopServices::openUrl(url);
    return true;
}

QWidget *centred(QWidget *column, int maxWidth)
{
    auto *outer = new QWidget();
    auto *row = new QHBoxLayout(outer);
    row->setContentsMargins(0, 0, 0, 0);
    // The column's stretch of 1000 against 1 on each side gives it nearly all the width up to
    // maxWidth. Past that cap, the two equal stretches split the rest, centring it.
    column->setMaximumWidth(maxWidth);
    row->addStretch(1);
    row->addWidget(column, 1000);
    row->addStretch(1);
    return outer;
}

json::array pageList(const json::value &reply)
{
    const json::value *list = &reply;
    // An object reply without "data" gives an empty list. For example, {"data":[{...},3]} yields
    // one entry, and a "data" that is not an array yields none.
    if (reply.is_object()) {
        list = json::at(reply, "data");
        if (!list)
            return {};
    }
    json::array out;
    if (!list->is_array())
        return out;
    for (const json::value &entry : list->get_array()) {
        if (entry.is_object())
            out.push_back(entry);
    }
    return out;
}

json::object pageDetail(const json::value &reply)
{
    const json::value &page = json::unwrap(reply);
    return page.is_object() ? page.get_object() : json::object{};
}

} // namespace info
