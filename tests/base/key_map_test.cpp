/*
 * Checks the sorted maps: KeyMap, which holds plain pointers, and StringMap and AttrTextMap, which
 * keep their own copies of texts. Entries are put in out of order and then read back by position,
 * by key and by number, so that both the stored order and the search are covered. An allocation
 * spy records the sizes asked for and makes chosen allocations fail, to show when the arrays grow
 * and that a failed put changes nothing. Return codes are 0 for done, 1 for a key that is not
 * there and 9 for an error.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/key_map.h"
#include "table_test_support.h"

using tabletest::AllocSpy;
using tabletest::MessageCapture;

namespace {

// Goes by position and not by search, so it shows the order in which the map really stores its
// keys.
std::vector<std::string> keyOrder(const KeyMap &m) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < m.size(); i++) {
    const char *key = nullptr;
    m.entryAt(i, &key);
    out.push_back(key);
  }
  return out;
}

TEST(KeyMap, KeysStaySortedAndPutReplaces) {
  KeyMap m;
  int a = 1, b = 2, c = 3, b2 = 4;
  EXPECT_EQ(m.put("b", &b), 0);
  EXPECT_EQ(m.put("a", &a), 0);
  EXPECT_EQ(m.put("c", &c), 0);
  EXPECT_EQ(keyOrder(m), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(m.entryAt(0), &a);
  EXPECT_EQ(m.put("b", &b2), 0);
  EXPECT_EQ(m.size(), 3);
  EXPECT_EQ(m.get("b"), &b2);

  int32_t pos = -1;
  EXPECT_EQ(m.get("c", &pos), &c);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(m.get("bb", &pos), nullptr);
  // Where the search ended: "bb" goes right of "b" at 1, then left of "c" at 2.
  EXPECT_EQ(pos, 2);
  EXPECT_TRUE(m.contains("a"));
  EXPECT_FALSE(m.contains("A"));

  // The text is there so that the null checks prove something: entryAt itself must clear the key
  // for a position past the end or below zero.
  const char *key = "unset";
  EXPECT_EQ(m.entryAt(3, &key), nullptr);
  EXPECT_EQ(key, nullptr);
  key = "unset";
  EXPECT_EQ(m.entryAt(-1, &key), nullptr);
  EXPECT_EQ(key, nullptr);
}

TEST(KeyMap, RemoveTakesOutOneEntry) {
  KeyMap m;
  int v[4];
  // The values are told apart by address alone, so the numbers in v need no content.
  for (int i = 0; i < 4; i++) m.put(std::string(1, char('a' + i)).c_str(), &v[i]);
  EXPECT_EQ(m.remove("x"), 1);
  EXPECT_EQ(m.size(), 4);
  EXPECT_EQ(m.remove("b"), 0);
  // With b gone, position 0 is a. Two entries are left, so position 2 below is just past the end
  // and gives 9, unlike the 1 for an unknown key.
  EXPECT_EQ(m.removeAt(0), 0);
  EXPECT_EQ(keyOrder(m), (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(m.get("d"), &v[3]);
  EXPECT_EQ(m.removeAt(2), 9);
  EXPECT_EQ(m.size(), 2);
}

TEST(KeyMap, CaseAndReverseFlagsDecideTheOrder) {
  struct Case {
    int caseSensitive, reverse;
    std::vector<const char *> put;
    std::vector<std::string> order;
  };
  // Without case, README finds the entry of Readme and replaces its value, but the key keeps its
  // first spelling, so that row has two entries. The byte 0xE4 is 228 unsigned and sorts after z
  // at 122; as a signed byte it is -28 and sorts before it.
  const std::vector<Case> cases = {
      {1, 0, {"Readme", "README", "readme"}, {"README", "Readme", "readme"}},
      {0, 0, {"Readme", "README", "b"}, {"b", "Readme"}},
      {1, 1, {"a", "c", "b"}, {"c", "b", "a"}},
      {0, 1, {"b", "A", "c", "a"}, {"c", "b", "A"}},
      // Case-sensitive keys compare as unsigned bytes; without case, through compareNoCase,
      // whose bytes are signed.
      {1, 0, {"\xe4", "z"}, {"z", "\xe4"}},
      {0, 0, {"\xe4", "z"}, {"\xe4", "z"}},
  };
  for (const Case &c : cases) {
    KeyMap m;
    // The flags decide where put places a key and where a search looks, so they are set while the
    // map is still empty.
    m.setCaseSensitive(c.caseSensitive);
    m.setReverse(c.reverse);
    int value = 0;
    for (const char *k : c.put) ASSERT_EQ(m.put(k, &value), 0);
    EXPECT_EQ(keyOrder(m), c.order) << "case " << c.caseSensitive << " reverse " << c.reverse;
    // The search has to follow the same order as the insertion, or keys that are present would be
    // missed.
    for (const char *k : c.put) EXPECT_TRUE(m.contains(k)) << k;
  }
  // A reset map is case-sensitive and ascending again.
  KeyMap m;
  m.setCaseSensitive(0);
  m.setReverse(1);
  int value = 0;
  m.put("x", &value);
  m.reset();
  EXPECT_EQ(m.size(), 0);
  m.put("b", &value);
  m.put("B", &value);
  m.put("a", &value);
  EXPECT_EQ(keyOrder(m), (std::vector<std::string>{"B", "a", "b"}));
}

TEST(KeyMap, GrowsTo20Then40Slots) {
  KeyMap m;
  int value = 0;
  // The spy starts before the first put, so that the first pair of arrays is counted too.
  AllocSpy spy;
  for (int i = 0; i < 31; i++) {
    char key[8];
    snprintf(key, sizeof key, "k%02d", i);
    ASSERT_EQ(m.put(key, &value), 0);
    // Key copies are 4 bytes; everything larger is a slot array.
    std::vector<size_t> arrays;
    for (size_t s : spy.sizes()) {
      if (s > 4) arrays.push_back(s / sizeof(void *));
    }
    // Arrays come in pairs, one for keys and one for values, and the list adds up over the loop.
    // The 11th key brings the step from 20 to 40 slots and the 31st the step to 80, well before
    // the slots are used up.
    std::vector<size_t> expected = {20, 20};
    if (i >= 10) expected.insert(expected.end(), {40, 40});
    if (i >= 30) expected.insert(expected.end(), {80, 80});
    EXPECT_EQ(arrays, expected) << "after key " << key;
  }
}

TEST(KeyMap, FailedGrowthLeavesTheMapUnchanged) {
  KeyMap m;
  int value = 0;
  // Ten entries are the point at which the next put has to grow the arrays, so both puts below
  // need memory, even the one for the existing key 5. Its old value must survive the failure.
  for (int i = 0; i < 10; i++) m.put(std::to_string(i).c_str(), &value);
  AllocSpy spy;
  for (int succeeding : {0, 1}) {  // the key array, then the value array fails
    spy.fail(succeeding);
    EXPECT_EQ(m.put("new", &value), 9);
    EXPECT_EQ(m.put("5", nullptr), 9);
  }
  spy.allowAll();
  EXPECT_EQ(m.size(), 10);
  EXPECT_EQ(m.get("5"), &value);
  EXPECT_FALSE(m.contains("new"));
}

TEST(KeyMap, NumberKeysSortByNumberBeforeTexts) {
  // Room for the leading byte 1, sixteen hex digits and the closing zero.
  char key[18];
  makeNumKey(255, key);
  // The literal is split after the escape, since the digits that follow would otherwise be read as
  // part of it. The fixed width makes text order equal number order: 255 ends in 00FF and sorts
  // before 256, which ends in 0100.
  EXPECT_EQ(std::string(key), std::string("\x01" "00000000000000FF"));
  EXPECT_EQ(parseHex64("00000000000000FF"), 255u);
  EXPECT_EQ(parseHex64("FFFFFFFFFFFFFFFF"), UINT64_MAX);
  // Both letter cases count as digits and reading stops at the Z, so 1 * 16 + 10 gives 26.
  EXPECT_EQ(parseHex64("1aZ"), 26u);

  KeyMap m;
  int v[5];
  m.put("apple", &v[0]);
  m.putNum(256, &v[1]);
  m.putNum(255, &v[2]);
  m.putNum(int64_t(1) << 40, &v[3]);
  m.putNum(0, &v[4]);
  std::vector<int64_t> numbers;
  for (int32_t i = 0; i < 4; i++) {
    int64_t n = -1;
    m.entryAtNum(i, &n);
    numbers.push_back(n);
  }
  EXPECT_EQ(numbers, (std::vector<int64_t>{0, 255, 256, int64_t(1) << 40}));
  EXPECT_EQ(m.getNum(255), &v[2]);
  EXPECT_TRUE(m.containsNum(256));
  // key still holds the text form of 255, so the plain search and getNum reach the same entry.
  EXPECT_EQ(m.get(key), &v[2]);

  MessageCapture capture;
  int64_t n = -1;
  // The leading byte 1 sorts the four numbers before apple, which is therefore at position 4. Its
  // value is still returned, but the number is set to 0 and a message is given.
  EXPECT_EQ(m.entryAtNum(4, &n), &v[0]);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(capture.texts(), std::vector<std::string>{"wrong keymap key for index 4"});

  EXPECT_EQ(m.removeNum(255), 0);
  EXPECT_EQ(m.removeNum(255), 1);
  EXPECT_EQ(m.getNum(255), nullptr);
  EXPECT_EQ(m.size(), 4);
}

TEST(StringMap, OwnsCopiesOfItsTexts) {
  StringMap m;
  char text[] = "first";
  EXPECT_EQ(m.put("k", text), 0);
  // Changing the caller's buffer must not reach the map, which is what shows that put took a copy.
  text[0] = 'X';
  EXPECT_STREQ(m.get("k", "none"), "first");
  EXPECT_EQ(m.put("k", "second"), 0);  // frees the first copy
  EXPECT_STREQ(m.get("k", "none"), "second");
  EXPECT_EQ(m.size(), 1);
  // A null text makes a real entry that counts in size, yet get answers with the default just as
  // for an absent key.
  EXPECT_EQ(m.put("nothing", nullptr), 0);
  EXPECT_STREQ(m.get("nothing", "default"), "default");
  EXPECT_STREQ(m.get("absent", "default"), "default");
  EXPECT_EQ(m.get("absent", nullptr), nullptr);
  const char *key = nullptr;
  EXPECT_STREQ(m.entryAt(0, &key), "second");
  EXPECT_STREQ(key, "k");
  EXPECT_EQ(m.remove("k"), 0);
  EXPECT_EQ(m.remove("k"), 1);
  EXPECT_EQ(m.size(), 1);

  AllocSpy spy;
  spy.fail();
  // When the copy cannot be made, the entry stays as it was, with its null text, so the last get
  // still falls back to the default.
  EXPECT_EQ(m.put("nothing", "x"), 9);
  spy.allowAll();
  EXPECT_EQ(m.size(), 1);
  EXPECT_STREQ(m.get("nothing", "still null"), "still null");
}

TEST(StringMap, NumberKeysAreSixteenDigits) {
  StringMap m;
  m.putNum(300, "c");
  m.putNum(100, "a");
  m.putNum(200, "b");
  const char *key = nullptr;
  m.entryAt(0, &key);
  // 100 is 64 in hex. Here the key has no leading byte 1, unlike the number keys of KeyMap.
  EXPECT_STREQ(key, "0000000000000064");
  std::string order;
  std::vector<int64_t> numbers;
  for (int32_t i = 0; i < m.size(); i++) {
    int64_t n = 0;
    order += m.entryAtNum(i, &n);
    numbers.push_back(n);
  }
  EXPECT_EQ(order, "abc");
  EXPECT_EQ(numbers, (std::vector<int64_t>{100, 200, 300}));
  EXPECT_STREQ(m.getNum(200), "b");

  // The oldest entry leaves, so entry 0 is then the next oldest.
  EXPECT_EQ(m.removeNum(100), 0);
  EXPECT_EQ(m.getNum(100), nullptr);
  EXPECT_EQ(m.size(), 2);
  int64_t n = 0;
  EXPECT_STREQ(m.entryAtNum(0, &n), "b");
  EXPECT_EQ(n, 200);
  EXPECT_EQ(m.removeNum(100), 1);
}

TEST(AttrTextMap, KeepsTextAndAttributesTogether) {
  char *block = AttrTextMap::makeBlock("ab", "rg");
  ASSERT_NE(block, nullptr);
  // The block is the text, a zero, the attributes, a zero and the end mark 0xFF. The length 7 is
  // given because the zeros would otherwise end the comparison early.
  EXPECT_EQ(std::string(block, 7), std::string("ab\0rg\0\xff", 7));
  const char *attr = nullptr;
  EXPECT_EQ(AttrTextMap::splitBlock(block, &attr), 0);
  EXPECT_STREQ(attr, "rg");
  // A block from makeBlock belongs to the caller, and splitBlock just points into it, so attr must
  // not be used after this.
  free(block);

  AttrTextMap m;
  ASSERT_EQ(m.put("line", "hello", "rrggb"), 0);
  ASSERT_EQ(m.put("line", "hi", "bb"), 0);
  ASSERT_EQ(m.putNum(7, "seven", "     "), 0);
  EXPECT_EQ(m.size(), 2);
  EXPECT_STREQ(m.get("line", &attr), "hi");
  EXPECT_STREQ(attr, "bb");
  EXPECT_STREQ(m.getNum(7, &attr), "seven");
  EXPECT_STREQ(attr, "     ");
  const char *key = nullptr;
  // The number key starts with a zero digit, which sorts before the l of line.
  EXPECT_STREQ(m.entryAt(0, &key, &attr), "seven");
  EXPECT_STREQ(key, "0000000000000007");
  int64_t n = 0;
  EXPECT_STREQ(m.entryAtNum(0, &n, &attr), "seven");
  EXPECT_EQ(n, 7);
  EXPECT_EQ(m.get("absent", &attr), nullptr);
  EXPECT_EQ(attr, nullptr);
  EXPECT_EQ(m.remove("line"), 0);
  EXPECT_EQ(m.size(), 1);
}

TEST(AttrTextMap, DamagedBlockIsReported) {
  // The end mark is 1 here and not 0xFF, which is how splitBlock notices the damage. It then
  // returns 9 and clears attr.
  char block[] = "text\0attr\0\x01";
  MessageCapture capture;
  const char *attr = "unset";
  EXPECT_EQ(AttrTextMap::splitBlock(block, &attr), 9);
  EXPECT_EQ(attr, nullptr);
  char address[40];
  // The message contains the address, so the expected text is built with the same pointer format.
  snprintf(address, sizeof address, "%p", static_cast<const void *>(block));
  EXPECT_EQ(capture.texts(), std::vector<std::string>{std::string("color string failure, ") +
                                                      address + " \"text\" \"text\" \"attr\""});
}

}  // namespace
