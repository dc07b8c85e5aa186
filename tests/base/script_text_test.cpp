/*
 * Tests the text handling behind scripts: decoding backslash pairs, searching without regard to
 * case, filling placeholders from arguments, and stepping over blanks and tokens. The decoding and
 * substitution helpers first copy their input into a writable string, because the functions take a
 * mutable buffer or cursor. Behaviour depends on the global toolSettings, so tests that change it
 * hold a SettingsScope, which puts the old values back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/script_params.h"
#include "base/slash_patterns.h"
#include "base/tables.h"
#include "base/text_utils.h"
#include "base/tool_settings.h"
#include "util_test_support.h"

namespace {

using utiltest::MessageCapture;

// Copies the whole settings object when created and restores it on destruction, which also happens
// when a failed ASSERT leaves the test early.
struct SettingsScope {
  ToolSettings saved = toolSettings;
  ~SettingsScope() { toolSettings = saved; }
};

struct Decoded { int rc; std::string text; };

// Decoding happens in place and lowers len to the new length. The result is cut by that length and
// not at a zero byte, since \x00 decodes to a zero that belongs to the text.
Decoded decode(const std::string &in) {
  std::string buf = in + "####";  // bytes behind the length must never be read as text
  int len = static_cast<int>(in.size());
  int rc = applySlashPatterns(&buf[0], &len);
  return {rc, buf.substr(0, len)};
}

TEST(SlashPatterns, DecodesTheListedPairs) {
  SettingsScope settings;
  toolSettings.slashPatterns = 1;
  // Source literals double each backslash. The fourth input is the nine characters \x41\x7e! and
  // shrinks to the three of A~!.
  struct Case { const char *in; std::string out; } cases[] = {
      {"a\\tb", "a\tb"},
      {"\\\\t", "\\t"},  // the decoded backslash starts no new pair
      {"\\q\\n\\r", "\"\n\r"},
      {"\\x41\\x7e!", "A~!"},
      {"\\x00", std::string(1, '\0')},
      {"keep \\z", "keep \\z"},
      {"end\\", "end\\"},
  };
  for (const Case &c : cases) {
    Decoded d = decode(c.in);
    EXPECT_EQ(d.rc, 0) << c.in;
    EXPECT_EQ(d.text, c.out) << c.in;
  }
  // With the setting at 0 the text passes through undecoded.
  toolSettings.slashPatterns = 0;
  EXPECT_EQ(decode("a\\tb").text, "a\\tb");
}

TEST(SlashPatterns, Errors) {
  SettingsScope settings;
  MessageCapture messages;
  toolSettings.slashPatterns = 1;
  EXPECT_EQ(decode("\\xg1").rc, 9);
  EXPECT_EQ(decode("ab\\x4").rc, 9);  // the hex pair runs past the text
  // Level 2 refuses an unknown pair, where level 1 keeps it as text, as "keep \z" shows above.
  toolSettings.slashPatterns = 2;
  EXPECT_EQ(decode("\\z").rc, 9);
  // In the second message the missing fourth character appears as a blank, so the # filler behind
  // the text was not taken for part of the pattern.
  EXPECT_EQ(messages.joined(),
            "wrong hex slash pattern: \\xg1   (use \\\\xg1 instead?)|"
            "wrong hex slash pattern: \\x4    (use \\\\x4  instead?)|"
            "undefined slash pattern: \\z   (use \\\\z instead)|");
}

TEST(FindLastNoCase, IgnoresTheCaseOfLetters) {
  const char *text = "Path/FILE.txt and file.TXT";
  // The FILE at offset 5 matches exactly, yet the later "file" at 18 wins because case is ignored.
  EXPECT_EQ(findLastNoCase(text, "FILE"), text + 18);
  EXPECT_EQ(findLastNoCase(text, ".txt"), text + 22);
  EXPECT_EQ(findLastNoCase(text, "nothing"), nullptr);
  EXPECT_EQ(findLastNoCase("ab", "abc"), nullptr);
}

struct Substituted { int rc; std::string token; bool stored; };

// The call may point the cursor at another text, and stored tells whether it moved. The token is
// copied into the result while both buf and the table are still alive.
Substituted substitute(const std::string &token, StringTable &table,
                       std::vector<const char *> args, int first = 0) {
  std::string buf = token;
  char *cursor = &buf[0];
  int rc = substituteParams(&cursor, table, args.data(), first, static_cast<int>(args.size()) - first);
  return {rc, cursor, cursor != &buf[0]};
}

TEST(SubstituteParams, ReplacesPlaceholders) {
  SettingsScope settings;
  StringTable table;
  // first selects which argument $1 stands for: with first 1 it is args[1], and the count passed
  // on is 2 - 1 = 1. An empty result returns 1 and leaves the token as it was.
  struct Case {
    const char *token;
    std::vector<const char *> args;
    int first;
    int rc;
    const char *out;
    bool stored;
  } cases[] = {
      {"copy $1 %2", {"a.txt", "b.txt"}, 0, 0, "copy a.txt b.txt", true},
      {"$1$1-$3", {"x", "y"}, 0, 0, "xx-", true},             // past the count: empty
      {"$1", {"skip", "$1"}, 1, 0, "$1", true},               // an argument is not searched again
      {"\"say \\\"$1\\\"\"", {"hi"}, 0, 0, "say \"hi\"", true},
      {"no placeholders", {"a"}, 0, 0, "no placeholders", false},
      {"$1", {""}, 0, 1, "$1", false},                       // an empty result
  };
  for (const Case &c : cases) {
    Substituted s = substitute(c.token, table, c.args, c.first);
    EXPECT_EQ(s.rc, c.rc) << c.token;
    EXPECT_EQ(s.token, c.out) << c.token;
    EXPECT_EQ(s.stored, c.stored) << c.token;
  }

  // A prefix set by the user replaces both built-in ones, so $1 and %1 become plain text.
  copyBounded(toolSettings.paramPrefix, "@@", sizeof toolSettings.paramPrefix);
  Substituted s = substitute("$1 %1 @@1", table, {"v"});
  EXPECT_EQ(s.token, "$1 %1 v");
}

TEST(SubstituteParams, ErrorsAndTheWorkBufferBound) {
  StringTable table;
  MessageCapture messages;
  EXPECT_EQ(substitute("\"open", table, {"a"}).rc, 9);
  EXPECT_EQ(messages.all().size(), 1u);

  // Arguments from outside must not write past the 4096-character work buffer.
  std::string huge(3000, 'h');
  messages.clear();
  // The result would need 3000 + 1 + 3000 = 6001 characters. It is refused as a whole, with a
  // single error and no shortened text stored.
  Substituted s = substitute("$1 $1", table, {huge.c_str()});
  EXPECT_EQ(s.rc, 9);
  EXPECT_FALSE(s.stored);
  ASSERT_EQ(messages.all().size(), 1u);
  EXPECT_EQ(messages.all()[0].type, MSG_ERROR);

  std::string fits(4089, 'f');  // 4089 + 1 + 5 = 4095, the most that fits
  s = substitute("$1:" + std::string(5, 'e'), table, {fits.c_str()});
  EXPECT_EQ(s.rc, 0);
  EXPECT_EQ(s.token.size(), 4095u);

  // A token longer than the work buffer stays as it is when it has no placeholder, also with a
  // prefix of the user's; one with a placeholder is refused.
  std::string longToken(5000, 'L');
  messages.clear();
  s = substitute(longToken, table, {"a"});
  EXPECT_EQ(s.rc, 0);
  EXPECT_EQ(s.token, longToken);
  EXPECT_FALSE(s.stored);
  EXPECT_TRUE(messages.all().empty());
  s = substitute("\"" + longToken + "\"", table, {"a"});
  EXPECT_EQ(s.rc, 0);
  EXPECT_EQ(s.token, longToken);
  // %9 lies past the one argument but still counts as a placeholder, so the long token is refused.
  s = substitute(longToken + "%9", table, {"a"});
  EXPECT_EQ(s.rc, 9);
  EXPECT_FALSE(s.stored);
  EXPECT_EQ(messages.all().size(), 1u);
  // Created only now because the cases above need the default prefix.
  SettingsScope settings;
  copyBounded(toolSettings.paramPrefix, "@@", sizeof toolSettings.paramPrefix);
  s = substitute(longToken + "$1", table, {"a"});
  EXPECT_EQ(s.rc, 0);
  EXPECT_EQ(s.token, longToken + "$1");
  EXPECT_EQ(substitute(longToken + "@@1", table, {"a"}).rc, 9);
}

TEST(ScriptScanning, BlanksCommentsAndTokens) {
  const char *text = " \t\n#x";
  const char *p = text;
  char last = 'a';
  bool lineFeed = false;
  // The line feed before # makes it a comment sign that is skipped too. The scan stops at x, and
  // last holds the final character skipped.
  skipScriptBlanks(&p, &last, &lineFeed);
  EXPECT_EQ(*p, 'x');
  EXPECT_EQ(last, '#');
  EXPECT_TRUE(lineFeed);

  const char *q = "  #not after a line feed";
  last = 'a';
  lineFeed = false;
  // Only blanks precede this #, so it stays as the start of a token.
  skipScriptBlanks(&q, &last, &lineFeed);
  EXPECT_EQ(*q, '#');
  EXPECT_FALSE(lineFeed);

  const char *token = "\"a b\\\" c\" next";
  const char *end = token;
  // The escaped quote does not end the token; the end pointer stops just behind the closing quote.
  scriptTokenEnd(&end);
  EXPECT_EQ(std::string(token, end), "\"a b\\\" c\"");
}

}  // namespace
