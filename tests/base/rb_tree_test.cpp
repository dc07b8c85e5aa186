/*
 * Checks a map from strings to integers and the red-black tree it is built on. Some tests use only
 * the map's calls; others hold a bare tree, whose nodes, colours and parent links they can
 * inspect. The random test sends the same operations to both and to a std::map ordered by KeyLess,
 * a separate statement of the key order, and compares the results. Helpers make allocations fail
 * and collect messages, to show that a failure comes back as a status and leaves the map usable.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/rb_tree.h"
#include "table_test_support.h"

using tabletest::AllocSpy;
using tabletest::MessageCapture;

namespace {

struct Entry {
  std::string key;
  int32_t value;
  // Lets EXPECT_EQ compare whole vectors of entries.
  bool operator==(const Entry &o) const { return key == o.key && value == o.value; }
};

void collect(const char *key, int32_t value, void *context, RBNode *) {
  // The context has to be the vector that entries passes to forEach; nothing checks the cast.
  static_cast<std::vector<Entry> *>(context)->push_back({key, value});
}

std::vector<Entry> entries(StringTreeMap &map) {
  std::vector<Entry> out;
  map.forEach(collect, &out);
  return out;
}

std::vector<std::string> keys(StringTreeMap &map) {
  std::vector<std::string> out;
  for (const Entry &e : entries(map)) out.push_back(e.key);
  return out;
}

// A tree of its own, so the tests can look at nodes; freed at the end of the scope.
struct Tree {
  explicit Tree(int32_t caseFlag) : t(newRBTree(caseFlag, compareKeys, freeKey, keepValue)) {}
  // Also runs when a failed ASSERT leaves the test early, so the nodes are still freed.
  ~Tree() { rbDestroy(t); }
  RBTree *t;
};

// Black height of the subtree, checking parent links, colours and stored prefixes on the way.
int blackHeight(RBTree *t, RBNode *n, RBNode *parent) {
  // The shared nil node stands for every missing child and counts as one black node, which ends
  // the recursion.
  if (n == t->nil) return 1;
  EXPECT_EQ(n->parent, parent);
  EXPECT_EQ(n->prefix, keyPrefix(n->key, t->caseFlag)) << n->key;
  if (n->red) {
    EXPECT_FALSE(n->left->red) << n->key;
    EXPECT_FALSE(n->right->red) << n->key;
  }
  int left = blackHeight(t, n->left, n);
  int right = blackHeight(t, n->right, n);
  EXPECT_EQ(left, right) << "unbalanced at " << n->key;
  // Both sides are equal if the check above held, so either will do. A red node adds nothing to
  // the height.
  return left + (n->red ? 0 : 1);
}

void expectValidTree(RBTree *t) {
  EXPECT_FALSE(t->nil->red);
  EXPECT_FALSE(t->root->red);
  // The root is a sentinel without a key. The real tree hangs on its left side, so that is the
  // node which must be black and whose parent is the sentinel.
  EXPECT_EQ(t->root->key, nullptr);
  EXPECT_FALSE(t->root->left->red);
  blackHeight(t, t->root->left, t->root);
}

// The tree's order: bytes unsigned, A-Z folded without case.
struct KeyLess {
  bool noCase;
  static unsigned char fold(unsigned char c, bool noCase) {
    return (noCase && c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
  }
  bool operator()(const std::string &a, const std::string &b) const {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
      // Where char is signed, bytes from 0x80 up would be negative and sort before the letters,
      // hence the casts.
      unsigned char x = fold(static_cast<unsigned char>(a[i]), noCase);
      unsigned char y = fold(static_cast<unsigned char>(b[i]), noCase);
      if (x != y) return x < y;
    }
    // When one key is the beginning of the other, the shorter comes first, as "abc" before
    // "abcdx".
    return a.size() < b.size();
  }
};

TEST(StringTreeMap, PutCountsRepeatedKeys) {
  StringTreeMap map;
  EXPECT_EQ(map.put("Apple", 5), 0);
  // A repeated put ignores the value passed and adds 1 to the stored one, so 5 becomes 6 and the 9
  // is lost.
  EXPECT_EQ(map.put("Apple", 9), 1);
  EXPECT_EQ(map.get("Apple"), 6);
  EXPECT_TRUE(map.contains("Apple"));
  EXPECT_FALSE(map.contains("apple"));
  // A missing key reads as 0, just like a stored 0; contains tells the two apart.
  EXPECT_EQ(map.get("Pear"), 0);
  EXPECT_EQ(map.size(), 1);
}

TEST(StringTreeMap, CaseFlagDecidesWhetherKeysDifferInCase) {
  struct Case { int flag; std::vector<std::string> order; int32_t apple; };
  // With case, keys sort by byte, so capitals come first. Without it, the three spellings share
  // one entry that keeps the first spelling, and the two repeats raise its value from 1 to 3.
  const Case cases[] = {
      {1, {"APPLE", "Apple", "apple", "b"}, 1},
      {0, {"apple", "b"}, 3},
  };
  for (const Case &c : cases) {
    StringTreeMap map;
    map.setCaseSensitive(c.flag);
    for (const char *k : {"apple", "b", "APPLE", "Apple"}) map.put(k, 1);
    EXPECT_EQ(keys(map), c.order) << "flag " << c.flag;
    EXPECT_EQ(map.get("aPPle"), c.flag ? 0 : 3);
    EXPECT_EQ(map.get("apple"), c.apple);
  }
  // reset makes the map case-sensitive again.
  StringTreeMap map;
  map.setCaseSensitive(0);
  map.put("a", 1);
  map.reset();
  map.put("a", 1);
  map.put("A", 1);
  EXPECT_EQ(map.size(), 2);
}

TEST(StringTreeMap, PrefixOrderAgreesWithTheFullComparison) {
  // The first four bytes are packed with the first one highest and zeros for missing ones, so
  // comparing two prefixes as numbers agrees with comparing the bytes. With flag 0 the letters are
  // folded first: "AB" gives 0x61620000, not 0x41420000.
  EXPECT_EQ(keyPrefix("abcdef", 1), 0x61626364u);
  EXPECT_EQ(keyPrefix("AB", 0), 0x61620000u);
  EXPECT_EQ(keyPrefix("AB", 1), 0x41420000u);
  EXPECT_EQ(keyPrefix("\xff\x80", 1), 0xff800000u);
  EXPECT_EQ(keyPrefix("", 1), 0u);

  // "abcdx" and "abcdy" have equal prefixes, so the full comparison must decide. Folding covers
  // A-Z only, which keeps 0xE4 and 0xC4 apart without case too. No two keys coincide under either
  // flag; if they did, the repeated put would turn a 7 into an 8.
  const std::vector<std::string> high = {"\xe4pfel", "\xc4PFEL", "\x80\x81\x82\x83x", "abcdy",
                                         "abcdx", "abc", "abc\xe9", "ABCD", "z"};
  for (int flag : {0, 1}) {
    StringTreeMap map;
    map.setCaseSensitive(flag);
    for (const std::string &k : high) map.put(k.c_str(), 7);
    for (const std::string &k : high) {
      EXPECT_EQ(map.get(k.c_str()), 7) << "flag " << flag << " key " << k;
    }
    // KeyLess takes the opposite sense: it wants true for ignoring case, which is flag 0.
    std::map<std::string, int, KeyLess> ref{KeyLess{flag == 0}};
    for (const std::string &k : high) ref[k] = 0;
    std::vector<std::string> expected;
    for (auto &kv : ref) expected.push_back(kv.first);
    EXPECT_EQ(keys(map), expected) << "flag " << flag;
  }
}

TEST(StringTreeMap, ShortKeysLiveInTheNode) {
  Tree tree(1);
  // 17 characters is the longest key these nodes hold themselves; with 18 the key lies outside the
  // node.
  const std::string k17(17, 'k'), k18(18, 'k');
  int status = -1;
  RBNode *a = rbInsert(tree.t, k17.c_str(), 1, &status);
  EXPECT_EQ(status, 0);
  RBNode *b = rbInsert(tree.t, k18.c_str(), 2, &status);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->key, a->inlineKey);
  EXPECT_NE(b->key, b->inlineKey);
  EXPECT_EQ(rbFind(tree.t, k17.c_str()), a);
  EXPECT_EQ(rbFind(tree.t, k18.c_str()), b);
  // For a known key rbInsert returns null and sets the status to 1. As with put, the 5 is ignored
  // and the value goes from 2 to 3.
  EXPECT_EQ(rbInsert(tree.t, k18.c_str(), 5, &status), nullptr);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(b->value, 3);
  // Deleting a node with two children moves its successor, inline key and all.
  RBNode *c = rbInsert(tree.t, "a", 3);
  RBNode *d = rbInsert(tree.t, "zzzzzzzzzzzzzzzzzzzzzzzz", 4);
  ASSERT_TRUE(c && d);
  RBNode *top = tree.t->root->left;
  ASSERT_NE(top->left, tree.t->nil);
  ASSERT_NE(top->right, tree.t->nil);
  // Copied beforehand, because the node and its inline key must not be read after the deletion.
  std::string topKey = top->key;
  EXPECT_EQ(RBDelete(tree.t, top), 0);
  EXPECT_EQ(rbFind(tree.t, topKey.c_str()), nullptr);
  for (const std::string &k : {k17, k18, std::string("a"), std::string(24, 'z')}) {
    if (k == topKey) continue;
    // Nodes are looked up again by key, since the pointers taken earlier may no longer hold the
    // same entries after the deletion.
    RBNode *n = rbFind(tree.t, k.c_str());
    ASSERT_NE(n, nullptr) << k;
    EXPECT_EQ(n->key, k);
  }
  expectValidTree(tree.t);
}

TEST(StringTreeMap, WalksInOrderBothWays) {
  Tree tree(1);
  for (const char *k : {"m", "c", "x", "a", "e", "q", "zz"}) rbInsert(tree.t, k, 0);
  RBNode *n = rbFind(tree.t, "a");
  std::string forward;
  // Stepping past either end gives the nil node, not a null pointer, so loops must compare with
  // nil.
  for (; n != tree.t->nil; n = rbSuccessor(tree.t, n)) forward += n->key;
  EXPECT_EQ(forward, "acemqxzz");
  std::string backward;
  for (n = rbFind(tree.t, "zz"); n != tree.t->nil; n = rbPredecessor(tree.t, n)) backward += n->key;
  EXPECT_EQ(backward, "zzxqmeca");
}

// Many puts and removes against a reference map; the tree stays a valid red-black tree.
TEST(StringTreeMap, RandomPutsAndRemovesKeepTheTreeValid) {
  for (int flag : {1, 0}) {
    StringTreeMap map;
    map.setCaseSensitive(flag);
    Tree tree(flag);
    std::map<std::string, int32_t, KeyLess> ref{KeyLess{flag == 0}};
    uint32_t seed = 12345;
    auto rnd = [&seed](uint32_t n) {
      // The fixed seed makes each run repeat the same steps. The low bits of such a generator
      // follow short cycles, so the lowest eight are dropped.
      seed = seed * 1103515245u + 12345u;
      return (seed >> 8) % n;
    };
    // The literal is split because "\xff01" would be read as one long hex escape. Thirteen
    // characters and keys of one to six make repeated keys and hits on removal frequent.
    const char alphabet[] = "aAbBzZ\x7f\x80\xe4\xc4\xff" "01";
    for (int step = 0; step < 4000; step++) {
      std::string key;
      size_t len = 1 + rnd(6);
      // The 1 taken off leaves out the terminator, so no key contains a zero byte.
      for (size_t i = 0; i < len; i++) key += alphabet[rnd(sizeof alphabet - 1)];
      if (rnd(3) == 0) {
        auto it = ref.find(key);
        // remove gives 1 for a key that is not there and 0 for one it took out.
        EXPECT_EQ(map.remove(key.c_str()), it == ref.end() ? 1 : 0) << key;
        RBNode *node = rbFind(tree.t, key.c_str());
        EXPECT_EQ(node != nullptr, it != ref.end());
        if (node) {
          EXPECT_EQ(RBDelete(tree.t, node), 0);
        }
        if (it != ref.end()) ref.erase(it);
      } else {
        auto it = ref.find(key);
        int32_t v = static_cast<int32_t>(step);
        EXPECT_EQ(map.put(key.c_str(), v), it == ref.end() ? 0 : 1) << key;
        rbInsert(tree.t, key.c_str(), v);
        // Mirrors the tree's rule: a new key stores the value, a known one only counts up.
        if (it == ref.end()) ref[key] = v;
        else it->second++;
      }
      if (step % 500 == 0) expectValidTree(tree.t);
    }
    expectValidTree(tree.t);
    std::vector<Entry> expected;
    for (auto &kv : ref) expected.push_back({kv.first, kv.second});
    EXPECT_EQ(entries(map), expected);
    // Built after the last change, so that positions follow the sorted order of the reference map.
    ASSERT_EQ(map.buildIndex(), 0);
    ASSERT_EQ(map.size(), static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < map.size(); i++) {
      const char *key = nullptr;
      EXPECT_EQ(map.getByIndex(i, &key), expected[i].value);
      EXPECT_EQ(key, expected[i].key);
    }
    // Remove everything; the empty map takes new keys.
    for (const Entry &e : expected) EXPECT_EQ(map.remove(e.key.c_str()), 0);
    EXPECT_EQ(map.size(), 0);
    EXPECT_EQ(map.put("again", 2), 0);
    EXPECT_EQ(keys(map), std::vector<std::string>{"again"});
  }
}

TEST(StringTreeMap, PositionalAccessNeedsABuiltIndex) {
  StringTreeMap map;
  for (const char *k : {"delta", "alpha", "charlie", "bravo"}) map.put(k, static_cast<int32_t>(k[0]));
  MessageCapture capture;
  const char *key = "unset";
  // Without an index the call gives 0, reports a message and leaves the caller's key pointer
  // alone.
  EXPECT_EQ(map.getByIndex(0, &key), 0);
  EXPECT_STREQ(key, "unset");
  EXPECT_EQ(map.size(), 4);
  ASSERT_EQ(map.buildIndex(), 0);
  EXPECT_EQ(map.getByIndex(-1), 0);
  EXPECT_EQ(map.getByIndex(4), 0);
  EXPECT_EQ(map.getByIndex(2, &key), 'c');
  EXPECT_STREQ(key, "charlie");
  // The index shows the tree at build time; a removal drops it, since it would point at the
  // freed node.
  map.put("echo", 1);
  // The tree now has five keys, but while an index exists size still gives the four it was built
  // with.
  EXPECT_EQ(map.size(), 4);
  EXPECT_EQ(map.remove("echo"), 0);
  EXPECT_EQ(map.getByIndex(0), 0);
  // One message for each failed access, in order: no index yet, position -1, position 4, and the
  // index dropped by the removal.
  EXPECT_EQ(capture.texts(), (std::vector<std::string>{"internal #77290735", "internal #77290736",
                                                       "internal #77290736", "internal #77290735"}));
  EXPECT_EQ(map.remove("zulu"), 1);
  EXPECT_EQ(map.size(), 4);
}

TEST(StringTreeMap, OutOfMemoryIsReportedAndFailsThePut) {
  StringTreeMap map;
  // Put in before any allocation is made to fail, so the tree and one node already exist.
  map.put("kept", 1);
  {
    MessageCapture capture;
    AllocSpy spy;
    spy.fail();
    EXPECT_EQ(map.put("new", 1), 9);
    // The node is allocated, the copy of a long key is not.
    spy.fail(1);
    EXPECT_EQ(map.put("a-key-too-long-for-the-node", 1), 9);
    spy.fail();
    EXPECT_EQ(map.buildIndex(), 9);
    EXPECT_EQ(map.put("kept", 1), 1);  // needs no memory
    spy.allowAll();
    // The failed build left no index behind, so the access is refused as if none had been asked
    // for.
    EXPECT_EQ(map.getByIndex(0), 0);
    const std::string oom = "memory overflow: malloc failed in SafeMalloc.";
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{oom, oom, oom, "internal #77290735"}));
  }
  // The failed puts left no half-made entry behind. The value below is 2 because the put of a
  // known key still counted.
  EXPECT_EQ(keys(map), std::vector<std::string>{"kept"});
  EXPECT_EQ(map.get("kept"), 2);

  // A map whose tree could not be made acts empty and gets its tree with the next put.
  AllocSpy spy;
  // Has to come before the map is constructed, so that making its tree already fails.
  spy.fail();
  {
    MessageCapture capture;
    StringTreeMap broken;
    EXPECT_EQ(broken.put("x", 1), 9);
    EXPECT_EQ(broken.get("x"), 0);
    EXPECT_EQ(broken.remove("x"), 1);
    EXPECT_EQ(broken.size(), 0);
    spy.allowAll();
    EXPECT_EQ(broken.put("x", 1), 0);
    EXPECT_EQ(broken.get("x"), 1);
  }
}

TEST(StringTreeMap, FailedChecksAreReportedNotFatal) {
  MessageCapture capture;
  // The condition is handed back, so after a failed check the program goes on and the caller can
  // decide what to do.
  EXPECT_TRUE(rbAssert(true, "fine"));
  EXPECT_FALSE(rbAssert(false, "nil not red in LeftRotate"));
  Tree tree(1);
  // The nil node is no entry. The request is reported and answered with 9 instead of 0.
  EXPECT_EQ(RBDelete(tree.t, tree.t->nil), 9);
  EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                 "int. #1120901 Assertion Failed: nil not red in LeftRotate",
                                 "int. #1120901 Assertion Failed: no tree node in RBDelete"}));
}

}  // namespace
