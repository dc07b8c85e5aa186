// Every test program starts the library as the program does, then runs its tests.
#include <gtest/gtest.h>

#include <cstdio>

#include "commands/library_start.h"
#include "config/settings_store.h"

namespace {

// The tests of a group share one process (tools/gtest-group.sh), and a test that starts the
// program sets every setting to its default: each test starts from the settings of a fresh
// process, as the tests were written for.
class FreshSettings : public testing::EmptyTestEventListener {
 public:
  FreshSettings() {
    for (int32_t i = 0; i < kSettingCount; ++i) start_[i] = SettingsTable[i].value;
  }
  void OnTestStart(const testing::TestInfo &) override {
    for (int32_t i = 0; i < kSettingCount; ++i) SettingsTable[i].value = start_[i];
  }

 private:
  int32_t start_[kSettingCount];
};

}  // namespace

int main(int argc, char **argv) {
  // The first line, as gtest's own main prints it: tools/wine-run.sh takes it as the sign that
  // Wine started the program.
  printf("Running main() from %s\n", __FILE__);
  fflush(stdout);
  testing::InitGoogleTest(&argc, argv);
  startLibrary();
  testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings);
  return RUN_ALL_TESTS();
}
