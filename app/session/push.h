#pragma once
// Push messaging. The desktop has no push backend: the background entry only records that it
// ran, and no push token is ever obtained.

#include "base/json.h"

#include <QString>
#include <optional>

namespace Push {
// The push-service token that sign-out sends as "fcm_token" when held; nothing sets it here.
extern std::optional<QString> token;
} // namespace Push

namespace push {
// Entry for messages received in the background: initialises the (absent) backend and returns.
void _background(const json::object &message);
// How many times the background entry has run.
int backgroundRuns();
} // namespace push
