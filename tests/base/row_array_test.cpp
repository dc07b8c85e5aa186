/*
 * Exercises RowArray, a named table of rows whose entries are strings, numbers or null, through
 * its public calls. Calls without a row number work on the current row, which addRow and setRow
 * move; the At variants name their row. Changing calls return 0 on success and 9 on failure, and
 * the tests then read the array back to show what a refused call left in place. Messages are
 * collected by a MessageCapture, memory failures are forced through AllocSpy, and traces and dumps
 * are read from captured stdout.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/row_array.h"
#include "table_test_support.h"

using tabletest::AllocSpy;
using tabletest::DebugScope;
using tabletest::Message;
using tabletest::MessageCapture;

namespace {

// Uses the same %p form that the traces are matched against, because an address differs from run
// to run and cannot be written into the expected text.
std::string pointerText(const void *p) {
  char buf[40];
  snprintf(buf, sizeof buf, "%p", p);
  return buf;
}

TEST(RowArray, FirstRowExistsFromTheFirstOperation) {
  RowArray a("RootDirs");
  EXPECT_EQ(a.numberOfEntries(), 0);
  EXPECT_TRUE(a.hasRow(0));
  EXPECT_FALSE(a.hasRow(1));

  // On a fresh array addRow gives row 0; only the next one opens row 1.
  RowArray b("DirMasks");
  // The argument of addRow is a caller's line number for the trace, not a row index: the trace
  // test passes 42 and finds "[tln 42]".
  ASSERT_EQ(b.addRow(1), 0);
  ASSERT_EQ(b.addString("first"), 0);
  EXPECT_FALSE(b.hasRow(1));
  ASSERT_EQ(b.addRow(2), 0);
  ASSERT_EQ(b.addString("second"), 0);
  ASSERT_EQ(b.addRow(3), 0);
  EXPECT_TRUE(b.hasRow(2));
  // The third addRow made the empty row 2 current, so the count without a row is 0 although rows 0
  // and 1 hold one entry each.
  EXPECT_EQ(b.numberOfEntries(), 0);
  EXPECT_STREQ(b.getStringAt(0, 0), "first");
  EXPECT_STREQ(b.getStringAt(1, 0), "second");
  EXPECT_EQ(b.numberOfEntriesAt(0), 1);
  // Moving back to row 1 changes what the calls without a row see, so getString(0) now reads
  // "second".
  ASSERT_EQ(b.setRow(1, 4), 0);
  EXPECT_STREQ(b.getString(0), "second");
}

TEST(RowArray, RowErrorsKeepTheCurrentRow) {
  RowArray a("FileMasks");
  a.addString("zero");
  a.addRow(1);
  a.addString("one");
  MessageCapture capture;
  EXPECT_EQ(a.setRow(2, 77), 9);
  EXPECT_EQ(a.setRow(-1, 78), 9);
  EXPECT_FALSE(a.hasRow(-3));
  // The 9 is the error code and not a count: the array has two rows, so row 5 does not exist.
  EXPECT_EQ(a.numberOfEntriesAt(5), 9);
  EXPECT_EQ(a.addStringAt(2, "x"), 9);
  EXPECT_EQ(a.addLongAt(-1, 5, 9), 9);
  EXPECT_EQ(a.addNullAt(7), 9);
  EXPECT_EQ(a.getStringAt(3, 0), nullptr);
  std::vector<std::string> expected = {
      "FileMasks: illegal row index: 2 on setRow, tline 77",
      "FileMasks: illegal row index: -1 on setRow, tline 78",
      "FileMasks: illegal row index: -3 on hasRow",
      "FileMasks: illegal row 5",
      "FileMasks: illegal row 2",
      "FileMasks: illegal row -1",
      "FileMasks: illegal row 7",
      "FileMasks: illegal row 3",
  };
  EXPECT_EQ(capture.texts(), expected);
  // None of the refused calls moved the current row away from 1 or added anything to a row.
  EXPECT_STREQ(a.getString(0), "one");
  EXPECT_EQ(a.numberOfEntriesAt(0), 1);
  EXPECT_EQ(a.numberOfEntriesAt(1), 1);
}

TEST(RowArray, StringAndNumberEntriesKeepTheirType) {
  RowArray a("Opts");
  ASSERT_EQ(a.addString("text"), 0);
  ASSERT_EQ(a.addLong(255, 10), 0);
  ASSERT_EQ(a.addLongAt(0, -1, 11), 0);
  // A null entry takes up a column like any other, which makes the count 4 and puts it at column
  // 3.
  ASSERT_EQ(a.addNullAt(0), 0);
  EXPECT_EQ(a.numberOfEntries(), 4);

  MessageCapture capture;
  EXPECT_STREQ(a.getString(0), "text");
  EXPECT_EQ(a.getLong(1), 255);
  EXPECT_EQ(a.getLongAt(0, 2, 12), -1);
  EXPECT_TRUE(a.isString(0));
  EXPECT_TRUE(a.isStringAt(0, 0));
  EXPECT_TRUE(a.isLongAt(0, 1));
  EXPECT_FALSE(a.isLongAt(0, 0));
  EXPECT_FALSE(a.isStringAt(0, 1));
  EXPECT_FALSE(a.isStringAt(0, 3));
  // A null entry and a missing column both read as nullptr; hasEntry tells them apart, true for 3
  // and false for 4.
  EXPECT_EQ(a.getString(3), nullptr);
  EXPECT_TRUE(a.hasEntry(3));
  EXPECT_FALSE(a.hasEntry(4));
  EXPECT_TRUE(capture.all().empty());

  // Wrong types and missing columns are reported and give neutral values.
  EXPECT_EQ(a.getLongAt(0, 0, 20), 0);
  EXPECT_EQ(a.getStringAt(0, 1), nullptr);
  // isString reports a wrong type, while isStringAt on the same entry gave false without a message
  // above.
  EXPECT_FALSE(a.isString(1));
  EXPECT_EQ(a.getLongAt(0, 9, 1234), 0);
  // A negative column is a warning here, whereas the failed reads before it are errors.
  EXPECT_FALSE(a.isString(-1));
  std::vector<Message> expected = {
      {MSG_ERROR, "no long entry type at row 0 col 0"},
      {MSG_ERROR, "Opts: no string entry type at 0 1"},
      {MSG_ERROR, "no string type at Opts:0:1"},
      {MSG_ERROR, "illegal StringTable index: 9 tline 1234"},
      {MSG_WARNING, "illegal index: -1"},
  };
  EXPECT_EQ(capture.all(), expected);
}

TEST(RowArray, SetReplacesEntriesAndChecksTheColumn) {
  RowArray a("Opts");
  a.addString("old");
  a.addLong(1, 1);
  // Setting an entry may change its type: column 0 turns from string to number and column 1 from
  // number to string.
  ASSERT_EQ(a.setLongAt(0, 0, 0x1234abcd), 0);
  ASSERT_EQ(a.setStringAt(0, 1, "new"), 0);
  EXPECT_EQ(a.getLong(0), 0x1234abcd);
  EXPECT_STREQ(a.getString(1), "new");
  MessageCapture capture;
  // Set never appends. With two entries, column 2 is just past the end and is refused.
  EXPECT_EQ(a.setStringAt(0, 2, "x"), 9);
  EXPECT_EQ(a.setLongAt(0, -1, 5), 9);
  EXPECT_EQ(a.setStringAt(4, 0, "x"), 9);
  EXPECT_EQ(capture.texts(), (std::vector<std::string>{"illegal set index: 2", "illegal set index: -1",
                                                       "Opts: illegal row 4"}));
  EXPECT_EQ(a.numberOfEntries(), 2);
}

TEST(RowArray, ResetStartsAgainWithRowZero) {
  RowArray a("RootDirs");
  a.addString("a");
  a.addRow(1);
  a.addRow(2);
  a.addString("c");
  a.reset();
  ASSERT_EQ(a.addString("fresh"), 0);
  // Row 0 came back by itself with addString, and the rows 1 and 2 from before the reset are gone.
  EXPECT_FALSE(a.hasRow(1));
  EXPECT_EQ(a.numberOfEntriesAt(0), 1);
  EXPECT_STREQ(a.getStringAt(0, 0), "fresh");
}

TEST(RowArray, OutOfMemoryFailsWithoutPartialEntries) {
  {
    RowArray a("RootDirs");
    AllocSpy spy;
    spy.fail();
    // Row 0 is allocated on first use, so without memory hasRow(0) is false, although it is true
    // for a fresh array otherwise.
    EXPECT_EQ(a.numberOfEntries(), 0);
    EXPECT_FALSE(a.hasRow(0));
    EXPECT_EQ(a.getString(0), nullptr);
    EXPECT_EQ(a.addString("x"), 9);
    EXPECT_EQ(a.addRow(1), 9);
    spy.allowAll();
    EXPECT_EQ(a.addString("x"), 0);
    // The count is 1 and not 2, so the addString that failed earlier left nothing behind.
    EXPECT_EQ(a.numberOfEntries(), 1);
  }
  RowArray b("RootDirs");
  b.addString("a");
  // The first spy cleared the allocation hook at the end of its block; this one installs it again
  // with fresh state. It is declared after b and so is destroyed before it.
  AllocSpy spy;
  spy.fail();
  EXPECT_EQ(b.addLong(7, 1), 9);
  EXPECT_EQ(b.addRow(2), 9);
  spy.allowAll();
  EXPECT_EQ(b.numberOfEntries(), 1);
  // A failed addRow must not leave an empty row 1 behind.
  EXPECT_FALSE(b.hasRow(1));
}

TEST(RowArray, DebugTracesAndDump) {
  RowArray a("Masks");
  a.addString("keep");
  std::string p = pointerText(&a);
  DebugScope debug;
  testing::internal::CaptureStdout();
  a.addRow(42);
  a.addNullAt(1);
  a.addLongAt(1, 16, 43);
  a.setStringAt(1, 0, "s1");
  a.setRow(0, 44);
  std::string out = testing::internal::GetCapturedStdout();
  // The typed adds of the row table trace as well; only the array's own lines are checked.
  for (const char *line : {"array Masks extended to 2 rows [tln 42]\n",
                           "] array Masks: add NULL to row 1. [2 rows total]\n",
                           "] array Masks: add to row 1 entry 16 [tline 43]\n",
                           "] array Masks: set row 1:0 entry s1. [2 rows total]\n",
                           "array Masks setrow 0\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << " in\n" << out;
  }

  testing::internal::CaptureStdout();
  // This null lands in column 1 of row 0. Asking for its type is silent without debug, but here it
  // prints an explanation with the array's address, followed by a dump of the row's string table.
  a.addNullAt(0);
  EXPECT_FALSE(a.isStringAt(0, 1));
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("error: no entry at index 1, table "), std::string::npos) << out;
  EXPECT_NE(out.find(", within array " + p + "\n] stringtable "), std::string::npos) << out;
}

TEST(RowArray, DumpListsEveryRow) {
  RowArray a("Masks");
  a.addString("x");
  a.addRow(1);
  a.addLong(10, 2);
  testing::internal::CaptureStdout();
  a.dump();
  std::string out = testing::internal::GetCapturedStdout();
  // rfind with position 0 can match only at the start, so this checks that the output begins with
  // the header.
  ASSERT_EQ(out.rfind("] array Masks dump:\n]   row ", 0), 0u) << out;
  EXPECT_NE(out.find(":\n]      stringtable "), std::string::npos) << out;
  // Each entry is dumped as its type character followed by its text: "x" gives sx, and the number
  // 10, kept in hexadecimal, gives ia in the next check.
  EXPECT_NE(out.find(", 1 entries:\n]        sx\n]   row "), std::string::npos) << out;
  EXPECT_NE(out.find(", 1 entries:\n]        ia\n"), std::string::npos) << out;
}

}  // namespace
