/*
 * Checks that a FileList keeps its parallel columns of names, roots, sizes and times in step while
 * entries are inserted in sorted order. A capital letter sorts upward, a small one downward, and 0
 * keeps arrival order. Name comparison follows the global caseSensitive setting, which is restored
 * after use.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/tool_settings.h"
#include "files/file_list.h"

static std::string names(const FileList &l) {
  std::string out;
  for (int i = 0; i < l.size(); i++) out += std::string(l.names.getEntry(i, __LINE__)) + " ";
  return out;
}

TEST(FileList, SortedInsertsKeepTheColumnsInStep) {
  struct Case {
    char letter;
    const char *expected;
  } cases[] = {
      {'T', "c d e a b "}, {'t', "a b d e c "}, {'S', "e d c b a "},
      {'s', "a b c d e "}, {'N', "a b c d e "}, {'n', "e d c b a "},
      {0, "a b c d e "},
  };
  // For T the times give c (3), then d and e (4), then a and b (5).
  for (const Case &c : cases) {
    FileList l;
    // name, time, size: times 5, 5, 3, 4, 4 so equal times keep their arrival order.
    l.addSorted("a", "r1", 5, 50, c.letter);
    l.addSorted("b", "r2", 5, 40, c.letter);
    l.addSorted("c", "r3", 3, 30, c.letter);
    l.addSorted("d", "r4", 4, 20, c.letter);
    l.addSorted("e", nullptr, 4, 10, c.letter);
    EXPECT_EQ(names(l), c.expected) << c.letter;
    for (int i = 0; i < l.size(); i++) {
      std::string n = l.names.getEntry(i, __LINE__);
      // The letter gives back the arrival number, and from it the expected size and root: c is 2,
      // so 30 and r3. The null root of e reads as empty.
      int k = n[0] - 'a';
      EXPECT_EQ(l.sizes.getEntry(i, __LINE__), 50 - 10 * k) << n;
      EXPECT_STREQ(l.roots.getEntry(i, __LINE__), k == 4 ? "" : ("r" + std::to_string(k + 1)).c_str());
    }
  }
}

TEST(FileList, NamesCompareBehindTheirLeadingCount) {
  FileList l;
  // "2" skips 8 characters: the comparison sees only what follows.
  l.addSorted("2 xxxxxzz", "", 0, 0, 'N');
  // Its key is the last letter a, equal to that of the later entry named a, so it stays in front
  // of it.
  l.addSorted("2 xxxxxaa", "", 0, 0, 'N');
  l.addSorted("B", "", 0, 0, 'N');
  l.addSorted("a", "", 0, 0, 'N');
  EXPECT_EQ(names(l), "2 xxxxxaa a B 2 xxxxxzz ");
  toolSettings.caseSensitive = 1;
  FileList cs;
  cs.addSorted("b", "", 0, 0, 'N');
  cs.addSorted("B", "", 0, 0, 'N');
  EXPECT_EQ(names(cs), "B b ");
  toolSettings.caseSensitive = 0;
}

TEST(FileList, LeadingDotFolderIsDroppedAndFoundNamesAreCleared) {
  FileList l;
  l.addSorted(".\\a.txt", "", 1, 10, 0);
  EXPECT_STREQ(l.names.getEntry(0, __LINE__), "a.txt");
  // 1 means no such name, 2 a name with another size, and 0 a match. A match clears the name, so
  // the same search then gives 1.
  EXPECT_EQ(l.findAndClear("b.txt", 10), 1);
  EXPECT_EQ(l.findAndClear("a.txt", 11), 2);
  EXPECT_EQ(l.findAndClear("a.txt", 10), 0);
  EXPECT_EQ(l.findAndClear("a.txt", 10), 1);
  l.reset();
  EXPECT_EQ(l.size(), 0);
}
