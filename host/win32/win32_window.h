// The program's top-level window: a class of its own, DPI-scaled creation, one child content
// window that fills the client area, and a title bar that follows the system's app theme.
#pragma once

#include <windows.h>

// The window's origin and size in logical pixels (96 per inch).
struct LogicalPoint {
    int x;
    int y;
};
struct LogicalSize {
    int width;
    int height;
};

class Win32Window {
public:
    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Creates the native window, hidden, at `origin` with `size` scaled to the DPI of the
    // monitor nearest to the origin. True when the window exists and OnWindowCreated agreed.
    bool CreateNativeWindow(const wchar_t *title, LogicalPoint origin, LogicalSize size);
    void DestroyNativeWindow();
    // Shows the window in its normal state; true when it was visible before.
    bool ShowNormal();
    // Makes `child` the content: a child of the frame that fills the client area and has the
    // keyboard focus.
    void AttachContentView(HWND child);
    // When true, destroying the native window ends the message loop (quit code 0).
    void SetExitOnClose(bool exit_on_close);
    RECT ClientRect() const;
    HWND FrameHandle() const { return frame_handle; }

    // The class name every window of the program is registered under.
    static const wchar_t *ClassName();
    // The number of window objects that exist.
    static int LiveWindowCount() { return live_window_count; }

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam);

protected:
    virtual LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    // Runs at the end of window creation; false fails the creation.
    virtual bool OnWindowCreated();
    // Runs when the native window is being destroyed.
    virtual void OnWindowDestroyed();

private:
    bool exit_on_close = false;
    HWND frame_handle = nullptr;
    HWND content_handle = nullptr;

    static int live_window_count;
};

// Turns the dark title bar on or off from the user's "AppsUseLightTheme" setting; leaves the
// system default when the setting is missing or not a number.
void ApplyTitleBarTheme(HWND window);

namespace titlebar {
// The one call that sets a window attribute on the window manager. Tests swap it for a
// recorder, since not every window manager reports the attribute back.
using SetAttributeFunction = HRESULT(WINAPI *)(HWND, DWORD, LPCVOID, DWORD);
extern SetAttributeFunction setWindowAttribute;
// DWMWA_USE_IMMERSIVE_DARK_MODE.
inline constexpr DWORD kDarkModeAttribute = 20;
} // namespace titlebar
