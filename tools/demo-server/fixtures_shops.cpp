/*
 * Keeps the shops a request can speak for: the demo shop under its fixed token, and shops
 * registered during the run in a map keyed by token, each with its profile. It also collects each
 * area's past steps as its Past object is built, and replays them for the demo shop on the first
 * call to ready.
 */
#include "fixtures_shops.h"

#include "fixtures.h"

#include <algorithm>
#include <map>
#include <set>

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
    // A header without the "Bearer " prefix falls back to the demo shop; otherwise the token is
    // everything after those seven characters.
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
    // Ids start at 2, so the first registered shop gets id 2 and the token demo-shop-2-token.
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

void saveProfile(const QString &key, json::object profile)
{
    if (isDemoShop(key)) {
        saveShop(profile);
        return;
    }
    const auto it = registered().find(key);
    if (it != registered().end()) {
        // The stored id wins over any id the saved profile carries.
        profile["id"] = it->second.profile["id"];
        it->second.profile = std::move(profile);
    }
}

QString tokenOfMobile(const QString &mobile)
{
    for (const auto &[token, shop] : registered())
        if (shop.mobile == mobile)
            return token;
    return QString();
}

namespace {

std::vector<std::function<std::vector<PastStep>()>> &pastSources()
{
    static std::vector<std::function<std::vector<PastStep>()>> sources;
    return sources;
}

} // namespace

Past::Past(std::function<std::vector<PastStep>()> steps)
{
    pastSources().push_back(std::move(steps));
}

void ready(const QString &key)
{
    static std::set<QString> done;
    // The key is marked done before any step runs, so a store that calls ready during the replay
    // returns at once instead of replaying again.
    if (!isDemoShop(key) || !done.insert(key).second)
        return;
    std::vector<PastStep> steps;
    for (const auto &source : pastSources())
        for (PastStep &step : source())
            steps.push_back(std::move(step));
    // The oldest day first; within a day by order, then as each area listed them.
    std::stable_sort(steps.begin(), steps.end(), [](const PastStep &a, const PastStep &b) {
        return a.daysAgo != b.daysAgo ? a.daysAgo > b.daysAgo : a.order < b.order;
    });
    for (const PastStep &step : steps)
        step.run(key);
}

} // namespace demo
