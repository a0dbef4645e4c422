// What the host window needs of the UI engine's desktop embedding library, and nothing more.
//
// The host is written against these operations only. The program links the implementation
// that runs the Velmora application (qt/qt_engine.cpp); the host's tests link a stand-in
// (tests/standin_engine.cpp) that records what it is asked.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where the engine finds the application and its data. Built from one project folder; the
// paths inside it are joined with a backslash.
struct Project {
    explicit Project(const std::wstring &folder)
        : assets_path(folder + L"\\assets"), icu_data_path(folder + L"\\icudtl.dat"),
          app_library_path(folder + L"\\app.so")
    {
    }

    std::wstring assets_path;
    std::wstring icu_data_path;
    std::wstring app_library_path;
    // Empty: the application library's default entry.
    std::string entry_point;
    // Handed to the application's entry as they are, UTF-8.
    std::vector<std::string> entry_arguments;
};

// Opaque handles owned by the engine library.
struct ViewController;
struct Engine;
struct View;
struct PluginRegistrar;

// A controller that owns an engine started from `project` and one view of the given size in
// physical pixels. Null when nothing could be set up; a controller without an engine or a view
// is a failed set-up as well.
ViewController *CreateViewController(int width, int height, const Project &project);
// The view and the engine end with their controller.
void ReleaseViewController(ViewController *controller);
Engine *ControllerEngine(ViewController *controller);
View *ControllerView(ViewController *controller);
// A child window that can be re-parented, moved and focused.
HWND ViewWindow(View *view);
// Offers a message of the top-level window to the engine first. A result means the engine
// handled it and that result is the message's result.
std::optional<LRESULT> OfferWindowMessage(ViewController *controller, HWND window, UINT message,
                                          WPARAM wparam, LPARAM lparam);
// Schedules a new frame.
void ForceRedraw(ViewController *controller);

void ReloadSystemFonts(Engine *engine);
// Runs `callback(user_data)` once, after the next frame has been drawn.
void SetNextFrameCallback(Engine *engine, void (*callback)(void *), void *user_data);
PluginRegistrar *RegistrarForPlugin(Engine *engine, const char *plugin_name);

// Dots per inch of a monitor (96 is 100 %).
UINT MonitorDpi(HMONITOR monitor);
// Has the engine pick up standard output and error again after they were pointed at a new
// console.
void ResyncOutputStreams();

} // namespace engine
