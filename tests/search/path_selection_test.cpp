/*
 * Checks which blocks of a store a path mask picks, what is counted for them, and when a built
 * selection no longer fits its store. Each test fills the store through the fixture, builds the
 * selection with select, then steps through it or reads the counts. A selection describes the
 * store as it was at the build, so feeding more text or renumbering calls for another select
 * before stepping.
 */
#include <string>
#include <vector>

#include "search_store_fixture.h"

namespace {

// Starts at -1 because next gives the selected block after the one passed in. A negative result
// ends the loop, so an error such as -3 looks the same here as the plain end -1.
std::vector<int32_t> selectedBlocks(FileSelection &selection, TextStore &store) {
  std::vector<int32_t> list;
  for (int32_t b = selection.next(store, -1); b >= 0; b = selection.next(store, b))
    list.push_back(b);
  return list;
}

class PathSelectionTest : public SearchStoreTest {};

TEST_F(PathSelectionTest, MasksSelectTheirFiles) {
  load({{"src\\a.cpp", "int a;|int b;"}, {"src\\a.h", "void f();"}, {"doc\\read.txt", "x"}});
  struct Case {
    const char *mask;
    std::vector<int32_t> blocks;
    int32_t files;
  } cases[] = {
      // The nameless header block of a load of several files is no file of it.
      {"", {1, 2, 3}, 3},
      {".cpp", {1}, 1},
      // In a path mask AND joins alternatives.
      {".cpp AND .h", {1, 2}, 2},
      {"doc", {3}, 1},
      {"nothing", {}, 0},
  };
  for (const Case &c : cases) {
    LogCapture log;
    ASSERT_EQ(select("", c.mask), 0) << c.mask;
    EXPECT_EQ(selectedBlocks(selection, *store), c.blocks) << c.mask;
    EXPECT_EQ(values.selectedFiles, c.files) << c.mask;
    EXPECT_EQ(log.joined(), "") << c.mask;
  }
  ASSERT_EQ(select("", ""), 0);
  EXPECT_EQ(values.firstSelectedLine, store->blockAt(1)->firstLine);
  // Each file less its header, name and closing blank line.
  EXPECT_EQ(values.selectedLines, 2 + 1 + 1);
  ASSERT_EQ(select("", "a.h"), 0);
  EXPECT_EQ(values.firstSelectedLine, store->blockAt(2)->firstLine);
  EXPECT_EQ(values.selectedLines, 1);
}

TEST_F(PathSelectionTest, ASingleBlockIsSelected) {
  // Text without a :file: header stays one block, number 0, and that block is selected, unlike
  // block 0 of a load of several files.
  feed("just text\nmore\n");
  ASSERT_EQ(store->finish(), 0);
  ASSERT_EQ(store->blockCount(), 1);
  ASSERT_EQ(select("", ""), 0);
  EXPECT_EQ(selectedBlocks(selection, *store), std::vector<int32_t>{0});
  EXPECT_EQ(values.firstSelectedLine, 0);
}

TEST_F(PathSelectionTest, StaysBuiltUntilTheMaskOrTheTextChanges) {
  load({{"a.cpp", "x"}, {"b.cpp", "y"}});
  ASSERT_EQ(select("", ".cpp"), 0);
  LogCapture log;
  EXPECT_TRUE(selection.upToDate(*store, ".cpp"));
  EXPECT_FALSE(selection.upToDate(*store, ".cp"));
  // A typed mask of 299 characters and more is compared whole.
  std::string longMask(299, 'a');
  // Both masks share their first 299 characters and differ in the 300th, so a comparison that
  // stopped at 299 would take the second for the first.
  ASSERT_EQ(select("", (longMask + "b").c_str()), 0);
  EXPECT_TRUE(selection.upToDate(*store, (longMask + "b").c_str()));
  EXPECT_FALSE(selection.upToDate(*store, (longMask + "c").c_str()));
  EXPECT_EQ(log.joined(), "");

  ASSERT_EQ(select("", ".cpp"), 0);
  feed(":file:\nc.cpp\nz\n\n");
  ASSERT_EQ(store->finish(), 0);
  EXPECT_FALSE(selection.upToDate(*store, ".cpp"));
  EXPECT_EQ(log.joined(), "[blue] fnum diff\n");
  selection.reset();
  EXPECT_FALSE(selection.upToDate(*store, ""));

  // The same number of blocks, but the text changed (a reload renumbers the store): stale too,
  // and what the new build counts is kept with it.
  ASSERT_EQ(select("", ".cpp"), 0);
  EXPECT_TRUE(selection.upToDate(*store, ".cpp"));
  const int64_t lines = selection.counts.selectedLines;
  EXPECT_EQ(selection.counts.selectedFiles, values.selectedFiles);
  ASSERT_EQ(store->renumber(), 0);
  EXPECT_FALSE(selection.upToDate(*store, ".cpp"));
  ASSERT_EQ(select("", ".cpp"), 0);
  EXPECT_TRUE(selection.upToDate(*store, ".cpp"));
  EXPECT_EQ(selection.counts.selectedLines, lines);
}

TEST_F(PathSelectionTest, StepsReportStatesTheyCannotStep) {
  load({{"a.cpp", "x"}, {"b.cpp", "y"}, {"c.txt", "z"}});
  {
    // Each capture has a scope of its own: a new LogCapture clears the shared lines, and the end
    // of an older one turns the hook off.
    LogCapture log;
    // Nothing has been selected yet in this test: stepping fails with -3, while isSelected answers
    // 1 and logs an error.
    EXPECT_EQ(selection.next(*store, -1), -3);
    EXPECT_EQ(selection.prev(*store, 2), -3);
    EXPECT_EQ(selection.isSelected(1), 1);
    EXPECT_EQ(log.joined(), "[error] fsn-3\n[error] fsp-3\n[error] fsi-1\n");
  }
  ASSERT_EQ(select("", ".cpp"), 0);
  {
    LogCapture log;
    // The blocks run from 0 to 3 and the mask takes 1 and 2, so the step on from 2 passes over
    // block 3 and ends with -1.
    EXPECT_EQ(selection.next(*store, -1), 1);
    EXPECT_EQ(selection.next(*store, 2), -1);
    EXPECT_EQ(selection.prev(*store, 3), 2);
    EXPECT_EQ(selection.prev(*store, 1), -1);
    EXPECT_EQ(selection.prev(*store, 0), -1);
    EXPECT_EQ(selection.isSelected(3), 0);
    EXPECT_EQ(log.joined(), "") << "no message for a plain end";
    EXPECT_EQ(selection.next(*store, 5), -6);
    EXPECT_EQ(selection.prev(*store, 4), -6);
    EXPECT_EQ(selection.isSelected(4), 1);
    EXPECT_EQ(log.joined(), "[error] fsn-6\n[error] fsp-6\n[error] fsi-2\n");
  }
  feed(":file:\nd.cpp\nz\n\n");
  ASSERT_EQ(store->finish(), 0);
  LogCapture log;
  // The added file makes five blocks against the four at the build, so both directions refuse with
  // -4.
  EXPECT_EQ(selection.next(*store, -1), -4);
  EXPECT_EQ(selection.prev(*store, 3), -4);
  EXPECT_EQ(log.joined(),
            "[error] fsmnext: fnum difference 5 4\n[error] fsmprev: fnum difference 5 4\n");
}

}  // namespace
