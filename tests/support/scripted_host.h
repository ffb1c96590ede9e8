// A scripted device for contract tests of the host, powered off at the end.
#pragma once

#include <gtest/gtest.h>

#include "host/host.h"

namespace harness {

// Boots the emulated device with the scripted event source.
void BootScripted(int screenWidth = 240, int screenHeight = 320);
// Dispatches the thread's messages until virtual time `timeMs`.
void RunUntil(std::int64_t timeMs);

class ScriptedHost : public ::testing::Test {
 protected:
  void SetUp() override { BootScripted(); }
  void TearDown() override { host::PowerOff(); }
};

}  // namespace harness
