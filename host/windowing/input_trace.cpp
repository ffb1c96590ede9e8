/*
 * Builds one line of text per event and appends it to the trace file; with the setting unset or
 * empty, or a file that cannot be opened, nothing is written. The Trace functions only format, and
 * AppendLine alone touches the file. The receiver is looked up when the line is made, so a window
 * destroyed since delivery is shown as dropped.
 */
#include "host/windowing/input_trace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/system/utf8.h"
#include "host/windowing/window_store.h"

namespace host::input {

namespace {

// Opened for each line: the trace is rare, and its setting is read when used.
void AppendLine(const std::string& line) {
  const char* path = std::getenv("WENLOX_INPUT_TRACE");
  if (path == nullptr || *path == '\0') return;
  std::FILE* file = std::fopen(path, "a");
  if (file == nullptr) return;
  std::fputs((line + "\n").c_str(), file);
  // Closing flushes the line, so a reader of the file can see it before the next event.
  std::fclose(file);
}

const char* StylusKind(UINT message) {
  if (message == WM_LBUTTONDOWN) return "stylus down";
  if (message == WM_LBUTTONUP) return "stylus up";
  return "stylus move";
}

std::string ClassOf(const windows::Window* window) {
  return window ? ToUtf8(window->className) : "-";
}

std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

}  // namespace

void TraceStylus(UINT message, int x, int y, HWND receiver) {
  const windows::Window* window = windows::LookUpWindow(receiver);
  std::string line = std::string(StylusKind(message)) + " " + Point(x, y) + " " + ClassOf(window);
  if (window) {
    const POINT origin = windows::ScreenOrigin(window);
    line += " " + Point(x - origin.x, y - origin.y);
  }
  AppendLine(line);
}

void TraceKey(UINT virtualKey, bool down, HWND receiver) {
  AppendLine(std::string(down ? "key down " : "key up ") + std::to_string(virtualKey) + " " +
             ClassOf(windows::LookUpWindow(receiver)));
}

void TraceGesture(int x, int y) { AppendLine("gesture contextmenu " + Point(x, y)); }

}  // namespace host::input
