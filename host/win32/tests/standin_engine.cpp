/*
 * Provides the engine functions the host links against, backed by records instead of a renderer.
 * Every call is added to g_record and, through call and report, written as a line to the report
 * file, so tests in this process and tests reading the child's report see the same sequence.
 * CreateViewController reads the plan once, reports the view size, project paths, arguments, DPI
 * awareness, console state and COM apartment, then builds an Engine and a View as the plan allows
 * and keeps the controller in g_controller. ForceRedraw posts kDrawFrame to the view; drawFrame
 * then fires the one-shot next-frame callback, reports the window and may post WM_CLOSE. The
 * standin functions let in-process tests set the plan, read the record and pump messages.
 */
#include "standin_engine.h"

#include <objbase.h>
#include <shellscalingapi.h>

#include <io.h>

#include <cstdio>
#include <memory>

#include "../plugins.h"

namespace {

constexpr wchar_t kViewClass[] = L"VelmoraStandInView";
constexpr wchar_t kHolderClass[] = L"VelmoraStandInHolder";
// Private message posted by ForceRedraw and handled by viewProcedure; it is the only way a frame
// gets drawn.
constexpr UINT kDrawFrame = WM_APP + 1;

standin::Plan g_plan;
standin::Record g_record;
// Set once the plan has been read, and also by reset, so that a plan written through
// standin::plan() in-process is not overwritten by the environment on the next
// CreateViewController.
bool g_plan_from_environment = false;

using standin::environmentValue;
using standin::narrow;
using standin::report;

// Where the host put its window, as the user would see it.
void reportWindow(HWND top)
{
    wchar_t text[256] = L"";
    GetWindowTextW(top, text, 256);
    report("title", narrow(text));
    GetClassNameW(top, text, 256);
    report("class", narrow(text));
    RECT rect{};
    GetWindowRect(top, &rect);
    report("window", std::to_string(rect.left) + " " + std::to_string(rect.top) + " " +
                         std::to_string(rect.right - rect.left) + " " +
                         std::to_string(rect.bottom - rect.top));
    // The tests divide this value by 96 to scale their expected window size.
    report("dpi", std::to_string(GetDpiForWindow(top)));
}

void loadPlanFromEnvironment()
{
    if (g_plan_from_environment)
        return;
    g_plan_from_environment = true;
    const std::wstring plan = environmentValue(standin::kPlanVariable);
    // Plain substring search: a word counts as soon as it appears anywhere in the comma-separated
    // variable.
    g_plan.no_engine = plan.find(L"no-engine") != std::wstring::npos;
    g_plan.no_view = plan.find(L"no-view") != std::wstring::npos;
    g_plan.close_after_first_frame = plan.find(L"close-after-first-frame") != std::wstring::npos;
}

// Both records the call and writes it to the report, so the two views of the call order stay the
// same.
void call(const std::string &what)
{
    g_record.calls.push_back(what);
    report("call", what);
}

} // namespace

namespace engine {

struct Engine {
    void (*next_frame)(void *) = nullptr;
    void *next_frame_data = nullptr;
    std::vector<std::unique_ptr<PluginRegistrar>> registrars;
};

struct View {
    HWND holder = nullptr;
    HWND window = nullptr;
};

struct PluginRegistrar {
    std::string name;
};

struct ViewController {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<View> view;
};

} // namespace engine

namespace {

engine::ViewController *g_controller = nullptr;

void drawFrame(HWND view)
{
    ++g_record.frames_drawn;
    HWND top = GetAncestor(view, GA_ROOT);
    // One entry per frame, true only when the top-level window holding the view was visible at
    // that moment.
    g_record.visible_at_frame.push_back(top && IsWindowVisible(top));
    call("frame");
    if (!g_controller)
        return;
    engine::Engine *engine = g_controller->engine.get();
    if (engine && engine->next_frame) {
        auto callback = engine->next_frame;
        void *data = engine->next_frame_data;
        // The callback is cleared before it runs, so it fires once, and a callback that sets a new
        // one through SetNextFrameCallback keeps it.
        engine->next_frame = nullptr;
        engine->next_frame_data = nullptr;
        callback(data);
        // "shown" and the window lines are written only for a frame that fired a callback, so a
        // program that never reaches its first frame reports none.
        report("shown", top && IsWindowVisible(top) ? "1" : "0");
        if (top)
            reportWindow(top);
        // Closing through WM_CLOSE makes the host shut down the way a user's close would, which
        // the tests expect to end with code 0.
        if (g_plan.close_after_first_frame && top)
            PostMessageW(top, WM_CLOSE, 0, 0);
    }
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case kDrawFrame:
        drawFrame(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(RGB(0x17, 0x49, 0xD6));
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void registerClasses()
{
    // RegisterClassW fails for an already registered class, so registration runs once per process.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    WNDCLASSW view_class{};
    view_class.lpfnWndProc = viewProcedure;
    view_class.hInstance = GetModuleHandleW(nullptr);
    view_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    view_class.lpszClassName = kViewClass;
    RegisterClassW(&view_class);
    WNDCLASSW holder_class{};
    // The holder needs no behaviour of its own, so the default procedure serves it directly.
    holder_class.lpfnWndProc = DefWindowProcW;
    holder_class.hInstance = GetModuleHandleW(nullptr);
    holder_class.lpszClassName = kHolderClass;
    RegisterClassW(&holder_class);
}

void recordPlugin(const char *function, engine::PluginRegistrar *registrar)
{
    // A null registrar is recorded as "(none)" instead of being dereferenced.
    const std::string entry =
        std::string(function) + " " + (registrar ? registrar->name : std::string("(none)"));
    g_record.plugins_registered.push_back(entry);
    call("plugin " + entry);
}

} // namespace

namespace engine {

ViewController *CreateViewController(int width, int height, const Project &project)
{
    loadPlanFromEnvironment();
    ++g_record.controllers_created;
    g_record.view_width = width;
    g_record.view_height = height;
    g_record.project = project;
    call("create");
    report("view", std::to_string(width) + "x" + std::to_string(height));
    report("app", narrow(project.app_library_path));
    report("icu", narrow(project.icu_data_path));
    report("assets", narrow(project.assets_path));
    report("args", std::to_string(project.entry_arguments.size()));
    report("awareness", std::to_string(int(
                            GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()))));
    // GetConsoleCP returns 0 when the process has no console attached.
    report("console", GetConsoleCP() != 0 ? "1" : "0");
    // _get_osfhandle gives INVALID_HANDLE_VALUE for a stream with no handle; a console handle
    // reports FILE_TYPE_CHAR.
    const auto stdout_handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
    const auto stderr_handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr)));
    report("stderr-console",
           stderr_handle != INVALID_HANDLE_VALUE && GetFileType(stderr_handle) == FILE_TYPE_CHAR
               ? "1"
               : "0");
    report("stdout-console",
           stdout_handle != INVALID_HANDLE_VALUE && GetFileType(stdout_handle) == FILE_TYPE_CHAR
               ? "1"
               : "0");
    APTTYPE apartment;
    APTTYPEQUALIFIER qualifier;
    // CoGetApartmentType fails when COM is not initialised on this thread, which is reported as
    // "none".
    report("apartment", SUCCEEDED(CoGetApartmentType(&apartment, &qualifier))
                            ? std::to_string(int(apartment))
                            : std::string("none"));
    for (const std::string &argument : project.entry_arguments)
        report("arg", argument);

    registerClasses();
    auto *controller = new ViewController;
    // The plan can leave out the engine or the view, but a controller is still returned, never
    // null; the host must detect the missing part itself.
    if (!g_plan.no_engine)
        controller->engine = std::make_unique<Engine>();
    if (!g_plan.no_view) {
        controller->view = std::make_unique<View>();
        // The view is born inside a hidden WS_POPUP holder with no parent, so it has an owner
        // window before the host places it anywhere.
        controller->view->holder =
            CreateWindowExW(0, kHolderClass, L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
        controller->view->window = CreateWindowExW(
            0, kViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width, height,
            controller->view->holder, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    // drawFrame and the standin helpers reach the controller only through this pointer.
    g_controller = controller;
    return controller;
}

void ReleaseViewController(ViewController *controller)
{
    if (!controller)
        return;
    MSG quit;
    // PM_NOREMOVE only looks, leaving any waiting WM_QUIT for the host's own loop.
    g_record.quit_posted_at_release = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
    ++g_record.controllers_released;
    call("release");
    // The view goes before its holder; IsWindow skips a view that was already destroyed along with
    // a window it was made a child of.
    if (controller->view) {
        if (controller->view->window && IsWindow(controller->view->window))
            DestroyWindow(controller->view->window);
        if (controller->view->holder)
            DestroyWindow(controller->view->holder);
    }
    // Cleared only when the released controller is the current one, so releasing an older
    // controller leaves a newer one reachable.
    if (g_controller == controller)
        g_controller = nullptr;
    delete controller;
}

Engine *ControllerEngine(ViewController *controller)
{
    // No null check: the controller must be valid. The result is null under the "no-engine" plan.
    return controller->engine.get();
}

View *ControllerView(ViewController *controller)
{
    // Null under the "no-view" plan.
    return controller->view.get();
}

// The view must not be null; callers check ControllerView first.
HWND ViewWindow(View *view)
{
    return view->window;
}

// Every offered message is recorded; only messages the plan claims return a result, and nullopt
// leaves the message to the host.
std::optional<LRESULT> OfferWindowMessage(ViewController *, HWND, UINT message, WPARAM, LPARAM)
{
    g_record.offered.push_back(message);
    const auto claimed = g_plan.claimed.find(message);
    if (claimed == g_plan.claimed.end())
        return std::nullopt;
    return claimed->second;
}

void ForceRedraw(ViewController *controller)
{
    ++g_record.redraws_asked;
    call("redraw");
    // Without a view nothing is posted, so no frame is ever drawn and the next-frame callback
    // never fires.
    if (controller->view && controller->view->window)
        PostMessageW(controller->view->window, kDrawFrame, 0, 0);
}

void ReloadSystemFonts(Engine *)
{
    ++g_record.font_reloads;
    call("fonts");
}

void SetNextFrameCallback(Engine *engine, void (*callback)(void *), void *user_data)
{
    // Replaces any earlier callback that has not fired yet.
    engine->next_frame = callback;
    engine->next_frame_data = user_data;
    call("next-frame");
}

PluginRegistrar *RegistrarForPlugin(Engine *engine, const char *plugin_name)
{
    g_record.registrars_asked.push_back(plugin_name);
    // The engine owns each registrar, so the returned pointer stays valid only as long as that
    // Engine lives.
    engine->registrars.push_back(std::make_unique<PluginRegistrar>(PluginRegistrar{plugin_name}));
    return engine->registrars.back().get();
}

UINT MonitorDpi(HMONITOR monitor)
{
    g_record.dpi_monitors.push_back(monitor);
    UINT dpi_x = 0;
    UINT dpi_y = 0;
    // Falls back to the screen's LOGPIXELSX when the effective DPI cannot be read or comes back as
    // 0.
    if (SUCCEEDED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y)) && dpi_x)
        return dpi_x;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return UINT(dpi);
}

void ResyncOutputStreams()
{
    ++g_record.output_resyncs;
    call("resync");
}

} // namespace engine

extern "C" {
// The plugin entry points only record which registrar each received, so the call order can be
// checked.
void FileSelectionPluginRegister(engine::PluginRegistrar *registrar)
{
    recordPlugin("FileSelectionPluginRegister", registrar);
}
void PushCorePluginRegister(engine::PluginRegistrar *registrar)
{
    recordPlugin("PushCorePluginRegister", registrar);
}
void PrintingPluginRegister(engine::PluginRegistrar *registrar)
{
    recordPlugin("PrintingPluginRegister", registrar);
}
void LinkLauncherPluginRegister(engine::PluginRegistrar *registrar)
{
    recordPlugin("LinkLauncherPluginRegister", registrar);
}
}

namespace standin {

Plan &plan()
{
    return g_plan;
}

Record &record()
{
    return g_record;
}

void reset()
{
    g_plan = Plan{};
    g_record = Record{};
    // Marking the plan as already loaded keeps the cleared plan from being replaced by the
    // environment's.
    g_plan_from_environment = true;
}

HWND viewWindow()
{
    if (!g_controller || !g_controller->view)
        return nullptr;
    return g_controller->view->window;
}

void redraw()
{
    // A no-op when no controller exists yet or it has been released.
    if (g_controller)
        engine::ForceRedraw(g_controller);
}

int pumpMessages()
{
    int delivered = 0;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The quit message is posted again and the loop stops, so the caller's own loop still
            // sees it; it is not counted as delivered.
            PostQuitMessage(int(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
        ++delivered;
    }
    return delivered;
}

} // namespace standin
