/*
 * Copies texts into fixed buffers, refusing with 9 a text that is null or too long.
 */
#include "search/replace_request.h"

#include <cstring>

FindReplaceRequest findReplaceRequest;

namespace {

// Nothing is written on 9, so the earlier text and its set flag survive. The buffer needs most + 1
// bytes: 4186 characters and the NUL fill the 4187 of text1.
int storeText(char *buffer, const char *text, int32_t length, int32_t most) {
  if (!text) return 9;
  size_t n = length < 0 ? strlen(text) : static_cast<size_t>(length);
  if (n > static_cast<size_t>(most)) return 9;
  memcpy(buffer, text, n);
  buffer[n] = 0;
  return 0;
}

}  // namespace

int FindReplaceRequest::setSource(const char *text, int32_t length) {
  if (storeText(source, text, length, 490)) return 9;
  sourceSet = 1;
  return 0;
}

int FindReplaceRequest::setTarget(const char *text, int32_t length) {
  if (storeText(target, text, length, 490)) return 9;
  targetSet = 1;
  return 0;
}

int FindReplaceRequest::setText1(const char *text) { return storeText(text1, text, -1, 4186); }
int FindReplaceRequest::setText2(const char *text) { return storeText(text2, text, -1, 4186); }
