#include "fixtures_shops.h"

#include "fixtures.h"

#include <map>

namespace demo {

namespace {

struct Registered {
    QString mobile;
    json::object profile;
};

std::map<QString, Registered> &registered()
{
    static std::map<QString, Registered> shops;
    return shops;
}

} // namespace

QString shopKey(const fake::Request &request)
{
    const QByteArray auth = request.header("authorization");
    if (!auth.startsWith("Bearer "))
        return QString::fromLatin1(demoToken);
    return QString::fromUtf8(auth.mid(7));
}

bool isDemoShop(const QString &key)
{
    return key == QLatin1String(demoToken);
}

QString registerShop(const QString &mobile, json::object profile)
{
    const int id = int(registered().size()) + 2;
    const QString token = QStringLiteral("demo-shop-%1-token").arg(id);
    profile["id"] = id;
    registered()[token] = Registered{mobile, std::move(profile)};
    return token;
}

std::optional<json::object> profileOf(const QString &key)
{
    if (isDemoShop(key))
        return shop();
    const auto it = registered().find(key);
    if (it == registered().end())
        return std::nullopt;
    return it->second.profile;
}

QString tokenOfMobile(const QString &mobile)
{
    for (const auto &[token, shop] : registered())
        if (shop.mobile == mobile)
            return token;
    return QString();
}

} // namespace demo
