/*
 * Turns a style name written in a resource script into its numeric value by a linear search of a
 * constant table, whose numbers come from the platform headers rather than being repeated here.
 */
#include "tools/rc/style_names.h"

#include "platform/control_styles.h"
#include "platform/windows.h"

namespace rc {

namespace {

struct StyleName {
  const char* name;
  std::uint32_t value;
};

// `#name` keeps the spelling as written while the second `name` becomes the constant's value, so
// STYLE(WS_CHILD) pairs "WS_CHILD" with WS_CHILD and the two cannot drift apart.
#define STYLE(name) \
  { #name, name }
constexpr StyleName kStyleNames[] = {
    STYLE(WS_POPUP),           STYLE(WS_CHILD),         STYLE(WS_VISIBLE),
    STYLE(WS_DISABLED),        STYLE(WS_BORDER),        STYLE(WS_DLGFRAME),
    STYLE(WS_CAPTION),         STYLE(WS_VSCROLL),       STYLE(WS_HSCROLL),
    STYLE(WS_GROUP),           STYLE(WS_TABSTOP),       STYLE(WS_EX_TOPMOST),
    STYLE(WS_EX_CAPTIONOKBTN), STYLE(DS_FIXEDSYS),      STYLE(DS_SETFONT),
    STYLE(DS_MODALFRAME),      STYLE(DS_CENTER),        STYLE(SS_LEFT),
    STYLE(SS_CENTER),          STYLE(SS_RIGHT),         STYLE(ES_LEFT),
    STYLE(ES_CENTER),          STYLE(ES_RIGHT),         STYLE(ES_MULTILINE),
    STYLE(ES_AUTOVSCROLL),     STYLE(ES_AUTOHSCROLL),   STYLE(ES_READONLY),
    STYLE(CBS_SIMPLE),         STYLE(CBS_DROPDOWN),     STYLE(CBS_DROPDOWNLIST),
    STYLE(BS_PUSHBUTTON),      STYLE(BS_DEFPUSHBUTTON), STYLE(BS_CHECKBOX),
    STYLE(BS_AUTOCHECKBOX),    STYLE(BS_RADIOBUTTON),   STYLE(BS_AUTORADIOBUTTON),
    STYLE(TBS_AUTOTICKS),      STYLE(TBS_VERT),         STYLE(TBS_TOP),
    STYLE(TBS_BOTH),           STYLE(TBS_NOTICKS),      STYLE(ES_NUMBER),
};
#undef STYLE

}  // namespace

// The match is exact and case-sensitive, so "ws_child" is not found; on false `*value` is left
// untouched.
bool LookUpStyleName(const std::string& name, std::uint32_t* value) {
  for (const StyleName& style : kStyleNames) {
    if (name == style.name) {
      *value = style.value;
      return true;
    }
  }
  return false;
}

}  // namespace rc
