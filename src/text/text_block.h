#pragma once
#include <cstdint>
#include <memory>

class TextStore;
class TextBlock;

// Edits of a block's text, shared by reference count. The store only keeps the bookkeeping.
class EditorBuffer {
 public:
  EditorBuffer();
  ~EditorBuffer();
  EditorBuffer(const EditorBuffer &) = delete;
  EditorBuffer &operator=(const EditorBuffer &) = delete;

  void lock() { lockCount++; }
  // Drops one reference; the last one frees the chunks and deletes the object (created with
  // new). Returns the remaining count, -1 after a wrong count.
  int32_t unlock();

  static int32_t liveCount() { return liveBuffers; }

  struct Chunk {
    char *data = nullptr;  // owned, malloc'ed
    int64_t size = 0;
  };
  static constexpr int kChunks = 50;

  int32_t lockCount = 0;
  Chunk chunks[kChunks];
  char *extraBuffer = nullptr;  // owned, malloc'ed
  TextBlock *block = nullptr;
  uint8_t unsavedChanges = 0;

 private:
  static int32_t liveBuffers;
};

// One loaded file or text: its name, time and size, the whole text in one buffer and, once the
// block is closed, the index of its lines (pointers into the buffer, each LF turned into a NUL)
// with one flag word per line: bits 8-31 the character-class signature, bits 0-7 the syntax
// family of the file.
//
// Text buffers are malloc'ed; a buffer handed to loadFileText is taken over and freed with free.
class TextBlock;

// What the line index needs of the store's text format.
struct LineFormat {
  const char *prefix = "";
  int32_t prefixLength = 0;
  bool sameLine = false;
  bool colourText = false;
};

// For tests: a text buffer larger than this many bytes cannot be had, as if the heap had no
// room for it; 0 (the default) sets no limit.
extern int64_t textBufferLimit;

class TextBlock {
 public:
  explicit TextBlock(TextStore *owner);
  ~TextBlock();
  TextBlock(const TextBlock &) = delete;
  TextBlock &operator=(const TextBlock &) = delete;

  // Makes the block take lines again (the line index is dropped); 9 when it is open already.
  int openForAdding();
  // Appends a text (len -1: up to its end). In line mode every line ends in a blank and LF.
  int addText(const char *text, int lineMode, int64_t len = -1);
  // The same for a text given as two parts, as if they were one.
  int addParts(const char *head, int64_t headLength, const char *tail, int64_t tailLength,
               int lineMode);
  int grow(int64_t newCapacity);
  // Room, where the heap has it, for the file that a header line announces with its size, so
  // that an empty block need not grow line by line, and a large one is not moved by the heap
  // or asked to double beside itself; nothing else changes.
  void reserveForHeader(const char *headerLine);
  // Ends adding and builds the line index; stamps the block from the file when the header line
  // gave no time and size.
  int close();
  // stamped (may be null) is set when the header line carried both mtime= and size=.
  int buildLineIndex(uint8_t *stamped);
  // The same for a block of no store yet, by the format given; quiet says nothing of a failure
  // (a helper thread's block, which the loader then makes line by line).
  int buildLineIndex(const LineFormat &format, uint8_t *stamped, bool quiet);
  // Level 0 clears everything; 1 keeps the name and the wrap settings; 2 also time and sizes.
  void reset(int level);
  // After a reload that produced nothing: the prefix, the name and a blank line.
  int headerLine();
  // Time and sizes from the file's status; 1 when there is no name or no status.
  int stampFromFile();
  // Takes over a whole text of one file that begins with the file prefix ":file:".
  int loadFileText(const char *fileName, char *wholeText, int64_t textLength,
                   int64_t textCapacity);
  // Reads the named file whole into the block in the form loadFileText accepts.
  int loadFile(const char *fileName);
  // After a failed reload: keeps what there is, or a note, and indexes it again.
  int refresh();

  // Whether the file changed on disk: 1 when its time (kind 4) or size (kind 5) differs, else
  // 0 with kind 1 no name, 2 no time of the block, 3 no time of the file, 6 unchanged. A file
  // whose status cannot be read gives 0 and leaves the kind as it was.
  int checkChanged(int32_t *kind);
  // It has a name and is neither open, colour text nor help text.
  bool canReload() const;
  // Why the block cannot be wrapped, or null.
  const char *editKindText() const;
  // The words for a block that an operation cannot take, or null.
  const char *kindText(int32_t limit) const;
  // Breaks the lines at word starts beyond wrapWidth (with streamWrap the lines of a paragraph
  // are joined first); wrapWidth 0 gives back the unwrapped text. 0 or 9.
  int wrap(int32_t tabSize);
  // A copy of the unwrapped text; every wrap starts from it.
  int makeShadow();
  int restoreShadow();
  void freeShadow();

  const char *fileName() const { return name.get(); }
  int setFileName(const char *fileName);
  // The line by index inside the block; "[null2]" out of range.
  const char *line(int32_t index) const;
  // "[null9]" and flags 0 out of range.
  const char *lineWithClasses(int32_t index, uint32_t *flags) const;
  // Out of range: a spare word of the block.
  const uint32_t *lineFlagsRead(int32_t index) const;
  uint32_t *lineFlagsWrite(int32_t index);
  // The global number of the line that starts exactly at the address, else -1.
  int32_t lineOfAddress(const char *address) const;
  // The content lines: all but header, name and the closing blank line.
  int32_t bodyLineCount() const { return lineCount > 3 ? lineCount - 3 : 0; }
  // Global line of the file header line; 0 when the store has no prefix.
  int32_t headerLineNumber(const char *nameForMessages) const;
  // Global line that holds the file name; 0 when the store has no prefix.
  int32_t nameLineNumber(const char *nameForMessages) const;
  bool isOpen() const { return addingOpen != 0; }
  // 0 none, 1 attached, 2 attached with unsaved changes.
  int editorState() const;
  int attachEditor(EditorBuffer *buffer);
  int detachEditor(EditorBuffer *buffer);

  TextStore *store;
  std::unique_ptr<char[]> name;
  int64_t mtime = 0;
  int64_t size = 0;
  int64_t lastSeenSize = 0;
  int64_t checkTick = 0;
  char *text = nullptr;
  uint8_t ownsText = 0;
  int64_t length = 0;
  int64_t capacity = 0;
  uint8_t addingOpen = 0;
  uint8_t colourText = 0;
  uint8_t isHelpText = 0;
  uint8_t clipText = 0;
  int32_t wrapWidth = -1;
  uint8_t streamWrap = 0;
  uint8_t external = 0;
  EditorBuffer *editorBuffer = nullptr;
  char *shadowText = nullptr;  // owned, malloc'ed
  int64_t shadowLength = 0;
  int64_t shadowCapacity = 0;
  // Indexed lines; while open, the number of addText calls.
  int32_t lineCount = 0;
  int32_t lineCapacity = 0;
  std::unique_ptr<char *[]> lines;
  std::unique_ptr<uint32_t[]> lineFlags;
  uint32_t spareFlags[2] = {0, 0};
  int32_t firstLine = 0;
  int32_t endLine = 0;
  int32_t languageIndex = -1;
  // The buffer was sized from the file's announced size: should the lines still need more, it
  // grows by a quarter rather than by doubling.
  uint8_t sizedFromFile = 0;
  // The buffer could not grow: what still fits in the room kept behind the text (the line that
  // says the file was cut, and the closing line) goes in, nothing else; no growth is tried again.
  uint8_t growFailed = 0;

 private:
  bool carriesPrefix(int32_t index) const;
  void freeText();
};

// A closed block made off the store, on a helper thread, from a whole file's text in the store's
// line form (each line ending in a blank and an LF; the buffer malloc'ed, taken over whatever
// happens): its buffer cut to the text as a closed block's is, and its line index built for a
// store of the prefix given (without colour text or a name on the header line). Null when
// memory ran short. stamped as by buildLineIndex. Nothing is logged.
TextBlock *makeClosedBlock(char *text, int64_t length, int64_t capacity, const char *prefix,
                           uint8_t *stamped);
