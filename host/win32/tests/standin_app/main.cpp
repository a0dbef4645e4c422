/*
 * Supplies the application's top layer for the tests. initialise writes an "app initialise" line,
 * one "app-arg" line per argument and one "app-resource" line per registered resource name, then
 * registers the window class of the root view. The constructor creates that view as a visible
 * child filling the given size and reports "root"; the destructor destroys it and reports
 * "closed". rootProcedure paints the view white and leaves every other message to the default
 * procedure.
 */
#include "main.h"

#include "../report.h"
#include "config.h"
#include "resources.h"

const char VelmoraApp::title[] = "Velmora - Billing & Stock";

namespace {

LRESULT CALLBACK rootProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

} // namespace

// Must run before any VelmoraApp is built, because the constructor creates its window from the
// class registered here.
void VelmoraApp::initialise(Application &app)
{
    standin::report("app", "initialise");
    for (const std::string &argument : app.arguments)
        standin::report("app-arg", argument);
    for (const std::string &name : resources::names())
        standin::report("app-resource", name);
    WNDCLASSW root_class{};
    root_class.lpfnWndProc = rootProcedure;
    root_class.hInstance = GetModuleHandleW(nullptr);
    root_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    root_class.lpszClassName = kWindowClass;
    RegisterClassW(&root_class);
}

VelmoraApp::VelmoraApp(HWND parent, int width, int height)
    : m_window(CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                               width, height, parent, nullptr, GetModuleHandleW(nullptr), nullptr))
{
    standin::report("app", "root");
}

VelmoraApp::~VelmoraApp()
{
    // IsWindow guards the case where the view was already destroyed along with its parent, since
    // destroying a window destroys its children first.
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
    standin::report("app", "closed");
}
