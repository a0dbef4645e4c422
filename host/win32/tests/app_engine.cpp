// The engine adapter of the program built on the stand-in application (standin_app/): it calls
// into the application library where and in the order that the Qt adapter (qt/qt_engine.cpp)
// calls into the real one: initialise the application with the entry arguments, ask for the
// server address check, then make the root view the engine's view. The rest is the plain
// Win32 needed to show that view on its first frame.

#include <windows.h>

#include <shellscalingapi.h>

#include <memory>
#include <string>
#include <vector>

#include "../engine.h"
#include "../plugins.h"
#include "report.h"
#include "standin_app/config.h"
#include "standin_app/main.h"

namespace engine {

// Created by RegistrarForPlugin and marked by the matching *PluginRegister function.
struct PluginRegistrar {
    std::string name;
    bool registered = false;
};

// next_frame and next_frame_data hold a one-shot callback. drawFrame clears it before running it.
struct Engine {
    std::unique_ptr<Application> application;
    void (*next_frame)(void *) = nullptr;
    void *next_frame_data = nullptr;
    std::vector<std::unique_ptr<PluginRegistrar>> registrars;
};

struct View {
    // A hidden window of the engine's own that holds the view until the host takes it; it also
    // receives the engine's frame messages.
    HWND holder = nullptr;
    std::unique_ptr<VelmoraApp> root;
};

struct ViewController {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<View> view;
};

namespace {

constexpr wchar_t kHolderClass[] = L"VelmoraStandInAppHolder";
// A private message that ForceRedraw posts to the holder. The drawing then happens later, from the
// message loop, in holderProcedure.
constexpr UINT kDrawFrame = WM_APP + 1;

// Gives the holder's window procedure a way to reach the controller, since the procedure has no
// other link to it. It is set only when CreateViewController builds a complete view, and cleared
// on release.
ViewController *g_controller = nullptr;

void drawFrame()
{
    if (!g_controller || !g_controller->view)
        return;
    HWND root = g_controller->view->root->window();
    InvalidateRect(root, nullptr, TRUE);
    Engine *engine = g_controller->engine.get();
    // Without a pending callback the function returns here, so the test reports below are written
    // only on a frame that runs one.
    if (!engine->next_frame)
        return;
    auto callback = engine->next_frame;
    void *data = engine->next_frame_data;
    // Both fields are cleared before the call, so a callback that registers a new one through
    // SetNextFrameCallback keeps it.
    engine->next_frame = nullptr;
    engine->next_frame_data = nullptr;
    callback(data);

    // By this point the host has moved the view into its main window, so the root ancestor is that
    // main window's frame. The report shows whether the frame is visible and the class of its
    // first child.
    HWND top = GetAncestor(root, GA_ROOT);
    standin::report("shown", top && IsWindowVisible(top) ? "1" : "0");
    wchar_t name[64] = L"";
    // The 64-unit buffer matches the size passed in; a longer class name is cut short.
    GetClassNameW(GetWindow(top, GW_CHILD), name, 64);
    standin::report("content", standin::narrow(name));
    // The close is posted rather than sent, so WM_CLOSE arrives only after this frame message has
    // been handled.
    if (standin::planned(L"close-after-first-frame"))
        PostMessageW(top, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK holderProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == kDrawFrame) {
        drawFrame();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

HWND createHolder(int width, int height)
{
    // The class is registered once per process. The window is WS_POPUP without WS_VISIBLE, so it
    // stays hidden.
    static bool registered = false;
    if (!registered) {
        WNDCLASSW holder_class{};
        holder_class.lpfnWndProc = holderProcedure;
        holder_class.hInstance = GetModuleHandleW(nullptr);
        holder_class.lpszClassName = kHolderClass;
        RegisterClassW(&holder_class);
        registered = true;
    }
    return CreateWindowExW(0, kHolderClass, L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

} // namespace

// Follows the same order as the Qt adapter: initialise, then the server check, then the root view.
// When the server is refused or the holder cannot be created, the controller has an engine but no
// view, so ControllerView returns null.
ViewController *CreateViewController(int width, int height, const Project &project)
{
    auto controller = std::make_unique<ViewController>();
    auto engine = std::make_unique<Engine>();
    engine->application = std::make_unique<Application>(Application{project.entry_arguments});
    VelmoraApp::initialise(*engine->application);

    const config::ServerChoice server = config::server();
    if (!server.error.empty()) {
        controller->engine = std::move(engine);
        return controller.release();
    }

    auto view = std::make_unique<View>();
    view->holder = createHolder(width, height);
    if (!view->holder) {
        controller->engine = std::move(engine);
        return controller.release();
    }
    // The holder is the root's parent. The root is 0,0 and width by height, like the holder.
    view->root = std::make_unique<VelmoraApp>(view->holder, width, height);

    controller->engine = std::move(engine);
    controller->view = std::move(view);
    g_controller = controller.get();
    return controller.release();
}

void ReleaseViewController(ViewController *controller)
{
    if (!controller)
        return;
    // The global is cleared first, so a kDrawFrame message still in the queue finds no controller
    // and does nothing.
    if (g_controller == controller)
        g_controller = nullptr;
    if (controller->view) {
        // The root is released while its parent holder still exists, and only then is the holder
        // destroyed.
        controller->view->root.reset();
        if (controller->view->holder)
            DestroyWindow(controller->view->holder);
    }
    delete controller;
}

Engine *ControllerEngine(ViewController *controller)
{
    return controller->engine.get();
}

View *ControllerView(ViewController *controller)
{
    return controller->view.get();
}

HWND ViewWindow(View *view)
{
    return view->root->window();
}

std::optional<LRESULT> OfferWindowMessage(ViewController *, HWND, UINT, WPARAM, LPARAM)
{
    return std::nullopt;
}

void ForceRedraw(ViewController *controller)
{
    // With no view nothing is posted, so a pending next-frame callback never runs.
    if (controller->view && controller->view->holder)
        PostMessageW(controller->view->holder, kDrawFrame, 0, 0);
}

void ReloadSystemFonts(Engine *)
{
}

void SetNextFrameCallback(Engine *engine, void (*callback)(void *), void *user_data)
{
    engine->next_frame = callback;
    engine->next_frame_data = user_data;
}

PluginRegistrar *RegistrarForPlugin(Engine *engine, const char *plugin_name)
{
    engine->registrars.push_back(std::make_unique<PluginRegistrar>(PluginRegistrar{plugin_name}));
    return engine->registrars.back().get();
}

UINT MonitorDpi(HMONITOR monitor)
{
    UINT dpi_x = 0;
    UINT dpi_y = 0;
    if (SUCCEEDED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y)) && dpi_x)
        return dpi_x;
    // USER_DEFAULT_SCREEN_DPI is 96 and is used when the monitor query fails or reports 0.
    return USER_DEFAULT_SCREEN_DPI;
}

void ResyncOutputStreams()
{
}

} // namespace engine

extern "C" {
// Each registration only sets the flag; no further work is done here.
void FileSelectionPluginRegister(engine::PluginRegistrar *registrar)
{
    registrar->registered = true;
}
void PushCorePluginRegister(engine::PluginRegistrar *registrar)
{
    registrar->registered = true;
}
void PrintingPluginRegister(engine::PluginRegistrar *registrar)
{
    registrar->registered = true;
}
void LinkLauncherPluginRegister(engine::PluginRegistrar *registrar)
{
    registrar->registered = true;
}
}
