/*
 * Formats up to 999 as whole kilobytes and anything above as megabytes with two decimals: 1000
 * gives 1000 / 1024, "0.98m".
 */
#include "ui/counter_text.h"

#include "platform/format.h"

namespace {

constexpr DWORD kLargestKilobyteText = 999;
constexpr double kMegabytesPerKilobyte = 0.0009765625;  // 2^-10, exact

}  // namespace

void FormatCounterText(DWORD kilobytes, WCHAR text[kCounterTextUnits]) {
  if (kilobytes <= kLargestKilobyteText) {
    wsprintfW(text, u"%dk", static_cast<int>(kilobytes));
    return;
  }
  wsprintfW(text, u"%.2fm", static_cast<double>(kilobytes) * kMegabytesPerKilobyte);
}
