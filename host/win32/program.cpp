/*
 * Prepares the Windows process and later drives it: a console for output, the command line as
 * UTF-8 strings, the data folder beside the program file, and the message loop.
 * ReadCommandLineArgs passes the system's command line to SplitCommandLine, which converts each
 * argument through WideToUtf8. The other functions stand alone and share no state.
 */
#include "program.h"

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>

#include "engine.h"

void OpenDebugConsole()
{
    if (!AllocConsole())
        return;
    FILE *stream = nullptr;
    if (freopen_s(&stream, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&stream, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    // The C++ streams are synchronised again with the C streams that were just reopened on the new
    // console, so std::cout writes there too.
    std::ios::sync_with_stdio();
    engine::ResyncOutputStreams();
}

void PrepareConsole()
{
    // OpenDebugConsole runs only when there is no parent console to attach to and a debugger is
    // present.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        OpenDebugConsole();
}

std::vector<std::string> ReadCommandLineArgs()
{
    return SplitCommandLine(GetCommandLineW());
}

std::vector<std::string> SplitCommandLine(const wchar_t *command_line)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(command_line, &count);
    if (!arguments)
        return {};
    std::vector<std::string> result;
    // The loop starts at 1 to skip the program name. A failed conversion pushes an empty string,
    // so later arguments keep their positions.
    for (int i = 1; i < count; ++i)
        result.push_back(WideToUtf8(arguments[i]));
    // CommandLineToArgvW allocates the array in one block, and LocalFree releases it.
    LocalFree(arguments);
    return result;
}

std::string WideToUtf8(const wchar_t *text)
{
    if (!text)
        return {};
    int length = 0;
    while (length < kMaxConvertedUnits && text[length] != L'\0')
        ++length;
    // The first call only measures the output. For example, L"héllo" gives 6 bytes, because é
    // takes two bytes in UTF-8. Empty input has length 0, so this returns 0 and the function gives
    // the empty text.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, nullptr, 0,
                                         nullptr, nullptr);
    if (size == 0)
        return {};
    std::string utf8(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, length, utf8.data(), size, nullptr,
                            nullptr) == 0)
        return {};
    return utf8;
}

std::wstring HostDataFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD written =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (written == 0)
            return {};
        // When the buffer is too small, GetModuleFileNameW fills it and returns its whole size, so
        // "written < size" means the path is complete. Otherwise the buffer doubles, from 260 to
        // 520 and so on, and the call is tried again.
        if (written < path.size()) {
            path.resize(written);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    // A path with no separator falls back to ".", which gives ".\\data".
    const std::wstring folder = slash == std::wstring::npos ? L"." : path.substr(0, slash);
    return folder + L"\\data";
}

int RunMessageLoop(GetMessageFunction get_message)
{
    MSG message;
    for (;;) {
        const BOOL got = get_message(&message, nullptr, 0, 0);
        // GetMessage returns 0 for WM_QUIT and -1 on failure. Both end the loop, and the function
        // returns 0 in either case.
        if (got == 0 || got == -1)
            break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
