#pragma once
// The demo shop: fixtures and stateful routes installed on a fake server. Each fixtures_*.cpp
// adds its routes through a Registrar, so new areas of the program bring their own data.

#include "fake_server.h"

#include <functional>

namespace demo {

using Installer = std::function<void(fake::FakeServer &)>;

struct Registrar {
    Registrar(int order, Installer installer);
};

// Installs every registered set of routes on the server.
void install(fake::FakeServer &server);
// Makes the server the demo server: every registered route, and no log of the requests, so
// that a day of bills, receipts and ticket files leaves nothing behind but the shop's records.
void serve(fake::FakeServer &server);

// Shared fixture records. The shop record is the one the demo's settings keep: a save through
// POST /settings changes what GET /me and GET /settings answer.
json::object shop();
void saveShop(const json::object &record);
json::object owner();

// An amount as the real server writes it: rounded to paise, whole rupees as integers.
json::value amount(double v);

// The demo sign-in.
inline constexpr const char *demoMobile = "9876543210";
inline constexpr const char *demoCode = "123456";
inline constexpr const char *demoToken = "demo-token";

} // namespace demo
