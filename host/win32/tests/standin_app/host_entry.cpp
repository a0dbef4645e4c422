// As the real application's entry for the Linux program (app/host_entry.cpp): the one function
// of the library marked for export. In a MinGW DLL that mark alone would leave every other
// function of the library unexported, and the engine adapter could not link.

#include "config.h"
#include "main.h"

// The root view inside `window`, or null when the application cannot run.
extern "C" __declspec(dllexport) VelmoraApp *velmora_start(Application *app, HWND window)
{
    VelmoraApp::initialise(*app);
    if (!config::server().error.empty())
        return nullptr;
    SetWindowTextA(window, VelmoraApp::title);
    RECT client{};
    GetClientRect(window, &client);
    return new VelmoraApp(window, client.right, client.bottom);
}
