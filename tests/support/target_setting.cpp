/*
 * Puts a target name straight into appState, with no dialog opened.
 */
#include "tests/support/target_setting.h"

#include <algorithm>

#include "app/app_state.h"
#include "settings/settings.h"

namespace harness {

void SetTarget(std::u16string_view name) {
  // One unit is kept for the zero.
  const std::size_t units = std::min<std::size_t>(name.size(), kTargetUnits - 1);
  std::copy_n(name.begin(), units, appState.settings.target);
  appState.settings.target[units] = u'\0';
}

}  // namespace harness
