/*
 * Pins down where a message goes and in what shape. Without a hook, errors, warnings and notes
 * land on standard error with a prefix; with messageHook set, the hook gets the type and the bare
 * text instead. The tests install a hook that appends to a shared vector, print, and then compare
 * the records or the captured streams. Where global switches matter, a fixture saves and restores
 * them. Later tests cover what follows an error, trace and log routing, the banner, and the byte
 * conversion between ANSI and OEM.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/messages.h"
#include "base/tool_settings.h"

namespace {

struct Captured { int type; std::string text; };
// At namespace scope because the hook is a plain function and has no object to store its records
// in.
std::vector<Captured> captured;
int capture(int type, const char *text) { captured.push_back({type, text}); return 0; }

// Empties the records on entry and removes the hook even when a failed ASSERT leaves the test
// early. The destructor sets null instead of the hook found before, so scopes must not be nested.
struct HookScope {
  HookScope() { captured.clear(); messageHook = capture; }
  ~HookScope() { messageHook = nullptr; }
};

TEST(MessageCore, HookGetsTypeAndTextWithoutLineEnd) {
  HookScope hook;
  // The counter runs on over the whole process, so only the difference can be checked.
  int before = errorCount;
  printError("cannot open %s\n", "a.txt");
  printWarning("[nopre] plain %d", 5);
  printNote("done\r\n");
  ASSERT_EQ(captured.size(), 3u);
  EXPECT_EQ(captured[0].type, MSG_ERROR);
  EXPECT_EQ(captured[0].text, "cannot open a.txt");
  EXPECT_EQ(captured[1].type, MSG_WARNING);
  EXPECT_EQ(captured[1].text, "plain 5");
  EXPECT_EQ(captured[2].type, MSG_NOTE);
  EXPECT_EQ(captured[2].text, "done");
  EXPECT_EQ(errorCount, before + 1);
  // The note printed last does not replace this text; the warning before it did.
  EXPECT_STREQ(lastErrorText(), "plain 5");
}

TEST(MessageCore, ConsolePrefixes) {
  testing::internal::CaptureStderr();
  printError("bad %s", "thing");
  printWarning("careful\n");
  printWarning("[nopre] bare\n");
  printNote("fyi\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "error: bad thing\nwarn : careful\nbare\nnote : fyi\n");
}

}  // namespace

namespace {

// The switches and counters are globals; each test starts from the defaults and puts them back.
class MessageOutput : public testing::Test {
 protected:
  void SetUp() override {
    saved = toolSettings;
    toolSettings = ToolSettings();
    // A global of its own, not a member of ToolSettings, so it needs a separate copy.
    savedWait = waitOnError;
    waitOnError = 0;
  }
  void TearDown() override {
    toolSettings = saved;
    waitOnError = savedWait;
    messageHook = nullptr;
  }
  ToolSettings saved;
  uint8_t savedWait = 0;
};

TEST_F(MessageOutput, ConsoleLineEndsAndNopreOnEveryPath) {
  struct Case {
    int kind;  // 1 error, 2 warning, 3 note
    const char *text;
    const char *console;  // what standard error shows without a hook
    const char *hooked;   // what the hook gets
  };
  // The hook's text stops at the first line end, not just short of the last: "two\nlines\n"
  // arrives as "two" while the console shows both lines.
  const Case cases[] = {
      {1, "no line end", "error: no line end\n", "no line end"},
      {1, "two\nlines\n", "error: two\nlines\n", "two"},
      {1, "[nopre] kept", "error: [nopre] kept\n", "[nopre] kept"},  // errors keep their prefix
      {2, "w\r\n", "warn : w\r\n", "w"},
      {2, "[nopre] bare", "bare\n", "bare"},
      {3, "no line end", "note : no line end", "no line end"},  // notes get no line feed
      {3, "[nopre] bare\n", "bare\n", "bare"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // Passing the text through %s shows that the [nopre] marker is looked for in the formatted
    // text, not in the format.
    auto print = [&] {
      if (c.kind == 1) printError("%s", c.text);
      else if (c.kind == 2) printWarning("%s", c.text);
      else printNote("%s", c.text);
    };
    // The console pass has to come first, since a hook diverts the text. The hook below lasts
    // until the end of the loop body, so the next case starts without one.
    testing::internal::CaptureStderr();
    print();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.console);
    HookScope hook;
    print();
    ASSERT_EQ(captured.size(), 1u);
    // The kind doubles as the expected type, which ties the MSG_ constants to 1, 2 and 3.
    EXPECT_EQ(captured[0].type, c.kind);
    EXPECT_EQ(captured[0].text, c.hooked);
  }
}

TEST_F(MessageOutput, ALongErrorKeepsItsLineFeedWithinTheBuffer) {
  std::string longText(5000, 'x');
  testing::internal::CaptureStderr();
  printError("%s", longText.c_str());
  std::string out = testing::internal::GetCapturedStderr();
  // The cut applies to the text alone; prefix and line feed come on top, so 7 + 4095 + 1 = 4103
  // bytes appear.
  EXPECT_EQ(out, "error: " + std::string(4095, 'x') + "\n");
}

TEST_F(MessageOutput, CountersAndSwitches) {
  HookScope hook;
  printError("first %d", 1);
  int errors = errorCount, warnings = warningCount;
  EXPECT_EQ(errorSeen, 1);
  EXPECT_STREQ(lastErrorText(), "first 1");

  printWarning("a warning");
  printNote("a note");
  EXPECT_EQ(errorCount, errors);
  EXPECT_EQ(warningCount, warnings + 1);
  EXPECT_STREQ(lastErrorText(), "a warning") << "warnings share the error text";

  // A switched-off message is neither hooked nor counted, and it leaves the last text as it was.
  toolSettings.noerr = 1;
  toolSettings.nowarn = 1;
  toolSettings.nonote = 1;
  captured.clear();
  printError("hidden");
  printWarning("hidden");
  printNote("hidden");
  EXPECT_TRUE(captured.empty());
  EXPECT_EQ(errorCount, errors);
  EXPECT_EQ(warningCount, warnings + 1);
  EXPECT_STREQ(lastErrorText(), "a warning");
}

TEST_F(MessageOutput, EchoOnErrorShowsTheCommandLine) {
  HookScope hook;
  toolSettings.echoOnErr = 1;
  const char *args[] = {"zmt", "list", "a b"};
  toolSettings.argCount = 3;
  toolSettings.argValues = args;
  testing::internal::CaptureStderr();
  printError("failed");
  // The echo goes to standard error even though the hook takes the message. A blank follows each
  // argument, hence the one at the end, and "a b" gets no quotes.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[cmd]: zmt list a b \n");

  toolSettings.argCount = 0;
  testing::internal::CaptureStdout();
  printError("failed");
  // Without arguments the echo changes both its wording and its stream, to standard output.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "cmd  : [none]\n");

  // Warnings have no follow-ups.
  toolSettings.argCount = 3;
  testing::internal::CaptureStderr();
  printWarning("careful");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(MessageOutput, WaitingForEnterEndsAtALineFeedOrTheEndOfInput) {
  FILE *in = tmpfile();
  ASSERT_NE(in, nullptr);
  fputs("abc\nrest", in);
  rewind(in);
  // Takes everything up to and including the line feed, so "abc\n" is gone and the next byte is
  // 'r'.
  waitForEnter(in);
  EXPECT_EQ(fgetc(in), 'r');
  // No line feed at all: the end of input ends the wait.
  waitForEnter(in);
  EXPECT_EQ(fgetc(in), EOF);
  fclose(in);
}

TEST_F(MessageOutput, TraceLinesGoOnlyToTheHook) {
  // Static, so that the lambda can reach it without a capture.
  static std::string traced;
  traceHook = [](const char *text) { traced = text; };
  traceOut("step %d", 3);
  EXPECT_EQ(traced, "step 3");
  std::string longText(2000, 'y');
  traceOut("%s", longText.c_str());
  // The 2000 characters are cut to 1024.
  EXPECT_EQ(traced.size(), 1024u);
  traceHook = nullptr;
  traced.clear();
  traceOut("lost");
  EXPECT_EQ(traced, "");
}

TEST_F(MessageOutput, LogLinesOfTheTarReaderAreRouted) {
  HookScope hook;
  routeLogMessage(7, "n %s");
  routeLogMessage(8, "w");
  routeLogMessage(9, "e");
  routeLogMessage(5, "debug");
  // Four calls leave three records: levels 7, 8 and 9 turn into note, warning and error, and level
  // 5 is dropped.
  ASSERT_EQ(captured.size(), 3u);
  EXPECT_EQ(captured[0].type, MSG_NOTE);
  EXPECT_EQ(captured[0].text, "n %s") << "the text is no format";
  EXPECT_EQ(captured[1].type, MSG_WARNING);
  EXPECT_EQ(captured[2].type, MSG_ERROR);
}

TEST_F(MessageOutput, ExplainWriteError) {
  HookScope hook;
  errno = ENOSPC;
  testing::internal::CaptureStdout();
  explainWriteError("fwrite");
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(captured.size(), 2u);
  EXPECT_EQ(captured[0].text, "the target volume may have no space left on the device.");
  EXPECT_EQ(captured[1].text, "if the target is a network drive, a file size limit may apply.");
  // rfind from position 0 can match only at the very start, so this is a prefix test that leaves
  // the text after "werno: " open.
  EXPECT_EQ(out.rfind("cerno: " + std::to_string(ENOSPC) + "," + strerror(ENOSPC) + "\nwerno: ", 0),
            0u)
      << out;

  captured.clear();
  testing::internal::CaptureStdout();
  explainWriteError("fclose");
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(captured.empty()) << "the notes belong to fwrite only";
}

TEST(ToolBanner, DefaultHostAndSuffix) {
  EXPECT_STREQ(toolBanner(), "Zomtool 1.6.6 (Windows-Any)");
  {
    BannerSuffixScope suffix("beta (x)");
    EXPECT_STREQ(toolBanner(), "Zomtool 1.6.6 beta (X) (Windows-Any)");
    // The inner suffix takes the place of the outer one instead of adding to it, and its 60
    // characters are cut to 39.
    BannerSuffixScope inner(std::string(60, 's').c_str());
    EXPECT_EQ(std::string(toolBanner()), "Zomtool 1.6.6 " + std::string(39, 's') + " (Windows-Any)");
  }
  EXPECT_STREQ(toolBanner(), "Zomtool 1.6.6 (Windows-Any)");
  setToolBanner("Brelvin View 1.5.6.2");
  EXPECT_STREQ(toolBanner(), "Brelvin View 1.5.6.2");
  setToolBanner(nullptr);
}

TEST(CodePage, AnsiAndOemBytes) {
  struct Case { uint8_t ansi, oem; };
  const Case cases[] = {
      {'a', 'a'}, {128, '_'}, {131, 159}, {134, 197}, {150, '-'},
      {196, 142}, {228, 132}, {252, 129}, {160, 255}, {255, 152},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(int(c.ansi));
    EXPECT_EQ(ansiToDosChar(c.ansi), c.oem);
    // Bytes folded to plain ASCII, such as 128 to '_' and 150 to '-', have no way back, because
    // dosToAnsiChar leaves values below 128 alone.
    if (c.oem >= 128) {
      EXPECT_EQ(dosToAnsiChar(c.oem), c.ansi);
    }
  }
  EXPECT_EQ(ansiToDosChar(149), 149);  // no counterpart
  EXPECT_EQ(dosToAnsiChar('_'), '_');  // bytes below 128 stay
  // Every OEM byte that a conversion gives comes back as the byte it came from.
  for (int b = 128; b < 256; b++) {
    uint8_t oem = ansiToDosChar(static_cast<uint8_t>(b));
    if (oem >= 128 && b != 149) {
      EXPECT_EQ(dosToAnsiChar(oem), b) << b;
    }
  }
}

TEST_F(MessageOutput, OemConversionOnlyForTheConsole) {
  testing::internal::CaptureStdout();
  printOutOem("%s", "\xe4");
  // Captured output is no console, so 0xE4 passes unchanged at first. Forcing turns it into 0x84,
  // but with oemConversion at 0 even forcing has no effect.
  forceOemConversion = 1;
  printOutOem("%s", "\xe4");
  oemConversion = 0;
  printOutOem("%s", "\xe4");
  // The fixture does not look after these two switches, so the test sets them by hand.
  forceOemConversion = 0;
  oemConversion = 1;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\xe4\x84\xe4");
}

}  // namespace
