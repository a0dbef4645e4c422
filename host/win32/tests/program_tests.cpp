// The program as the user starts it, with the stand-in engine: exit codes, the arguments the
// engine receives, where the application is looked for, the console, and the resources.

#include <objbase.h>

#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "process.h"
#include "resource.h"
#include "standin_engine.h"

namespace {

using Report = std::vector<std::pair<std::string, std::string>>;
using Lines = std::vector<std::string>;

// The program is expected beside this test executable, so the tests do not depend on the working
// directory.
std::wstring programPath()
{
    return process::ownFolder() + L"velmora-standin.exe";
}

// exit_code is empty when the program could not be started or outran run's one-minute wait; report
// holds every line the child appended, in order.
struct Outcome {
    std::optional<DWORD> exit_code;
    Report report;
};

// Starts the program with `arguments` after its name; the stand-in follows `plan`.
Outcome startProgram(const std::wstring &arguments, const std::wstring &plan, process::Run how = {})
{
    // how is taken by value, so the plan and report variables added below reach only this child,
    // never the caller's Run. The report file already exists and is empty, so a child that writes
    // nothing yields zero lines.
    const std::wstring report = process::tempFile(L"vel");
    // The path is quoted so that a folder with spaces stays one argument; arguments must bring
    // their own leading space, as every call here does.
    how.command_line = L"\"" + programPath() + L"\"" + arguments;
    how.environment[standin::kPlanVariable] = plan;
    how.environment[standin::kReportVariable] = report;
    Outcome outcome;
    outcome.exit_code = process::run(how);
    // run returns only after the child has ended or been terminated, so no more lines can arrive
    // while the file is read and deleted.
    outcome.report = process::readReport(report);
    DeleteFileW(report.c_str());
    return outcome;
}

Lines values(const Outcome &outcome, const char *key)
{
    return process::valuesOf(outcome.report, key);
}

std::string utf8(const std::wstring &text)
{
    return check::utf8(text);
}

// Maps the program only as data, so its resources can be read without running any of its code.
// handle is null when the file cannot be loaded, which each test REQUIREs against.
struct Module {
    HMODULE handle;
    Module()
        : handle(LoadLibraryExW(programPath().c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE))
    {
    }
    ~Module()
    {
        if (handle)
            FreeLibrary(handle);
    }
    std::string resource(LPCWSTR type, LPCWSTR name) const
    {
        // FindResourceW takes the name before the type, the reverse of this method's parameters.
        // An absent resource gives an empty string, which the size checks then reject.
        HRSRC found = FindResourceW(handle, name, type);
        if (!found)
            return {};
        HGLOBAL loaded = LoadResource(handle, found);
        const char *data = static_cast<const char *>(LockResource(loaded));
        // The bytes are copied into the string, so the result stays usable after the Module is
        // freed.
        return std::string(data, SizeofResource(handle, found));
    }
};

std::wstring versionString(const std::vector<BYTE> &block, const wchar_t *name)
{
    wchar_t *value = nullptr;
    UINT length = 0;
    // The key 040904e4 is language 0x0409 with code page 1252 written in hex (0x04e4), the pair
    // the Translation check in the version test expects.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
    if (!VerQueryValueW(block.data(), path.c_str(), reinterpret_cast<void **>(&value), &length) ||
        !value)
        return L"(missing)";
    return std::wstring(value);
}

} // namespace

TEST_CASE(closing_the_main_window_ends_the_program_with_code_0)
{
    const Outcome outcome = startProgram(L"", L"close-after-first-frame");
    CHECK(outcome.exit_code == std::optional<DWORD>(0));
    CHECK_EQ(values(outcome, "shown"), Lines{"1"});
    // Traces one start: the controller is created, the four plugins each get a registrar, the host
    // asks for a next-frame callback and a redraw, the posted frame fires the callback and closes
    // the window, and the controller is released on the way out.
    CHECK_EQ(values(outcome, "call"),
             (Lines{"create", "plugin FileSelectionPluginRegister VelmoraFileSelectionPlugin",
                    "plugin PushCorePluginRegister VelmoraPushCorePlugin",
                    "plugin PrintingPluginRegister VelmoraPrintingPlugin",
                    "plugin LinkLauncherPluginRegister VelmoraLinkLauncherPlugin", "next-frame",
                    "redraw", "frame", "release"}));
}

TEST_CASE(main_window_has_the_program_title_class_and_place)
{
    const Outcome outcome = startProgram(L"", L"close-after-first-frame");
    CHECK(outcome.exit_code == std::optional<DWORD>(0));
    CHECK_EQ(values(outcome, "title"), Lines{"Velmora - Billing & Stock"});
    CHECK_EQ(values(outcome, "class"), Lines{"VelmoraHostWindow"});
    const Lines dpi = values(outcome, "dpi");
    REQUIRE(dpi.size() == 1);
    // Logical sizes are scaled and truncated as the host places the window: at 120 dpi the scale
    // is 1.25, so 1366 becomes 1707 (1707.5 cut down) and 10 becomes 12.
    const double scale = std::stoi(dpi[0]) / 96.0;
    const auto scaled = [scale](int logical) { return std::to_string(int(logical * scale)); };
    CHECK_EQ(values(outcome, "window"),
             Lines{scaled(10) + " " + scaled(10) + " " + scaled(1366) + " " + scaled(820)});
}

TEST_CASE(program_runs_in_a_single_threaded_apartment_aware_of_each_monitor_dpi)
{
    const Outcome outcome = startProgram(L"", L"close-after-first-frame");
    CHECK(outcome.exit_code == std::optional<DWORD>(0));
    const Lines apartment = values(outcome, "apartment");
    // Either apartment type is single-threaded; which one the thread gets does not matter here.
    CHECK(apartment == Lines{std::to_string(int(APTTYPE_MAINSTA))} ||
          apartment == Lines{std::to_string(int(APTTYPE_STA))});
    CHECK_EQ(values(outcome, "awareness"),
             Lines{std::to_string(int(DPI_AWARENESS_PER_MONITOR_AWARE))});
}

TEST_CASE(a_view_that_cannot_be_set_up_ends_the_program_with_code_1_unshown)
{
    // Each plan leaves the controller without one part; the program must then release it without
    // registering plugins or drawing, exit with 1 and never show its window.
    for (const wchar_t *plan : {L"no-view", L"no-engine"}) {
        const Outcome outcome = startProgram(L"", plan);
        CHECK(outcome.exit_code == std::optional<DWORD>(1));
        CHECK(values(outcome, "shown").empty());
        CHECK_EQ(values(outcome, "call"), (Lines{"create", "release"}));
    }
}

TEST_CASE(engine_receives_the_arguments_without_the_program_name)
{
    Outcome outcome = startProgram(L"", L"close-after-first-frame");
    // With nothing after the program name the engine gets a count of zero and no arg lines, so the
    // program's own path is never passed on.
    CHECK_EQ(values(outcome, "args"), Lines{"0"});
    CHECK(values(outcome, "arg").empty());

    outcome = startProgram(L" first \"second arg\"", L"close-after-first-frame");
    CHECK(outcome.exit_code == std::optional<DWORD>(0));
    CHECK_EQ(values(outcome, "args"), Lines{"2"});
    // The quotes keep "second arg" as one argument with its space inside.
    CHECK_EQ(values(outcome, "arg"), (Lines{"first", "second arg"}));
}

TEST_CASE(arguments_arrive_as_utf8_and_an_unconvertible_one_stays_empty)
{
    const std::wstring namaste = L"\x0928\x092E\x0938\x094D\x0924\x0947";
    // A character written as a surrogate pair, which must reach UTF-8 as one four-byte sequence.
    const std::wstring phone = L"\xD83D\xDCF1";
    const Outcome outcome =
        startProgram(L" " + namaste + L" " + phone + L" a\xD800z end", L"close-after-first-frame");
    CHECK(outcome.exit_code == std::optional<DWORD>(0));
    CHECK_EQ(values(outcome, "args"), Lines{"4"});
    // The empty one cannot be told apart in the report but by its place.
    CHECK_EQ(values(outcome, "arg"), (Lines{utf8(namaste), utf8(phone), "", "end"}));
}

TEST_CASE(application_is_looked_for_beside_the_program_not_in_the_working_directory)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    process::Run how;
    // The working directory is moved to the temporary folder, so any path the program built from
    // it would not match the expected ones.
    how.working_directory = temp;
    const Outcome outcome = startProgram(L"", L"close-after-first-frame", how);
    CHECK(outcome.exit_code == std::optional<DWORD>(0));
    // The expected paths sit in a data folder beside the program, which lives in this test's own
    // folder.
    const std::string data = utf8(process::ownFolder()) + "data";
    CHECK_EQ(values(outcome, "app"), Lines{data + "\\app.so"});
    CHECK_EQ(values(outcome, "icu"), Lines{data + "\\icudtl.dat"});
    CHECK_EQ(values(outcome, "assets"), Lines{data + "\\assets"});
}

TEST_CASE(program_attaches_to_the_console_of_its_parent_and_opens_none_itself)
{
    // With the test detached from its console, the child has no parent console, so it must report
    // none and its output must not be a console.
    FreeConsole();
    Outcome outcome = startProgram(L"", L"close-after-first-frame");
    CHECK(outcome.exit_code == std::optional<DWORD>(0));
    CHECK_EQ(values(outcome, "console"), Lines{"0"});
    CHECK_EQ(values(outcome, "stdout-console"), Lines{"0"});

    // With a console of the test's own, the child is expected to attach to it.
    REQUIRE(AllocConsole());
    outcome = startProgram(L"", L"close-after-first-frame");
    CHECK(outcome.exit_code == std::optional<DWORD>(0));
    CHECK_EQ(values(outcome, "console"), Lines{"1"});
    // Attaching is not opening: the engine's streams are left alone.
    for (const std::string &call : values(outcome, "call"))
        CHECK(call != "resync");
    // Detaching again keeps the console from affecting tests that run after this one.
    FreeConsole();
}

TEST_CASE(under_a_debugger_without_a_console_the_program_opens_one)
{
    FreeConsole();
    // Output first goes to a file, as when a debugger captures it; the program's own console
    // takes both streams over. (Wine's C runtime cannot reopen a stream that started without
    // any handle, so the child is given one.)
    const std::wstring output_path = process::tempFile(L"out");
    // The handle must be inheritable to reach the child; run passes handles on only when
    // standard_handle is set.
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    HANDLE output = CreateFileW(output_path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    REQUIRE(output != INVALID_HANDLE_VALUE);
    process::Run how;
    how.debug = true;
    how.standard_handle = output;
    const Outcome outcome = startProgram(L"", L"close-after-first-frame", how);
    CloseHandle(output);
    CHECK(outcome.exit_code == std::optional<DWORD>(0));
    CHECK_EQ(values(outcome, "console"), Lines{"1"});
    CHECK_EQ(values(outcome, "stdout-console"), Lines{"1"});
    CHECK_EQ(values(outcome, "stderr-console"), Lines{"1"});
    const Lines calls = values(outcome, "call");
    REQUIRE(!calls.empty());
    // The streams must be resynced before the engine is created, so resync is expected as the very
    // first call.
    CHECK_EQ(calls.front(), std::string("resync"));
}

TEST_CASE(version_block_names_the_program_and_its_company)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(programPath().c_str(), &ignored);
    // A size of 0 means the program carries no version block at all.
    REQUIRE(size > 0);
    std::vector<BYTE> block(size);
    REQUIRE(GetFileVersionInfoW(programPath().c_str(), 0, size, block.data()));

    CHECK_EQ(versionString(block, L"CompanyName"), std::wstring(L"com.velmora"));
    CHECK_EQ(versionString(block, L"FileDescription"), std::wstring(L"velmora"));
    CHECK_EQ(versionString(block, L"InternalName"), std::wstring(L"velmora"));
    CHECK_EQ(versionString(block, L"ProductName"), std::wstring(L"velmora"));
    CHECK_EQ(versionString(block, L"OriginalFilename"), std::wstring(L"velmora.exe"));
    CHECK_EQ(versionString(block, L"FileVersion"), std::wstring(L"1.0.2+3"));
    CHECK_EQ(versionString(block, L"ProductVersion"), std::wstring(L"1.0.2+3"));

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    REQUIRE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    // The fixed block stores each part in 16 bits: 0x00010000 is 1 and 0, and 0x00020003 is 2 and
    // 3, matching the string "1.0.2+3".
    CHECK_EQ(fixed->dwFileVersionMS, DWORD(0x00010000));
    CHECK_EQ(fixed->dwFileVersionLS, DWORD(0x00020003));
    CHECK_EQ(fixed->dwProductVersionMS, DWORD(0x00010000));
    CHECK_EQ(fixed->dwProductVersionLS, DWORD(0x00020003));

    DWORD *translation = nullptr;
    REQUIRE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                           reinterpret_cast<void **>(&translation), &length));
    // Four bytes hold exactly one language and code page pair.
    REQUIRE(length == 4);
    CHECK_EQ(LOWORD(*translation), WORD(0x0409));
    CHECK_EQ(HIWORD(*translation), WORD(1252));
}

TEST_CASE(icon_101_is_one_192_pixel_png_of_32_bits)
{
    Module program;
    REQUIRE(program.handle != nullptr);
    const std::string group = program.resource(RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_APP_ICON));
    // Header: reserved, type 1, count; then 14-byte entries.
    REQUIRE(group.size() == 6 + 14);
    // Byte 4 is the low byte of the entry count.
    CHECK_EQ(int(static_cast<unsigned char>(group[4])), 1);
    // Entry width and height are single bytes, so 192 fits as it is.
    CHECK_EQ(int(static_cast<unsigned char>(group[6])), 192); // width
    CHECK_EQ(int(static_cast<unsigned char>(group[7])), 192); // height
    CHECK_EQ(int(static_cast<unsigned char>(group[12])), 32); // bits per pixel
    // Bytes 18 and 19 are the entry's little-endian ID of the RT_ICON resource holding the image.
    const WORD icon_id =
        WORD(static_cast<unsigned char>(group[18]) | (static_cast<unsigned char>(group[19]) << 8));

    const std::string icon = program.resource(RT_ICON, MAKEINTRESOURCEW(icon_id));
    // More than 24 bytes, so that bytes 24 and 25 read below exist.
    REQUIRE(icon.size() > 24);
    CHECK_EQ(icon.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // IHDR follows the 8-byte signature and its own 4-byte length; width and height follow as
    // big-endian 32-bit values.
    CHECK_EQ(icon.substr(12, 4), std::string("IHDR"));
    CHECK_EQ(icon.substr(16, 8), std::string("\0\0\0\xC0\0\0\0\xC0", 8)); // 192 x 192
    CHECK_EQ(int(static_cast<unsigned char>(icon[24])), 8);               // bits per channel
    CHECK_EQ(int(static_cast<unsigned char>(icon[25])), 6);               // RGBA
}

TEST_CASE(manifest_asks_for_the_invoker_level_and_per_monitor_dpi)
{
    Module program;
    REQUIRE(program.handle != nullptr);
    // The manifest is read from resource ID 1.
    const std::string manifest = program.resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    REQUIRE(!manifest.empty());
    CHECK(manifest.find("level=\"asInvoker\"") != std::string::npos);
    CHECK(manifest.find("uiAccess=\"false\"") != std::string::npos);
    CHECK(manifest.find(">PerMonitorV2</dpiAwareness>") != std::string::npos);
    CHECK(manifest.find("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>") !=
          std::string::npos);
}

CHECK_MAIN
