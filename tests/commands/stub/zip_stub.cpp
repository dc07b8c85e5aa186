// A stand-in zip.exe. Asked for its version (or without ZIP_STUB_RC set) it reports an old one,
// for the tool probe tests. Else, for the freeze tests: its arguments go one per line into the
// file ZIP_STUB_LOG, the file ZIP_STUB_COPY (when set) becomes the archive named on the line, a
// line goes to the error output, and ZIP_STUB_RC is the return code.
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The arguments as the command line gave them: "folder\*" stays a pattern.
extern "C" {
int _dowildcard = 0;
}

namespace {

bool copyFile(const char *from, const char *to) {
  FILE *in = fopen(from, "rb");
  if (!in) return false;
  FILE *out = fopen(to, "wb");
  if (!out) {
    fclose(in);
    return false;
  }
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) fwrite(buffer, 1, n, out);
  fclose(in);
  return fclose(out) == 0;
}

bool endsWith(const char *text, const char *tail) {
  size_t a = strlen(text), b = strlen(tail);
  return a >= b && !strcmp(text + a - b, tail);
}

}  // namespace

int main(int argc, char **argv) {
  const char *rc = getenv("ZIP_STUB_RC");
  if (!rc || (argc > 1 && !strcmp(argv[1], "-v"))) {
    printf("Copyright notice\n");
    printf("This is Zip 2.30 (June 19th 1999).\n");
    return 0;
  }
  if (const char *log = getenv("ZIP_STUB_LOG")) {
    if (FILE *f = fopen(log, "ab")) {
      for (int i = 1; i < argc; i++) fprintf(f, "%s\n", argv[i]);
      fclose(f);
    }
  }
  const char *fixture = getenv("ZIP_STUB_COPY");
  for (int i = 1; fixture && *fixture && i < argc; i++)
    if (endsWith(argv[i], ".zip")) copyFile(fixture, argv[i]);
  fprintf(stderr, "zip stub: %d arguments\n", argc - 1);
  return atoi(rc);
}
