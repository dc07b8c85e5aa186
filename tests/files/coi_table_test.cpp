/*
 * Checks how a CoiTable orders, stores and refuses entries. The helper listed builds an entry
 * whose size and time come from a filled-in find record, so the sort tests need no files on disk.
 * The tests insert entries, then order flattens the table into one string that is compared with
 * the expected sequence. MessageCapture collects the error texts of the refused calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/coi.h"
#include "files/coi_table.h"
#include "files_test_support.h"

using filetest::MessageCapture;

// The caller owns the result. Factor and offset bring mtime to the scale of the record's write
// time. The tag goes into the list text, where it tells entries of the same name apart.
static Coi *listed(const char *name, int64_t size, int64_t mtime, const char *tag = nullptr) {
  Coi *c = new Coi(name);
  FsFindRecord r;
  r.size = size;
  r.writeTime = (uint64_t)(mtime * 10000000 + 116444736000000000LL);
  r.creationTime = r.writeTime;
  c->setFromFindData(r);
  if (tag) c->setListText(tag);
  return c;
}

static std::string order(const CoiTable &t, bool withTags = false) {
  std::string out;
  for (int i = 0; i < t.size(); i++) {
    Coi *c = t.get(i, __LINE__);
    out += c->name();
    if (withTags && c->listText()) out += std::string("/") + c->listText();
    out += " ";
  }
  return out;
}

TEST(CoiTable, GrowsFromTenByDoubling) {
  CoiTable t;
  Coi c("x");
  EXPECT_EQ(t.capacitySlots(), 0);
  for (int i = 1; i <= 21; i++) {
    ASSERT_EQ(t.insertCopy(&c, -1), 0);
    // Ten slots serve inserts 1 to 10, the 11th raises the capacity to 20 and the 21st to 40.
    int expected = i <= 10 ? 10 : i <= 20 ? 20 : 40;
    EXPECT_EQ(t.capacitySlots(), expected) << i;
  }
  EXPECT_EQ(t.size(), 21);
  // The table holds copies, never the caller's object.
  EXPECT_NE(t.get(0, __LINE__), &c);
}

TEST(CoiTable, InsertCopyAtAnIndex) {
  CoiTable t;
  Coi a("a"), b("b"), c("c");
  t.insertCopy(&a, -1);
  t.insertCopy(&c, -1);
  t.insertCopy(&b, 1);
  t.insertCopy(&c, 0);
  EXPECT_EQ(order(t), "c a b c ");
}

TEST(CoiTable, SortedInsertsByEachLetter) {
  struct Case {
    char letter;
    bool caseSensitive;
    const char *expected;
  } cases[] = {
      {'N', true, "A/1 B/2 a/3 a/5 b/4 "},
      {'N', false, "A/1 a/3 a/5 B/2 b/4 "},
      {'n', false, "B/2 b/4 A/1 a/3 a/5 "},
      {'n', true, "b/4 a/3 a/5 B/2 A/1 "},
      {'S', false, "a/3 b/4 A/1 a/5 B/2 "},
      {'s', false, "B/2 A/1 a/5 b/4 a/3 "},
      {'T', false, "B/2 a/5 A/1 a/3 b/4 "},
      {'t', false, "b/4 a/3 A/1 B/2 a/5 "},
  };
  for (const Case &c : cases) {
    CoiTable t;
    Coi *items[] = {listed("A", 30, 300, "1"), listed("B", 50, 100, "2"), listed("a", 10, 400, "3"),
                    listed("b", 20, 500, "4"), listed("a", 30, 100, "5")};
    for (Coi *item : items) {
      // A/1 and a/5 share the size 30, and both S and s expect A/1 first: equal keys stay in
      // arrival order in either direction.
      ASSERT_EQ(t.addSorted(item, c.letter, c.caseSensitive), 0);
      // Freeing the item before the order is read works because the table keeps its own copy.
      delete item;
    }
    EXPECT_EQ(order(t, true), c.expected) << c.letter << " case " << c.caseSensitive;
  }
}

TEST(CoiTable, UnknownSortLetter) {
  CoiTable t;
  Coi a("a");
  MessageCapture messages;
  EXPECT_EQ(t.addSorted(&a, 'x', false), 0);
  EXPECT_EQ(t.size(), 1);
  EXPECT_EQ(messages.count(), 0u);
  // The letter x passed while the table was empty. With an entry to compare against, it is
  // reported and nothing is inserted.
  EXPECT_EQ(t.addSorted(&a, 'x', false), 9);
  EXPECT_TRUE(messages.has("internal #141272256"));
  EXPECT_EQ(t.size(), 1);
}

TEST(CoiTable, BadIndexes) {
  CoiTable t;
  Coi a("a"), b("b");
  t.insertCopy(&a);
  MessageCapture messages;
  EXPECT_EQ(t.get(-1, 42), nullptr);
  EXPECT_TRUE(messages.has("illegal CoiTable index: -1 tline 42"));
  // Index 1 equals the size, so it is the first one past the end.
  EXPECT_EQ(t.get(1, 42), nullptr);
  EXPECT_TRUE(messages.has("illegal CoiTable index: 1 tline 42"));
  EXPECT_FALSE(t.isValidIndex(-2));
  EXPECT_TRUE(messages.has("illegal index: -2"));
  EXPECT_FALSE(t.isValidIndex(1));
  EXPECT_TRUE(t.isValidIndex(0));
  EXPECT_EQ(t.set(3, &b), 9);
  EXPECT_TRUE(messages.has("illegal set index: 3"));
  EXPECT_EQ(t.remove(1), 9);
}

TEST(CoiTable, SetRemoveAndClear) {
  CoiTable t;
  Coi a("a"), b("b"), c("c");
  t.insertCopy(&a);
  t.insertCopy(&b);
  t.insertCopy(&c);
  EXPECT_EQ(t.set(1, &c), 0);
  EXPECT_EQ(order(t), "a c c ");
  EXPECT_EQ(t.remove(0), 0);
  EXPECT_EQ(order(t), "c c ");
  t.clear();
  EXPECT_EQ(t.size(), 0);
  // The slots go as well as the entries, so the next insert grows the table from nothing.
  EXPECT_EQ(t.capacitySlots(), 0);
  EXPECT_EQ(t.insertCopy(&a), 0);
  EXPECT_EQ(t.size(), 1);
  CoiTable *heap = new CoiTable();
  heap->insertCopy(&a);
  heap->destroy(1);
}
