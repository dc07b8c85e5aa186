// Reading speed of the tar and gzip readers over a memory block: lists and extracts a tar of
// many entries, plain and gzip-compressed. Run by hand: tar_read_bench.exe [megabytes]
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/tar_reader.h"

namespace {

// Builds one 512-byte ustar header. Each replace puts in as many bytes as it takes out, which
// keeps the block at 512; bytes not written stay NUL and end the text fields.
std::string header(const std::string &name, size_t size) {
  std::string h(512, '\0');
  h.replace(0, name.size(), name);
  h.replace(100, 7, "0000644");
  char field[16];
  // The size is stored as eleven octal digits padded with zeros: 200025 becomes 00000606531.
  snprintf(field, sizeof(field), "%011llo", (unsigned long long)size);
  h.replace(124, 11, field);
  h.replace(136, 11, "11724574077");
  h[156] = '0';
  // The explicit length keeps the NUL that belongs to the magic; a plain literal would supply five
  // bytes for six and shorten the block.
  h.replace(257, 6, std::string("ustar\0", 6));
  return h;
}

std::string gzipOf(const std::string &data) {
  z_stream zs{};
  // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own.
  deflateInit2(&zs, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  // The bound is large enough for a single Z_FINISH call to complete; the string is cut to the
  // real length afterwards.
  std::string out(deflateBound(&zs, data.size()), '\0');
  zs.next_in = (Bytef *)data.data();
  zs.avail_in = (uInt)data.size();
  zs.next_out = (Bytef *)&out[0];
  zs.avail_out = (uInt)out.size();
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

int64_t taken = 0;
int countEntry(void *, const char *, uint32_t, int64_t, int64_t, char *, uint32_t) { return 0; }
// The callback owns content and must free it, or an extract run would leak every entry.
int takeEntry(void *, const char *, uint32_t, int64_t size, int64_t, char *content, uint32_t) {
  taken += size;
  free(content);
  return 0;
}

void run(const char *what, const char *name, const std::string &block, double megabytes) {
  for (int mode : {TAR_LIST, TAR_EXTRACT}) {
    taken = 0;
    auto start = std::chrono::steady_clock::now();
    int rc = tarRead(name, mode, countEntry, mode == TAR_EXTRACT ? takeEntry : nullptr, nullptr,
                     block.data(), block.size(), 0, nullptr, nullptr, nullptr, nullptr);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printf("%-5s %-7s rc=%d  %7.3f s  %8.1f MB/s\n", what, mode == TAR_LIST ? "list" : "extract",
           rc, s, megabytes / s);
  }
}

}  // namespace

int main(int argc, char **argv) {
  int megabytes = argc > 1 ? atoi(argv[1]) : 100;
  std::string line = "2012-03-04 05:06:07 a line of a log file with some words in it\n";
  std::string body;
  while (body.size() < 200000) body += line;
  std::string tar;
  for (int i = 0; tar.size() < (size_t)megabytes * 1000000; i++) {
    // Sizes differ by up to 999 bytes between entries, so the padding differs too.
    size_t size = body.size() - (size_t)(i % 1000);
    tar += header("logs/file" + std::to_string(i) + ".log", size);
    std::string data = body.substr(0, size);
    // Pads the data with NULs to whole 512-byte blocks: 200025 bytes become 391 blocks, 200192
    // bytes.
    data.resize((size + 511) / 512 * 512, '\0');
    tar += data;
  }
  // Two zero blocks mark the end of a tar archive.
  tar += std::string(1024, '\0');
  std::string tgz = gzipOf(tar);
  double mb = tar.size() / 1e6;
  printf("%.1f MB of tar, %.1f MB compressed\n", mb, tgz.size() / 1e6);
  run("tar", "bench.tar", tar, mb);
  run("tgz", "bench.tgz", tgz, mb);
  return 0;
}
