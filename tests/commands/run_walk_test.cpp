// The run command in a walk: per-file output names from the "-to" template.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/run_command.h"
#include "commands_test_support.h"
#include "files/file_sets_test_support.h"
#include "files/tree_walk.h"

using Strings = std::vector<std::string>;

namespace {

class RunWalk : public fstest::FileSetTest {
 protected:
  // Two inputs are the smallest set that can show whether both commands get the same target.
  RunWalk() : tree("run walk") {
    tree.write("a.txt", "a\n");
    tree.write("b.txt", "b\n");
  }
  // The counters are thrown away, so a test judges the walk by its return code, the recorder and
  // the messages.
  int walk() {
    int32_t files = 0, folders = 0;
    int64_t bytes = 0;
    return walkAllTrees(11, &files, &folders, &bytes);
  }
  testsupport::TempFolder tree;
};

TEST_F(RunWalk, OutputTemplateGivesEachFileItsOwnTarget) {
  ASSERT_EQ(processFlatDirParms(nullptr, ("-dir \"" + tree.path() + "\"").c_str(),
                                PARMS_COMPLETE_MASKS), 0);
  toolSettings.runText = "type #qfile";
  std::string outDir = tree.file("out");
  // The #base part is filled in per input file: a.txt leads to out\a.out and b.txt to out\b.out.
  std::string to = outDir + "\\#base.out";
  toolSettings.toName = to.c_str();
  toolSettings.quiet = 1;
  testsupport::CommandRecorder recorder;
  EXPECT_EQ(walk(), 0);
  ASSERT_EQ(recorder.lines().size(), 2u);
  Strings targets;
  for (const std::string &line : recorder.lines()) targets.push_back(testsupport::redirectTarget(line));
  // Sorted, so that the comparison does not depend on the order in which the walk meets the files.
  std::sort(targets.begin(), targets.end());
  EXPECT_EQ(targets, (Strings{outDir + "\\a.out", outDir + "\\b.out"}));
  EXPECT_TRUE(fstest::FileSetTest::messages().empty());
  fsRemoveDir(outDir.c_str());
}

TEST_F(RunWalk, OneNameForAllFilesIsWarnedAboutOnce) {
  ASSERT_EQ(processFlatDirParms(nullptr, ("-dir \"" + tree.path() + "\"").c_str(),
                                PARMS_COMPLETE_MASKS), 0);
  toolSettings.runText = "type #qfile";
  // With no #base in the name both inputs resolve to all.out; the two commands still run, and the
  // clash gives one warning.
  std::string single = tree.file("all.out");
  toolSettings.toName = single.c_str();
  toolSettings.quiet = 1;
  testsupport::CommandRecorder recorder;
  EXPECT_EQ(walk(), 0);
  EXPECT_EQ(recorder.lines().size(), 2u);
  int warnings = 0;
  // The match must be at position 0, so a message that merely contains this text does not count.
  for (const auto &m : fstest::FileSetTest::messages())
    if (m.text.find("same output used twice: " + single) == 0) warnings++;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
