// The handles of the Linux interfaces' connections: one life of one
// interface keeps its handle across restarts of the program, and a handle
// never comes back for another life, another interface or another boot.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "host/dialup/link_lives.h"
#include "platform/ras.h"
#include "tests/support/active_connections.h"
#include "tests/support/program_harness.h"
#include "tests/support/temporary_home.h"

namespace {

constexpr char kBoot[] = "3cdf2387-1810-411e-a006-c532113949d5";
constexpr char kOtherBoot[] = "8a41c2d7-55e0-4b3f-9e0c-1d2f3a4b5c6d";

TEST(LinkLives, EveryLifeIndexAndBootHasAHandleOfItsOwn) {
  std::set<DWORD> handles;
  for (const char* boot : {kBoot, kOtherBoot, ""}) {
    for (int index = 1; index <= 40; ++index) {
      for (std::uint32_t life = 0; life < 40; ++life) {
        const DWORD handle = host::dialup::LifeHandle(boot, index, life);
        EXPECT_NE(handle, 0u);
        EXPECT_TRUE(handles.insert(handle).second)
            << "boot \"" << boot << "\", index " << index << ", life " << life;
      }
    }
  }
  EXPECT_EQ(host::dialup::LifeHandle(kBoot, 7, 3), host::dialup::LifeHandle(kBoot, 7, 3));
}

// The loopback interface, up in every namespace, is one active connection.
DWORD LoopbackHandle() { return harness::ActiveConnectionOf(u"lo"); }

// A restart of the program is a new boot of the device in the same boot of
// the machine; a reboot of the machine brings another boot identity.
TEST(LinkLives, AHandleLastsAcrossRestartsAndNotAcrossBoots) {
  DWORD first = 0;
  {
    harness::ScriptedDevice device;
    first = LoopbackHandle();
  }
  if (first == 0) GTEST_SKIP() << "the loopback interface is not up here";
  DWORD restarted = 0;
  {
    harness::ScriptedDevice device;
    restarted = LoopbackHandle();
  }
  DWORD rebooted = 0;
  {
    harness::ScriptedDevice device;
    const std::string bootFile = device.home() + "/boot_id";
    harness::WriteFile(bootFile, std::string(kOtherBoot) + "\n");
    host::dialup::UseBootIdFile(bootFile);
    rebooted = LoopbackHandle();
  }
  EXPECT_EQ(restarted, first);
  EXPECT_NE(rebooted, first);
  EXPECT_NE(rebooted, 0u);
}

// The lives are kept in a file of the data folder, written as every file of
// the host is: links planted at its name and at the name its writes once
// went through are replaced or left alone, never followed.
TEST(LinkLives, TheirFileNeverFollowsAPlantedLink) {
  namespace fs = std::filesystem;
  harness::ScriptedDevice device;
  const std::string lives = device.home() + "/data/wenlox/link-lives";
  const std::string elsewhere = device.home() + "/elsewhere";
  harness::WriteFile(elsewhere, std::string(kBoot) + "\n9 8 7\n");
  fs::create_directories(fs::path(lives).parent_path());
  fs::create_symlink(elsewhere, lives);
  fs::create_symlink(elsewhere, lives + ".new");
  EXPECT_TRUE(host::dialup::ReadLifeStarts(kBoot).empty()) << "a link is not read";

  ASSERT_TRUE(host::dialup::KeepLifeStarts(kBoot, {{5, 40, 60, 3, 2}}));
  EXPECT_EQ(harness::ReadFile(elsewhere), std::string(kBoot) + "\n9 8 7\n");
  EXPECT_FALSE(fs::is_symlink(lives));
  EXPECT_EQ(harness::ReadFile(lives), std::string(kBoot) + "\n5 40 60 3 2\n");
  const auto starts = host::dialup::ReadLifeStarts(kBoot);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].handle, 5u);
  EXPECT_EQ(starts[0].sent, 40u);
  EXPECT_EQ(starts[0].received, 60u);
  EXPECT_EQ(starts[0].index, 3);
  EXPECT_EQ(starts[0].life, 2u);
}

// What the file keeps is of one boot: another boot's lives are not read, and
// a line as earlier versions wrote it (handle and counts alone) has its
// interface and life number from its handle.
TEST(LinkLives, TheFileIsReadOnlyInItsOwnBoot) {
  harness::ScriptedDevice device;
  const std::string lives = device.home() + "/data/wenlox/link-lives";
  const DWORD older = host::dialup::LifeHandle(kBoot, 7, 3);
  harness::WriteFile(lives, std::string(kBoot) + "\n" + std::to_string(older) +
                                " 100 200\n9 8 7 4 5\nnot a life\n6 6 6 6 6\n");
  EXPECT_TRUE(host::dialup::ReadLifeStarts(kOtherBoot).empty());
  EXPECT_TRUE(host::dialup::ReadLifeStarts("").empty());
  const auto starts = host::dialup::ReadLifeStarts(kBoot);
  ASSERT_EQ(starts.size(), 2u) << "read up to the line that is not a life";
  EXPECT_EQ(starts[0].handle, older);
  EXPECT_EQ(starts[0].sent, 100u);
  EXPECT_EQ(starts[0].received, 200u);
  EXPECT_EQ(starts[0].index, 7);
  EXPECT_EQ(starts[0].life, 3u);
  EXPECT_EQ(starts[1].handle, 9u);
  EXPECT_EQ(starts[1].index, 4);
  EXPECT_EQ(starts[1].life, 5u);
}

// A life that begins anew within one carrier life has another handle, and
// so does the life after it.
TEST(LinkLives, ARestartedLifeHasAHandleOfItsOwn) {
  std::set<DWORD> handles;
  DWORD handle = host::dialup::LifeHandle(kBoot, 2, 1);
  for (int restart = 0; restart < 1000; ++restart) {
    EXPECT_TRUE(handles.insert(handle).second) << "restart " << restart;
    handle = host::dialup::RestartedHandle(handle);
    EXPECT_NE(handle, 0u);
  }
}

}  // namespace
