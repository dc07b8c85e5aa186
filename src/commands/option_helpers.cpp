/*
 * Helpers for reading command words and part names, and a seed for the C library's random numbers.
 * They share no state, but getOptionValue moves the caller's index when the value is a word of its
 * own, so that a loop over the words continues behind it.
 */
#include "commands/option_helpers.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "base/md5.h"
#include "base/messages.h"

bool isHelpOption(const char *word) {
  if (!word) return false;
  for (const char *help : {"-h", "-help", "-?", "/?", "/help"})
    if (!strcmp(word, help)) return true;
  return false;
}

bool getOptionValue(const char *const *words, int count, int *index, const char *option,
                    const char **value) {
  *value = nullptr;
  if (!words || !index || *index < 0 || *index >= count || !option) return false;
  const char *word = words[*index];
  if (word[0] == '+') word++;
  size_t n = strlen(option);
  if (strncmp(word, option, n) != 0) return false;
  if (word[n] == '=') {
    *value = word + n + 1;
    return true;
  }
  // Only '=' or the end of the word may follow the option, so "-o" does not match "-out".
  if (word[n] != 0) return false;
  if (*index + 1 >= count) {
    printError("missing parameter after option %s\n", option);
    return false;
  }
  *value = words[++*index];
  return true;
}

int partSuffixDigits(const char *text) {
  if (!text || strncmp(text, ".part", 5) != 0) return 0;
  // ".part007" gives 3, and a bare ".part" gives 0.
  int digits = 0;
  for (const char *p = text + 5; *p; p++, digits++) {
    if (!isdigit((unsigned char)*p)) {
      printError("non-digit character '%c' is not allowed\n", *p);
      return 0;
    }
  }
  return digits;
}

void seedRandom(const char *const *texts) {
  ZMTMD5 md5;
  uint64_t now = (uint64_t)time(nullptr);
  uint8_t bytes[8];
  // Shifting takes the bytes lowest first, whatever the machine's byte order.
  for (int i = 0; i < 8; i++) bytes[i] = (uint8_t)(now >> (8 * i));
  md5.update(bytes, sizeof bytes);
  for (const char *const *p = texts; p && *p; p++)
    if ((*p)[0]) md5.update(*p, strlen(*p));
  const uint8_t *digest = md5.digest();
  srand((unsigned)digest[0] | (unsigned)digest[1] << 8 | (unsigned)digest[2] << 16 |
        (unsigned)digest[3] << 24);
}
