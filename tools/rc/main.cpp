// wenlox_rc SCRIPT OUTPUT_BASE: compiles the resource script SCRIPT into
// OUTPUT_BASE.cpp and OUTPUT_BASE.h (the module variable is named after
// OUTPUT_BASE's file name: wenlox_resources gives kWenloxResources).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/rc/cpp_output.h"
#include "tools/rc/script_compiler.h"

namespace {

// Reads in binary so that the bytes arrive unchanged. CompileScript also receives this function,
// as its means of reading files. On failure `content` is left as it was.
bool ReadWholeFile(const std::string& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  *content = bytes.str();
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  // Flushing first brings out errors of writes that were still buffered, so the result covers them
  // as well.
  return static_cast<bool>(out.flush());
}

}  // namespace

// Returns 2 for wrong usage, 1 when reading, compiling or writing fails, and 0 on success.
int main(int argumentCount, char** arguments) {
  if (argumentCount != 3) {
    std::fprintf(stderr, "usage: wenlox_rc SCRIPT OUTPUT_BASE\n");
    return 2;
  }
  std::string scriptPath = arguments[1];
  std::string outputBase = arguments[2];
  std::string script;
  if (!ReadWholeFile(scriptPath, &script)) {
    std::fprintf(stderr, "%s: cannot read the script\n", scriptPath.c_str());
    return 1;
  }
  rc::CompileResult result = rc::CompileScript(script, scriptPath, ReadWholeFile);
  // Nothing has been written yet, so an error in the script leaves the output of an earlier run
  // untouched.
  if (!result.ok) {
    std::fprintf(stderr, "%s\n", result.error.c_str());
    return 1;
  }
  std::filesystem::path base(outputBase);
  // The source includes its header by bare file name, since both are written to the same
  // directory.
  std::string headerName = base.filename().string() + ".h";
  std::string scriptName = std::filesystem::path(scriptPath).filename().string();
  std::string variable = rc::ModuleVariableName(base.filename().string());
  bool written =
      WriteWholeFile(outputBase + ".h", rc::GenerateHeader(variable, scriptName)) &&
      WriteWholeFile(outputBase + ".cpp",
                     rc::GenerateSource(result.resources, headerName, variable, scriptName));
  if (!written) {
    std::fprintf(stderr, "%s: cannot write the output\n", outputBase.c_str());
    return 1;
  }
  return 0;
}
