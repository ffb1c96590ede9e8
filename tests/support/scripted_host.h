// A scripted device for contract tests of the host, powered off at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/host.h"

namespace harness {

// Boots the emulated device with the scripted event source.
void BootScripted(int screenWidth = 240, int screenHeight = 320);
// Dispatches the thread's messages until virtual time `timeMs`.
void RunUntil(std::int64_t timeMs);

// A device of 240x320 booted for each test in a home of its own (HOME and
// the XDG folders point into it); powered off after it, and the home
// removed. Scripted unless `Source` says otherwise.
class ScriptedHost : public ::testing::Test {
 protected:
  virtual host::EventSourceKind Source() const { return host::EventSourceKind::Scripted; }
  void SetUp() override;
  void TearDown() override;

 private:
  std::string home_;
};

}  // namespace harness
