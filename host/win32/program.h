// The process-level parts of the program: console, command line, data folder, message loop.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Opens a console of the program's own and points standard output and error at it.
void OpenDebugConsole();

// Attaches to the console of the parent process; without one, opens a console only when a
// debugger is attached. Otherwise the program runs without a console.
void PrepareConsole();

// The process's command-line arguments without the program name, as UTF-8.
std::vector<std::string> ReadCommandLineArgs();
// The arguments of `command_line` split by the system's rules, without the first; empty when
// it cannot be split. An argument that cannot be converted stays in its place, empty.
std::vector<std::string> SplitCommandLine(const wchar_t *command_line);

// UTF-16 to UTF-8. At most the first 32767 units are read; text that is not valid UTF-16
// (an unpaired surrogate) gives the empty text.
std::string WideToUtf8(const wchar_t *text);
inline constexpr int kMaxConvertedUnits = 32767;

// The folder "data" beside the program file. Never the working directory: a folder next to a
// document the program was opened with must not be able to supply the application's code.
// Empty when the program's own path cannot be read.
std::wstring HostDataFolder();

// Gets and dispatches messages for every window of the thread until the quit message arrives
// or getting a message fails. Returns the program's exit code.
using GetMessageFunction = BOOL(WINAPI *)(LPMSG, HWND, UINT, UINT);
int RunMessageLoop(GetMessageFunction get_message = GetMessageW);
