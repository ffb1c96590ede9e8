// The device's configuration from the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/host.h"

namespace {

// Sets WENLOX_SCREEN to one value after another, calls host::ConfigFromEnvironment after each
// change and checks the screen size, the event source and what was written to stderr. The
// environment belongs to the whole process, so the fixture unsets WENLOX_SCREEN after each test
// and no size leaks into the next.
class DeviceConfig : public testing::Test {
 protected:
  void TearDown() override { unsetenv("WENLOX_SCREEN"); }
};

TEST_F(DeviceConfig, TheScreenSizeComesFromWenloxScreen) {
  struct Case {
    const char* value;  // null: unset
    int width;
    int height;
  };
  // One bad side rejects the whole value: 4097x320 gives 240 by 320, while 4096x4096 is still
  // taken. Order matters, because "640x" must stay the first malformed row for the report checked
  // below.
  const Case cases[] = {
      {nullptr, 240, 320},     {"480x640", 480, 640},     {"321x200", 321, 200},
      {"640x", 240, 320},      {"x640", 240, 320},        {"abc", 240, 320},
      {"0x320", 240, 320},     {"-240x320", 240, 320},    {"240x320x2", 240, 320},
      {"99999x320", 240, 320}, {"4096x4096", 4096, 4096}, {"4097x320", 240, 320},
  };
  testing::internal::CaptureStderr();
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.value ? entry.value : "unset");
    if (entry.value) {
      setenv("WENLOX_SCREEN", entry.value, 1);
    } else {
      unsetenv("WENLOX_SCREEN");
    }
    host::DeviceConfig config = host::ConfigFromEnvironment();
    EXPECT_EQ(config.screenWidth, entry.width);
    EXPECT_EQ(config.screenHeight, entry.height);
  }
  std::string reported = testing::internal::GetCapturedStderr();

  // One report for the first bad value, none for the rest.
  EXPECT_NE(reported.find("WENLOX_SCREEN=\"640x\" is not WIDTHxHEIGHT with sides from 1 to 4096"),
            std::string::npos)
      << reported;
  // The second search starts one character past the first match, so npos proves a single mention
  // although eight rows are malformed.
  EXPECT_EQ(reported.find("WENLOX_SCREEN", reported.find("WENLOX_SCREEN") + 1), std::string::npos)
      << reported;
}

TEST_F(DeviceConfig, AnEmptyWenloxScreenIsUnsetAndNotReported) {
  setenv("WENLOX_SCREEN", "", 1);
  testing::internal::CaptureStderr();
  host::DeviceConfig config = host::ConfigFromEnvironment();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(config.screenWidth, 240);
  EXPECT_EQ(config.screenHeight, 320);
}

TEST_F(DeviceConfig, WithoutADisplayTheDeviceRunsHeadless) {
  unsetenv("DISPLAY");
  EXPECT_EQ(host::ConfigFromEnvironment().source, host::EventSourceKind::Headless);
}

}  // namespace
