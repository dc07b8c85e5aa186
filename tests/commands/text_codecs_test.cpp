/*
 * Checks conversions between plain and encoded text: backslash escapes, URL percent codes in both
 * directions, and Base64. Table rows pair an input with its exact result, and further calls probe
 * buffers that are too small. The encoders and unescapeFormat fill a caller's buffer and return 0
 * or 9, base64Decode returns a byte count or -1, and decodePercent changes its text in place.
 * Escapes also depend on the global slashPatterns, which the tests set through a scope object.
 */
#include "commands/text_codecs.h"

#include <gtest/gtest.h>

#include <string>

#include "base/tool_settings.h"
#include "support/message_capture.h"

using testsupport::MessageCapture;

namespace {
// Sets the global for one scope. Scopes nest: destructors run in reverse order, so an inner one
// puts back the outer one's value before the outer one restores the original.
struct SpatScope {
  explicit SpatScope(uint8_t on) : saved(toolSettings.slashPatterns) {
    toolSettings.slashPatterns = on;
  }
  ~SpatScope() { toolSettings.slashPatterns = saved; }
  uint8_t saved;
};

// The size is only what unescapeFormat is told. It may be smaller than the real 200 bytes, so a
// test can provoke the length error without an overrun.
std::string unescape(const char *text, int flags, int *rc, int size = 100) {
  char out[200];
  *rc = unescapeFormat(out, size, text, (int)strlen(text), flags);
  return out;
}
}  // namespace

TEST(UnescapeFormat, EscapesOnlyWithSlashPatterns) {
  SpatScope spat(1);
  // An escape that is unknown or cut short stays as it is and still returns 0. Flag 1 decides
  // whether "\," loses its backslash.
  const struct { const char *text; int flags; const char *out; } cases[] = {
      {"a\\tb\\nc\\rd", 0, "a\tb\nc\rd"},
      {"\\qx\\q \\\\", 0, "\"x\" \\"},
      {"\\x41\\x7e", 0, "A~"},
      {"\\x4", 0, "\\x4"},  // too few characters left for a value
      {"a\\,b", 0, "a\\,b"},
      {"a\\,b", 1, "a,b"},
      {"\\z", 0, "\\z"},
  };
  for (const auto &c : cases) {
    int rc = -1;
    EXPECT_EQ(unescape(c.text, c.flags, &rc), c.out) << c.text;
    EXPECT_EQ(rc, 0) << c.text;
  }
  SpatScope off(0);
  int rc = -1;
  EXPECT_EQ(unescape("a\\tb\\x41", 0, &rc), "a\\tb\\x41");
}

TEST(UnescapeFormat, ZeroValueAndOverlongTextFail) {
  SpatScope spat(1);
  MessageCapture messages;
  int rc = 0;
  // A decoded 00 would end the C string early, so it is an error and not a character.
  unescape("ab\\x00", 0, &rc);
  EXPECT_EQ(rc, 9);
  // Sixteen characters and a terminator would fit into 20 bytes, but the function wants more room
  // than that.
  unescape("0123456789abcdef", 0, &rc, 20);
  EXPECT_EQ(rc, 9);
  EXPECT_EQ(messages.texts(),
            (std::vector<std::string>{
                "illegal value for \\xnn in format string. use 01 to FF, e.g. \\x09",
                "format string too long: \"0123456789abcdef\""}));
}

TEST(EncodeUrl, ReservedControlAndHighCharactersBecomePercentCodes) {
  const struct { const char *text, *out; } cases[] = {
      {" ", "%20"},
      {"a b/c?d=e&f", "a%20b%2Fc%3Fd%3De%26f"},
      {"~{}", "%7E%7B%7D"},
      {"\xe4-x_y.z", "%E4-x_y.z"},
      {"%\"<>\\^[]`+$,@:;!#", "%25%22%3C%3E%5C%5E%5B%5D%60%2B%24%2C%40%3A%3B%21%23"},
  };
  for (const auto &c : cases) {
    char out[200];
    EXPECT_EQ(encodeUrl(c.text, out, sizeof out), 0);
    EXPECT_STREQ(out, c.out) << c.text;
  }
  MessageCapture messages;
  char small[8];
  EXPECT_EQ(encodeUrl("abc ", small, sizeof small), 9);  // 6 characters leave no reserve
  // On overflow the buffer is emptied, so no half-encoded text is left in it.
  EXPECT_STREQ(small, "");
  EXPECT_TRUE(messages.has("encodeUrl buffer overflow"));
  EXPECT_EQ(encodeUrl("abcd", small, sizeof small), 0);
}

TEST(DecodePercent, DecodesOncePerCode) {
  // Decoded characters are not scanned again: "%2541" becomes "%41", not "A". Incomplete or
  // non-hex codes stay as they are.
  const struct { const char *in, *out; } cases[] = {
      {"a%20b", "a b"}, {"%2541", "%41"}, {"100%", "100%"}, {"%zz%4", "%zz%4"}, {"%7e", "~"},
  };
  for (const auto &c : cases) {
    char text[40];
    // The decoder overwrites its argument, so the literal is first copied into a writable array.
    snprintf(text, sizeof text, "%s", c.in);
    decodePercent(text);
    EXPECT_STREQ(text, c.out) << c.in;
  }
}

TEST(Base64, RoundTripsWithPaddingAndLineBreaks) {
  // The line length counts encoded characters: 4 breaks after each group, 8 after every second
  // one. A non-empty result ends with CRLF even when the length is 0.
  const struct { const char *in, *encoded; int lineLength; } cases[] = {
      {"", "", 0},
      {"f", "Zg==\r\n", 0},
      {"fo", "Zm8=\r\n", 0},
      {"foo", "Zm9v\r\n", 0},
      {"foobar", "Zm9v\r\nYmFy\r\n", 4},
      {"foobarx", "Zm9vYmFy\r\neA==\r\n", 8},
  };
  for (const auto &c : cases) {
    char out[100];
    int n = (int)strlen(c.in);
    EXPECT_EQ(base64Encode((const uint8_t *)c.in, n, out, sizeof out, c.lineLength), 0);
    EXPECT_STREQ(out, c.encoded) << c.in;
    uint8_t back[100];
    // The text goes back with its line breaks, so the decoder has to skip them to arrive at n
    // bytes.
    EXPECT_EQ(base64Decode(out, (int)strlen(out), back, sizeof back), n) << c.in;
    EXPECT_EQ(std::string((char *)back, n), c.in);
  }
  // Six bytes encode to eight characters, more than this buffer holds.
  char tiny[6];
  EXPECT_EQ(base64Encode((const uint8_t *)"foobar", 6, tiny, sizeof tiny, 0), 9);
}

TEST(Base64, DecodesFourCharactersAndShortFinalGroups) {
  uint8_t out[10];
  EXPECT_EQ(base64Decode("TWFu", 4, out, sizeof out), 3);
  EXPECT_EQ(std::string((char *)out, 3), "Man");
  // Padding may be missing: three characters carry 18 bits and give two whole bytes, two carry 12
  // bits and give one.
  EXPECT_EQ(base64Decode("TWE", 3, out, sizeof out), 2);
  EXPECT_EQ(std::string((char *)out, 2), "Ma");
  EXPECT_EQ(base64Decode("T\r\nQ", 4, out, sizeof out), 1);
  EXPECT_EQ(out[0], 'M');
  // Eight characters decode to six bytes, one more than the 5 allowed.
  EXPECT_EQ(base64Decode("TWFuTWFu", 8, out, 5), -1);
}
