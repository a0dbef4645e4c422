// The platform plugins the host registers with the engine, each entered through one
// registration function that takes the plugin's registrar.
#pragma once

#include "engine.h"

namespace plugins {

// The names the engine tells the plugins' registrars apart by.
inline constexpr char kFileSelectionName[] = "VelmoraFileSelectionPlugin";
inline constexpr char kPushCoreName[] = "VelmoraPushCorePlugin";
inline constexpr char kPrintingName[] = "VelmoraPrintingPlugin";
inline constexpr char kLinkLauncherName[] = "VelmoraLinkLauncherPlugin";

} // namespace plugins

extern "C" {
void FileSelectionPluginRegister(engine::PluginRegistrar *registrar);
// The push-messaging core lives inside the program, which exports its registration function.
__declspec(dllexport) void PushCorePluginRegister(engine::PluginRegistrar *registrar);
void PrintingPluginRegister(engine::PluginRegistrar *registrar);
void LinkLauncherPluginRegister(engine::PluginRegistrar *registrar);
}
