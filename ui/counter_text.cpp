#include "ui/counter_text.h"

#include "platform/format.h"

namespace {

constexpr DWORD kLargestKilobyteText = 999;
constexpr double kMegabytesPerKilobyte = 0.0009765625;  // 2^-10, exact
constexpr int kKilobyteShift = 10;
constexpr DWORD kBeyondWholeMegabytes = 1023;  // the mask of the kilobytes past the whole megabytes

}  // namespace

void FormatCounterText(DWORD kilobytes, WCHAR text[kCounterTextUnits]) {
  if (kilobytes <= kLargestKilobyteText) {
    wsprintfW(text, u"%dk", static_cast<int>(kilobytes));
    return;
  }
  wsprintfW(text, u"%.2fm", static_cast<double>(kilobytes) * kMegabytesPerKilobyte);
}

// In whole numbers, so that nothing rounds: the whole megabytes, and the
// tenths that the kilobytes beyond them make.
void FormatShortCounterText(DWORD kilobytes, int decimals, WCHAR text[kCounterTextUnits]) {
  if (kilobytes <= kLargestKilobyteText || decimals >= 2) {
    FormatCounterText(kilobytes, text);
    return;
  }
  const unsigned wholeMegabytes = kilobytes >> kKilobyteShift;
  if (decimals <= 0) {
    wsprintfW(text, u"%um", wholeMegabytes);
    return;
  }
  const unsigned tenths = ((kilobytes & kBeyondWholeMegabytes) * 10u) >> kKilobyteShift;
  wsprintfW(text, u"%u.%um", wholeMegabytes, tenths);
}
