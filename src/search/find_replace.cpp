/*
 * Keeps the texts of a find and replace request in fixed buffers, refusing a text that is too long
 * before anything is overwritten.
 */
#include "search/find_replace.h"

#include <cstring>

FindReplaceRequest findReplaceRequest;

FindReplaceRequest::FindReplaceRequest() : number(-1) {}

namespace {

int storeText(char *buffer, int32_t maximum, const char *text, int32_t length) {
  if (!text) text = "";
  const size_t whole = strlen(text);
  // The given length is checked before it is cut to the text: 500 for "ab" fails against 490,
  // while 5 for "abc" stores 3. A null text is stored as empty.
  size_t n = length < 0 ? whole : static_cast<size_t>(length);
  if (n > static_cast<size_t>(maximum)) return 9;
  if (n > whole) n = whole;
  memcpy(buffer, text, n);
  buffer[n] = '\0';
  return 0;
}

}  // namespace

int FindReplaceRequest::setSource(const char *text, int32_t length) {
  if (storeText(source, kTextMax, text, length) != 0) return 9;
  sourceSet = 1;
  return 0;
}

int FindReplaceRequest::setTarget(const char *text, int32_t length) {
  if (storeText(target, kTextMax, text, length) != 0) return 9;
  targetSet = 1;
  return 0;
}

int FindReplaceRequest::setText1(const char *text) { return storeText(text1, kLongMax, text, -1); }
int FindReplaceRequest::setText2(const char *text) { return storeText(text2, kLongMax, text, -1); }
