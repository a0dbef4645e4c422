#pragma once
// The shops the demo server knows: the demo shop (Sai Mobiles, with its stock and a history of
// bills) and every shop registered during the run, which starts with no data of its own.
// Requests are told apart by their bearer token.

#include "fake_server.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace demo {

// The shop a request speaks for: its bearer token, or the demo shop's when it carries none.
QString shopKey(const fake::Request &request);
bool isDemoShop(const QString &key);

// A shop registered with the mobile number; its token.
QString registerShop(const QString &mobile, json::object profile);
// The profile of a shop by its token: the demo shop's or a registered one; none for others.
std::optional<json::object> profileOf(const QString &key);
// Keeps a shop's profile as its settings were saved.
void saveProfile(const QString &key, json::object profile);
// The token of the shop registered with the mobile number; "" when none is.
QString tokenOfMobile(const QString &mobile);

// The demo shop's past: its purchase bills, its bills, what came back after them and the last
// stock count, replayed day by day through the operations the routes use, so that its stock,
// its phones and every figure read from them agree the way they would on a real server. Each
// area adds its own steps. A shop registered in the run has no past.
struct PastStep {
    int daysAgo; // counted back from today
    int order;   // within a day: stock in first, then bills, then what came back after them
    std::function<void(const QString &shop)> run;
};
struct Past {
    explicit Past(std::function<std::vector<PastStep>()> steps);
};
// Replays the shop's past the first time any of its records is asked for; every area's store
// calls it before it answers.
void ready(const QString &key);

// The records of kind T that a shop keeps for the run, one set a shop: the shop's past replayed
// first (ready), then made the first time the shop asks and handed to `fillNew` once, where an
// area seeds the demo shop's records.
template <typename T, typename Fill> T &storeFor(const QString &shop, Fill &&fillNew)
{
    static std::map<QString, T> stores;
    ready(shop);
    const auto [it, isNew] = stores.try_emplace(shop);
    if (isNew)
        fillNew(it->second);
    return it->second;
}
template <typename T> T &storeFor(const QString &shop)
{
    return storeFor<T>(shop, [](T &) {});
}

} // namespace demo
