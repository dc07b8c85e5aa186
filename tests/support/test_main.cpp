// Every test program starts the library as the program does, then runs its tests.
#include <gtest/gtest.h>

#include "commands/library_start.h"

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  startLibrary();
  return RUN_ALL_TESTS();
}
