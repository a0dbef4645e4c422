// The Windows program: prepares the process, creates the main window with the application in
// it and runs the message loop until the window is closed.

#include <windows.h>

#include <objbase.h>

#include <memory>

#include "engine_window.h"
#include "program.h"

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t *, int)
{
    PrepareConsole();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    const std::wstring data_folder = HostDataFolder();
    if (data_folder.empty())
        return 1;
    engine::Project project(data_folder);
    project.entry_arguments = ReadCommandLineArgs();

    auto window = std::make_unique<EngineWindow>(project);
    if (!window->CreateNativeWindow(L"Velmora - Billing & Stock", {10, 10}, {1366, 820})) {
        window.reset();
        return 1;
    }
    window->SetExitOnClose(true);

    const int exit_code = RunMessageLoop();

    CoUninitialize();
    window.reset();
    return exit_code;
}
