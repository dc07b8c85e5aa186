// The parts of the shell integration that need no registry: the version record of the program
// image, the uninstaller path and the pending error message.
#include <gtest/gtest.h>

#include <string>

#include "config/shell_installer.h"

namespace {

// The version is the text between "vernum=" and the next comma, looked for only after "$version:".
// If a part is missing or the number exceeds 90 characters, the result is "1.00".
TEST(ShellInstallerText, VersionFromTheImageRecord) {
  const std::string ninety(90, '9');
  struct Case {
    const char *name;
    std::string block;
    const char *version;
  } const cases[] = {
      {"record", "MZ..\x01$version: bview, vernum=2.13b, built 2026", "2.13b"},
      {"no record", "MZ.. vernum=2.13, built", "1.00"},
      {"number before the record", "vernum=3.0, $version: bview", "1.00"},
      {"no comma after the number", "$version: bview vernum=2.13", "1.00"},
      {"90 characters", "$version: vernum=" + ninety + ",", nullptr},
      {"91 characters", "$version: vernum=" + ninety + "9,", "1.00"},
      {"zero bytes before it", std::string("\0\0$version: vernum=4.1,", 23), "4.1"},
  };
  for (const Case &c : cases) {
    ShellInstaller installer;
    // The length is passed because a block may hold zero bytes: the last case has two of them in
    // front of 21 characters of record.
    const char *got = installer.versionFromImage(c.block.data(), static_cast<int64_t>(c.block.size()));
    // A null version in a case stands for the 90 nines, the longest number accepted.
    EXPECT_EQ(std::string(got), c.version ? std::string(c.version) : ninety) << c.name;
  }
  // A block without a record resets an earlier version.
  ShellInstaller installer;
  std::string with = "$version: vernum=5.5,";
  installer.versionFromImage(with.data(), static_cast<int64_t>(with.size()));
  EXPECT_STREQ(installer.versionFromImage("plain", 5), "1.00");
}

// A folder with a closing backslash and one without must give the same path.
TEST(ShellInstallerText, UninstallerPathHasOneBackslash) {
  ShellInstaller installer;
  char path[300];
  EXPECT_STREQ(installer.uninstallerPath("c:\\tools\\bv\\", path, sizeof path),
               "c:\\tools\\bv\\bvremove.exe");
  EXPECT_STREQ(installer.uninstallerPath("c:\\tools\\bv", path, sizeof path),
               "c:\\tools\\bv\\bvremove.exe");
}

// takeError hands the message over and clears it, so a second call gives null.
TEST(ShellInstallerText, ErrorMessageIsTakenOnceAndBounded) {
  ShellInstaller installer;
  EXPECT_EQ(installer.takeError(), nullptr);
  EXPECT_EQ(installer.setError("cannot %s registry", "write"), 0);
  EXPECT_STREQ(installer.takeError(), "cannot write registry");
  EXPECT_EQ(installer.takeError(), nullptr);
  installer.setError("%s", std::string(400, 'x').c_str());
  // The formatted text is cut to 190 characters, whatever the arguments would need.
  EXPECT_EQ(strlen(installer.takeError()), 190u);
  installer.setError("again");
  installer.resetLastError();
  EXPECT_EQ(installer.takeError(), nullptr);
}

}  // namespace
