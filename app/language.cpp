/*
 * Chooses between two strings by the setting in appState, copying neither.
 */
#include "app/language.h"

#include "app/app_state.h"

LPCWSTR InCurrentLanguage(const BilingualText& text) {
  return appState.settings.language == 0 ? text.english : text.russian;
}
