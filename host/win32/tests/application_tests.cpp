// The program linked with an application built as the Windows program builds the real one
// (cmake/velmora_library.cmake): two layers as static libraries, one of them holding a function
// marked for export and a source that works only through its static initialiser. That the
// program links at all is the build's part; these cases start it and follow the calls the
// engine adapter makes into the application.

#include <string>
#include <vector>

#include "check.h"
#include "process.h"
#include "report.h"

namespace {

using Lines = std::vector<std::string>;

struct Outcome {
    std::optional<DWORD> exit_code;
    std::vector<std::pair<std::string, std::string>> report;

    Lines values(const char *key) const { return process::valuesOf(report, key); }
};

Outcome startProgram(const std::wstring &arguments, const std::wstring &plan)
{
    const std::wstring report = process::tempFile(L"vel");
    process::Run how;
    how.command_line = L"\"" + process::ownFolder() + L"velmora-standin-app.exe\"" + arguments;
    how.environment[standin::kPlanVariable] = plan;
    how.environment[standin::kReportVariable] = report;
    Outcome outcome;
    outcome.exit_code = process::run(how);
    outcome.report = process::readReport(report);
    DeleteFileW(report.c_str());
    return outcome;
}

} // namespace

TEST_CASE(program_runs_the_linked_application_as_its_view_and_ends_it_on_close)
{
    const Outcome outcome = startProgram(L" --demo \"two words\"", L"close-after-first-frame");
    CHECK(outcome.exit_code == std::optional<DWORD>(0));
    CHECK_EQ(outcome.values("app"), (Lines{"initialise", "server", "root", "closed"}));
    CHECK_EQ(outcome.values("app-arg"), (Lines{"--demo", "two words"}));
    // The compiled-in resources came along although nothing calls them.
    CHECK_EQ(outcome.values("app-resource"), Lines{"assets"});
    CHECK_EQ(outcome.values("shown"), Lines{"1"});
    CHECK_EQ(outcome.values("content"), Lines{"VelmoraStandInApp"});
}

TEST_CASE(an_application_that_refuses_the_server_address_ends_the_program_with_code_1_unshown)
{
    const Outcome outcome = startProgram(L"", L"bad-server");
    CHECK(outcome.exit_code == std::optional<DWORD>(1));
    CHECK_EQ(outcome.values("app"), (Lines{"initialise", "server refused"}));
    CHECK(outcome.values("shown").empty());
}

CHECK_MAIN
