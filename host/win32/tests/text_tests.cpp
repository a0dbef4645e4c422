// UTF-16 to UTF-8, the command line, the data folder and the message loop.

#include <string>
#include <vector>

#include "check.h"
#include "engine.h"
#include "program.h"

namespace {

const std::wstring kNamaste = L"\x0928\x092E\x0938\x094D\x0924\x0947";
const std::string kNamasteUtf8 =
    "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87";
const std::wstring kPhone = L"\xD83D\xDCF1"; // U+1F4F1, a surrogate pair
const std::string kPhoneUtf8 = "\xF0\x9F\x93\xB1";

using Args = std::vector<std::string>;

} // namespace

TEST_CASE(wide_to_utf8_of_nothing_and_empty_is_empty)
{
    CHECK_EQ(WideToUtf8(nullptr), std::string());
    CHECK_EQ(WideToUtf8(L""), std::string());
}

TEST_CASE(wide_to_utf8_converts_ascii_devanagari_and_emoji)
{
    CHECK_EQ(WideToUtf8(L"Velmora - Billing & Stock"), std::string("Velmora - Billing & Stock"));
    CHECK_EQ(WideToUtf8(kNamaste.c_str()), kNamasteUtf8);
    CHECK_EQ(WideToUtf8(kPhone.c_str()), kPhoneUtf8);
    const std::wstring mixed = L"Bill " + kNamaste + L" " + kPhone +
                               L" \x20B9"
                               L"499";
    CHECK_EQ(WideToUtf8(mixed.c_str()), "Bill " + kNamasteUtf8 + " " + kPhoneUtf8 +
                                            " \xE2\x82\xB9"
                                            "499");
}

TEST_CASE(wide_to_utf8_refuses_unpaired_surrogates)
{
    CHECK_EQ(WideToUtf8(L"a\xD800z"), std::string());
    CHECK_EQ(WideToUtf8(L"\xDC00"), std::string());
    CHECK_EQ(WideToUtf8(L"x\xDCF1\xD83D"), std::string()); // a pair in the wrong order
    CHECK_EQ(WideToUtf8(L"\xD83D"), std::string());
}

TEST_CASE(wide_to_utf8_reads_at_most_32767_units)
{
    const std::wstring exact(32767, L'a');
    CHECK_EQ(WideToUtf8(exact.c_str()), std::string(32767, 'a'));

    const std::wstring longer(40000, L'b');
    CHECK_EQ(WideToUtf8(longer.c_str()), std::string(32767, 'b'));

    std::wstring devanagari;
    for (int i = 0; i < 32767 + 10; ++i)
        devanagari += L'\x0928';
    std::string expected;
    for (int i = 0; i < 32767; ++i)
        expected += "\xE0\xA4\xA8";
    CHECK_EQ(WideToUtf8(devanagari.c_str()).size(), size_t(32767 * 3));
    CHECK(WideToUtf8(devanagari.c_str()) == expected);

    // The cut falls between the two halves of a pair: what is left is not valid UTF-16.
    const std::wstring split = std::wstring(32766, L'c') + kPhone;
    CHECK_EQ(WideToUtf8(split.c_str()), std::string());
}

TEST_CASE(command_line_drops_the_program_name)
{
    CHECK_EQ(SplitCommandLine(L"velmora.exe"), Args{});
    CHECK_EQ(SplitCommandLine(L"\"C:\\Program Files\\Velmora\\velmora.exe\""), Args{});
    CHECK_EQ(SplitCommandLine(L"\"C:\\Program Files\\Velmora\\velmora.exe\" first \"second arg\""),
             (Args{"first", "second arg"}));
}

TEST_CASE(command_line_follows_the_system_quoting_rules)
{
    CHECK_EQ(SplitCommandLine(L"velmora.exe a\\\\\\\"b \"c d\"e \"\""),
             (Args{"a\\\"b", "c de", ""}));
    CHECK_EQ(SplitCommandLine(L"velmora.exe   spaced\t\ttabs  "), (Args{"spaced", "tabs"}));
}

TEST_CASE(command_line_arguments_arrive_as_utf8_and_keep_their_places)
{
    const std::wstring line = L"velmora.exe " + kNamaste + L" " + kPhone + L" a\xD800z last";
    CHECK_EQ(SplitCommandLine(line.c_str()), (Args{kNamasteUtf8, kPhoneUtf8, "", "last"}));
}

TEST_CASE(data_folder_is_beside_the_program_whatever_the_working_directory)
{
    wchar_t program[MAX_PATH];
    REQUIRE(GetModuleFileNameW(nullptr, program, MAX_PATH) > 0);
    // The expected folder is the program's own directory with "data" appended, built from the
    // module path and never from the working directory.
    std::wstring expected = program;
    expected = expected.substr(0, expected.find_last_of(L'\\')) + L"\\data";

    wchar_t previous[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, previous);
    wchar_t elsewhere[MAX_PATH];
    GetTempPathW(MAX_PATH, elsewhere);
    // Moving the working directory to the temporary folder means any resolution against the
    // working directory would give a different path, which the check below would catch.
    REQUIRE(SetCurrentDirectoryW(elsewhere));
    const std::wstring folder = HostDataFolder();
    // The old directory is restored before the checks run, so later tests start where they expect.
    SetCurrentDirectoryW(previous);

    CHECK_EQ(folder, expected);
    CHECK(folder.size() > 7 && folder[1] == L':'); // a full path, never a relative one
}

TEST_CASE(project_paths_are_built_from_the_data_folder)
{
    // Each of the three paths is the folder joined to a fixed name by one backslash, and the entry
    // point and its arguments start empty.
    engine::Project project(L"C:\\Apps\\Velmora\\data");
    CHECK_EQ(project.app_library_path, std::wstring(L"C:\\Apps\\Velmora\\data\\app.so"));
    CHECK_EQ(project.icu_data_path, std::wstring(L"C:\\Apps\\Velmora\\data\\icudtl.dat"));
    CHECK_EQ(project.assets_path, std::wstring(L"C:\\Apps\\Velmora\\data\\assets"));
    CHECK(project.entry_point.empty());
    CHECK(project.entry_arguments.empty());
}

namespace {

// Counts calls to the scripted getter; g_answers supplies each call's return value in turn.
int g_gets = 0;
std::vector<BOOL> g_answers;

BOOL WINAPI scriptedGetMessage(LPMSG message, HWND, UINT, UINT)
{
    *message = MSG{};
    message->message = WM_NULL;
    // Past the script: the quit message.
    const BOOL answer = size_t(g_gets) < g_answers.size() ? g_answers[size_t(g_gets)] : 0;
    ++g_gets;
    return answer;
}

} // namespace

TEST_CASE(message_loop_stops_when_getting_a_message_fails)
{
    g_gets = 0;
    // The third call returns -1, so the loop stops there without asking for the fourth answer, and
    // the result is still 0.
    g_answers = {1, 1, -1, 1};
    CHECK_EQ(RunMessageLoop(scriptedGetMessage), 0);
    CHECK_EQ(g_gets, 3);

    g_gets = 0;
    // A 0, the quit answer, ends the loop after two calls.
    g_answers = {1, 0, 1};
    CHECK_EQ(RunMessageLoop(scriptedGetMessage), 0);
    CHECK_EQ(g_gets, 2);
}

TEST_CASE(message_loop_dispatches_until_the_quit_message)
{
    // Static so that the window procedure, a lambda with no captures, can reach it.
    static int handled = 0;
    handled = 0;
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = [](HWND window, UINT message, WPARAM wparam,
                                  LPARAM lparam) -> LRESULT {
        if (message == WM_APP) {
            ++handled;
            // The quit is posted while the second message is handled, but the third is already in
            // the queue ahead of it.
            if (handled == 2)
                PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcW(window, message, wparam, lparam);
    };
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"LoopTestWindow";
    RegisterClassW(&window_class);
    // A message-only window gets posted messages without ever being shown.
    HWND window = CreateWindowExW(0, L"LoopTestWindow", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    REQUIRE(window != nullptr);
    PostMessageW(window, WM_APP, 0, 0);
    PostMessageW(window, WM_APP, 0, 0);
    PostMessageW(window, WM_APP, 0, 0);
    // With no argument, the loop uses the real message getter.
    CHECK_EQ(RunMessageLoop(), 0);
    // The quit message comes after everything posted before it.
    CHECK_EQ(handled, 3);
    DestroyWindow(window);
    // Unregistered so the class does not outlive this test.
    UnregisterClassW(L"LoopTestWindow", GetModuleHandleW(nullptr));
}

CHECK_MAIN
