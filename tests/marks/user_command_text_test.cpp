// User command texts: variables, the quoting of values in program command lines, parameters
// and the mark syntax.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "marks/user_command_text.h"
#include "base/app_log.h"

namespace {

// The search covers all used slots, so a check is only worth something when the ring was cleared
// just before the call under test.
bool logHas(const char *text) {
  for (int i = 0; i < kMessageRingUsed; ++i)
    if (strstr(messageRing[i], text)) return true;
  return false;
}

// What a started program sees as its arguments, by the rules of the Windows C runtime.
std::vector<std::string> windowsArguments(const std::string &line) {
  std::vector<std::string> args;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string arg;
    // Quotes may open and close in the middle of an argument; they only decide whether a blank
    // ends it.
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      // Backslashes are counted first, because their meaning depends on whether a quote follows
      // them.
      size_t slashes = 0;
      while (i < line.size() && line[i] == '\\') {
        ++slashes;
        ++i;
      }
      if (i < line.size() && line[i] == '"') {
        // Before a quote, each pair of backslashes stands for one. An odd one left over makes the
        // quote a plain character, an even count lets it open or close. Three backslashes and a
        // quote give one backslash and a quote character.
        arg.append(slashes / 2, '\\');
        if (slashes % 2) arg += '"';
        else quoted = !quoted;
        ++i;
      } else {
        // Without a quote behind them the backslashes are ordinary characters, as in a path.
        arg.append(slashes, '\\');
        // After the backslashes the argument may already be over, so the next character is taken
        // only if it still belongs to it.
        if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) arg += line[i++];
      }
    }
    // An argument is kept even when it is empty, which is how a bare pair of quotes becomes an
    // argument of its own.
    args.push_back(arg);
  }
  return args;
}

// Stands in for the mouse and the clipboard. A mouse result other than 0 is handed back as a
// failure, and a null clip means a clipboard without text.
struct Source {
  std::string mouseWord, mouseLine;
  int mouseResult = 0;
  const char *clip = nullptr;
};

// On failure the output is left alone, so the caller has to go by the result.
int mouseTextOf(void *context, int whole, char *out, int32_t size) {
  auto *s = static_cast<Source *>(context);
  if (s->mouseResult) return s->mouseResult;
  snprintf(out, static_cast<size_t>(size), "%s", whole ? s->mouseLine.c_str() : s->mouseWord.c_str());
  return 0;
}

// Each call gives a new heap copy, so the literal behind the clip is never handed out itself.
char *clipTextOf(void *context) {
  auto *s = static_cast<Source *>(context);
  return s->clip ? strdup(s->clip) : nullptr;
}

struct Expansion {
  int result;
  std::string text, notice;
};

// The text is taken over only on success, since the buffer may hold half a command otherwise. The
// notice is read after every call, so it has to be a terminated string even when there is nothing
// to say.
Expansion expand(const char *text, const CommandVars &vars, int quoting = QUOTE_PLAIN,
                 int flags = 0) {
  char out[kCommandBufferSize];
  char notice[200];
  int result = expandUserCommand(text, flags, vars, quoting, out, sizeof out, notice, sizeof notice);
  return {result, result == 0 ? out : "", notice};
}

TEST(UserCommandText, VariablesExpandFromTheFileMasksAndMouse) {
  // The variables hold pointers into this object, so it has to live as long as they are used.
  Source source;
  source.mouseWord = "word";
  source.mouseLine = "whole line";
  source.clip = "first clip line 42x\r\nsecond";
  CommandVars vars;
  vars.findMask = "needle";
  vars.pathMask = "*.cpp";
  vars.workFolder = "c:\\work\\";
  vars.lineNumber = 11;
  vars.column = 7;
  vars.replaceSource = "old";
  vars.replaceTarget = "new";
  vars.mouseText = mouseTextOf;
  vars.clipText = clipTextOf;
  vars.context = &source;
  // The extension starts at the last dot of the file name, and "README" has none. A doubled dollar
  // gives one dollar and leaves the name behind it unexpanded. Unknown names stay as they are. A
  // relative file is placed below the work folder, but one with a drive letter, such as "d:x.txt",
  // is not.
  struct {
    const char *file, *text, *expanded;
  } cases[] = {
      {"c:\\dir\\report.final.txt", "$fnbase|$fnext", "report.final|txt"},
      {"README", "$fnbase|$fnext|", "README||"},
      {"c:\\dir\\report.final.txt", "$relfile $curpath", "report.final.txt c:\\dir"},
      {"sub\\a.txt", "$abspath", "c:\\work\\sub"},
      {"a.txt", "$abspath", "c:\\work\\"},
      {"a.txt", "$curpath|$absfile", ".|c:\\work\\a.txt"},
      {"d:x.txt", "$curpath|$absfile", "d:|d:x.txt"},
      {"c:\\a.txt", "$$findmask $findmask $pathmask", "$findmask needle *.cpp"},
      {"c:\\a.txt", "$linenum,$colnum,$colraw", "11,7,7"},
      {"c:\\a.txt", "$repsrc>$repdst", "old>new"},
      {"c:\\a.txt", "[$mouseword] [$mouseline]", "[word] [whole line]"},
      {"c:\\a.txt", "$clipline|$strip(clipline)", "first clip line 42x|42x"},
      {"c:\\a.txt", "$unknown $", "$unknown $"},
  };
  for (const auto &c : cases) {
    vars.curFile = c.file;
    Expansion e = expand(c.text, vars);
    EXPECT_EQ(e.result, 0) << c.text;
    EXPECT_EQ(e.text, c.expanded) << c.file << " " << c.text;
  }
}

TEST(UserCommandText, MissingValuesAndOverflowStopTheExpansion) {
  Source source;
  CommandVars vars;
  vars.mouseText = mouseTextOf;
  vars.clipText = clipTextOf;
  vars.context = &source;
  // A missing value gives 5 and a notice for the user, and nothing of the command is used. The
  // mouse callback's two failure codes lead to two different notices.
  struct {
    const char *text;
    int mouseResult;
    int result;
    const char *notice;
  } cases[] = {
      {"x $repsrc", 0, 5, "no replace source is set"},
      {"x $repdst", 0, 5, "no replace destination is set"},
      {"x $mouseword", 1, 5, "cursor outside text"},
      {"x $mouseline", 2, 5, "no word under cursor selected"},
  };
  for (const auto &c : cases) {
    source.mouseResult = c.mouseResult;
    Expansion e = expand(c.text, vars);
    EXPECT_EQ(e.result, c.result) << c.text;
    EXPECT_EQ(e.notice, c.notice) << c.text;
  }

  clearMessageRing();
  // The source has no clipboard text here. This failure returns 9 and goes to the log, followed by
  // the command it happened in.
  EXPECT_EQ(expand("copy $clipline", vars).result, 9);
  EXPECT_TRUE(logHas("command failed, no text found in clipboard:"));
  EXPECT_TRUE(logHas("[note] copy $clipline"));

  clearMessageRing();
  // As many characters as the buffer has bytes leave no room for the ending zero.
  std::string longText(kCommandBufferSize, 'x');
  EXPECT_EQ(expand(longText.c_str(), vars).result, 9);
  EXPECT_TRUE(logHas("buffer overflow in user command:"));
  std::string justFits(kCommandBufferSize - 11, 'y');
  EXPECT_EQ(expand(justFits.c_str(), vars).result, 0);
  // A long value overflows the same way.
  std::string mask(kCommandBufferSize - 20, 'm');
  vars.findMask = mask.c_str();
  clearMessageRing();
  EXPECT_EQ(expand("0123456789012345678901234 $findmask", vars).result, 9);
  EXPECT_TRUE(logHas("buffer overflow in user command:"));
}

TEST(UserCommandText, ProgramLinesKeepEachValueOneArgument) {
  Source source;
  CommandVars vars;
  vars.workFolder = "c:\\work\\";
  vars.mouseText = mouseTextOf;
  vars.context = &source;
  source.mouseWord = "w";

  source.mouseLine = "a & b";
  // The blanks would split the value into three arguments, so it has to be quoted. The check reads
  // the line back as a started program would, and does not depend on how the quotes are placed.
  Expansion e = expand("run x $mouseline", vars, QUOTE_PROGRAM);
  ASSERT_EQ(e.result, 0);
  EXPECT_EQ(windowsArguments(e.text), (std::vector<std::string>{"run", "x", "a & b"}));
  // The same value is taken unchanged where no program starts.
  EXPECT_EQ(expand("run x $mouseline", vars).text, "run x a & b");

  vars.curFile = "c:\\my files\\a b.txt";
  // The template has put quotes around the variable already, so the value must not bring a second
  // pair.
  EXPECT_EQ(expand("notepad \"$absfile\"", vars, QUOTE_PROGRAM).text,
            "notepad \"c:\\my files\\a b.txt\"");
  vars.curFile = "c:\\plain\\file-1.txt";
  // A value without blanks or special characters goes in without quotes.
  EXPECT_EQ(expand("tool $curfile", vars, QUOTE_PROGRAM).text, "tool c:\\plain\\file-1.txt");

  // A folder ending in a backslash inside quotes would escape the closing quote.
  vars.curFile = "a.txt";
  // The folder's last backslash has to be doubled before the closing quote. Otherwise the quote
  // would become part of the path and "/x" would be drawn into the same argument.
  e = expand("explorer \"$abspath\" /x", vars, QUOTE_PROGRAM);
  EXPECT_EQ(windowsArguments(e.text), (std::vector<std::string>{"explorer", "c:\\work\\", "/x"}));
  vars.curFile = "my dir\\a.txt";
  vars.workFolder = "c:\\work space\\";
  // Here the template has no quotes, so the blanks of both the work folder and the file's folder
  // have to be covered by quotes put around the value.
  e = expand("tool $abspath next", vars, QUOTE_PROGRAM);
  EXPECT_EQ(windowsArguments(e.text),
            (std::vector<std::string>{"tool", "c:\\work space\\my dir", "next"}));

  // A quote character or a line break in a value is refused for both kinds shown here as program
  // lines. A percent sign is refused only for the interpreter, which replaces %PATH% even inside
  // quotes, while "a | b" is harmless to it once quoted.
  struct {
    const char *line;
    int quoting;
    bool refused;
  } values[] = {
      {"say \"hi\" & x", QUOTE_PROGRAM, true},  {"two\nlines", QUOTE_PROGRAM, true},
      {"cr\rhere", QUOTE_PROGRAM, true},        {"%PATH%", QUOTE_INTERPRETER, true},
      {"100%", QUOTE_PROGRAM, false},           {"a | b", QUOTE_INTERPRETER, false},
  };
  for (const auto &v : values) {
    source.mouseLine = v.line;
    // Cleared for every row, because an accepted value must not find the message of a refused one
    // before it.
    clearMessageRing();
    e = expand("run \"$mouseline\"", vars, v.quoting);
    EXPECT_EQ(e.result, v.refused ? 9 : 0) << v.line;
    EXPECT_EQ(logHas("[error] text not allowed in a command line:"), v.refused) << v.line;
    // The log shows the command as written, with the variable still in place.
    if (v.refused) {
      EXPECT_TRUE(logHas("[note] run \"$mouseline\""));
    }
  }
}

TEST(UserCommandText, EveryTemplateArgumentStaysOneArgumentEmptyOrNot) {
  // Each row names the arguments the program has to see. An empty value between blanks needs a
  // pair of quotes, or "next" would move up one place. In "prog a\$curfile" with "b c", the
  // template's backslash would come to stand before the value's opening quote and escape it, so it
  // has to be doubled there for the program to read "a\b c".
  struct Case {
    const char *name;
    const char *templateText;
    const char *curFile;
    const char *findMask;
    std::vector<std::string> args;
  } cases[] = {
      {"value then a quote of the template", "prog t$curfile\"a$findmask", "pd}", "1 ", {"prog", "tpd}a1 "}},
      {"empty value between arguments", "prog $findmask next", "", "", {"prog", "", "next"}},
      {"empty value at the end", "prog x $findmask", "", "", {"prog", "x", ""}},
      {"empty value inside an argument", "prog a$findmask\"b c\"", "", "", {"prog", "ab c"}},
      {"two values that need quotes", "prog $curfile$findmask", "a b", "c d", {"prog", "a bc d"}},
      {"value behind a closed quote", "prog \"x\"$findmask y", "", "a b", {"prog", "xa b", "y"}},
      {"backslash of a value before an escaped quote", "prog \"$curfile\\\"q\"", "c:\\d\\", "",
       {"prog", "c:\\d\\\"q"}},
      {"backslash of the template before a value", "prog a\\$curfile", "b c", "", {"prog", "a\\b c"}},
      {"backslashes before a closed quote and a value", "prog \"x\\\\\"$curfile", "b c", "",
       {"prog", "x\\b c"}},
  };
  for (const Case &c : cases) {
    CommandVars vars;
    vars.curFile = c.curFile;
    vars.findMask = c.findMask;
    // The quoting may differ between the two kinds, but both have to give the same arguments.
    for (int quoting : {QUOTE_PROGRAM, QUOTE_INTERPRETER}) {
      Expansion e = expand(c.templateText, vars, quoting);
      ASSERT_EQ(e.result, 0) << c.name;
      EXPECT_EQ(windowsArguments(e.text), c.args) << c.name << ": " << e.text;
      // Two quotes in a row stand inside quotes for a quote character; only an empty value
      // may give them, outside quotes.
      if (c.findMask[0] || c.curFile[0]) {
        EXPECT_EQ(e.text.find("\"\""), std::string::npos) << c.name << ": " << e.text;
      }
    }
  }
  // The interpreter's own characters stay outside the quotes of a value.
  CommandVars vars;
  vars.curFile = "a b.txt";
  EXPECT_EQ(expand("cmd /c type $curfile>out.txt", vars, QUOTE_INTERPRETER).text,
            "cmd /c type \"a b.txt\">out.txt");
}

TEST(UserCommandText, AQuotedArgumentEndsAtItsClosingQuote) {
  CommandVars vars;
  vars.findMask = "m";
  // With this flag the text is one quoted argument. The escaped quotes inside come out as plain
  // quotes, the first one without a backslash ends it, and "-bottom" is dropped.
  EXPECT_EQ(expand("\"say \\\"$findmask\\\" now\" -bottom", vars, QUOTE_PLAIN,
                   kCommandQuotedArgument)
                .text,
            "say \"m\" now");
}

TEST(UserCommandText, FileNameParts) {
  char out[100];
  // The dot belongs to the folder "x.y" and must not be taken for the start of an extension.
  fileBaseOf("c:\\x.y\\name", out, sizeof out);
  EXPECT_STREQ(out, "name");
  EXPECT_STREQ(fileExtensionOf("c:\\x.y\\name"), "");
  // Without a slash there is no folder, so the path is empty and not the name itself.
  filePathOf("noslash", 1, out, sizeof out);
  EXPECT_STREQ(out, "");
  EXPECT_STREQ(fileNamePartOf("/home/u/f.txt"), "f.txt");
}

TEST(UserCommandText, SplittingAParameter) {
  // Quotes keep blanks inside the parameter and are removed from it. Blanks and tabs before the
  // parameter and before the rest are skipped. An empty pair of quotes counts as a missing
  // parameter, just like an empty text.
  struct {
    const char *text;
    bool ok;
    const char *param, *rest, *error;
  } cases[] = {
      {"file.txt  delay=5", true, "file.txt", "delay=5", nullptr},
      {"\"my file.txt\"\t deep", true, "my file.txt", "deep", nullptr},
      {"  lone", true, "lone", "", nullptr},
      {"\"open", false, nullptr, nullptr, "missing closing quote on monitor command."},
      {"", false, nullptr, nullptr, "missing parameter after monitor command."},
      {"\"\" x", false, nullptr, nullptr, "missing parameter after monitor command."},
  };
  for (const auto &c : cases) {
    // The split works on a writable text through a moving cursor, so every row gets its own copy,
    // which has to stay alive while the two parts are compared.
    std::string buffer(c.text);
    char *cursor = &buffer[0];
    char *param = nullptr, *rest = nullptr;
    clearMessageRing();
    bool ok = splitCommandParam(&cursor, "monitor", &param, &rest);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (ok) {
      EXPECT_STREQ(param, c.param);
      EXPECT_STREQ(rest, c.rest);
    } else {
      EXPECT_TRUE(logHas(c.error)) << c.text;
    }
  }
  // The cursor moves past the prefix only when it matches, so several prefixes can be tried one
  // after another.
  const char *cursor = "nearby.findmask";
  EXPECT_TRUE(skipIfPrefix(&cursor, "nearby."));
  EXPECT_STREQ(cursor, "findmask");
  EXPECT_FALSE(skipIfPrefix(&cursor, "left."));
  EXPECT_STREQ(cursor, "findmask");
}

TEST(UserCommandText, MarkSyntax) {
  // The first character after the colour and its blanks is the delimiter, and its last occurrence
  // closes the expression, so "/x/y/" gives "x/y". Result 1 means that no expression follows, 9
  // that the text is wrong and was logged. The colour is accepted in either case and kept as
  // written.
  struct {
    const char *text;
    int result;
    const char *colour, *expression;
    std::vector<const char *> logged;
  } cases[] = {
      {"red /foo bar/", 0, "red", "foo bar", {}},
      {"any\t|a/b| ", 0, "any", "a/b", {}},
      {"Magenta /x/y/", 0, "Magenta", "x/y", {}},
      {"red /foo", 9, "", "",
       {"[error] missing \"/\" delimiter after: /foo",
        "[note] if / is not a delimiter, add \"\" quotes like:", "[note] \"/foo\""}},
      {"pink /foo/", 9, "", "", {"[error] no such color: \"pink\""}},
      {"averyveryverylongcolourword1 /x/", 9, "", "", {"wrong mark syntax:"}},
      {"red", 1, "", "", {}},
      {"red   ", 1, "red", "", {}},
  };
  for (const auto &c : cases) {
    // The colour buffer holds 25 characters and the ending zero, so the row with 28 letters and
    // digits can't fit and must be refused without being cut.
    char colour[26], expression[300];
    clearMessageRing();
    EXPECT_EQ(parseMarkCommand(c.text, colour, sizeof colour, expression, sizeof expression),
              c.result)
        << c.text;
    if (c.result == 0) {
      EXPECT_STREQ(colour, c.colour);
      EXPECT_STREQ(expression, c.expression);
    }
    for (const char *line : c.logged) EXPECT_TRUE(logHas(line)) << c.text << ": " << line;
    // Results 0 and 1 have to stay silent, so the ring is still as empty as after the clearing.
    if (c.logged.empty() && c.result != 9) {
      EXPECT_STREQ(messageRing[0], "") << c.text;
    }
  }
}

TEST(UserCommandText, MonitorOptionsStartFromThePreviousValues) {
  MonitorOptions options;
  options.delay = 700;
  options.maxWait = 9000;
  // Only the options named in the text change: the wait becomes 2000, while the delay stays at
  // 700.
  EXPECT_EQ(parseMonitorOptions("maxwait=2000 show=bottom", &options), 0);
  EXPECT_EQ(options.delay, 700);
  EXPECT_EQ(options.maxWait, 2000);
  EXPECT_STREQ(options.show, "bottom");
  EXPECT_EQ(options.deep, 0);
  // "deep" is a switch without a value and may stand before other options.
  EXPECT_EQ(parseMonitorOptions("deep delay=400", &options), 0);
  EXPECT_EQ(options.deep, 1);
  EXPECT_EQ(options.delay, 400);

  clearMessageRing();
  EXPECT_EQ(parseMonitorOptions("show=middle", &options), 9);
  EXPECT_TRUE(logHas("wrong show parameter after monitor: \"middle\""));
  EXPECT_TRUE(logHas("[note] ... only \"top\" and \"bottom\" are supported."));
  // A refused value leaves the one from the earlier call in place.
  EXPECT_STREQ(options.show, "bottom");
  clearMessageRing();
  // The known option in front does not save the line; the log repeats the whole text and not just
  // the word that was not understood.
  EXPECT_EQ(parseMonitorOptions("delay=1 fast", &options), 9);
  EXPECT_TRUE(logHas("unexpected text after monitor command:"));
  EXPECT_TRUE(logHas("[note] delay=1 fast"));
}

}  // namespace
