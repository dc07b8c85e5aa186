// The ftp client against an in-memory server: the greeting and login replies, the PASV reply,
// listings over the data connection or (zft) the control connection, and the reply, SKIP and
// meta block of a download. A listing leaves only the control connection open and lists under
// its base, at most one entry a line, each one name inside the folder (never another path); a zft download never delivers more than its announced
// size. The same listing lines give the same entries whether they come over a plain data
// connection, over zft's control connection or straight to the line parser.
//
// Input: byte 0 the mode (bits 0-1: 0 list, 1 download, 2 the listing paths compared, 3 list
// with the data connection heard late), the receive piece (bits 2-4) and the read size of a
// download (bits 5-7). Modes 0, 1 and 3: the rest is the control connection's script, a NUL,
// then the data connection's. Mode 2: the rest is listing lines.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "base/tool_settings.h"
#include "files/coi.h"
#include "files/coi_table.h"
#include "fuzz_support.h"
#include "memory_wire.h"
#include "net/ftp_client.h"

namespace {

const int kPieces[8] = {1, 2, 3, 5, 16, 100, 900, 1 << 20};
const int kReads[8] = {1, 3, 16, 100, 900, 4096, 65536, 1 << 20};
const char kBase[] = "ftp://127.0.0.1/dir";

bool beginsWith(const std::string &text, const char *prefix) {
  return text.compare(0, strlen(prefix), prefix) == 0;
}

// An entry is one name inside the listed folder, never another path on the server: no slash or
// backslash, no "." or "..", no drive.
void checkName(const std::string &name) {
  FUZZ_CHECK(name.size() > sizeof kBase && name[sizeof kBase - 1] == '/');
  const std::string rest = name.substr(sizeof kBase);
  FUZZ_CHECK(rest.find('/') == std::string::npos && rest.find('\\') == std::string::npos);
  FUZZ_CHECK(rest != "." && rest != "..");
  FUZZ_CHECK(!(rest.size() > 1 && rest[1] == ':' && isalpha(static_cast<unsigned char>(rest[0]))));
}

void checkListing(const CoiTable *table, size_t lines) {
  FUZZ_CHECK(table->size() >= 0 && static_cast<size_t>(table->size()) <= lines);
  for (int32_t i = 0; i < table->size(); i++) {
    Coi *e = table->get(i, __LINE__);
    FUZZ_CHECK(e != nullptr);
    FUZZ_CHECK(beginsWith(e->name(), kBase));
    checkName(e->name());
  }
}

size_t lineCount(const std::string &text) {
  size_t n = 1;
  for (char c : text) n += c == '\n';
  return n;
}

// Logs in over the wire's first script; the caller shuts the client down.
bool login(FtpClient &client) { return client.login("127.0.0.1", 21) == 0; }

void finish(FtpClient &client, fuzz::MemoryWire &wire) {
  client.logout();
  client.shutdown();
  FUZZ_CHECK(client.connectionCount() == 0 && wire.openCount() == 0);
}

void listRaw(const std::string &control, const std::string &data, int piece, bool late) {
  fuzz::MemoryWire wire({control, data}, piece);
  if (late) wire.holdBack(3);
  FtpClient client("ftp://127.0.0.1");
  if (login(client)) {
    CoiTable *table = nullptr;
    client.list("dir", &table, kBase);
    FUZZ_CHECK(client.connectionCount() <= 1);
    if (table) checkListing(table, lineCount(control) + lineCount(data));
    delete table;
  }
  finish(client, wire);
}

void download(const std::string &control, const std::string &data, int piece, int readSize) {
  fuzz::MemoryWire wire({control, data}, piece);
  FtpClient client("ftp://127.0.0.1");
  if (login(client) && client.openDownload("dir/f.txt", "rb") == 0) {
    std::string buffer(static_cast<size_t>(readSize), '\0');
    int64_t total = 0;
    int n;
    while ((n = client.read(&buffer[0], readSize)) > 0) {
      FUZZ_CHECK(n <= readSize);
      total += n;
    }
    if (client.zft()) FUZZ_CHECK(total <= client.fileSize());
    client.closeDownload();
    FUZZ_CHECK(client.connectionCount() <= 1);
  }
  finish(client, wire);
}

struct Entry {
  std::string name;
  bool folder;
  int64_t size, time;
  bool binary;
  bool operator==(const Entry &o) const {
    return name == o.name && folder == o.folder && size == o.size && time == o.time &&
           binary == o.binary;
  }
};

std::vector<Entry> entries(CoiTable *table) {
  std::vector<Entry> out;
  for (int32_t i = 0; table && i < table->size(); i++) {
    Coi *e = table->get(i, __LINE__);
    checkName(e->name());
    out.push_back({e->name(), e->isDir(), e->getSize(), e->getTime(), e->binaryFlag()});
  }
  return out;
}

std::vector<Entry> listOver(const std::string &control, const std::string &data, int piece) {
  fuzz::MemoryWire wire({control, data}, piece);
  FtpClient client("ftp://127.0.0.1");
  FUZZ_CHECK(login(client));
  CoiTable *table = nullptr;
  FUZZ_CHECK(client.list("dir", &table, kBase) == 0);
  std::vector<Entry> out = entries(table);
  delete table;
  finish(client, wire);
  return out;
}

void compareListings(const std::string &text, int piece) {
  // Lines as a server sends them: no CR or NUL inside, none that zft reads as the final reply.
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n')
      lines.emplace_back();
    else if (c != '\r' && c != '\0' && lines.back().size() < 1000)
      lines.back().push_back(c);
  }
  std::string wireLines;
  CoiTable direct;
  for (const std::string &line : lines) {
    if (beginsWith(line, "226 ")) continue;
    wireLines += line + "\r\n";
    FtpClient::addListingLine(line.c_str(), &direct, kBase);
  }
  const std::string login = "331 password\r\n230 in\r\n200 binary\r\n";
  std::vector<Entry> plain =
      listOver("220 ready\r\n" + login + "227 Entering Passive Mode (127,0,0,1,4,1)\r\n"
               "150 listing\r\n226 done\r\n",
               wireLines, piece);
  std::vector<Entry> zft = listOver(
      "220 ready. zft 102\r\n" + login + "150 listing\r\n" + wireLines + "226 done\r\n", "", piece);
  FUZZ_CHECK(plain == entries(&direct));
  FUZZ_CHECK(zft == plain);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool ready = [] {
    fuzz::quiet();
    // The greeting and listing notes go to the standard output, which a run does not read.
    FUZZ_CHECK(freopen("/dev/null", "w", stdout) != nullptr);
    toolSettings.noIpEx = 1;
    return sysinit() == 0;
  }();
  FUZZ_CHECK(ready);
  if (size < 1) return 0;
  const int mode = data[0] & 3;
  const int piece = kPieces[(data[0] >> 2) & 7];
  const int readSize = kReads[data[0] >> 5];
  if (mode == 2) {
    compareListings(std::string(reinterpret_cast<const char *>(data) + 1, size - 1), piece);
    return 0;
  }
  std::vector<std::string> parts = fuzz::split(data + 1, size - 1, 2);
  if (mode == 1)
    download(parts[0], parts[1], piece, readSize);
  else
    listRaw(parts[0], parts[1], piece, mode == 3);
  return 0;
}
