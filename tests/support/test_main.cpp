// Every test program starts the library as the program does, then runs its tests.
#include <gtest/gtest.h>

#include <cstdio>

#include "commands/library_start.h"

int main(int argc, char **argv) {
  // The first line, as gtest's own main prints it: tools/wine-run.sh takes it as the sign that
  // Wine started the program.
  printf("Running main() from %s\n", __FILE__);
  fflush(stdout);
  testing::InitGoogleTest(&argc, argv);
  startLibrary();
  return RUN_ALL_TESTS();
}
