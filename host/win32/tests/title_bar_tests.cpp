// The dark title bar follows the user's "AppsUseLightTheme" setting, read again whenever the
// system's colours change. The window manager's call is recorded here.

#include <windows.h>

#include <dwmapi.h>

#include <optional>
#include <vector>

#include "check.h"
#include "standin_engine.h"
#include "win32_window.h"

namespace {

// The per-user setting that the title bar code reads; tests overwrite it, and Recording puts back
// the value it found.
constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kValue[] = L"AppsUseLightTheme";

// One captured call to the window-attribute hook, with the pointed-to value read as a BOOL.
struct AttributeCall {
    HWND window;
    DWORD attribute;
    BOOL value;
    DWORD size;
};
std::vector<AttributeCall> g_calls;

HRESULT WINAPI recordAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    // The value is copied at the time of the call, because the pointer need not stay valid
    // afterwards.
    g_calls.push_back({window, attribute, *static_cast<const BOOL *>(value), size});
    return S_OK;
}

// Writes a DWORD when given one and deletes the value when given nothing, so both states can be
// staged. Returns false only when the key cannot be opened or created.
bool writeLightTheme(std::optional<DWORD> light)
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return false;
    if (light) {
        const DWORD value = *light;
        RegSetValueExW(key, kValue, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&value),
                       sizeof(value));
    } else {
        RegDeleteValueW(key, kValue);
    }
    RegCloseKey(key);
    return true;
}

void setLightTheme(std::optional<DWORD> light)
{
    REQUIRE(writeLightTheme(light));
}

// Stores the setting as text, counting the terminating null in its byte size, so tests can show
// that only a DWORD is honoured.
void setLightThemeText(const wchar_t *text)
{
    HKEY key;
    REQUIRE(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr) == ERROR_SUCCESS);
    RegSetValueExW(key, kValue, 0, REG_SZ, reinterpret_cast<const BYTE *>(text),
                   DWORD((wcslen(text) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

// Records the calls for the length of one test and leaves the setting as it found it.
struct Recording {
    std::optional<DWORD> saved;

    // Only a DWORD is saved; a missing or textual value is saved as nothing, so the destructor
    // then deletes it.
    Recording()
    {
        DWORD value = 0;
        DWORD size = sizeof(value);
        if (RegGetValueW(HKEY_CURRENT_USER, kKey, kValue, RRF_RT_REG_DWORD, nullptr, &value,
                         &size) == ERROR_SUCCESS)
            saved = value;
        standin::reset();
        g_calls.clear();
        // Swaps the hook so window creation calls the recorder instead of the window manager.
        titlebar::setWindowAttribute = recordAttribute;
    }
    ~Recording()
    {
        titlebar::setWindowAttribute = DwmSetWindowAttribute;
        // Writes the saved value back, or deletes the value when none was saved.
        writeLightTheme(saved);
    }
};

HWND createWindow(Win32Window &window)
{
    REQUIRE(window.CreateNativeWindow(L"Velmora - Billing & Stock", {10, 10}, {1366, 820}));
    return window.FrameHandle();
}

} // namespace

TEST_CASE(dark_apps_setting_turns_the_dark_title_bar_on)
{
    Recording recording;
    setLightTheme(0);
    Win32Window window;
    HWND frame = createWindow(window);
    // Creation makes exactly one call, on the frame handle itself.
    REQUIRE(g_calls.size() == 1);
    CHECK(g_calls[0].window == frame);
    CHECK_EQ(g_calls[0].attribute, DWORD(20));
    CHECK_EQ(g_calls[0].value, TRUE);
    CHECK_EQ(g_calls[0].size, DWORD(4));
}

TEST_CASE(light_apps_setting_turns_the_dark_title_bar_off)
{
    Recording recording;
    setLightTheme(1);
    Win32Window window;
    HWND frame = createWindow(window);
    REQUIRE(g_calls.size() == 1);
    CHECK(g_calls[0].window == frame);
    CHECK_EQ(g_calls[0].attribute, DWORD(20));
    CHECK_EQ(g_calls[0].value, FALSE);
}

TEST_CASE(missing_or_textual_setting_leaves_the_title_bar_alone)
{
    Recording recording;
    // With the value missing, and again with the value stored as text, creation makes no call, so
    // the bar is neither turned on nor turned off.
    setLightTheme(std::nullopt);
    {
        Win32Window window;
        createWindow(window);
        CHECK(g_calls.empty());
    }
    setLightThemeText(L"0");
    {
        Win32Window window;
        createWindow(window);
        CHECK(g_calls.empty());
    }
}

TEST_CASE(colour_change_reads_the_setting_again)
{
    Recording recording;
    setLightTheme(1);
    Win32Window window;
    HWND frame = createWindow(window);
    REQUIRE(g_calls.size() == 1);

    setLightTheme(0);
    // The colour-change message is answered with 0 and makes one new call, using the setting as it
    // reads now.
    CHECK_EQ(SendMessageW(frame, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0), LRESULT(0));
    REQUIRE(g_calls.size() == 2);
    CHECK(g_calls[1].window == frame);
    CHECK_EQ(g_calls[1].value, TRUE);

    setLightTheme(1);
    SendMessageW(frame, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    REQUIRE(g_calls.size() == 3);
    CHECK_EQ(g_calls[2].value, FALSE);

    setLightTheme(std::nullopt);
    SendMessageW(frame, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    // Once the value is removed, a colour change makes no call, and the last state stays as it
    // was.
    CHECK_EQ(g_calls.size(), size_t(3));
}

TEST_CASE(the_window_manager_call_itself_is_harmless)
{
    Recording recording;
    // The real function is put back inside the recording, so creation and a colour change go
    // through the actual window manager call. The destructor still restores both the hook and the
    // setting.
    titlebar::setWindowAttribute = DwmSetWindowAttribute;
    setLightTheme(0);
    Win32Window window;
    HWND frame = createWindow(window);
    CHECK(IsWindow(frame));
    SendMessageW(frame, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    CHECK(IsWindow(frame));
}

CHECK_MAIN
