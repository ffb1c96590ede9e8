// The three event sources the device can boot with.
#pragma once

#include <memory>
#include <vector>

#include "host/drawing/surface.h"
#include "host/system/event_source.h"

namespace host {

std::unique_ptr<EventSource> MakeHeadlessEventSource();
std::unique_ptr<EventSource> MakeScriptedEventSource();
// The picture that the view's window gives the desktop as its icon: the
// colours and, pixel by pixel, which are transparent. Empty: no icon.
struct ViewIcon {
  Surface colour;
  std::vector<bool> transparent;
};

// The X11 view on the display that DISPLAY names: the headless source's
// clocks and signals with the device screen in a window. Null, said once on
// standard error, when the display cannot be opened or shown.
std::unique_ptr<EventSource> MakeViewEventSource(const ViewIcon& icon);
// Says once on standard error that there is no view and why:
// "wenlox: no display (<why>); running headless".
void ReportNoDisplay(const char* why);

}  // namespace host
