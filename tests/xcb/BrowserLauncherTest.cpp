// xdg-open gets the address as its one argument, no shell sees it, the
// editor does not wait for it, and it is reaped once it has ended.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "BrowserLauncher_posix.h"
#include "ScopedEnv.h"

namespace {

// A folder whose xdg-open records its arguments one per line, then sleeps.
class FakeXdgOpen {
 public:
  explicit FakeXdgOpen(double sleepSeconds) {
    char folder[] = "/tmp/fake-xdg-open.XXXXXX";
    mFolder = mkdtemp(folder);
    std::ofstream script(mFolder + "/xdg-open");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << Log() << ".tmp\n"
           << "mv " << Log() << ".tmp " << Log() << "\nsleep " << sleepSeconds << "\n";
    script.close();
    chmod((mFolder + "/xdg-open").c_str(), 0755);
  }
  ~FakeXdgOpen() { std::system(("rm -rf " + mFolder).c_str()); }
  std::string Folder() const { return mFolder; }
  std::string Log() const { return mFolder + "/args"; }
  // The recorded arguments, once the script has written them.
  std::string Arguments() const {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(Log());
      if (in) {
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(never ran)";
  }

 private:
  std::string mFolder;
};

TEST(BrowserLauncher, AddressIsOneArgumentNoShellNoWaiting) {
  FakeXdgOpen fake(1.0);
  ScopedEnv path("PATH", (fake.Folder() + ":/usr/bin:/bin").c_str());
  BrowserLauncher launcher;
  const char* address = "https://fernhollow.audio/?a=1;touch /tmp/pwned&b=$(id) 'x'";
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(launcher.Open(address));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(launcher.Running(), 1);
  EXPECT_EQ(fake.Arguments(), std::string(address) + "\n");

  for (int i = 0; i < 300 && launcher.Running() > 0; ++i) {  // it sleeps 1 s, then ends
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    launcher.Reap();
  }
  EXPECT_EQ(launcher.Running(), 0);
}

TEST(BrowserLauncher, RefusesWhatCannotBeOpened) {
  BrowserLauncher launcher;
  EXPECT_FALSE(launcher.Open(nullptr));
  EXPECT_FALSE(launcher.Open(""));
  EXPECT_FALSE(launcher.Open("--help"));  // would be an option, not an address
  ScopedEnv path("PATH", "/nonexistent");
  EXPECT_FALSE(launcher.Open("https://fernhollow.audio/"));
  EXPECT_EQ(launcher.Running(), 0);
}

}  // namespace
