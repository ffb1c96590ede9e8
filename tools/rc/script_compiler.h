// Compiles the subset of resource-script syntax that res/wenlox.rc uses:
// STRINGTABLE, ACCELERATORS (VIRTKEY entries), MENU with POPUP, MENUITEM
// and MENUITEM SEPARATOR, DIALOG/DIALOGEX with STYLE, EXSTYLE, CAPTION,
// FONT and the controls PUSHBUTTON, LTEXT, CTEXT, AUTOCHECKBOX,
// AUTORADIOBUTTON, COMBOBOX, EDITTEXT and CONTROL, ICON, and data blocks of
// a user-defined type. Anything else is an error at its line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/rc/byte_writer.h"

namespace rc {

// A resource type or name: a number, or (when `text` is not empty) a name.
struct ResourceKey {
  std::uint16_t number = 0;
  std::u16string text;
  bool operator==(const ResourceKey&) const = default;
};

struct CompiledResource {
  ResourceKey type;
  ResourceKey name;
  Bytes data;
};

// Reads a file that the script names (an icon); false when it cannot.
using FileReader = std::function<bool(const std::string& path, std::string* content)>;

struct CompileResult {
  bool ok = false;
  std::string error;  // "<script path>:<line>: <message>"
  std::vector<CompiledResource> resources;
};

// Files named by the script are looked up beside it.
CompileResult CompileScript(const std::string& text, const std::string& scriptPath,
                            const FileReader& readFile);

}  // namespace rc
