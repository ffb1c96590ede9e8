// --help and --version.
#include <cstdio>

#include "host/cli/commands.h"

#ifndef WENLOX_VERSION
#error "the build defines WENLOX_VERSION"
#endif

namespace host::cli {

namespace {

// The raw literal is printed as it stands: it begins right after the opening parenthesis, so no
// blank line leads, and its last line break ends the output. Quotes need no escape here, but a
// closing parenthesis directly followed by a double quote would end the literal early. The numbers
// repeat what the commands do, so a change there needs one here: --days 1, for instance, prints
// today's row alone, because DayRows goes back count - 1 days. Exit status 1 is a failure in
// general but a quota reached under --alert, hence the closing remark.
constexpr char kHelp[] = R"(Usage: wenlox [OPTION]

Wenlox, the traffic monitor of a Windows Mobile handheld, on an emulated
handheld. Without an option it starts: in a window when DISPLAY names an X
display, else headless, until the window is closed, Ctrl+C or SIGTERM. Only
one copy runs on the same files; starting another brings the first one's
window forward (the window manager may only mark it as wanting attention)
and ends, or, when the tray icon is hidden, asks whether to show it again.

Options:
  --status             print the counters of the counter file (0 before the
                       first one), the data plan's cycle when a plan is set,
                       and the session of the running copy when one runs
  --status --json      the same as JSON, for scripts
  --history            print the traffic of the last 30 days, today's so far
                       included, as a table with a bar for each day; a day
                       that no copy counted is shown as not known
    --days N           the last N days instead, 1 to 400
    --months           the months instead: the closed ones, then this one
    --json, --csv      the same as JSON or as CSV, for scripts
  --metrics            print the counters in bytes in the Prometheus text
                       format, with the running copy's session and the plan
  --alert PERCENT      print nothing, and exit with 1 when the data plan's
                       cycle has used PERCENT (1 to 1000) of its quota or
                       more, 0 when less, 3 when no quota is set, 4 when the
                       plan file cannot be read
  --screenshot [FILE]  ask the running copy for a PNG picture of the device
                       screen, at FILE or else at its screen.png
  --list-targets       print the names a target can have: this machine's
                       network interfaces, as the phonebook lists them
  --help               print this help
  --version            print the version

Environment:
  WENLOX_SCREEN        the device screen, WIDTHxHEIGHT (default 240x320;
                       480x640 draws the display at twice the size)
  WENLOX_ZOOM          window pixels per device pixel, 1 to 8 (default 2 up to
                       320 pixels wide, else 1; less when the screen is small)
  WENLOX_INPUT_TRACE   a file to which the window adds a line per stylus event
                       and key that it delivers
  DISPLAY              the X display for the window; headless without it
  DESKTOP_STARTUP_ID   the launch that a desktop's launcher started, ended
                       once the window shows, or handed to the running copy
                       whose window a second start brings forward
  LC_ALL, LC_MESSAGES, LANG
                       the first set is the device's language, which the
                       buttons of message boxes speak (ru...: Russian)

Files:
  $XDG_CONFIG_HOME/wenlox/registry.reg (default ~/.config/wenlox/)
      the settings: the device registry, as REGEDIT4 text or a regedit
      export of version 5 (UTF-16)
  $XDG_DATA_HOME/wenlox/device/ (default ~/.local/share/wenlox/device/)
      the device's files: Windows/info.tm (the counters),
      Windows/history.txt (the closed days and months), Windows/plan.txt
      (the data plan's cycle), wenlox.log, screen.png
  $XDG_RUNTIME_DIR/wenlox/
      the windows of running copies, by which copies find each other

Exit status: 0 done; 1 failed (a counter file, a history file or a plan file
that cannot be read, no running copy, no lock on the device's files at
start); 2 a wrong option. --alert has its own.
)";

}  // namespace

// fputs writes the text as it stands, so a percent sign added to it stays a plain character, where
// printf would take it for a conversion. It adds no line end either; the literal brings its own.
// The text goes to standard output, so it can be piped into a pager.
int PrintHelp() {
  std::fputs(kHelp, stdout);
  return kExitSuccess;
}

// The %s needs WENLOX_VERSION to be a string literal, quotes included; the check above only makes
// sure that the macro is defined, not what it holds. Defined as "1.2", it prints "wenlox 1.2" on a
// line. --metrics puts the same macro in the version label of wenlox_info.
int PrintVersion() {
  std::printf("wenlox %s\n", WENLOX_VERSION);
  return kExitSuccess;
}

}  // namespace host::cli
