#include "tools/rc/cpp_output.h"

#include <cctype>
#include <cstdio>

namespace rc {

namespace {

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

std::string Utf16Literal(const std::u16string& text) {
  std::string literal = "u\"";
  for (char16_t unit : text) {
    bool plain = unit < 0x80 && (std::isalnum(unit) || unit == '_');
    literal += plain ? std::string(1, static_cast<char>(unit)) : "\\u" + Hex(unit, 4);
  }
  return literal + "\"";
}

std::string KeyInitializer(const ResourceKey& key) {
  if (!key.text.empty()) return "{0, " + Utf16Literal(key.text) + "}";
  return "{" + std::to_string(key.number) + ", nullptr}";
}

std::string ByteArray(const std::string& name, const Bytes& bytes) {
  std::string code = "const unsigned char " + name + "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    code += i % 16 == 0 ? "\n    " : " ";
    code += "0x" + Hex(bytes[i], 2) + ",";
  }
  return code + "\n};\n";
}

}  // namespace

std::string ModuleVariableName(const std::string& baseName) {
  std::string name = "k";
  bool upper = true;
  for (char c : baseName) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name;
}

std::string GenerateHeader(const std::string& variableName, const std::string& scriptName) {
  return "// Made by wenlox_rc from " + scriptName +
         "; do not edit.\n"
         "//\n"
         "// The module's resources in the device's binary layouts "
         "(host/resources/resource_module.h):\n"
         "// dialog templates in the classic DLGTEMPLATE/DLGITEMTEMPLATE layout, read with\n"
         "// host::ParseDialogTemplate (host/resources/dialog_template.h); menus in the menu "
         "template\n"
         "// layout, read with host::ParseMenuTemplate (host/resources/menu_template.h).\n"
         "#pragma once\n\n"
         "#include \"host/host.h\"\n\n"
         "extern const host::ResourceModule " +
         variableName + ";\n";
}

std::string GenerateSource(const std::vector<CompiledResource>& resources,
                           const std::string& headerName, const std::string& variableName,
                           const std::string& scriptName) {
  std::string code = "// Made by wenlox_rc from " + scriptName + "; do not edit.\n#include \"" +
                     headerName +
                     "\"\n\n#include \"host/resources/resource_module.h\"\n\nnamespace {\n\n";
  for (std::size_t i = 0; i < resources.size(); ++i) {
    code += ByteArray("kData" + std::to_string(i), resources[i].data) + "\n";
  }
  if (resources.empty()) {
    return code + "}  // namespace\n\nconst host::ResourceModule " + variableName + "{};\n";
  }
  code += "const host::Resource kResources[] = {\n";
  for (std::size_t i = 0; i < resources.size(); ++i) {
    std::string data = "kData" + std::to_string(i);
    code += "    {";
    code += KeyInitializer(resources[i].type);
    code += ", ";
    code += KeyInitializer(resources[i].name);
    code += ", ";
    code += data;
    code += ", sizeof ";
    code += data;
    code += "},\n";
  }
  code += "};\n\n}  // namespace\n\nconst host::ResourceModule " + variableName +
          "{kResources, sizeof kResources / sizeof kResources[0]};\n";
  return code;
}

}  // namespace rc
