// The main window with the stand-in engine: class, title, geometry, content, focus, messages,
// first frame, closing and the class's lifetime.

#include <memory>
#include <string>
#include <vector>

#include "check.h"
#include "engine_window.h"
#include "plugins.h"
#include "resource.h"
#include "standin_engine.h"

namespace {

constexpr wchar_t kTitle[] = L"Velmora - Billing & Stock";

// A fixed folder; its derived library path is checked against the copy the engine receives.
engine::Project testProject()
{
    return engine::Project(L"C:\\velmora\\data");
}

// Creates the window at logical origin (10,10) with size 1366x820 and requires success. Each test
// calls standin::reset first, so the record starts empty.
std::unique_ptr<EngineWindow> openWindow()
{
    auto window = std::make_unique<EngineWindow>(testProject());
    REQUIRE(window->CreateNativeWindow(kTitle, {10, 10}, {1366, 820}));
    return window;
}

RECT windowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The content's rectangle in the frame's client coordinates.
RECT contentRect(HWND frame, HWND content)
{
    // Screen coordinates are mapped into the frame's client space, so the result compares directly
    // with GetClientRect.
    RECT rect = windowRect(content);
    MapWindowPoints(HWND_DESKTOP, frame, reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

RECT clientRect(HWND frame)
{
    RECT rect{};
    GetClientRect(frame, &rect);
    return rect;
}

// Rectangles are compared as text, so a failing check prints all four edges.
std::string text(const RECT &rect)
{
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + ")-(" +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom) + ")";
}

bool classRegistered()
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    return GetClassInfoExW(GetModuleHandleW(nullptr), Win32Window::ClassName(), &info) != 0;
}

// Clears quit messages left behind, because pumpMessages leaves one in the queue and the close
// tests look for a new one.
void dropQuitMessage()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

} // namespace

TEST_CASE(window_has_the_program_class_title_and_style)
{
    standin::reset();
    auto window = openWindow();
    HWND frame = window->FrameHandle();
    REQUIRE(frame != nullptr);

    wchar_t name[128];
    GetClassNameW(frame, name, 128);
    CHECK_EQ(std::wstring(name), std::wstring(Win32Window::ClassName()));
    wchar_t title[128];
    GetWindowTextW(frame, title, 128);
    CHECK_EQ(std::wstring(title), std::wstring(kTitle));

    // The class asks for redraw on resize only, no extra class or window bytes and no background
    // brush, and its procedure is the static WindowProcedure.
    CHECK_EQ(GetClassLongPtrW(frame, GCL_STYLE), ULONG_PTR(CS_HREDRAW | CS_VREDRAW));
    CHECK_EQ(GetClassLongPtrW(frame, GCL_CBCLSEXTRA), ULONG_PTR(0));
    CHECK_EQ(GetClassLongPtrW(frame, GCL_CBWNDEXTRA), ULONG_PTR(0));
    CHECK_EQ(GetClassLongPtrW(frame, GCLP_HICON),
             ULONG_PTR(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP_ICON))));
    CHECK(GetClassLongPtrW(frame, GCLP_HICON) != 0);
    CHECK_EQ(GetClassLongPtrW(frame, GCLP_HCURSOR), ULONG_PTR(LoadCursorW(nullptr, IDC_ARROW)));
    CHECK_EQ(GetClassLongPtrW(frame, GCLP_HBRBACKGROUND), ULONG_PTR(0));
    CHECK_EQ(GetClassLongPtrW(frame, GCLP_WNDPROC),
             reinterpret_cast<ULONG_PTR>(&Win32Window::WindowProcedure));

    const LONG style = GetWindowLongW(frame, GWL_STYLE);
    // Only the overlapped-window bits are required; other style bits may also be set.
    CHECK_EQ(style & LONG(WS_OVERLAPPEDWINDOW), LONG(WS_OVERLAPPEDWINDOW));
    CHECK(GetParent(frame) == nullptr);
    CHECK(GetMenu(frame) == nullptr);
}

TEST_CASE(window_is_placed_in_logical_pixels_scaled_by_the_monitor_dpi)
{
    standin::reset();
    auto window = openWindow();
    HWND frame = window->FrameHandle();

    // The DPI asked for is the one of the monitor nearest to the origin.
    REQUIRE(standin::record().dpi_monitors.size() == 1);
    CHECK(standin::record().dpi_monitors[0] ==
          MonitorFromPoint({10, 10}, MONITOR_DEFAULTTONEAREST));
    // The scale is the monitor DPI over 96. At 144 DPI it is 1.5, giving left and top 15, right 15
    // + 2049 = 2064 and bottom 15 + 1230 = 1245. Origin and size are each truncated before they
    // are added.
    const double scale = engine::MonitorDpi(standin::record().dpi_monitors[0]) / 96.0;
    const RECT expected{int(10 * scale), int(10 * scale), int(10 * scale) + int(1366 * scale),
                        int(10 * scale) + int(820 * scale)};
    const RECT actual = windowRect(frame);
    CHECK_EQ(text(actual), text(expected));
}

TEST_CASE(view_is_created_at_the_client_size_and_fills_the_client_area)
{
    standin::reset();
    auto window = openWindow();
    HWND frame = window->FrameHandle();
    HWND content = standin::viewWindow();
    REQUIRE(content != nullptr);

    const RECT client = clientRect(frame);
    // The view is created at the client size, not the outer size, so it exactly fills the area
    // inside the frame.
    CHECK_EQ(standin::record().view_width, int(client.right));
    CHECK_EQ(standin::record().view_height, int(client.bottom));
    CHECK(GetParent(content) == frame);
    CHECK_EQ(text(contentRect(frame, content)), text(client));
    // Keyboard focus is handed to the view at creation.
    CHECK(GetFocus() == content);
    // The window keeps its own copy of the project description.
    REQUIRE(standin::record().project.has_value());
    CHECK_EQ(standin::record().project->app_library_path,
             std::wstring(L"C:\\velmora\\data\\app.so"));
}

TEST_CASE(plugins_are_registered_in_order_with_their_own_registrars)
{
    standin::reset();
    auto window = openWindow();
    // The registrars must be asked for in this order, and each plugin's register function is
    // paired with its own registrar, not a shared one.
    const std::vector<std::string> names{plugins::kFileSelectionName, plugins::kPushCoreName,
                                         plugins::kPrintingName, plugins::kLinkLauncherName};
    CHECK_EQ(standin::record().registrars_asked, names);
    CHECK_EQ(standin::record().plugins_registered,
             (std::vector<std::string>{"FileSelectionPluginRegister VelmoraFileSelectionPlugin",
                                       "PushCorePluginRegister VelmoraPushCorePlugin",
                                       "PrintingPluginRegister VelmoraPrintingPlugin",
                                       "LinkLauncherPluginRegister VelmoraLinkLauncherPlugin"}));
}

TEST_CASE(window_stays_hidden_until_the_first_frame)
{
    standin::reset();
    auto window = openWindow();
    HWND frame = window->FrameHandle();

    // Creation leaves the frame hidden; only the next-frame callback shows it.
    CHECK(!IsWindowVisible(frame));
    CHECK_EQ(standin::record().frames_drawn, 0);
    // The callback is set before the redraw that leads to the first frame.
    const auto &calls = standin::record().calls;
    REQUIRE(calls.size() >= 3);
    CHECK_EQ(calls[calls.size() - 2], std::string("next-frame"));
    CHECK_EQ(calls.back(), std::string("redraw"));

    // Pumping delivers the posted redraw. The frame is drawn while the window is still hidden, and
    // the callback then shows it in its normal state, neither minimized nor maximized.
    standin::pumpMessages();
    CHECK_EQ(standin::record().frames_drawn, 1);
    CHECK_EQ(standin::record().visible_at_frame, std::vector<bool>{false});
    CHECK(IsWindowVisible(frame));
    CHECK(!IsIconic(frame) && !IsZoomed(frame));

    // Later frames leave the window as it is: the callback ran once.
    ShowWindow(frame, SW_HIDE);
    // A second frame is drawn while the window is hidden; a callback still installed would show
    // the window again.
    standin::redraw();
    standin::pumpMessages();
    CHECK_EQ(standin::record().frames_drawn, 2);
    CHECK(!IsWindowVisible(frame));
}

TEST_CASE(resizing_fits_the_view_to_the_whole_client_area)
{
    standin::reset();
    auto window = openWindow();
    HWND frame = window->FrameHandle();
    HWND content = standin::viewWindow();
    // Draws the first frame, so the window is shown before it is resized.
    standin::pumpMessages();

    // 900x640 is the outer size. The client area is smaller by the borders and title bar, and the
    // view must match the client area, not the outer size.
    SetWindowPos(frame, nullptr, 0, 0, 900, 640, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client = clientRect(frame);
    CHECK(client.right < 900 && client.bottom < 640);
    CHECK_EQ(text(contentRect(frame, content)), text(client));

    // A view moved away is put back by the next WM_SIZE.
    MoveWindow(content, 5, 7, 100, 100, TRUE);
    // Sent directly, so the test does not depend on the system sending WM_SIZE when the size has
    // not changed.
    SendMessageW(frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    CHECK_EQ(text(contentRect(frame, content)), text(client));
}

TEST_CASE(dpi_change_moves_the_window_to_the_suggested_rectangle)
{
    standin::reset();
    auto window = openWindow();
    HWND frame = window->FrameHandle();
    // Whatever DPI wparam carries, the window takes exactly the rectangle passed in lparam, and
    // the view is refitted to the new client area.
    RECT suggested{100, 50, 1800, 1100};
    CHECK_EQ(SendMessageW(frame, WM_DPICHANGED, MAKEWPARAM(120, 120),
                          reinterpret_cast<LPARAM>(&suggested)),
             LRESULT(0));
    CHECK_EQ(text(windowRect(frame)), text(suggested));
    CHECK_EQ(text(contentRect(frame, standin::viewWindow())), text(clientRect(frame)));
}

TEST_CASE(activation_focuses_the_view_and_deactivation_does_not)
{
    standin::reset();
    auto window = openWindow();
    HWND frame = window->FrameHandle();
    HWND content = standin::viewWindow();
    standin::pumpMessages();

    // A second top-level window takes the focus, so activation can be seen moving it back.
    HWND other = CreateWindowExW(0, L"EDIT", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    REQUIRE(other != nullptr);
    ShowWindow(other, SW_SHOW);
    SetFocus(other);
    CHECK(GetFocus() == other);

    // The frame hears that it lost activation to the other window; the focus stays there.
    SendMessageW(frame, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(other));
    CHECK(GetFocus() == other);

    // Both WA_ACTIVE and WA_CLICKACTIVE move the focus to the view, whatever window lparam names.
    SendMessageW(frame, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(other));
    CHECK(GetFocus() == content);

    SetFocus(other);
    SendMessageW(frame, WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0),
                 reinterpret_cast<LPARAM>(other));
    CHECK(GetFocus() == content);
    DestroyWindow(other);
}

TEST_CASE(messages_are_offered_to_the_engine_first)
{
    standin::reset();
    auto window = openWindow();
    HWND frame = window->FrameHandle();

    // Cleared because creation already offered messages to the engine.
    standin::record().offered.clear();
    // An unclaimed font change is offered to the engine and then also handled by the window, which
    // reloads fonts once.
    SendMessageW(frame, WM_FONTCHANGE, 0, 0);
    CHECK_EQ(standin::record().offered, std::vector<UINT>{WM_FONTCHANGE});
    CHECK_EQ(standin::record().font_reloads, 1);

    // A message the engine answers gets the engine's result and goes no further.
    standin::plan().claimed[WM_FONTCHANGE] = 42;
    // Claiming WM_SIZE as well shows that a claim bypasses the window's own resizing.
    standin::plan().claimed[WM_SIZE] = 7;
    CHECK_EQ(SendMessageW(frame, WM_FONTCHANGE, 0, 0), LRESULT(42));
    CHECK_EQ(standin::record().font_reloads, 1);

    HWND content = standin::viewWindow();
    // Moved without repainting. Had the window handled WM_SIZE itself, the view would be refitted
    // to the client area, so its staying at (3,3)-(53,53) shows the window did not.
    MoveWindow(content, 3, 3, 50, 50, FALSE);
    CHECK_EQ(SendMessageW(frame, WM_SIZE, SIZE_RESTORED, 0), LRESULT(7));
    CHECK_EQ(text(contentRect(frame, content)), text(RECT{3, 3, 53, 53}));
}

TEST_CASE(closing_releases_the_view_then_ends_the_loop)
{
    standin::reset();
    // Removes stale quit messages, so the one found below comes from this close.
    dropQuitMessage();
    auto window = openWindow();
    HWND frame = window->FrameHandle();
    // Closing posts a quit message only when exit-on-close is set.
    window->SetExitOnClose(true);
    standin::pumpMessages();

    SendMessageW(frame, WM_CLOSE, 0, 0);
    CHECK(!IsWindow(frame));
    CHECK(window->FrameHandle() == nullptr);
    CHECK_EQ(standin::record().controllers_released, 1);
    // The controller is released while no quit message is waiting yet, so the engine is let go
    // before the loop is told to end.
    CHECK(standin::record().quit_posted_at_release == std::optional<bool>(false));
    CHECK(standin::viewWindow() == nullptr);

    MSG quit;
    REQUIRE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    CHECK_EQ(quit.wParam, WPARAM(0));

    // Releasing the object afterwards releases nothing twice.
    window.reset();
    // The frame handle was cleared on close, so destroying the object releases nothing more.
    CHECK_EQ(standin::record().controllers_released, 1);
}

TEST_CASE(closing_without_exit_on_close_posts_no_quit)
{
    standin::reset();
    dropQuitMessage();
    auto window = openWindow();
    SendMessageW(window->FrameHandle(), WM_CLOSE, 0, 0);
    MSG quit;
    // Closing still destroys the window and releases the controller, but leaves the message loop
    // running.
    CHECK(!PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    CHECK_EQ(standin::record().controllers_released, 1);
}

TEST_CASE(releasing_the_window_object_releases_view_and_window)
{
    standin::reset();
    auto window = openWindow();
    HWND frame = window->FrameHandle();
    HWND content = standin::viewWindow();
    // Destroying the object takes the view window down with the frame and releases the controller
    // once.
    window.reset();
    CHECK(!IsWindow(frame));
    CHECK(!IsWindow(content));
    CHECK_EQ(standin::record().controllers_released, 1);
}

TEST_CASE(a_view_that_cannot_be_set_up_fails_the_window)
{
    // One pass runs with no engine and one with an engine but no view. View setup fails in both,
    // and no registrar is asked for and no redraw is requested.
    for (const bool no_engine : {true, false}) {
        standin::reset();
        standin::plan().no_engine = no_engine;
        standin::plan().no_view = !no_engine;
        EngineWindow window(testProject());
        CHECK(!window.CreateNativeWindow(kTitle, {10, 10}, {1366, 820}));
        CHECK(standin::record().registrars_asked.empty());
        CHECK_EQ(standin::record().redraws_asked, 0);
        standin::pumpMessages();
        // A failed setup may leave a frame handle, but the window must not be shown, even after
        // pending messages are delivered.
        CHECK(window.FrameHandle() == nullptr || !IsWindowVisible(window.FrameHandle()));
    }
    // Only the second pass gets far enough to create a controller.
    CHECK_EQ(standin::record().controllers_created, 1);
}

TEST_CASE(creating_again_replaces_window_and_view)
{
    standin::reset();
    auto window = openWindow();
    HWND first = window->FrameHandle();
    // A second call on the same object destroys the first window and its controller before making
    // new ones.
    REQUIRE(window->CreateNativeWindow(kTitle, {10, 10}, {1366, 820}));
    CHECK(!IsWindow(first));
    CHECK(window->FrameHandle() != first);
    CHECK_EQ(standin::record().controllers_created, 2);
    CHECK_EQ(standin::record().controllers_released, 1);
}

namespace {

// Asks its own window for the title length while the window is being destroyed, when the
// frame handle has already been cleared.
class ProbeWindow : public Win32Window {
public:
    // The window to query; it is set after creation, so nothing is asked while the window is being
    // created.
    HWND probe = nullptr;
    // Each title length heard in OnWindowDestroyed.
    std::vector<LRESULT> lengths;

protected:
    void OnWindowDestroyed() override
    {
        // IsWindow skips a probe whose window is already gone; the message goes to the frame's own
        // window procedure.
        if (probe && IsWindow(probe))
            lengths.push_back(SendMessageW(probe, WM_GETTEXTLENGTH, 0, 0));
    }
};

} // namespace

TEST_CASE(late_messages_reach_the_default_procedure_with_their_own_window)
{
    standin::reset();
    ProbeWindow window;
    REQUIRE(window.CreateNativeWindow(kTitle, {10, 10}, {1366, 820}));
    window.probe = window.FrameHandle();
    window.DestroyNativeWindow();
    // Once before the window goes, once from WM_DESTROY after the frame handle was cleared.
    const LRESULT length = LRESULT(std::wstring(kTitle).size());
    // Both lengths equal the title's, so even the message sent after the frame handle was cleared
    // reached the default procedure for this window.
    CHECK_EQ(window.lengths, (std::vector<LRESULT>{length, length}));
}

TEST_CASE(class_is_unregistered_after_the_last_window_object)
{
    standin::reset();
    // Requires that no earlier test left a window object alive, since the class lives as long as
    // any object does.
    CHECK(!classRegistered());
    auto first = std::make_unique<Win32Window>();
    auto second = std::make_unique<Win32Window>();
    REQUIRE(first->CreateNativeWindow(kTitle, {10, 10}, {1366, 820}));
    REQUIRE(second->CreateNativeWindow(kTitle, {10, 10}, {1366, 820}));
    CHECK(classRegistered());
    // The count is of live window objects and is shared by all instances.
    CHECK_EQ(Win32Window::LiveWindowCount(), 2);

    // Destroying one native window keeps the class registered; only freeing the last object
    // unregisters it.
    first->DestroyNativeWindow();
    CHECK(classRegistered());
    first.reset();
    CHECK(classRegistered());
    second.reset();
    CHECK_EQ(Win32Window::LiveWindowCount(), 0);
    CHECK(!classRegistered());

    // A later window registers the class again.
    auto third = std::make_unique<Win32Window>();
    CHECK(third->CreateNativeWindow(kTitle, {10, 10}, {1366, 820}));
    CHECK(classRegistered());
    third.reset();
    CHECK(!classRegistered());
}

CHECK_MAIN
