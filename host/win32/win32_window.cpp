/*
 * Runs the program's top-level Win32 window. A single window class serves every window object and
 * is registered on first use. CreateNativeWindow scales the logical origin and size by the DPI of
 * the nearest monitor and passes `this` through CreateWindowExW. WindowProcedure stores that
 * pointer at WM_NCCREATE and routes every later message to the virtual HandleWindowMessage. The
 * static live_window_count rises in the constructor and falls in the destructor, and
 * DestroyNativeWindow uses it to unregister the class once no object is left. The title bar
 * follows the user's app-theme setting, applied at creation and again when the system colors
 * change.
 */
#include "win32_window.h"

#include <dwmapi.h>

#include "engine.h"
#include "resource.h"

namespace {

constexpr wchar_t kClassName[] = L"VelmoraHostWindow";
// Read by ApplyTitleBarTheme under the current user; a value of 0 selects the dark title bar, any
// other number the light one.
constexpr wchar_t kPersonalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";

// The window class, registered on first use and unregistered once no window object is left.
// Used on the UI thread only.
class WindowClassRegistration {
public:
    // A function-local static: it is built on the first call, so nothing is registered before a
    // window is created.
    static WindowClassRegistration &Instance()
    {
        static WindowClassRegistration registration;
        return registration;
    }

    void EnsureRegistered()
    {
        // Registering the same class name twice would fail, so later calls return here.
        if (registered)
            return;
        WNDCLASSW window_class{};
        window_class.style = CS_HREDRAW | CS_VREDRAW;
        window_class.lpfnWndProc = Win32Window::WindowProcedure;
        window_class.cbClsExtra = 0;
        window_class.cbWndExtra = 0;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.hIcon = LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
        window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // With no background brush nothing erases the client area; the content child covers it
        // once attached.
        window_class.hbrBackground = nullptr;
        window_class.lpszMenuName = nullptr;
        window_class.lpszClassName = kClassName;
        // A failed registration shows up as a failed window creation.
        RegisterClassW(&window_class);
        registered = true;
    }

    void Unregister()
    {
        UnregisterClassW(kClassName, nullptr);
        // Cleared so the next window that is created registers the class again.
        registered = false;
    }

private:
    WindowClassRegistration() = default;
    bool registered = false;
};

// Lets the system scale the title bar and frame with the monitor's DPI, where it can.
void EnableFrameDpiScaling(HWND window)
{
    // Looked up at run time: where user32 lacks the function, GetProcAddress returns null and the
    // step is skipped.
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    using EnableFunction = BOOL(WINAPI *)(HWND);
    auto enable = reinterpret_cast<EnableFunction>(
        reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
    FreeLibrary(user32);
}

// Truncates toward zero: 101 logical pixels at scale 1.25 (120 DPI) is 126.25, so 126 physical
// pixels.
int Scale(int logical, double scale)
{
    return static_cast<int>(logical * scale);
}

} // namespace

namespace titlebar {
SetAttributeFunction setWindowAttribute = DwmSetWindowAttribute;
}

int Win32Window::live_window_count = 0;

Win32Window::Win32Window()
{
    ++live_window_count;
}

Win32Window::~Win32Window()
{
    --live_window_count;
    // In the last object the count is already 0 here, so the class is unregistered too.
    DestroyNativeWindow();
}

const wchar_t *Win32Window::ClassName()
{
    return kClassName;
}

bool Win32Window::CreateNativeWindow(const wchar_t *title, LogicalPoint origin, LogicalSize size)
{
    // One object owns at most one frame; this also runs OnWindowDestroyed first.
    DestroyNativeWindow();
    WindowClassRegistration::Instance().EnsureRegistered();

    const POINT origin_point{origin.x, origin.y};
    // MONITOR_DEFAULTTONEAREST never yields null, so an origin off every screen still gets a DPI.
    HMONITOR monitor = MonitorFromPoint(origin_point, MONITOR_DEFAULTTONEAREST);
    // 96 DPI is scale 1.0; at 144 DPI the scale is 1.5, so a logical 800×600 becomes 1200×900.
    const double scale = engine::MonitorDpi(monitor) / 96.0;

    // No WS_VISIBLE, so the window stays hidden until ShowNormal; `this` is the creation parameter
    // that WindowProcedure reads at WM_NCCREATE.
    HWND window =
        CreateWindowExW(0, kClassName, title, WS_OVERLAPPEDWINDOW, Scale(origin.x, scale),
                        Scale(origin.y, scale), Scale(size.width, scale), Scale(size.height, scale),
                        nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    ApplyTitleBarTheme(window);
    return OnWindowCreated();
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam)
{
    // Messages sent before WM_NCCREATE find no pointer yet and fall through to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lparam);
        auto *self = static_cast<Win32Window *>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        EnableFrameDpiScaling(window);
        // Set before CreateWindowExW returns, so messages handled during creation already see the
        // handle.
        self->frame_handle = window;
        // DefWindowProcW must still process WM_NCCREATE; a zero result would abort the creation.
        return DefWindowProcW(window, message, wparam, lparam);
    }
    auto *self = reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self)
        return self->HandleWindowMessage(window, message, wparam, lparam);
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        // Cleared first, so DestroyNativeWindow does not call DestroyWindow on the window already
        // being destroyed.
        frame_handle = nullptr;
        DestroyNativeWindow();
        if (exit_on_close)
            PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        if (content_handle) {
            const RECT client = ClientRect();
            MoveWindow(content_handle, client.left, client.top, client.right - client.left,
                       client.bottom - client.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        // Deactivation leaves the focus where the system puts it.
        if (content_handle && LOWORD(wparam) != WA_INACTIVE)
            SetFocus(content_handle);
        return 0;
    case WM_DPICHANGED: {
        // lparam points to the rectangle the system suggests for the new DPI.
        const auto *suggested = reinterpret_cast<const RECT *>(lparam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplyTitleBarTheme(window);
        return 0;
    }
    // The message's own window: after WM_DESTROY the frame handle is already cleared, yet the
    // window still receives its last messages.
    return DefWindowProcW(window, message, wparam, lparam);
}

void Win32Window::DestroyNativeWindow()
{
    OnWindowDestroyed();
    // The handle is cleared before DestroyWindow, so the WM_DESTROY this triggers re-enters
    // DestroyNativeWindow with no handle and does not destroy the window again.
    if (frame_handle) {
        HWND window = frame_handle;
        frame_handle = nullptr;
        DestroyWindow(window);
    }
    if (live_window_count == 0)
        WindowClassRegistration::Instance().Unregister();
}

bool Win32Window::ShowNormal()
{
    // ShowWindow returns nonzero when the window was visible before the call.
    return ShowWindow(frame_handle, SW_SHOWNORMAL) != 0;
}

void Win32Window::AttachContentView(HWND child)
{
    content_handle = child;
    // Reparented before sizing, so the rectangle is in the frame's client coordinates.
    SetParent(child, frame_handle);
    const RECT client = ClientRect();
    MoveWindow(child, client.left, client.top, client.right - client.left,
               client.bottom - client.top, TRUE);
    SetFocus(child);
}

void Win32Window::SetExitOnClose(bool exit)
{
    exit_on_close = exit;
}

RECT Win32Window::ClientRect() const
{
    RECT client{};
    GetClientRect(frame_handle, &client);
    return client;
}

bool Win32Window::OnWindowCreated()
{
    return true;
}

void Win32Window::OnWindowDestroyed()
{
}

void ApplyTitleBarTheme(HWND window)
{
    DWORD light = 0;
    DWORD size = sizeof(light);
    // RRF_RT_REG_DWORD makes a value of any other type fail here.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue,
                                        RRF_RT_REG_DWORD, nullptr, &light, &size);
    if (status != ERROR_SUCCESS)
        return;
    // A stored 1 yields FALSE, which also turns dark mode off on a window that had it on.
    const BOOL dark = light == 0;
    titlebar::setWindowAttribute(window, titlebar::kDarkModeAttribute, &dark, sizeof(dark));
}
