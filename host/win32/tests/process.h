// Starting a program of the tests and reading what it reported.
#pragma once

#include <windows.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace process {

// The folder of the running test program, with a trailing backslash.
inline std::wstring ownFolder()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

inline std::wstring ownPath()
{
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// A fresh, empty file in the temporary folder, for the caller to delete. The file stays, so
// that its name stays taken: tests run side by side, and a name given up at once could be given
// again to another test, whose child would then write into the same report.
inline std::wstring tempFile(const wchar_t *prefix)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    wchar_t name[MAX_PATH];
    GetTempFileNameW(folder, prefix, 0, name);
    return name;
}

struct Run {
    std::wstring command_line;
    // Variables set for the child only: name to value, or to nothing to remove one.
    std::map<std::wstring, std::optional<std::wstring>> environment;
    std::wstring working_directory;
    DWORD creation_flags = 0;
    // Runs the child under this process as its debugger.
    bool debug = false;
    // When set, the child's standard input, output and error (an inheritable handle).
    HANDLE standard_handle = nullptr;
};

// Serves the debugging events of a child started with DEBUG_ONLY_THIS_PROCESS until it ends.
inline bool debugUntilExit()
{
    DEBUG_EVENT event;
    while (WaitForDebugEvent(&event, 60000)) {
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            if (event.u.CreateProcessInfo.hFile)
                CloseHandle(event.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            if (event.u.LoadDll.hFile)
                CloseHandle(event.u.LoadDll.hFile);
            break;
        case EXCEPTION_DEBUG_EVENT:
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                status = DBG_EXCEPTION_NOT_HANDLED;
            break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
            return true;
    }
    return false;
}

// Starts the program and waits for its end. The exit code, or nothing when it could not be
// started or did not end within a minute (a guard against a hang, not an ordering).
inline std::optional<DWORD> run(const Run &how)
{
    std::map<std::wstring, std::optional<std::wstring>> previous;
    for (const auto &[name, value] : how.environment) {
        wchar_t buffer[4096];
        const DWORD length = GetEnvironmentVariableW(name.c_str(), buffer, 4096);
        previous[name] =
            length ? std::optional<std::wstring>(std::wstring(buffer, length)) : std::nullopt;
        SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    }
    std::wstring command = how.command_line;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (how.standard_handle) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = startup.hStdOutput = startup.hStdError = how.standard_handle;
    }
    PROCESS_INFORMATION info{};
    const BOOL started = CreateProcessW(
        nullptr, command.data(), nullptr, nullptr, how.standard_handle != nullptr,
        how.creation_flags | (how.debug ? DEBUG_ONLY_THIS_PROCESS : 0), nullptr,
        how.working_directory.empty() ? nullptr : how.working_directory.c_str(), &startup, &info);
    for (const auto &[name, value] : previous)
        SetEnvironmentVariableW(name.c_str(), value ? value->c_str() : nullptr);
    if (!started)
        return std::nullopt;
    if (how.debug)
        debugUntilExit();
    const DWORD waited = WaitForSingleObject(info.hProcess, 60000);
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(info.hProcess, 99);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    if (waited != WAIT_OBJECT_0)
        return std::nullopt;
    return code;
}

// The lines of a "key value" report, in order.
inline std::vector<std::pair<std::string, std::string>> readReport(const std::wstring &path)
{
    std::vector<std::pair<std::string, std::string>> lines;
    std::ifstream file(path.c_str(), std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        const size_t space = line.find(' ');
        if (space == std::string::npos)
            lines.emplace_back(line, "");
        else
            lines.emplace_back(line.substr(0, space), line.substr(space + 1));
    }
    return lines;
}

inline std::vector<std::string>
valuesOf(const std::vector<std::pair<std::string, std::string>> &report, const std::string &key)
{
    std::vector<std::string> values;
    for (const auto &[k, v] : report)
        if (k == key)
            values.push_back(v);
    return values;
}

} // namespace process
