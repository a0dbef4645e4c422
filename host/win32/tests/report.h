// How the stand-in programs of the host's tests are steered and what they tell: the plan comes
// from VELMORA_STANDIN_PLAN (comma-separated words), and what they saw goes to the file named
// by VELMORA_STANDIN_REPORT, one "key value" line each.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace standin {

inline constexpr wchar_t kPlanVariable[] = L"VELMORA_STANDIN_PLAN";
inline constexpr wchar_t kReportVariable[] = L"VELMORA_STANDIN_REPORT";

inline std::wstring environmentValue(const wchar_t *name)
{
    wchar_t buffer[1024];
    const DWORD length = GetEnvironmentVariableW(name, buffer, 1024);
    if (length == 0 || length >= 1024)
        return {};
    return std::wstring(buffer, length);
}

// Whether the program's plan holds `word`.
inline bool planned(const wchar_t *word)
{
    return environmentValue(kPlanVariable).find(word) != std::wstring::npos;
}

inline std::string narrow(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

// One line to the report file, when the program is asked for one.
inline void report(const std::string &key, const std::string &value)
{
    const std::wstring path = environmentValue(kReportVariable);
    if (path.empty())
        return;
    FILE *file = _wfopen(path.c_str(), L"ab");
    if (!file)
        return;
    std::fprintf(file, "%s %s\n", key.c_str(), value.c_str());
    std::fclose(file);
}

} // namespace standin
