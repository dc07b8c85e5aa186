/*
 * Tests the growing tables for strings, 32-bit and 64-bit numbers, and the TextPipe built on a
 * pair of string tables. The tests fill a table, make calls that succeed or are refused, and
 * compare the whole contents afterwards, so a shifted or half-added entry would show. AllocSpy
 * records requested sizes and makes allocations fail, MessageCapture collects the error texts, and
 * traces and dumps are compared through captured stdout. Changing calls return 0 on success and 9
 * on failure.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/tables.h"
#include "table_test_support.h"

using tabletest::AllocSpy;
using tabletest::DebugScope;
using tabletest::Message;
using tabletest::MessageCapture;

namespace {

// Null entries are turned into "<null>", since a std::string cannot be built from a null pointer.
std::vector<std::string> contents(const StringTable &t) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < t.numberOfEntries(); i++) {
    const char *e = t.getEntry(i, __LINE__);
    out.push_back(e ? e : "<null>");
  }
  return out;
}

// Widens the entries to 64 bits, so LongTable and NumTable can be compared with the same kind of
// list.
template <typename Table>
std::vector<int64_t> numbers(const Table &t) {
  std::vector<int64_t> out;
  for (int32_t i = 0; i < t.numberOfEntries(); i++) out.push_back(t.getEntry(i, __LINE__));
  return out;
}

// Gives the table's address as %p prints it, for comparison with traces and dumps.
std::string pointerText(const void *p) {
  char buf[40];
  snprintf(buf, sizeof buf, "%p", p);
  return buf;
}

// Adds 41 entries and gives the sizes of the slot arrays the table asked for.
template <typename Table, typename Add>
std::vector<size_t> slotArraySizes(Add add) {
  // The table is built before the spy, so only allocations made by the adds are recorded. The
  // sizes are returned as a copy, because the next spy clears the shared list.
  Table table;
  AllocSpy spy;
  // 41 is one more than 40: entries 1, 11, 21 and 41 each find the slots full and cause one
  // allocation.
  for (int i = 0; i < 41; i++) EXPECT_EQ(add(table, i), 0);
  EXPECT_EQ(table.numberOfEntries(), 41);
  return spy.sizes();
}

TEST(Tables, GrowTo10Then20Then40Then80Slots) {
  const std::vector<size_t> slots = {10, 20, 40, 80};
  // Turns slot counts into bytes: with 4-byte elements the expected sizes are 40, 80, 160 and 320.
  auto times = [&](size_t elem) {
    std::vector<size_t> v;
    for (size_t n : slots) v.push_back(n * elem);
    return v;
  };
  // Null texts need no copy, so only slot arrays are allocated.
  EXPECT_EQ((slotArraySizes<StringTable>([](StringTable &t, int) { return t.addEntry(nullptr); })),
            times(sizeof(char *)));
  EXPECT_EQ((slotArraySizes<LongTable>([](LongTable &t, int i) { return t.addEntry(i); })),
            times(sizeof(int32_t)));
  EXPECT_EQ((slotArraySizes<NumTable>([](NumTable &t, int i) { return t.addEntry(i); })),
            times(sizeof(int64_t)));
}

TEST(Tables, FailedGrowthLeavesTableUnchanged) {
  StringTable strings;
  LongTable longs;
  NumTable nums;
  // Ten entries fill the first slot array exactly, so the next add has to grow it.
  for (int i = 0; i < 10; i++) {
    ASSERT_EQ(strings.addEntry(std::to_string(i).c_str()), 0);
    ASSERT_EQ(longs.addEntry(i), 0);
    ASSERT_EQ(nums.addEntry(i), 0);
  }
  {
    AllocSpy spy;
    // The text copy succeeds, the larger slot array does not.
    spy.fail(1);
    // Inserting at position 0 would shift every entry, so the unchanged contents below show that
    // nothing moves before the growth has succeeded.
    EXPECT_EQ(strings.addEntry("x", 0), 9);
    spy.fail();
    EXPECT_EQ(longs.addEntry(99, 0), 9);
    EXPECT_EQ(nums.addEntry(99, 0), 9);
  }
  EXPECT_EQ(contents(strings),
            (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(numbers(longs), (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(numbers(nums), (std::vector<int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Once memory is back the tables grow as usual.
  EXPECT_EQ(strings.addEntry("10"), 0);
  EXPECT_EQ(strings.numberOfEntries(), 11);
}

TEST(Tables, FailedTextCopyFailsAndKeepsTheOldEntry) {
  StringTable t;
  ASSERT_EQ(t.addEntry("one"), 0);
  ASSERT_EQ(t.addTypedEntry("two", 's'), 0);
  AllocSpy spy;
  spy.fail();
  // An address that no allocation returns serves as a marker. It is only compared, never followed,
  // and must survive because a failed add may not write to stored.
  char *stored = reinterpret_cast<char *>(1);
  EXPECT_EQ(t.addEntry("three", -1, &stored), 9);
  EXPECT_EQ(stored, reinterpret_cast<char *>(1));
  EXPECT_EQ(t.addTypedEntry("three", 's'), 9);
  // The old text is still there afterwards, so the new copy has to be obtained before the old one
  // is given up.
  EXPECT_EQ(t.setEntry(0, "uno"), 9);
  EXPECT_EQ(t.setTypedEntry(1, "dos", 's'), 9);
  EXPECT_EQ(contents(t), (std::vector<std::string>{"one", "stwo"}));
}

TEST(Tables, InsertAndRemoveKeepOrder) {
  StringTable t;
  for (const char *s : {"a", "b", "c"}) ASSERT_EQ(t.addEntry(s), 0);
  ASSERT_EQ(t.addEntry("front", 0), 0);
  EXPECT_EQ(contents(t), (std::vector<std::string>{"front", "a", "b", "c"}));
  // The new entry goes in front of the one now at index 2, giving front, a, mid, b, c.
  ASSERT_EQ(t.addEntry("mid", 2), 0);
  // A position equal to the count is allowed and appends.
  ASSERT_EQ(t.addEntry("end", t.numberOfEntries()), 0);
  EXPECT_EQ(contents(t), (std::vector<std::string>{"front", "a", "mid", "b", "c", "end"}));

  MessageCapture capture;
  // Removes mid; the next two calls then take away front and end, so a middle, first and last
  // entry are each covered.
  EXPECT_EQ(t.removeEntry(2), 0);
  EXPECT_EQ(t.removeEntry(0), 0);
  EXPECT_EQ(t.removeEntry(t.numberOfEntries() - 1), 0);
  EXPECT_EQ(contents(t), (std::vector<std::string>{"a", "b", "c"}));
  // Unlike add, get and set, removing at a wrong index fails without a message.
  EXPECT_EQ(t.removeEntry(3), 9);
  EXPECT_EQ(t.removeEntry(-1), 9);
  EXPECT_TRUE(capture.all().empty());
  EXPECT_EQ(contents(t), (std::vector<std::string>{"a", "b", "c"}));

  LongTable l;
  NumTable n;
  for (int v : {1, 2, 3}) {
    ASSERT_EQ(l.addEntry(v), 0);
    // Values shifted by 40 bits do not fit into 32, so a NumTable that narrowed them would be
    // noticed.
    ASSERT_EQ(n.addEntry(int64_t(v) << 40), 0);
  }
  ASSERT_EQ(l.addEntry(0, 0), 0);
  ASSERT_EQ(n.addEntry(7, 1), 0);
  EXPECT_EQ(numbers(l), (std::vector<int64_t>{0, 1, 2, 3}));
  EXPECT_EQ(numbers(n), (std::vector<int64_t>{int64_t(1) << 40, 7, int64_t(2) << 40,
                                              int64_t(3) << 40}));
}

TEST(Tables, AddOutsideTheTableFailsWithoutChange) {
  StringTable t;
  LongTable l;
  ASSERT_EQ(t.addEntry("a"), 0);
  MessageCapture capture;
  // With one entry, positions 0 and 1 are valid, and 2 would leave a gap.
  EXPECT_EQ(t.addEntry("b", 2), 9);
  // Position -1 means append, which makes -2 the first negative position that is refused.
  EXPECT_EQ(l.addEntry(5, -2), 9);
  EXPECT_EQ(contents(t), (std::vector<std::string>{"a"}));
  EXPECT_EQ(l.numberOfEntries(), 0);
  EXPECT_EQ(capture.texts(), (std::vector<std::string>{"illegal add index: 2", "illegal add index: -2"}));
}

TEST(Tables, IndexErrorsNameIndexAndCallerLine) {
  StringTable t;
  LongTable l;
  NumTable n;
  for (int i = 0; i < 3; i++) {
    t.addEntry("x");
    l.addEntry(i);
    n.addEntry(i);
  }
  MessageCapture capture;
  EXPECT_EQ(t.getEntry(-1, 4711), nullptr);
  EXPECT_EQ(t.getEntry(3, 12), nullptr);
  // A number table has no null to return, so a bad index gives -1. Its message carries the index
  // and then the entry count, here 3 and 3.
  EXPECT_EQ(l.getEntry(3, 34), -1);
  EXPECT_EQ(n.getEntry(-5, 56), int64_t(-1));
  EXPECT_EQ(t.setEntry(3, "y"), 9);
  EXPECT_EQ(t.setTypedEntry(-1, "y", 's'), 9);
  // updateEntry takes the value first and the index second, the reverse of setEntry, so the
  // reported index is 3.
  EXPECT_EQ(l.updateEntry(1, 3), 9);
  EXPECT_EQ(n.updateEntry(1, 4), 9);
  EXPECT_EQ(l.updateEntry(1, -1), 9);
  // An index past the end is an ordinary false, while the negative one on the next line also
  // leaves a warning.
  EXPECT_FALSE(t.isValidIndex(3));
  EXPECT_FALSE(t.isValidIndex(-2));
  EXPECT_TRUE(t.isValidIndex(2));
  std::vector<Message> expected = {
      {MSG_ERROR, "illegal StringTable index: -1 tline 4711"},
      {MSG_ERROR, "illegal StringTable index: 3 tline 12"},
      {MSG_ERROR, "illegal LongTable index: 3 3 tline 34"},
      {MSG_ERROR, "illegal NumTable index: -5 3 tline 56"},
      {MSG_ERROR, "illegal set index: 3"},
      {MSG_ERROR, "illegal set index: -1"},
      {MSG_ERROR, "wrong index for updateEntry: 3"},
      {MSG_ERROR, "illegal index for updateEntry: 4"},
      {MSG_ERROR, "wrong index for updateEntry: -1"},
      {MSG_WARNING, "illegal index: -2"},
  };
  EXPECT_EQ(capture.all(), expected);
  EXPECT_EQ(numbers(l), (std::vector<int64_t>{0, 1, 2}));
}

TEST(Tables, UpdateAndSetReplaceInPlace) {
  LongTable l;
  NumTable n;
  StringTable t;
  l.addEntry(1);
  n.addEntry(1);
  t.addEntry("old");
  EXPECT_EQ(l.updateEntry(-7, 0), 0);
  EXPECT_EQ(n.updateEntry(int64_t(1) << 62, 0), 0);
  // An entry can be replaced by null and given a text again later; the number of entries is not
  // affected.
  EXPECT_EQ(t.setEntry(0, nullptr), 0);
  EXPECT_EQ(l.getEntry(0, 1), -7);
  EXPECT_EQ(n.getEntry(0, 1), int64_t(1) << 62);
  EXPECT_EQ(t.getEntry(0, 1), nullptr);
  EXPECT_EQ(t.setEntry(0, "new"), 0);
  EXPECT_STREQ(t.getEntry(0, 1), "new");
}

TEST(Tables, NullEntriesAndFind) {
  StringTable t;
  char *stored = nullptr;
  const char text[] = "Readme";
  ASSERT_EQ(t.addEntry(text, -1, &stored), 0);
  EXPECT_NE(stored, text);  // a copy, not the caller's text
  EXPECT_STREQ(stored, "Readme");
  ASSERT_EQ(t.addEntry(nullptr), 0);
  ASSERT_EQ(t.addEntry("readme"), 0);
  ASSERT_EQ(t.addEntry("Readme"), 0);

  MessageCapture capture;
  // The stored null reads as nullptr without a message, whereas a bad index would report an error.
  EXPECT_EQ(t.getEntry(1, 1), nullptr);
  EXPECT_TRUE(capture.all().empty());
  // The same text is also at index 3; the first match is returned.
  EXPECT_EQ(t.find("Readme"), 0);
  EXPECT_EQ(t.find("readme"), 2);
  EXPECT_EQ(t.find("README"), -1);
  // Searching for null finds nothing, even though index 1 holds a null entry.
  EXPECT_EQ(t.find(nullptr), -1);
}

TEST(Tables, TypedEntriesCarryTheirTypeCharacter) {
  StringTable t;
  ASSERT_EQ(t.addTypedEntry("path", 's'), 0);
  ASSERT_EQ(t.addTypedEntry("ff", 'i'), 0);
  // An empty text still gets its type character and is stored as "s", so it stays different from a
  // null entry.
  ASSERT_EQ(t.addTypedEntry("", 's'), 0);
  ASSERT_EQ(t.setTypedEntry(0, "other", 's'), 0);
  EXPECT_EQ(contents(t), (std::vector<std::string>{"sother", "iff", "s"}));

  DebugScope debug;
  testing::internal::CaptureStdout();
  // The trace gives the count after the add, 4, and the set that follows leaves it at 4.
  t.addTypedEntry("x", 's');
  t.setTypedEntry(3, "y", 'i');
  std::string p = pointerText(&t);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "]  stringtable " + p + " added sx, have 4\n]  stringtable " + p + " set iy, have 4\n");
}

TEST(Tables, DumpShowsIndentAndNullEntries) {
  StringTable t;
  t.addEntry("first");
  t.addEntry(nullptr);
  std::string p = pointerText(&t);
  testing::internal::CaptureStdout();
  t.dump(3);
  // The indent is capped at 96 blanks, so 200 gives the same width as 96.
  t.dump(200);
  std::string out = testing::internal::GetCapturedStdout();
  std::string wide(96, ' ');
  EXPECT_EQ(out, "]    stringtable " + p + ", 2 entries:\n]      first\n]      <null>\n"
                 "] " + wide + "stringtable " + p + ", 2 entries:\n]   " + wide + "first\n]   " +
                 wide + "<null>\n");
}

TEST(Tables, ResetEmptiesAndTheTableStaysUsable) {
  StringTable t;
  LongTable l;
  NumTable n;
  for (int i = 0; i < 15; i++) {
    t.addEntry("x");
    l.addEntry(i);
    n.addEntry(i);
  }
  // Each table has grown to 20 slots by now, since 15 entries do not fit into 10.
  t.reset();
  l.reset();
  n.reset();
  EXPECT_EQ(t.numberOfEntries(), 0);
  EXPECT_EQ(l.numberOfEntries(), 0);
  EXPECT_EQ(n.numberOfEntries(), 0);
  AllocSpy spy;
  EXPECT_EQ(l.addEntry(3), 0);
  // After a reset growth starts over at 10 slots, which shows that the old array of 20 was not
  // kept.
  EXPECT_EQ(spy.sizes(), (std::vector<size_t>{10 * sizeof(int32_t)}));
  EXPECT_EQ(numbers(l), (std::vector<int64_t>{3}));
}

TEST(TextPipe, ReadsLinesWithTheirAttributesInOrder) {
  TextPipe pipe;
  // A value other than null, so the check below proves that nextLine clears the attribute when
  // there is no line.
  const char *attr = "unset";
  EXPECT_TRUE(pipe.atEnd());
  EXPECT_EQ(pipe.nextLine(&attr), nullptr);
  EXPECT_EQ(attr, nullptr);

  // Lines and attributes are two separate tables matched by index, so each line needs its
  // attribute added in the same order.
  pipe.lines.addEntry("first");
  pipe.attrs.addEntry("rrrrr");
  pipe.lines.addEntry("second");
  pipe.attrs.addEntry("      ");
  EXPECT_EQ(pipe.lineCount(), 2);
  std::vector<std::string> read;
  while (const char *line = pipe.nextLine(&attr)) read.push_back(std::string(line) + "|" + attr);
  EXPECT_EQ(read, (std::vector<std::string>{"first|rrrrr", "second|      "}));
  EXPECT_TRUE(pipe.atEnd());

  // With bit 0 clear, destroy empties both tables but does not free the pipe, which lives on the
  // stack here and is used again below.
  pipe.destroy(0);
  EXPECT_EQ(pipe.lineCount(), 0);
  EXPECT_EQ(pipe.attrs.numberOfEntries(), 0);
  EXPECT_EQ(pipe.nextLine(), nullptr);

  // Bit 0 frees a pipe made with new (the sanitizer build checks it is freed exactly once).
  TextPipe *owned = new TextPipe;
  owned->lines.addEntry("line");
  // The pipe is gone after this call, so owned must not be used or deleted any more.
  owned->destroy(1);
}

}  // namespace
