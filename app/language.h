// The language rule shared by every bilingual text of the program.
#pragma once

#include "platform/types.h"

struct BilingualText {
  LPCWSTR english;
  LPCWSTR russian;
};

// English when `language` is 0, Russian for any other value; the setting is
// read at every call, so a change shows at the next text asked for.
LPCWSTR InCurrentLanguage(const BilingualText& text);
