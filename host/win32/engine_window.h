// The main window with the UI engine's view as its content.
#pragma once

#include "engine.h"
#include "win32_window.h"

class EngineWindow : public Win32Window {
public:
    explicit EngineWindow(const engine::Project &project);
    ~EngineWindow() override;

protected:
    LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool OnWindowCreated() override;
    void OnWindowDestroyed() override;

private:
    // The engine's next-frame callback: the window stays hidden until the first frame.
    static void ShowOnFirstFrame(void *window);

    engine::Project engine_project;
    engine::ViewController *view_controller = nullptr;
};

// Registers the platform plugins with `engine`: file selection, the push-messaging core,
// printing and link launching, in that order.
void RegisterHostPlugins(engine::Engine *engine);
