// The engine of the real Windows program: the Qt application, whose root widget `VelmoraApp`
// is the content view of the host window. Compiled only where Qt for Windows exists.
//
// On Windows the application's layers are static libraries linked into the program
// (cmake/velmora_library.cmake), so this calls into them directly and never loads the project's
// application library file.
//
// Qt's event dispatcher on Windows works through messages to windows of its own, so the host's
// message loop drives the application as well; no second loop runs.

#include <windows.h>

#include <shellscalingapi.h>

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

#include "engine.h"
#include "main.h"
#include "net/config.h"
#include "plugins.h"

namespace engine {

struct PluginRegistrar {
    std::string name;
    bool registered = false;
};

struct Engine {
    // The arguments the application is started with: the program name, then the entry's.
    std::vector<std::string> arguments;
    std::vector<char *> argv;
    int argc = 0;
    std::unique_ptr<QApplication> application;
    void (*next_frame)(void *) = nullptr;
    void *next_frame_data = nullptr;
    std::vector<std::unique_ptr<PluginRegistrar>> registrars;
};

struct View {
    // A hidden window of the engine's own that holds the view until the host takes it.
    HWND holder = nullptr;
    std::unique_ptr<QWindow> holder_window;
    QPointer<QWidget> widget;
};

struct ViewController {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<View> view;
};

namespace {

constexpr wchar_t kHolderClass[] = L"VelmoraViewHolder";

HWND createHolder(int width, int height)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW holder_class{};
        holder_class.lpfnWndProc = DefWindowProcW;
        holder_class.hInstance = GetModuleHandleW(nullptr);
        holder_class.lpszClassName = kHolderClass;
        RegisterClassW(&holder_class);
        registered = true;
    }
    return CreateWindowExW(0, kHolderClass, L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

} // namespace

ViewController *CreateViewController(int width, int height, const Project &project)
{
    auto controller = std::make_unique<ViewController>();
    auto engine = std::make_unique<Engine>();
    engine->arguments.push_back("velmora");
    engine->arguments.insert(engine->arguments.end(), project.entry_arguments.begin(),
                             project.entry_arguments.end());
    for (std::string &argument : engine->arguments)
        engine->argv.push_back(argument.data());
    engine->argv.push_back(nullptr);
    engine->argc = int(engine->arguments.size());
    engine->application = std::make_unique<QApplication>(engine->argc, engine->argv.data());
    VelmoraApp::initialise(*engine->application);

    const config::ServerChoice server = config::server();
    if (!server.error.isEmpty()) {
        // The application's own message; the host then ends without a window.
        QMessageBox::critical(nullptr, QStringLiteral("Velmora"), server.error);
        controller->engine = std::move(engine);
        return controller.release();
    }

    // The root widget becomes a native child window inside the hidden holder; the host then
    // moves it into the main window.
    auto view = std::make_unique<View>();
    view->holder = createHolder(width, height);
    if (!view->holder) {
        controller->engine = std::move(engine);
        return controller.release();
    }
    view->holder_window.reset(QWindow::fromWinId(reinterpret_cast<WId>(view->holder)));
    auto *root = new VelmoraApp;
    root->setObjectName(QStringLiteral("mainWindow"));
    root->setAttribute(Qt::WA_NativeWindow);
    root->winId();
    root->windowHandle()->setParent(view->holder_window.get());
    root->setGeometry(0, 0, width, height);
    root->ensurePolished();
    root->show();
    view->widget = root;

    controller->engine = std::move(engine);
    controller->view = std::move(view);
    return controller.release();
}

void ReleaseViewController(ViewController *controller)
{
    if (!controller)
        return;
    if (controller->view) {
        delete controller->view->widget.data();
        controller->view->holder_window.reset();
        if (controller->view->holder)
            DestroyWindow(controller->view->holder);
    }
    controller->view.reset();
    controller->engine.reset();
    delete controller;
}

Engine *ControllerEngine(ViewController *controller)
{
    return controller->engine.get();
}

View *ControllerView(ViewController *controller)
{
    return controller->view.get();
}

HWND ViewWindow(View *view)
{
    return reinterpret_cast<HWND>(view->widget->winId());
}

std::optional<LRESULT> OfferWindowMessage(ViewController *, HWND, UINT, WPARAM, LPARAM)
{
    // Qt serves the messages of its own window; the frame's are the host's.
    return std::nullopt;
}

void ForceRedraw(ViewController *controller)
{
    Engine *engine = controller->engine.get();
    QWidget *widget = controller->view ? controller->view->widget.data() : nullptr;
    if (!engine || !widget)
        return;
    // Runs once the layouts and styles already asked for have been applied, so the window
    // never appears half-built.
    QTimer::singleShot(0, widget, [engine, widget] {
        widget->update();
        if (engine->next_frame) {
            auto callback = engine->next_frame;
            void *data = engine->next_frame_data;
            engine->next_frame = nullptr;
            engine->next_frame_data = nullptr;
            callback(data);
        }
    });
}

void ReloadSystemFonts(Engine *engine)
{
    if (!engine->application)
        return;
    // Text is laid out again with the system's fonts as they now are.
    QEvent changed(QEvent::ApplicationFontChange);
    QCoreApplication::sendEvent(engine->application.get(), &changed);
    for (QWidget *widget : QApplication::allWidgets()) {
        QEvent font_changed(QEvent::ApplicationFontChange);
        QCoreApplication::sendEvent(widget, &font_changed);
    }
}

void SetNextFrameCallback(Engine *engine, void (*callback)(void *), void *user_data)
{
    engine->next_frame = callback;
    engine->next_frame_data = user_data;
}

PluginRegistrar *RegistrarForPlugin(Engine *engine, const char *plugin_name)
{
    engine->registrars.push_back(std::make_unique<PluginRegistrar>(PluginRegistrar{plugin_name}));
    return engine->registrars.back().get();
}

UINT MonitorDpi(HMONITOR monitor)
{
    UINT dpi_x = 0;
    UINT dpi_y = 0;
    if (SUCCEEDED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y)) && dpi_x)
        return dpi_x;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return UINT(dpi);
}

void ResyncOutputStreams()
{
    // Qt writes its diagnostics through the C runtime's standard error, which the host has
    // already pointed at the console, and looks for a console only when it first writes.
}

} // namespace engine

// File selection, printing and link launching are served inside the application through Qt
// (file dialogs, the print dialog, the desktop services), and the push-messaging core is the
// application's own stand-in; registering marks each plugin as present to the engine.
extern "C" {
void FileSelectionPluginRegister(engine::PluginRegistrar *registrar)
{
    registrar->registered = true;
}
void PushCorePluginRegister(engine::PluginRegistrar *registrar)
{
    registrar->registered = true;
}
void PrintingPluginRegister(engine::PluginRegistrar *registrar)
{
    registrar->registered = true;
}
void LinkLauncherPluginRegister(engine::PluginRegistrar *registrar)
{
    registrar->registered = true;
}
}
