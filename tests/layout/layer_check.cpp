// The layer check (tools/check_layers.sh) on a small tree of its own, with
// its objects compiled: the tree as written keeps every rule and passes;
// each row plants one break of a rule, which fails the check and is named.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/case_names.h"
#include "tests/support/program_harness.h"
#include "tests/support/temporary_home.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// A program whose folders use only what their READMEs name, whose traffic/
// calls the host only through platform/, and whose app/ has the state as its
// base and the start-up as its top.
const Files kTree = {
    {"app/README.md", "Base: app_state.h.\n\nUses: platform.\n"},
    {"app/app_state.h", "#pragma once\n#include \"platform/windows.h\"\nextern int appTicks;\n"},
    {"app/app_state.cpp", "#include \"app/app_state.h\"\nint appTicks = 0;\n"},
    {"app/start_up.h", "#pragma once\nvoid StartUp();\n"},
    {"app/start_up.cpp",
     "#include \"app/start_up.h\"\n#include \"app/app_state.h\"\n"
     "void StartUp() { appTicks = GetTickCount(); }\n"},
    {"traffic/README.md", "Uses: app, platform.\n"},
    {"traffic/poll.cpp",
     "#include \"app/app_state.h\"\nvoid Poll() { appTicks = GetTickCount(); }\n"},
    {"ui/README.md", "Uses: app, platform.\n"},
    {"settings/README.md", "Uses: app, platform.\n"},
    {"connection/README.md", "Uses: app, platform.\n"},
    {"history/README.md", "Uses: app, platform.\n"},
    {"plan/README.md", "Uses: app, platform.\n"},
    {"historypage/README.md", "Uses: app, platform.\n"},
    {"planpage/README.md", "Uses: app, platform.\n"},
    {"platform/README.md", "Uses: app.\n"},
    {"platform/windows.h", "#pragma once\nint GetTickCount();\n"},
    {"host/system/README.md", "Uses: nothing.\n"},
    {"host/system/clock.h", "#pragma once\nnamespace host {\nint DeviceTicks();\n}\n"},
    {"host/system/clock.cpp",
     "#include \"host/system/clock.h\"\n#include \"platform/windows.h\"\n"
     "namespace host {\nint DeviceTicks() { return 7; }\n}  // namespace host\n"
     "int GetTickCount() { return host::DeviceTicks(); }\n"},
};

// One row of the table: files laid over kTree and what the check must then print. A planted path
// that kTree already has replaces that file, as traffic/poll.cpp does; a new one, such as
// ui/paint.cpp, is added.
struct Break {
  const char* name;
  Files planted;
  // A line of what the check prints; none when the tree keeps the rules.
  std::string named;
  // GoogleTest finds this through the argument's type and prints the row's name in its messages;
  // without it the row would show as raw bytes.
  friend void PrintTo(const Break& row, std::ostream* out) { *out << row.name; }
};

// The status is the exit code, or -1 when there is none to report; the output holds standard
// output and standard error together, in the order they arrived.
struct CommandResult {
  int status;
  std::string output;
};

// Runs the command through the shell. The redirection is appended to the text, so in a command
// made of several it would cover just the last.
CommandResult RunCommand(const std::string& command) {
  CommandResult run{-1, ""};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (size_t read = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, read);
  // The pipe is read to its end first: closing it earlier could kill a command that is still
  // writing, and its output would be cut short.
  const int status = pclose(pipe);
  // pclose gives a wait status, not an exit code: on Linux an exit with 1 arrives as 256, and
  // WEXITSTATUS makes it 1 again. A shell ended by a signal has no exit code and gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Where the build puts a source's object: host/<folder>/ under host/, the
// program's folders under program/.
fs::path ObjectOf(const fs::path& objects, const fs::path& relative) {
  const fs::path object = relative.string() + ".o";
  // The first path component decides: host/system/clock.cpp goes to host/system/clock.cpp.o under
  // objects, traffic/poll.cpp to program/traffic/poll.cpp.o.
  if (*relative.begin() == "host") return objects / object;
  return objects / "program" / object;
}

// Each row gets a temporary folder of its own, with the sources in tree/ and the objects beside
// them in objects/, so that no row sees another's files.
class LayerCheck : public testing::TestWithParam<Break> {
 protected:
  void SetUp() override {
    folder = harness::MakeTemporaryDirectory("layer-check");
    // A fatal failure here keeps the test body from running; with an empty folder, tree() would be
    // a path relative to the working directory.
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override {
    // With an error code remove_all reports a file system error instead of throwing, so a folder
    // that cannot be removed does not fail the row.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // The tree with the row's files planted in it, and its objects.
  void MakeTree() {
    Files files = kTree;
    for (const auto& [path, content] : GetParam().planted) files[path] = content;
    // Every file is written before the first compile, since sources include headers of folders
    // that sort later: app/app_state.cpp needs platform/windows.h.
    for (const auto& [path, content] : files) harness::WriteFile(tree() / path, content);
    for (const auto& [path, content] : files) {
      if (fs::path(path).extension() != ".cpp") continue;
      const fs::path object = ObjectOf(objects(), path);
      fs::create_directories(object.parent_path());
      // Compiled but not linked: a planted call needs no definition at hand, and stays in the
      // object as an undefined symbol. The quotes keep a path with spaces in one piece.
      const CommandResult compiled =
          RunCommand(std::string(WENLOX_CXX) + " -std=c++20 -c -I '" + tree().string() + "' '" +
                     (tree() / path).string() + "' -o '" + object.string() + "'");
      // ASSERT_EQ returns from MakeTree alone; the test has to look for the fatal failure itself
      // before it goes on.
      ASSERT_EQ(compiled.status, 0) << path << ":\n" << compiled.output;
    }
  }
  CommandResult Check() const {
    // The folder that TMPDIR names has to exist before the command runs; lying inside the row's
    // folder, it is removed with it.
    fs::create_directories(folder / "tmp");
    return RunCommand("TMPDIR='" + (folder / "tmp").string() + "' " WENLOX_LAYER_CHECK " '" +
                      tree().string() + "' '" + (objects() / "host").string() + "' '" +
                      (objects() / "program").string() + "'");
  }
  fs::path tree() const { return folder / "tree"; }
  fs::path objects() const { return folder / "objects"; }

  fs::path folder;
};

TEST_P(LayerCheck, FailsOnTheBreakAndNamesIt) {
  // Stops the row when a source did not compile, as the check would otherwise judge an incomplete
  // set of objects.
  ASSERT_NO_FATAL_FAILURE(MakeTree());
  const CommandResult run = Check();
  if (GetParam().named.empty()) {
    EXPECT_EQ(run.status, 0) << run.output;
    // Passing means silence too: a warning on standard error would also fail this row.
    EXPECT_EQ(run.output, "");
    return;
  }
  // Exactly 1, so that a script the shell cannot find (127) or a run without an exit code (-1)
  // does not count as a break found.
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(GetParam().named), std::string::npos) << run.output;
}

// The rows break the rules in two ways. Those with a planted include or README show in the text;
// those that declare a function themselves and call it, like `void StartUp();` in
// traffic/poll.cpp, include nothing forbidden, so just the compiled object's symbols give them
// away. The include by bare name resolves beside the including file, and the expected line still
// gives the full app/start_up.h.
INSTANTIATE_TEST_SUITE_P(
    Breaks, LayerCheck,
    testing::Values(
        Break{"the tree keeps the rules", {}, ""},
        Break{"a program file includes a host header",
              {{"traffic/poll.cpp",
                "#include \"app/app_state.h\"\n#include \"host/system/clock.h\"\n"
                "void Poll() { appTicks = GetTickCount(); }\n"}},
              "traffic/poll.cpp: includes host/system/clock.h; traffic uses: traffic app "
              "platform"},
        Break{"a platform header includes a host header in angle brackets",
              {{"platform/windows.h",
                "#pragma once\n#include <host/system/clock.h>\nint GetTickCount();\n"}},
              "platform/windows.h: includes host/system/clock.h; platform uses: platform app"},
        Break{"a program folder's README names the host",
              {{"traffic/README.md", "Uses: app, platform, host.\n"}},
              "traffic/README.md: uses host, which is not a folder of the program"},
        Break{"a program file outside app includes app's top",
              {{"traffic/poll.cpp",
                "#include \"app/app_state.h\"\n#include \"app/start_up.h\"\n"
                "void Poll() { StartUp(); }\n"}},
              "traffic/poll.cpp: includes app/start_up.h, of app's top"},
        Break{"app's base includes app's top by its bare name",
              {{"app/app_state.cpp",
                "#include \"app/app_state.h\"\n#include \"start_up.h\"\nint appTicks = 0;\n"}},
              "app/app_state.cpp: includes app/start_up.h, of app's top"},
        Break{"a program object needs a host symbol that platform does not declare",
              {{"traffic/poll.cpp",
                "namespace host {\nint DeviceTicks();\n}\n"
                "int Poll() { return host::DeviceTicks(); }\n"}},
              "traffic/poll.cpp: calls host::DeviceTicks() of host/system, which platform/ "
              "does not declare"},
        Break{"a program object outside app calls app's top",
              {{"traffic/poll.cpp", "void StartUp();\nvoid Poll() { StartUp(); }\n"}},
              "traffic/poll.cpp: calls StartUp() of app/start_up.cpp, of app's top"},
        Break{"app's base calls app's top",
              {{"app/app_state.cpp",
                "#include \"app/app_state.h\"\nvoid StartUp();\nint appTicks = 0;\n"
                "void Restart() { StartUp(); }\n"}},
              "app/app_state.cpp: calls StartUp() of app/start_up.cpp, of app's top"},
        Break{"a program object calls a folder that its README does not name",
              {{"ui/paint.cpp", "void Poll();\nvoid Paint() { Poll(); }\n"}},
              "ui/paint.cpp: calls Poll() of traffic/poll.cpp; ui uses: ui app platform"}),
    tests::RowName{});

}  // namespace
