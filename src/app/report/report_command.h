#pragma once
// `fieldops report FILE... [--out report.html]`: merges the mission logs of any number of runs
// (`autoplay --missions-out`, from this machine or others; "-" reads standard input) and writes
// one self-contained HTML page of their figures (app/report_page.h). A bad line stops it with
// the file and line named, and no page is written.

#include <CLI/CLI.hpp>

namespace fieldops {

/// Adds the `report` command to `app`; when it runs it stores its exit status in `exitCode`.
void RegisterReportCommand(CLI::App& app, int& exitCode);

}  // namespace fieldops
