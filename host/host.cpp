// Booting the emulated handheld and powering it off again.
#include "host/host.h"

#include <malloc.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "host/cli/peer_questions.h"
#include "host/controls/controls.h"
#include "host/dialogs/dialogs.h"
#include "host/dialogs/message_boxes.h"
#include "host/dialup/provider.h"
#include "host/drawing/font_files.h"
#include "host/drawing/icon_access.h"
#include "host/drawing/objects.h"
#include "host/drawing/screen.h"
#include "host/events/event_sources.h"
#include "host/events/scripted.h"
#include "host/menus/menu_store.h"
#include "host/peers/peer_windows.h"
#include "host/registry/store.h"
#include "host/shell/shell_host.h"
#include "host/system/clock.h"
#include "host/system/coordinates.h"
#include "host/system/device_lock.h"
#include "host/system/device_streams.h"
#include "host/system/diagnostics.h"
#include "host/system/processes.h"
#include "host/system/resident_pages.h"
#include "host/system/started_programs.h"
#include "host/system/text_fields.h"
#include "host/windowing/device_windows.h"
#include "host/windowing/idle_step.h"
#include "host/windowing/reset.h"

namespace host {

namespace {

// "WIDTHxHEIGHT" with both sides from 1 to the largest side.
bool ParseScreenSize(std::string_view text, int* width, int* height) {
  const std::size_t separator = text.find('x');
  if (separator == std::string_view::npos) return false;
  const std::optional<int> parsedWidth = ParseDecimal(text.substr(0, separator), 1, kLargestSide);
  const std::optional<int> parsedHeight = ParseDecimal(text.substr(separator + 1), 1, kLargestSide);
  if (!parsedWidth || !parsedHeight) return false;
  *width = *parsedWidth;
  *height = *parsedHeight;
  return true;
}

// The 240x320 in the message repeats DeviceConfig's default sides; change both together.
void ReportBadScreen(const char* value) {
  SayOnce("WENLOX_SCREEN", std::string("WENLOX_SCREEN=\"") + value +
                               "\" is not WIDTHxHEIGHT with sides from 1 to " +
                               std::to_string(kLargestSide) + "; using 240x320");
}

// A DISPLAY that is set but empty counts as not set.
bool DisplayIsSet() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

ViewIcon IconOf(HICON icon) {
  ViewIcon image;
  if (icon != HICON{}) IconPixels(icon, &image.colour, &image.transparent);
  return image;
}

// Without a display to show it on, the device runs headless, and says so.
std::unique_ptr<EventSource> MakeEventSource(const DeviceConfig& config) {
  const EventSourceKind kind = config.source;
  if (kind == EventSourceKind::Scripted) return MakeScriptedEventSource();
  if (kind == EventSourceKind::View) {
    // A null view falls through to the headless source below, so the caller gets a source either
    // way.
    if (std::unique_ptr<EventSource> view = MakeViewEventSource(IconOf(config.windowIcon))) {
      return view;
    }
  } else if (!DisplayIsSet()) {
    // Reached for a Headless config only; with DISPLAY set, the choice of Headless is not
    // reported.
    ReportNoDisplay("DISPLAY is not set");
  }
  return MakeHeadlessEventSource();
}

// What start-up needed and the running program does not goes back before
// the thread first sleeps: fontconfig's configuration and the heap that it,
// the fonts' files and the process scan left free. The pages of the code
// that start-up ran go back at the next wait, once the program has been
// ready and woken once: nothing waits for them, and giving them back takes
// longer than any step of a start but the process scan. A later font that
// had to load fontconfig again is let go of the same way.
void LetGoOfWhatIsDone() {
  static int waitsSoFar = 0;  // counted up to the second
  const bool fontSearchReleased = ReleaseFontSearch();
  if (waitsSoFar == 0 || fontSearchReleased) malloc_trim(0);
  if (waitsSoFar == 1) GiveBackCleanFilePages();
  if (waitsSoFar < 2) ++waitsSoFar;
}

// Another start's request brings the window forward on the device, and the
// device's screen forward on the desktop.
void BringForward(HWND window, const Activation& asked) {
  if (SetForegroundWindow(window)) CurrentEventSource().ComeForward(asked);
}

}  // namespace

DeviceConfig ConfigFromEnvironment() {
  DeviceConfig config;
  config.claimDevice = true;
  const char* screen = std::getenv("WENLOX_SCREEN");
  if (screen && *screen && !ParseScreenSize(screen, &config.screenWidth, &config.screenHeight)) {
    ReportBadScreen(screen);
  }
  if (DisplayIsSet()) config.source = EventSourceKind::View;
  if (const char* period = std::getenv("WENLOX_TEST_TIMER_MS")) {
    config.timerPeriodMs = ParseDecimal<UINT>(period).value_or(0);
  }
  return config;
}

bool Boot(const DeviceConfig& config) {
  if (config.claimDevice && !ClaimDevice()) return false;
  SetScreenSize(config.screenWidth, config.screenHeight);
  if (config.source == EventSourceKind::Scripted) {
    clock::UseVirtualClock(config.scriptedStart);
  } else {
    clock::UseRealClock();
  }
  InstallEventSource(MakeEventSource(config));
  RunEveryTimerAt(config.timerPeriodMs);
  SetStartedProgramLimit(config.startedProgramLimitMs);
  SetIdleStep(LetGoOfWhatIsDone);
  AnswerPeerQuestionsWith(cli::AnswerPeerQuestion);
  RaiseRequestedWindowsWith(BringForward);
  RegisterControlClasses();
  RegisterDialogClass();
  StartShell();
  return true;
}

// Windows go first, while everything they might hold still exists.
void PowerOff() {
  ResetWindows();
  menus::ResetMenus();
  ResetMessageBoxes();
  ResetPeerWindows();
  files::CloseOpenStreams();
  scripted::ResetSchedule();
  ResetShell();
  ResetGdi();
  ResetResources();
  ResetProcesses();
  EndStartedPrograms();
  ResetDialup();
  ResetRegistry();
  RemoveEventSource();
  ReleaseDevice();
  ForgetWhatWasSaid();
}

}  // namespace host
