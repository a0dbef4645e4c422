/*
 * Looks up screens by name in a table that install() replaces as a whole, and stamps every page it
 * hands out with the name and the serialized arguments it was made for, so that nameOf() and
 * madeAs() can recognise it later. screen() falls back first to the installed "not available"
 * page, then to a bare widget. open() pushes whatever screen() returns onto the navigation stack.
 */
#include "ui/screen_registry.h"

#include "base/format.h"
#include "ui/nav.h"

#include <QWidget>

namespace registry {

namespace {

// Function-local statics, so the table and the fallback page exist on first use, even when asked
// before install().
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

const char *const kName = "registryName";
const char *const kArgs = "registryArgs";

// Marks the page with what it was made for, so that a shell can tell its own pages.
QWidget *stamped(QWidget *page, const QString &name, const Args &args)
{
    page->setProperty(kName, name);
    page->setProperty(kArgs, json::serialize(args));
    return page;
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
    // A name missing from the table gives an empty Factory from value(), and a factory may return
    // null for these arguments; both fall through to the "not available" page.
    if (const Factory f = table().value(name))
        if (QWidget *w = f(args))
            return stamped(w, name, args);
    if (unavailablePage())
        return stamped(unavailablePage()(title, flag(args, "embedded")), name, args);
    // Only before start-up has filled the table: an empty page still beats no page.
    auto *blank = new QWidget();
    blank->setObjectName(QStringLiteral("UnavailableScreen"));
    return stamped(blank, name, args);
}

QString nameOf(const QWidget *page)
{
    return page ? page->property(kName).toString() : QString();
}

bool madeAs(const QWidget *page, const QString &name, const Args &args)
{
    if (nameOf(page) != name)
        return false;
    // A page with the right name whose stored arguments do not parse to a JSON object counts as
    // not made for these arguments.
    const json::value made = json::parse(page->property(kArgs).toByteArray());
    return made.is_object() && made.as_object() == args;
}

QCoro::Task<json::value> open(QWidget *context, QString name, Args args, QString title)
{
    co_return co_await nav::push(context, screen(name, args, title));
}

bool flag(const Args &args, std::string_view key)
{
    const json::value *v = json::at(args, key);
    // Only a JSON true counts: a missing key, the string "true" or the number 1 all give false.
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
