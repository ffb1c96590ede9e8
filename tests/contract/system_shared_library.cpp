// Libraries opened on first use: a function of a library that is there is
// the library's own; a library or a function that is missing gives none,
// and standard error says so once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "host/system/diagnostics.h"
#include "host/system/shared_library.h"

namespace {

TEST(SharedLibrary, AFunctionOfALibraryThatIsThereIsItsOwn) {
  host::SharedLibrary c("libc.so.6");
  auto* found = c.Find<pid_t()>("getpid");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found(), getpid());
  pid_t (*loaded)() = nullptr;
  EXPECT_TRUE(c.Load("getpid", loaded));
  EXPECT_EQ(loaded, found);
}

TEST(SharedLibrary, WhatIsMissingIsNullAndSaidOnce) {
  host::ForgetWhatWasSaid();
  host::SharedLibrary missing("libwenlox-nowhere.so.1");
  host::SharedLibrary c("libc.so.6");
  testing::internal::CaptureStderr();
  EXPECT_EQ(missing.Find<void()>("anything"), nullptr);
  EXPECT_EQ(missing.Find<void()>("anything else"), nullptr);
  EXPECT_EQ(c.Find<void()>("wenlox_no_such_function"), nullptr);
  void (*call)() = nullptr;
  EXPECT_FALSE(c.Load("wenlox_no_such_function", call));
  EXPECT_EQ(call, nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  const std::string loading = "wenlox: cannot load libwenlox-nowhere.so.1: ";
  EXPECT_EQ(said.find(loading), 0u) << said;
  EXPECT_EQ(said.find(loading, 1), std::string::npos) << "said once: " << said;
  EXPECT_NE(said.find("wenlox: libc.so.6 has no wenlox_no_such_function"), std::string::npos)
      << said;
}

}  // namespace
