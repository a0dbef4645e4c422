// The window's origin and size follow the screen's DPI. The system reads the DPI when a
// process starts, so each setting is tried in a new process of this same program.

#include <cstdio>
#include <optional>
#include <string>

#include "check.h"
#include "engine_window.h"
#include "process.h"
#include "standin_engine.h"

namespace {

// When this variable is set, the process runs as the child and writes its report to the path the
// variable holds.
constexpr wchar_t kChildVariable[] = L"VELMORA_DPI_CHILD_REPORT";
// The per-user system DPI setting, which the system reads when a process starts.
constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kLogPixels[] = L"LogPixels";

// The child: opens the main window as the program does and reports where it landed.
int reportWindow(const std::wstring &report_path)
{
    standin::reset();
    EngineWindow window(engine::Project(L"C:\\velmora\\data"));
    const bool created =
        window.CreateNativeWindow(L"Velmora - Billing & Stock", {10, 10}, {1366, 820});
    RECT rect{};
    GetWindowRect(window.FrameHandle(), &rect);
    FILE *file = _wfopen(report_path.c_str(), L"wb");
    if (!file)
        return 3;
    std::fprintf(file, "created %d\n", created ? 1 : 0);
    std::fprintf(
        file, "dpi %u\n",
        engine::MonitorDpi(MonitorFromWindow(window.FrameHandle(), MONITOR_DEFAULTTONEAREST)));
    // GetWindowRect gives corners, so width and height are worked out here to match the expected
    // strings.
    std::fprintf(file, "rect %ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top);
    std::fclose(file);
    return 0;
}

// Returns nullopt when the value is absent, so that restoring it deletes the value instead of
// writing a number.
std::optional<DWORD> readLogPixels()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, RRF_RT_REG_DWORD, nullptr, &value,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

bool writeLogPixels(std::optional<DWORD> dpi)
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    LSTATUS status;
    if (dpi) {
        const DWORD value = *dpi;
        status = RegSetValueExW(key, kLogPixels, 0, REG_DWORD,
                                reinterpret_cast<const BYTE *>(&value), sizeof(value));
    } else {
        // A nullopt argument deletes the value. A value that is already missing counts as success.
        status = RegDeleteValueW(key, kLogPixels);
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS || (!dpi && status == ERROR_FILE_NOT_FOUND);
}

struct Placement {
    std::string dpi;
    std::string rect;
    std::string created;
};

// Writes the DPI setting, starts this same program again as a child with the report path, and
// parses the key and value lines it writes. A nonzero exit from the child gives nullopt, and the
// report file is deleted in either case.
std::optional<Placement> placementAt(DWORD dpi)
{
    if (!writeLogPixels(dpi))
        return std::nullopt;
    const std::wstring report = process::tempFile(L"dpi");
    process::Run how;
    how.command_line = L"\"" + process::ownPath() + L"\"";
    how.environment[kChildVariable] = report;
    const auto code = process::run(how);
    const auto lines = process::readReport(report);
    DeleteFileW(report.c_str());
    if (code != std::optional<DWORD>(0))
        return std::nullopt;
    Placement placement;
    for (const auto &[key, value] : lines) {
        if (key == "dpi")
            placement.dpi = value;
        else if (key == "rect")
            placement.rect = value;
        else if (key == "created")
            placement.created = value;
    }
    return placement;
}

} // namespace

TEST_CASE(window_origin_and_size_scale_with_the_screen_dpi)
{
    // The current setting is saved before the loop and written back after it, including when it
    // was absent.
    const std::optional<DWORD> saved = readLogPixels();
    struct Expected {
        DWORD dpi;
        const char *rect;
    };
    // (10, 10) and 1366 x 820 logical pixels, truncated after scaling.
    for (const Expected &expected :
         {Expected{96, "10 10 1366 820"}, Expected{120, "12 12 1707 1025"},
          Expected{144, "15 15 2049 1230"}}) {
        const auto placement = placementAt(expected.dpi);
        // A child that failed is recorded once by CHECK and then skipped, so the other DPI
        // settings are still tried.
        if (!CHECK(placement.has_value()))
            continue;
        CHECK_EQ(placement->created, std::string("1"));
        CHECK_EQ(placement->dpi, std::to_string(expected.dpi));
        CHECK_EQ(placement->rect, std::string(expected.rect));
    }
    // The loop holds no REQUIRE, so this restore is always reached.
    writeLogPixels(saved);
}

int main(int argc, char **argv)
{
    wchar_t report[MAX_PATH];
    // The variable's presence selects child mode; the test cases run only in the parent.
    if (GetEnvironmentVariableW(kChildVariable, report, MAX_PATH) > 0)
        return reportWindow(report);
    return check::run(argc, argv);
}
