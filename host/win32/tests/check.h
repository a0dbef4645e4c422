// A small test runner for the host's tests: TEST_CASE registers a case, CHECK records a failed
// condition and goes on, REQUIRE stops the case. The program runs every case, or only the ones
// named on its command line, and ends with "N passed, N failed".
#pragma once

#include <windows.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace check {

struct Case {
    const char *name;
    void (*run)();
};

// A function-local static is built on first use. Registrations made from static initialisers in
// any source file therefore never find the list unconstructed.
inline std::vector<Case> &cases()
{
    static std::vector<Case> all;
    return all;
}

// A single running count. run compares it before and after each case to decide whether that case
// passed.
inline int &failures()
{
    static int count = 0;
    return count;
}

struct Registration {
    Registration(const char *name, void (*run)()) { cases().push_back({name, run}); }
};

// Thrown by REQUIRE to leave the current case. run catches it, so the next case still runs.
struct Stop {};

inline std::string utf8(const std::wstring &text)
{
    // Returned early because WideCharToMultiByte reports an error for a zero length.
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

// Declared before showList so that showList can call it, including for vectors nested inside
// vectors.
template <typename T> std::string show(const T &value);

// For example, a vector holding "a" and "b" shows as {"a", "b"}.
template <typename T> std::string showList(const std::vector<T> &values)
{
    std::string out = "{";
    for (size_t i = 0; i < values.size(); ++i)
        out += (i ? ", " : "") + show(values[i]);
    return out + "}";
}

template <typename T> struct IsVector : std::false_type {
};
template <typename T> struct IsVector<std::vector<T>> : std::true_type {
};

template <typename T> std::string show(const T &value)
{
    std::ostringstream out;
    if constexpr (IsVector<T>::value)
        return showList(value);
    else if constexpr (std::is_same_v<T, std::wstring>)
        out << '"' << utf8(value) << '"';
    else if constexpr (std::is_same_v<T, std::string>)
        out << '"' << (value.size() > 200 ? value.substr(0, 200) + "..." : value) << '"';
    else if constexpr (std::is_pointer_v<T>)
        out << reinterpret_cast<const void *>(value);
    else if constexpr (std::is_enum_v<T>)
        out << static_cast<long long>(value);
    else
        out << value;
    return out.str();
}

// Output is flushed at once so the line is visible even if the process ends suddenly afterwards.
inline void fail(const char *file, int line, const std::string &what)
{
    ++failures();
    std::printf("  %s:%d: %s\n", file, line, what.c_str());
    std::fflush(stdout);
}

// Compares with the operands' own ==. On a mismatch the message reads, for example, a == b failed:
// "x" vs "y".
template <typename A, typename B>
bool equal(const char *file, int line, const char *a_text, const char *b_text, const A &a,
           const B &b)
{
    if (a == b)
        return true;
    fail(file, line,
         std::string(a_text) + " == " + b_text + " failed: " + show(a) + " vs " + show(b));
    return false;
}

inline int run(int argc, char **argv)
{
    int passed = 0;
    int failed = 0;
    for (const Case &test : cases()) {
        // With names on the command line, only cases named exactly are run; a case named twice
        // still runs once.
        if (argc > 1) {
            bool wanted = false;
            for (int i = 1; i < argc; ++i)
                wanted = wanted || std::string(argv[i]) == test.name;
            if (!wanted)
                continue;
        }
        const int before = failures();
        try {
            test.run();
        } catch (const Stop &) {
        }
        const bool ok = failures() == before;
        std::printf("%s %s\n", ok ? "[ OK ]" : "[FAIL]", test.name);
        std::fflush(stdout);
        (ok ? passed : failed)++;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    // The exit code is 0 only when nothing failed and at least one case passed. A filter that
    // matches no case therefore gives 1.
    return failed == 0 && passed > 0 ? 0 : 1;
}

} // namespace check

// The two-level paste lets macro arguments expand before ## joins them.
#define CHECK_CONCAT_INNER(a, b) a##b
#define CHECK_CONCAT(a, b) CHECK_CONCAT_INNER(a, b)

// Declares the function, registers it under its own name during static initialisation, and leaves
// the case body to follow as the definition.
#define TEST_CASE(name)                                                                            \
    static void name();                                                                            \
    static const check::Registration CHECK_CONCAT(registration_, name)(#name, name);               \
    static void name()

// Written as an expression that yields whether the check held, so it can be used in a condition,
// as in "if (!CHECK(...)) continue".
#define CHECK(condition)                                                                           \
    ((condition) ? true : (check::fail(__FILE__, __LINE__, "CHECK(" #condition ") failed"), false))

#define CHECK_EQ(a, b) check::equal(__FILE__, __LINE__, #a, #b, (a), (b))

// The do/while(false) makes the macro behave as a single statement, which keeps it correct after
// an unbraced if.
#define REQUIRE(condition)                                                                         \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            check::fail(__FILE__, __LINE__, "REQUIRE(" #condition ") failed");                     \
            throw check::Stop{};                                                                   \
        }                                                                                          \
    } while (false)

#define CHECK_MAIN                                                                                 \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        return check::run(argc, argv);                                                             \
    }
