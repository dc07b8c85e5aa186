/*
 * Tells whether a block's file changed on disk, names the kinds of text that get special
 * treatment, and wraps a block to wrapWidth or undoes it. Wrapping keeps the unwrapped text as a
 * shadow and rewrites the text in place from it, swapping single characters so that the length
 * stays the same. Undoing makes the shadow buffer the text again. Both end in buildLineIndex
 * because the line starts have moved.
 */
#include <cstdlib>
#include <cstring>

#include "files/file_status.h"
#include "base/app_log.h"
#include "text/text_block.h"
#include "text/text_store.h"

// Returns 1 only for a differing time or size; kind gives the reason. A failed stat returns 0 with
// kind untouched, so the caller has to preset it.
int TextBlock::checkChanged(int32_t *kind) {
  if (!name) {
    *kind = 1;
    return 0;
  }
  if (mtime <= 0) {
    *kind = 2;
    return 0;
  }
  lastSeenSize = size;
  uint8_t isDir = 0, readable = 0, writable = 0;
  int64_t fileTime = 0, fileSize = 0;
  if (getFileStat(name.get(), &isDir, &readable, &writable, &fileTime, &fileSize) != 0) return 0;
  lastSeenSize = fileSize;
  if (fileTime <= 0) {
    *kind = 3;
    return 0;
  }
  if (fileTime != mtime) {
    *kind = 4;
    return 1;
  }
  if (fileSize != size) {
    *kind = 5;
    return 1;
  }
  *kind = 6;
  return 0;
}

bool TextBlock::canReload() const { return name && !addingOpen && !colourText && !isHelpText; }

const char *TextBlock::editKindText() const {
  if (editorBuffer) return "text opened by editor(s)";
  if (addingOpen) return "text in loading state";
  if (colourText) return "interleaved color text";
  return nullptr;
}

// The first match wins, so the order decides which label a block with several traits gets; null
// means none applies.
const char *TextBlock::kindText(int32_t limit) const {
  if (!name) return "text with undefined filename";
  if (!text) return "text with missing data";
  if (addingOpen) return "text in loading state";
  if (colourText) return "interleaved color text";
  if (isHelpText) return "internal help text";
  if (clipText) return "clipboard text";
  if (external) return "netlog text";
  if (wrapWidth > 0) return "wrapped text";
  if (streamWrap) return "rewrapped text";
  if (shadowText) return "text with shadow data";
  if (limit <= 9 && strcmp(name.get(), "// intro") == 0) return "bview internal text";
  return nullptr;
}

int TextBlock::makeShadow() {
  // An existing shadow is kept, since by now the text itself may already be wrapped.
  if (shadowText) return 0;
  int64_t room = length + 100;
  char *copy = static_cast<char *>(malloc(static_cast<size_t>(room)));
  if (!copy) return reportOutOfMemory(31041, room) + 9;
  if (length > 0) memcpy(copy, text, static_cast<size_t>(length));
  copy[length] = '\0';
  shadowText = copy;
  shadowLength = length;
  shadowCapacity = room;
  return 0;
}

int TextBlock::restoreShadow() {
  if (!shadowText) {
    logError(2, "int. #211231941");
    return 9;
  }
  freeText();
  text = shadowText;
  length = shadowLength;
  capacity = shadowCapacity;
  ownsText = 1;
  // The buffer now belongs to text; a pointer left here would let freeShadow free the live text.
  shadowText = nullptr;
  shadowLength = shadowCapacity = 0;
  for (int64_t i = 0; i < length; i++)
    if (text[i] == '\0') text[i] = '\n';
  text[length] = '\0';
  return buildLineIndex(nullptr);
}

void TextBlock::freeShadow() {
  free(shadowText);
  shadowText = nullptr;
  shadowLength = shadowCapacity = 0;
}

int TextBlock::wrap(int32_t tabSize) {
  if (wrapWidth <= 0) {
    if (shadowText) return restoreShadow();
    logError(2, "int. #211231952");
    return 9;
  }
  if (tabSize <= 0) tabSize = 4;
  if (makeShadow()) {
    logError(0, "cannot wrap the text.");
    return 9;
  }
  if (!shadowText || shadowLength != length) {
    logError(2, "internal #18122802");
    return 9;
  }
  // Each wrap starts from the shadow, so a new width does not build on earlier breaks.
  for (int64_t i = 0; i < length; i++) text[i] = shadowText[i] ? shadowText[i] : '\n';

  const char *prefix = store ? store->prefixText() : "";
  size_t prefixLength = store && store->prefixLength() > 0 ? static_cast<size_t>(store->prefixLength()) : 0;
  int64_t column = 0;
  int64_t breakAt = -1;
  int64_t lastBreak = -1;
  int32_t headerHold = 0;
  int32_t paragraphHold = 0;
  bool inBlanks = false;
  int64_t i = 0;
  while (i < length) {
    char c = text[i];
    if (c == '\n') {
      // A hold of 2 keeps this line end and the next, so an empty line between paragraphs survives
      // when streamWrap joins lines.
      if (paragraphHold == 0) {
        if (i + 1 >= length)
          paragraphHold = 1;
        else if (text[i + 1] == '\n' || (text[i + 1] == ' ' && i + 2 < length && text[i + 2] == '\n'))
          paragraphHold = 2;
      }
      if (paragraphHold == 0 && streamWrap && headerHold == 0) {
        text[i] = c = ' ';
      } else {
        if (paragraphHold > 0) paragraphHold--;
        if (headerHold > 0) headerHold--;
        column = 0;
        breakAt = -1;
        inBlanks = false;
        i++;
        continue;
      }
    }
    // The header line and the line after it stay unwrapped: each line end takes one off the hold.
    if (column == 0 && prefixLength > 0 && strncmp(text + i, prefix, prefixLength) == 0)
      headerHold = 2;
    if (c == ' ') {
      inBlanks = true;
    } else if (inBlanks) {
      inBlanks = false;
      breakAt = i;
    }
    column = c == '\t' ? (column / tabSize + 1) * tabSize : column + 1;
    if (headerHold == 0 && column > wrapWidth && breakAt > 0) {
      if (breakAt <= lastBreak) {
        logError(2, "internal #18122802");
        break;
      }
      // The blank before the last word start becomes the line end. With width 10, "hello brave
      // world" reaches column 11 at the e of "brave"; breakAt is 6, so index 5 turns into LF and
      // counting restarts at index 6. A word longer than the width stays whole.
      text[breakAt - 1] = '\n';
      lastBreak = breakAt;
      i = breakAt;
      column = 0;
      breakAt = -1;
      inBlanks = false;
      continue;
    }
    i++;
  }
  return buildLineIndex(nullptr);
}
