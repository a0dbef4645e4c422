/*
 * Creates an engine view controller sized to the client area once the native window exists,
 * registers the host plugins on its engine and embeds its view as the window's content. The window
 * is shown only after the engine draws its first frame. Messages go to the engine first; only
 * those it leaves unhandled reach the base window.
 */
#include "engine_window.h"

#include "plugins.h"

EngineWindow::EngineWindow(const engine::Project &project) : engine_project(project)
{
}

EngineWindow::~EngineWindow()
{
    if (view_controller) {
        engine::ReleaseViewController(view_controller);
        view_controller = nullptr;
    }
}

bool EngineWindow::OnWindowCreated()
{
    if (!Win32Window::OnWindowCreated())
        return false;

    const RECT client = ClientRect();
    // A controller left from an earlier creation is released only after its replacement has been
    // created.
    engine::ViewController *previous = view_controller;
    view_controller = engine::CreateViewController(client.right - client.left,
                                                   client.bottom - client.top, engine_project);
    if (previous)
        engine::ReleaseViewController(previous);
    // On failure a partly built controller stays in view_controller, and OnWindowDestroyed or the
    // destructor releases it.
    if (!view_controller || !engine::ControllerEngine(view_controller) ||
        !engine::ControllerView(view_controller))
        return false;

    engine::Engine *engine = engine::ControllerEngine(view_controller);
    RegisterHostPlugins(engine);
    AttachContentView(engine::ViewWindow(engine::ControllerView(view_controller)));
    // The forced redraw below schedules the frame that triggers this callback.
    engine::SetNextFrameCallback(engine, &EngineWindow::ShowOnFirstFrame, this);
    engine::ForceRedraw(view_controller);
    return true;
}

void EngineWindow::OnWindowDestroyed()
{
    if (view_controller) {
        engine::ViewController *controller = view_controller;
        // Cleared before release, so HandleWindowMessage stops offering messages to it.
        view_controller = nullptr;
        engine::ReleaseViewController(controller);
    }
    Win32Window::OnWindowDestroyed();
}

LRESULT EngineWindow::HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (view_controller) {
        if (const auto result =
                engine::OfferWindowMessage(view_controller, window, message, wparam, lparam))
            return *result;
    }
    // Fonts are reloaded only when the engine left WM_FONTCHANGE unhandled.
    if (message == WM_FONTCHANGE && view_controller)
        engine::ReloadSystemFonts(engine::ControllerEngine(view_controller));
    return Win32Window::HandleWindowMessage(window, message, wparam, lparam);
}

void EngineWindow::ShowOnFirstFrame(void *window)
{
    static_cast<EngineWindow *>(window)->ShowNormal();
}

void RegisterHostPlugins(engine::Engine *engine)
{
    FileSelectionPluginRegister(engine::RegistrarForPlugin(engine, plugins::kFileSelectionName));
    PushCorePluginRegister(engine::RegistrarForPlugin(engine, plugins::kPushCoreName));
    PrintingPluginRegister(engine::RegistrarForPlugin(engine, plugins::kPrintingName));
    LinkLauncherPluginRegister(engine::RegistrarForPlugin(engine, plugins::kLinkLauncherName));
}
