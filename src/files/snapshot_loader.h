#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class Coi;
struct PreparedText;

// Where the snapshot lines go: (text, length or 0 for the whole text, add-line-end flag).
using SnapLineSinkFn = int (*)(const char *text, int length, int addLineEnd);
// Progress of a load: (Coi or null at the end, files loaded, lines, megabytes, files skipped,
// extensions of skipped files).
using LoadProgressHookFn = int (*)(Coi *coi, int32_t files, int64_t lines, int32_t megabytes,
                                   int32_t skipped, const char *skippedExtensions);
// Loads a text file whole instead of the line reader: (name, out lines, out bytes).
using FileLoadFn = int (*)(const char *name, int64_t *lines, int64_t *bytes);
// Non-zero skips the named file.
using SkipFileFn = int (*)(const char *name);
// An archive read in one pass has its entries loaded while it is read, but a compressed one is
// checked only at its end. The mark hook gives what the load holds before its first entry (-1
// when nothing can be taken back); when the archive fails, the drop hook takes back all that came
// after the mark and says which archive went.
using ArchiveMarkFn = int64_t (*)();
using ArchiveDropFn = void (*)(int64_t mark, const char *archiveName);

// The whole-file way of a text file read ahead (see PreparedText): the block hook makes the
// target's closed block of a file's text in line form, on a helper thread (null when it cannot;
// the text is taken over either way); the free hook frees such a block; the sink takes the block
// on the loader's thread, in walk order: 0, its status as the line sink's, or -1 when it does not
// take it and the file's lines are to go to the line sink. All null: every file goes by lines.
using PreparedBlockFn = void *(*)(char *text, int64_t length, int64_t capacity,
                                  const char *prefix, uint8_t *stamped);
using PreparedFreeFn = void (*)(void *block);
using PreparedSinkFn = int (*)(PreparedText *prepared);

// The viewer's hooks; null means none.
extern SnapLineSinkFn snapLineSink;
extern LoadProgressHookFn loadProgressHook;
extern FileLoadFn fileLoadHook;
extern SkipFileFn skipFileHook;
extern ArchiveMarkFn archiveMarkHook;
extern ArchiveDropFn archiveDropHook;
extern PreparedBlockFn preparedBlockHook;
extern PreparedFreeFn preparedFreeHook;
extern PreparedSinkFn preparedSink;
// The line sink that preparedSink stands beside: while another one is set, files go by lines.
extern SnapLineSinkFn preparedSinkLines;

// While set, binary files are loaded as their extracted words.
extern std::atomic<uint8_t> singleFileLoadFlag;
// While set, a file that is itself a snapshot text is copied into the output; else skipped.
extern std::atomic<uint8_t> snapLoadFlag;

// The per-file prefix; null means ":file:".
extern const char *linePrefix;

// Bytes of text produced by the loader (the GUI thread shows them while loading).
extern std::atomic<int64_t> loadedBytes;
// Files whose block a helper made (PreparedText), since the viewer last cleared it.
extern std::atomic<int32_t> preparedFiles;

// The output without a sink (the file commands' output stream); null means standard output.
extern FILE *snapOutputFile;

// Widths of the snapshot text.
constexpr int kSnapLineBuffer = 4098;
constexpr int kSnapReadLimit = 4096;
// Files up to this size are read whole with one open before they are looked at.
constexpr int64_t kPreloadLimit = 64 << 20;
constexpr int kSnapMaxPiece = 4086;
constexpr int kHeaderColumn = 78;

// A file that could not be loaded whole ends with a line of its own that says so: the lines and
// bytes it holds, of how many, and why. It begins with this text.
constexpr const char *kCutLineStart = "[cut after ";

// A text file read whole ahead of the walk, made on a helper thread into the lines the line sink
// would have got for it (header, name line, the pieces of the line reader with their quotes, the
// closing line) and handed to preparedBlockHook: the loader gives it to preparedSink in walk
// order and counts, warns and shows progress as for the lines, so that the store and every
// message stay those of a load line by line. It is taken only when the loader finds the header
// and name it would have made itself.
struct PreparedText {
  PreparedText() = default;
  ~PreparedText();
  PreparedText(const PreparedText &) = delete;
  PreparedText &operator=(const PreparedText &) = delete;

  char header[250] = {};
  std::string name;
  std::string prefix;
  int32_t lines = 0;              // pieces of the line reader
  int64_t bytes = 0;              // their bytes, as loadedBytes counts them
  std::vector<int32_t> cutLines;  // the numbers of the pieces a long line was split after
  uint8_t stamped = 0;            // the header gave time and size to the block
  void *block = nullptr;          // preparedBlockHook's, freed by preparedFreeHook
};

// What a helper makes of a text file read whole (name as the walk names it, the time and size
// of its listing): null when it is no plain text of lines (binary, UTF-16, a snapshot text,
// empty), when a setting asks for lines one by one (wrap, raw mode, rewrap), or without hooks.
std::unique_ptr<PreparedText> prepareText(const char *name, int64_t time, int64_t size,
                                          const char *content, int64_t length);

// The walk's record of files deleted since their folder was listed (cleared by each walk).
class VanishedFiles;
extern VanishedFiles &walkVanished;

// One file as snapshot lines: 0 done or skipped, 1 vetoed by skipFileHook, 9 write error,
// otherwise the OR of the sink and hook results (19 when the viewer stops).
int snapFile(Coi *coi);
// A snapshot file given as input, from its first file header line on.
int copySnapfile(Coi *coi);
// One line to the sink or, without one, to the output file; the sink's status, else 0.
int snapOut(const char *text, int length, int addLineEnd);
// Whether a text line would read as a header of the snapshot text (a snapshot header or the
// per-file prefix at its start): such a line goes out with a single quote in front.
bool snapLineNeedsQuote(const char *text);
void setSnapAttrMask(int32_t mask);
// Lists the name as a snapshot target (":# name"); 9 beyond 990 names.
int addSnapfileTarget(const char *name);
// Forgets the kept target names.
void clearSnapfileTargets();
int32_t snapfileTargetCount();

// The file header line of the Coi for the prefix into a buffer of at least 250 bytes.
void buildSnapHeader(Coi *coi, const char *prefix, char *buffer, int size);
// The same from its parts (utf16Kind 0 for none, webrc null for none).
void formatSnapHeader(const char *prefix, int64_t time, int64_t size, int utf16Kind,
                      const char *webrc, char *buffer, int bufferSize);

// True when the text holds only white space up to the length (or its end).
bool isAllBlank(const char *text, int length);
// True when the first 20,520 bytes of the file hold a NUL byte.
bool fileHasNulByte(const char *name);

// Drops the Coi's whole-content buffer when the scope ends, so that content loaded for one file
// does not stay in memory.
class ContentReleaseGuard {
 public:
  explicit ContentReleaseGuard(Coi *coi) : coi_(coi) {}
  ~ContentReleaseGuard();
  ContentReleaseGuard(const ContentReleaseGuard &) = delete;
  ContentReleaseGuard &operator=(const ContentReleaseGuard &) = delete;
  // The content came from the read-ahead, which gets it back instead.
  void lent(bool yes) { lent_ = yes; }
  // Drops the content now (back to the read-ahead when it came from there).
  void release();

 private:
  Coi *coi_;
  bool lent_ = false;
};
