// Dialog templates in the device's classic binary layout, and their reader.
//
// The layout (all values little-endian, 16-bit unless said otherwise):
//   32-bit style, 32-bit extended style, the number of controls, x, y,
//   width, height (dialog units); the menu (0 = none); the class (0 = the
//   dialog class); the caption as UTF-16 with its terminator; when the style
//   has DS_SETFONT, the point size and the face name.
//   Then each control, starting at a multiple of four bytes: 32-bit style,
//   32-bit extended style, x, y, width, height, id; the class as 0xFFFF and
//   one of the atoms below, or a UTF-16 name; the text as 0xFFFF and an
//   ordinal, or UTF-16; the size of the creation data (always 0 here).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

namespace host {

// The predefined control classes, as a template names them.
inline constexpr WORD kButtonClassAtom = 0x0080;
inline constexpr WORD kEditClassAtom = 0x0081;
inline constexpr WORD kStaticClassAtom = 0x0082;
inline constexpr WORD kListBoxClassAtom = 0x0083;
inline constexpr WORD kScrollBarClassAtom = 0x0084;
inline constexpr WORD kComboBoxClassAtom = 0x0085;
// Marks a class or text given by number instead of by name.
inline constexpr WORD kOrdinalMarker = 0xFFFF;

struct DialogControl {
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, width = 0, height = 0;
  WORD id = 0;
  // The class: "Button", "Edit", "Static", "ListBox", "ScrollBar",
  // "ComboBox" for the atoms, else the name the template gives.
  std::u16string className;
  std::u16string text;
};

struct DialogTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, width = 0, height = 0;
  std::u16string caption;
  int fontPointSize = 0;  // 0 when the template names no font
  std::u16string fontFace;
  std::vector<DialogControl> controls;
};

// False when the bytes are not a whole template (truncated, a menu or class
// given, a number of controls that the bytes do not hold).
bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate* dialog);

}  // namespace host
