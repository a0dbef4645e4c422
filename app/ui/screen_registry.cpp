#include "ui/screen_registry.h"

#include "base/format.h"
#include "ui/nav.h"

#include <QWidget>

namespace registry {

namespace {

QHash<QString, Factory> &table()
{
    static QHash<QString, Factory> t;
    return t;
}

Unavailable &unavailablePage()
{
    static Unavailable u;
    return u;
}

} // namespace

void install(QHash<QString, Factory> t, Unavailable unavailable)
{
    table() = std::move(t);
    unavailablePage() = std::move(unavailable);
}

bool available(const QString &name)
{
    return table().contains(name);
}

QWidget *screen(const QString &name, const Args &args, const QString &title)
{
    if (const Factory f = table().value(name))
        if (QWidget *w = f(args))
            return w;
    if (unavailablePage())
        return unavailablePage()(title, flag(args, "embedded"));
    // Only before start-up has filled the table: an empty page still beats no page.
    auto *blank = new QWidget();
    blank->setObjectName(QStringLiteral("UnavailableScreen"));
    return blank;
}

QCoro::Task<json::value> open(QWidget *context, QString name, Args args, QString title)
{
    co_return co_await nav::push(context, screen(name, args, title));
}

bool flag(const Args &args, std::string_view key)
{
    const json::value *v = json::at(args, key);
    return v && v->is_bool() && v->get_bool();
}

QString text(const Args &args, std::string_view key)
{
    return common::str(args, key);
}

int number(const Args &args, std::string_view key)
{
    return int(common::numOf(args, key));
}

} // namespace registry
