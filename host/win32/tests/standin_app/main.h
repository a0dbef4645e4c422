// The stand-in application's top layer, with the shape the engine adapter uses of the real one
// (app/main.h): an initialise step for the whole application, then one root view.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Stands in for the QApplication the adapter creates: the arguments it was started with.
struct Application {
    std::vector<std::string> arguments;
};

class VelmoraApp {
public:
    static void initialise(Application &app);
    static const char title[];
    static constexpr wchar_t kWindowClass[] = L"VelmoraStandInApp";

    // The root view as a child window of `parent`.
    VelmoraApp(HWND parent, int width, int height);
    virtual ~VelmoraApp();
    VelmoraApp(const VelmoraApp &) = delete;
    VelmoraApp &operator=(const VelmoraApp &) = delete;

    HWND window() const { return m_window; }

private:
    HWND m_window = nullptr;
};
