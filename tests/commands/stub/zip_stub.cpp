// A stand-in zip.exe for the tool probe tests: reports an old version.
#include <cstdio>

int main() {
  printf("Copyright notice\n");
  printf("This is Zip 2.30 (June 19th 1999).\n");
  return 0;
}
