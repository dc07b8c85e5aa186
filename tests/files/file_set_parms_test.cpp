/*
 * Checks how command words and parameter texts become roots, masks, named files and chain
 * settings. A text is cut into tokens, which are read in the long form (-dir, -file), the short
 * form (folder, then masks) or from a parameter file; words with a leading plus are passed to the
 * command chain. The results land in globals such as fileSet, flist, toolSettings and
 * commandChain, so tests with several cases call restore before each one. Failures show as a
 * return of 9 plus captured messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_sets_test_support.h"
#include "files/chain_parms.h"
#include "files/coi.h"
#include "files/file_set.h"
#include "files/file_set_parms.h"
#include "files_test_support.h"

namespace {

using filetest::TempTree;
using fstest::FileSetTest;
using fstest::Strings;

// Paths of the test folders may hold blanks.
std::string q(const std::string &text) { return "\"" + text + "\""; }

// Makes host paths look like the backslash names the parser expects.
std::string backslashes(std::string path) {
  for (char &c : path)
    if (c == '/') c = '\\';
  return path;
}

// Copies the tokens of the latest parse, since the next parse replaces the table.
Strings lastTokens() {
  Strings out;
  for (int32_t i = 0; i < flatParmCount; i++) out.push_back(flatParmArgs[i]);
  return out;
}

class Tokens : public FileSetTest {};

TEST_F(Tokens, QuotesKeepBlanksAndCommentsAreSkipped) {
  // Quotes around a token are removed and may enclose nothing. A quote directly followed by more
  // text stops the keeping of blanks but stays in the token, and a lone quote at the end stays
  // too. A # or ; opens a comment only at the start of a token, so a#b is kept whole.
  struct Case {
    const char *text;
    Strings tokens;
  } cases[] = {
      {"-dir \"C:\\my data\" .txt", {"-dir", "C:\\my data", ".txt"}},
      {"-dir\ta\r\nb  c", {"-dir", "a", "b", "c"}},
      {"-dir a#b # the rest of the line\n c", {"-dir", "a#b", "c"}},
      {"; a comment line\n-dir x ;more\n", {"-dir", "x"}},
      {"-dir \"\" \"", {"-dir", "", "\""}},
      {"-dir \"open ended", {"-dir", "open ended"}},
      {"-dir \"a b\"c d", {"-dir", "a b\"c", "d"}},
  };
  for (const Case &c : cases) {
    restore();
    parse(c.text);
    EXPECT_EQ(lastTokens(), c.tokens) << c.text;
  }
}

TEST_F(Tokens, AFirstTokenGoesInFront) {
  ASSERT_EQ(processFlatDirParms("-dir", "a -file .c", PARMS_COMPLETE_MASKS), 0);
  EXPECT_EQ(lastTokens(), (Strings{"-dir", "a", "-file", ".c"}));
  EXPECT_EQ(roots(), Strings{"a"});
}

TEST_F(Tokens, TheTextIsCutAt4096Characters) {
  // The 5 characters of the option and its blank plus 4091 make 4096, so the three y fall away
  // without an error.
  std::string text = "-dir " + std::string(4091, 'x') + "yyy";
  parse(text);
  EXPECT_EQ(lastTokens(), (Strings{"-dir", std::string(4091, 'x')}));
}

TEST_F(Tokens, EveryParseReplacesTheTokenTable) {
  parse("-dir a b c");
  parse("-dir d");
  EXPECT_EQ(lastTokens(), (Strings{"-dir", "d"}));
  // Frees the table by hand and leaves null and 0, a state that can be told from a parsed text.
  freeFlatParmTokens();
  EXPECT_EQ(flatParmTokens, nullptr);
  EXPECT_EQ(flatParmCount, 0);
}

class LongForm : public FileSetTest {};

TEST_F(LongForm, LayersRootsAndMasks) {
  // Folders behind one -dir share a layer, and a further -dir opens the next. A -file given before
  // the first -dir goes to layer 0. A layer without masks gets *, and an extension mask is stored
  // with a closing backslash. In the first case .txt is a root because it follows -dir, and in the
  // last one -enddir stops the parse before b.
  struct Case {
    const char *text;
    Strings roots;
    std::vector<int32_t> layers;
    std::vector<Strings> fileMasks;
  } cases[] = {
      {"-dir \"C:\\my data\" .txt", {"C:\\my data", ".txt"}, {0, 0}, {{"*"}}},
      {"-dir C:\\a -file .txt .c -dir C:\\b -file .h",
       {"C:\\a", "C:\\b"},
       {0, 1},
       {{".txt\\", ".c\\"}, {".h\\"}}},
      {"-dir C:\\a -dir C:\\b", {"C:\\a", "C:\\b"}, {0, 1}, {{"*"}, {"*"}}},
      {"-file .txt -dir C:\\a", {"C:\\a"}, {0}, {{".txt\\"}}},
      {"-dir a b -file .c", {"a", "b"}, {0, 0}, {{".c\\"}}},
      {"-dir a -sub src -file .c -dir b -file .h", {"a", "b"}, {0, 1}, {{".c\\"}, {".h\\"}}},
      {"-dir a -sub src -dir b", {"a", "b"}, {0, 1}, {{"*"}, {"*"}}},
      {"-dir a -file .c -enddir -dir b", {"a"}, {0}, {{".c\\"}}},
  };
  for (const Case &c : cases) {
    restore();
    ASSERT_EQ(parse(c.text), 0) << c.text;
    EXPECT_EQ(roots(), c.roots) << c.text;
    EXPECT_EQ(rootLayers(), c.layers) << c.text;
    // Compares the layers listed in the case, one list of masks for each.
    for (size_t k = 0; k < c.fileMasks.size(); k++)
      EXPECT_EQ(fileMasks(static_cast<int32_t>(k)), c.fileMasks[k]) << c.text << " layer " << k;
    EXPECT_TRUE(errors().empty()) << c.text;
  }
}

TEST_F(LongForm, EnddirTellsWhereTheCommandGoesOn) {
  const char *argv[] = {"-dir", "a", "-enddir", "rest"};
  int next = -1;
  uint8_t added = 0;
  ASSERT_EQ(processDirParms("list", 4, argv, 0, PARMS_COMPLETE_MASKS, &next, &added), 0);
  // Points behind -enddir, which is at index 2, so the command can carry on with rest.
  EXPECT_EQ(next, 3);
  EXPECT_EQ(added, 1);
}

TEST_F(LongForm, Errors) {
  // The cases pair the error with an optional note that suggests a better order. A -dir without
  // folders yields two errors, because the missing names also break the sequence check.
  struct Case {
    const char *text;
    int flags;
    Strings errors;
    Strings notes;
  } cases[] = {
      {"-dir a -bogus", 1, {"unknown dir or file parameter: -bogus"},
       {"try to specify -bogus before -dir ... -file"}},
      {"-sub x", 1, {"-sub[dir] is allowed only after -dir"}, {}},
      {"-dir a -all", 1, {"wrong context for -all. use within -file."}, {}},
      {"-dir", 1,
       {"please supply some directory names after option -dir.",
        "wrong -dir and -file sequence (0)"},
       {"specify -dir ... before -file"}},
      {"-dir a -file", 1, {"please supply some file extensions after option -file."}, {}},
      {"-dir a -pat -file .c", 1, {"please supply some pattern words after option -pat."}, {}},
      {"-dir a -addbin -file .c", 1,
       {"please supply a list of file extensions after -addbin or -include-binary-files."}, {}},
      {"-copy stray", 1, {"unknown dir or file parameter: stray"},
       {"try to specify stray before -dir ... -file"}},
  };
  for (const Case &c : cases) {
    restore();
    // Messages pile up across parses, so they are emptied to compare those of one case.
    messages().clear();
    EXPECT_EQ(parse(c.text, c.flags), 9) << c.text;
    EXPECT_EQ(errors(), c.errors) << c.text;
    EXPECT_EQ(texts(MSG_NOTE), c.notes) << c.text;
  }
  // A -dir without folders still gets the current folder when asked to complete roots.
  restore();
  EXPECT_EQ(parse("-dir", PARMS_COMPLETE_MASKS | PARMS_COMPLETE_ROOT), 9);
  EXPECT_EQ(roots(), Strings{"."});
}

TEST_F(LongForm, FreezeCommandsTakeNoFileMasks) {
  // The command name comes with its target attached, and the mask is refused even though the
  // folder part is valid.
  const char *argv[] = {"-dir", "a", "-file", ".c"};
  EXPECT_EQ(processDirParms("freezeto=x.zip", 4, argv, 0, 0), 9);
  EXPECT_EQ(errors(), Strings{"no -file masks supported with freezeto command."});
}

TEST_F(LongForm, PatternWordsAndBinaryExtensions) {
  // A backslash is taken off in front of another backslash, a plus or a minus, so a pattern word
  // can begin with a sign that would otherwise read as an option or chain word. In \w it stays.
  // -addbin ends the list of words.
  ASSERT_EQ(parse("-dir a -pat \\\\x \\+y \\-z \\w plain -addbin .dat .bin"), 0);
  Strings words, exts;
  for (int32_t i = 0; i < patternWords.numberOfEntries(); i++)
    words.push_back(patternWords.getEntry(i, __LINE__));
  for (int32_t i = 0; i < extraBinaryExtensions.numberOfEntries(); i++)
    exts.push_back(extraBinaryExtensions.getEntry(i, __LINE__));
  EXPECT_EQ(words, (Strings{"\\x", "+y", "-z", "\\w", "plain"}));
  EXPECT_EQ(exts, (Strings{".dat", ".bin"}));
}

TEST_F(LongForm, RestrictedModeKeepsFileCommandWordsAsOptions) {
  const char *argv[] = {"-dir", "a", "-zip", "-yes"};
  ASSERT_EQ(processDirParms("x", 4, argv, 0, PARMS_RESTRICTED), 0);
  // -zip is the archive option here, not a root command.
  EXPECT_EQ(toolSettings.arc, 1);
  EXPECT_EQ(toolSettings.yes, 1);
  // 0 shows that no root command was registered.
  EXPECT_EQ(fileSet.currentRootCommand(), 0);
}

TEST_F(LongForm, AnyTakesFoldersAsRootsAndFilesAsNamed) {
  TempTree tree;
  std::string folder = tree.dir("sub");
  std::string file = tree.file("one.txt", "1\n");
  ASSERT_EQ(parse("-any " + q(folder) + " " + q(file)), 0);
  EXPECT_EQ(anyFlag, 1);
  EXPECT_EQ(roots(), Strings{folder});
  EXPECT_EQ(flistNames(), Strings{file});
}

class ShortForm : public FileSetTest {};

TEST_F(ShortForm, AFolderFirstThenMasks) {
  TempTree tree;
  // The first word becomes the root and the rest become masks of layer 0. The excluding mask !old
  // is kept as given, without the backslash added to .txt.
  ASSERT_EQ(parse(q(tree.root()) + " .txt !old"), 0);
  EXPECT_EQ(roots(), Strings{tree.root()});
  EXPECT_EQ(fileMasks(0), (Strings{".txt\\", "!old"}));
}

TEST_F(ShortForm, MixingWithTheLongFormIsRefused) {
  TempTree tree;
  const std::string &r = tree.root();
  const std::string qr = q(r);
  // Long options behind a short list are refused with a hint that repeats the first folder. A
  // normal mask must not follow an excluding one, and that message shows .h already in its stored
  // form with the closing backslash.
  struct Case {
    std::string text;
    Strings errors;
    Strings notes;
  } cases[] = {
      {qr + " .txt -dir x",
       {"mixing of short and long syntax not allowed. you may try -dir " + r + " ..."}, {}},
      {qr + " -file .c",
       {"mixing of short and long syntax not allowed. you may try -dir " + r + " -file ..."}, {}},
      {qr + " -bogus", {"unexpected option in short filename list: -bogus"},
       {"try specifying -bogus directly after "}},
      {qr + " .c !tmp .h",
       {"wrong sequence: negative file pattern already given, specify \".h\\\" before this."}, {}},
  };
  for (const Case &c : cases) {
    restore();
    messages().clear();
    EXPECT_EQ(parse(c.text), 9) << c.text;
    EXPECT_EQ(errors(), c.errors) << c.text;
    EXPECT_EQ(texts(MSG_NOTE), c.notes) << c.text;
  }
  // Options and -all are allowed among the masks.
  restore();
  // -all stands for the mask *, and -nosub is carried out as an option without becoming a mask.
  EXPECT_EQ(parse(qr + " -all -nosub"), 0);
  EXPECT_EQ(fileMasks(0), Strings{"*"});
  EXPECT_EQ(toolSettings.withSub, 0);
}

TEST_F(ShortForm, NamedFilesAreWalkedAsTheyAre) {
  TempTree tree;
  // Absolute in the program's sense: a drive letter, or a leading backslash (the host build maps
  // backslashes to its own separator).
  std::string file = backslashes(tree.file("x.txt", "x\n"));
  std::string folder = backslashes(tree.dir("d"));
  // Every token absolute: folders become roots, files named ones, and no mask is added.
  ASSERT_EQ(parse(q(file) + " " + q(folder), PARMS_COMPLETE_MASKS | PARMS_COMPLETE_ROOT), 0);
  EXPECT_TRUE(allAbsoluteFlag);
  EXPECT_EQ(flistNames(), Strings{file});
  EXPECT_EQ(roots(), Strings{folder});
  EXPECT_TRUE(fileMasks(0).empty());

  // Relative names are all named files; the current folder is not added.
  restore();
  ASSERT_EQ(parse("x.txt y.txt -nosub", PARMS_COMPLETE_MASKS | PARMS_COMPLETE_ROOT), 0);
  EXPECT_FALSE(allAbsoluteFlag);
  EXPECT_EQ(flistNames(), (Strings{"x.txt", "y.txt"}));
  EXPECT_TRUE(roots().empty());

  restore();
  // After a plain file name the unknown option gets another message than after a folder.
  EXPECT_EQ(parse("x.txt -bogus"), 9);
  EXPECT_EQ(errors(), Strings{"wrong context or unknown option: -bogus"});
}

class ParameterFiles : public FileSetTest {};

TEST_F(ParameterFiles, TheFileTakesThePlaceOfTheRest) {
  TempTree tree;
  // The content mixes both comment signs, a comment behind values, a quoted name with a blank and
  // carriage returns, so the roots below also prove that the file passes through the same token
  // rules.
  std::string file = tree.file("set.txt",
                               "# roots and masks\r\n"
                               "-dir C:\\a \"C:\\my data\" ; two roots\r\n"
                               "; -dir C:\\never\r\n"
                               "-file .c .h\r\n");
  // Three spellings lead to the same file. Words behind the file name, such as the -dir here, are
  // ignored, while options in front of it stay in force.
  for (const std::string &text :
       {"-fileset " + q(file) + " -dir C:\\ignored", q("-from=" + file), "-nosub -view " + q(file)}) {
    restore();
    ASSERT_EQ(parse(text), 0) << text;
    EXPECT_EQ(roots(), (Strings{"C:\\a", "C:\\my data"})) << text;
    EXPECT_EQ(fileMasks(0), (Strings{".c\\", ".h\\"})) << text;
  }
  // Holds for the last text of the loop, the one with -nosub, as no restore follows it.
  EXPECT_EQ(toolSettings.withSub, 0);
}

TEST_F(ParameterFiles, Failures) {
  TempTree tree;
  std::string self = tree.path("self.txt");
  // The file names itself, so reading it would go on without end if the nesting had no limit.
  tree.file("self.txt", "-fileset " + q(self) + "\n");
  std::string missing = tree.path("missing.txt");
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"-fileset", "missing filename after -fileset"},
      {q("-from=" + missing), "file not found: " + missing},
      {"-fileset " + q(self), "parameter files nested too deeply: " + self},
  };
  for (const Case &c : cases) {
    restore();
    messages().clear();
    EXPECT_EQ(parse(c.text), 9) << c.text;
    ASSERT_FALSE(errors().empty()) << c.text;
    // Looks at the last error, so others reported before it do not matter.
    EXPECT_EQ(errors().back(), c.error) << c.text;
  }
}

class ChainWords : public FileSetTest {};

TEST_F(ChainWords, UnknownPlusWordsEndTheProgram) {
  // A plus word that names no chain command is fatal, and so is +text or +files without a valid
  // command behind it.
  struct Case {
    const char *text;
    const char *error;
  } cases[] = {
      {"-dir C:\\a +sub", "unknown chain command: +sub"},
      {"-dir C:\\a +text", "missing +command after +text"},
      {"-dir C:\\a +files nosuch", "unknown chain command: nosuch"},
  };
  for (const Case &c : cases) {
    restore();
    messages().clear();
    exits().clear();
    EXPECT_EQ(parse(c.text), 9) << c.text;
    // The exit code is recorded instead of ending the test program, and the parse still returns 9.
    EXPECT_EQ(exits(), std::vector<int>{9}) << c.text;
    EXPECT_EQ(errors(), Strings{c.error}) << c.text;
  }
}

TEST_F(ChainWords, ExemptPlusWordsAreFolderMasks) {
  // A doubled plus, or -nochain in front, turns a word into a folder mask that would otherwise end
  // the program; +lsx is accepted as one without either.
  for (const char *text : {"-dir C:\\a ++sub", "-nochain -dir C:\\a +sub", "-dir C:\\a +lsx"}) {
    restore();
    EXPECT_EQ(parse(text), 0) << text;
    EXPECT_TRUE(exits().empty()) << text;
    EXPECT_EQ(dirMasks(0).size(), 1u) << text;
    EXPECT_EQ(rootMaskFlag, 1) << text;
  }
  const char *argv[] = {"+anything"};
  // For grep the word is left to the command: the call returns false and no exit is recorded.
  EXPECT_FALSE(processChainParm("grep", argv, 1, 0, nullptr, true));
  EXPECT_TRUE(exits().empty());
}

TEST_F(ChainWords, CollectFlags) {
  // next tells where the following command starts: 0 when the plus word is itself the command, 1
  // when it merely says what to collect, as +text does. +ttf collects text and has it turned into
  // files, +ftt the reverse. +then starts a command and collects nothing.
  struct Case {
    const char *command;
    Strings tokens;
    int next;
    uint8_t files, text, toFiles, toText;
  } cases[] = {
      {"", {"+filter", "x"}, 0, 0, 1, 0, 0},
      {"", {"+list"}, 0, 1, 0, 0, 0},
      {"", {"+files", "+detab"}, 1, 1, 0, 0, 0},
      {"", {"+ttf", "+list"}, 1, 0, 1, 1, 0},
      {"", {"+ftt", "+list"}, 1, 1, 0, 0, 1},
      {"", {"+text", "+sort"}, 1, 0, 1, 0, 0},
      // A command that takes nothing looks ahead for the kind of the next one.
      {"", {"+sel", "x", "+detab"}, 0, 0, 1, 0, 0},
      {"sel", {"+sel", "+detab"}, 0, 1, 0, 0, 0},
      {"", {"+then", "+list"}, 0, 0, 0, 0, 0},
  };
  for (const Case &c : cases) {
    restore();
    std::vector<const char *> argv;
    for (const std::string &t : c.tokens) argv.push_back(t.c_str());
    // An impossible index, so a call that fails to set it is noticed.
    int next = -1;
    EXPECT_TRUE(processChainParm(c.command, argv.data(), static_cast<int>(argv.size()), 0, &next,
                                 true))
        << c.tokens[0];
    EXPECT_EQ(next, c.next) << c.tokens[0];
    EXPECT_EQ(commandChain.collectFiles, c.files) << c.tokens[0];
    EXPECT_EQ(commandChain.collectText, c.text) << c.tokens[0];
    EXPECT_EQ(commandChain.textToFiles, c.toFiles) << c.tokens[0];
    EXPECT_EQ(commandChain.filesToText, c.toText) << c.tokens[0];
  }
}

TEST_F(ChainWords, TheFirstPrefixInTableOrderWins) {
  // A token matches an entry whose name it starts with, so +filter is found as filt. That +hexdump
  // does not end at hex means hexdump stands earlier in the table; a new name that extends an
  // existing one has to be placed before it too.
  struct Case {
    const char *token;
    const char *command;
  } cases[] = {{"+filter", "filt"}, {"+hexdump", "hexdump"}, {"+hex", "hex"}, {"+list", "list"}};
  for (const Case &c : cases) {
    int kind = -1;
    int i = classifyChainToken(c.token, &kind);
    // Stops before a negative result is used as an index into the table.
    ASSERT_GE(i, 0) << c.token;
    EXPECT_STREQ(chainCommandTable[i].name, c.command) << c.token;
    EXPECT_EQ(kind, chainCommandTable[i].kind) << c.token;
  }
  int kind = -1;
  EXPECT_EQ(classifyChainToken("+then", &kind), CHAIN_THEN);
  EXPECT_EQ(classifyChainToken("plain", &kind), 0);
  // The kind is checked as well, because the returned 0 alone could be read as the first table
  // index.
  EXPECT_EQ(kind, 0);
  // Pins the size of the table, so adding or removing a command means changing this number.
  EXPECT_EQ(chainCommandCount, 77);
}

class SingleFolder : public FileSetTest {};

TEST_F(SingleFolder, FolderOrAddress) {
  TempTree tree;
  ASSERT_EQ(setupSingleDir(tree.root().c_str()), 0);
  EXPECT_EQ(roots(), Strings{tree.root()});
  EXPECT_EQ(fileMasks(0), Strings{"*"});

  restore();
  // An address passes without a local folder behind it, whereas the missing folder below gives 9
  // and adds no root.
  ASSERT_EQ(setupSingleDir("http://host/docs/"), 0);
  EXPECT_EQ(roots(), Strings{"http://host/docs/"});

  restore();
  std::string missing = tree.path("nope");
  EXPECT_EQ(setupSingleDir(missing.c_str()), 9);
  EXPECT_EQ(errors(), Strings{"directory not found: " + missing});
  EXPECT_TRUE(roots().empty());
}

TEST_F(SingleFolder, ResetEmptiesTheSetAndItsFlags) {
  // Sets up what reset must undo: a root, a folder mask with its flag, and a named file with the
  // -any flag. The two settings below are added by hand.
  ASSERT_EQ(parse("-dir a ++sub -any x.txt"), 0);
  commandChain.haveInFiles = 1;
  generalOptions.readNamesFromStdin = 1;
  ASSERT_EQ(flist.size(), 1);
  resetFileSet();
  EXPECT_EQ(fileSet.rootCount(), 0);
  // -1 means that no layer is open; the next -dir then starts at 0.
  EXPECT_EQ(fileSet.currentLayer(), -1);
  EXPECT_EQ(flist.size(), 0);
  EXPECT_EQ(commandChain.haveInFiles, 0);
  EXPECT_EQ(generalOptions.readNamesFromStdin, 0);
  EXPECT_EQ(rootMaskFlag, 0);
  EXPECT_EQ(anyFlag, 0);
  // A new parse starts again at layer 0.
  ASSERT_EQ(parse("-dir b"), 0);
  EXPECT_EQ(rootLayers(), std::vector<int32_t>{0});
}

TEST(SmallTests, Words) {
  // The words must match whole, so -files fails. -from needs its equals sign, as the file name is
  // part of the same word.
  for (const char *t : {"-dir", "-file", "-fileset", "-view", "-from=x"}) EXPECT_TRUE(isDirParm(t)) << t;
  for (const char *t : {"-files", "-from", "dir", "-d"}) EXPECT_FALSE(isDirParm(t)) << t;
  EXPECT_TRUE(hasWildcard("a?b"));
  EXPECT_FALSE(hasWildcard("ab"));
  // An array rather than a pointer to a literal, because the text is shortened in place. Both
  // closing backslashes go, not just one.
  char text[] = "C:\\a\\\\";
  stripTrailingBackslashes(text);
  EXPECT_STREQ(text, "C:\\a");
  EXPECT_FALSE(endsWithBackslash(text));
  // An empty text has no last character and must give false.
  EXPECT_FALSE(endsWithBackslash(""));
}

}  // namespace
