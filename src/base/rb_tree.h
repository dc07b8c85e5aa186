#pragma once
#include <cstddef>
#include <cstdint>

// A red-black tree over text keys with one 32-bit value each. Insertion mostly compares the
// first four key bytes packed into a number (prefix) and reads the full keys only on a tie.

struct RBTree;

struct RBNode {
  char *key;  // points into inlineKey for keys of at most 17 characters
  uint32_t prefix;
  char inlineKey[20];
  int32_t value;
  int32_t red;
  RBNode *left;
  RBNode *right;
  RBNode *parent;
};

using RBCompareFn = int (*)(const RBTree *tree, const char *a, const char *b);
using RBKeyDestructor = void (*)(char *key);
using RBValueDestructor = void (*)(int32_t value);
using RBWalkFn = void (*)(const char *key, int32_t value, void *context, RBNode *node);

struct RBTree {
  int32_t caseFlag;  // 1: bytes as strcmp; 0: ASCII letters folded
  RBCompareFn compare;
  RBKeyDestructor destroyKey;
  RBValueDestructor destroyValue;
  RBNode *root;  // sentinel; root->left is the real root
  RBNode *nil;   // the common leaf
};

// Allocation of the tree; null after reporting the failure.
void *SafeMalloc(size_t size);
// Logs an internal-check error naming text when condition is false; gives condition.
bool rbAssert(bool condition, const char *text);

// Null when memory runs out.
RBTree *newRBTree(int32_t caseFlag, RBCompareFn compare, RBKeyDestructor destroyKey,
                  RBValueDestructor destroyValue);
uint32_t keyPrefix(const char *key, int32_t caseFlag);
void LeftRotate(RBTree *tree, RBNode *x);
void RightRotate(RBTree *tree, RBNode *x);

// The new node, or null: status (when given) tells 1 for a key that was present (its value went
// up by one) from 9 for an allocation that failed.
RBNode *TreeInsertHelp(RBTree *tree, const char *key, int32_t value, int *status = nullptr);
RBNode *rbInsert(RBTree *tree, const char *key, int32_t value, int *status = nullptr);
RBNode *rbFind(RBTree *tree, const char *key);
// The next or previous node in key order; tree->nil at the end.
RBNode *rbSuccessor(RBTree *tree, RBNode *x);
RBNode *rbPredecessor(RBTree *tree, RBNode *x);
// Removes a node of the tree; 0, or 9 when it is not one.
int RBDelete(RBTree *tree, RBNode *z);
void RBDeleteFixUp(RBTree *tree, RBNode *x);
void rbWalk(RBTree *tree, RBNode *node, RBWalkFn fn, void *context);
void rbDestroy(RBTree *tree);

int compareKeys(const RBTree *tree, const char *a, const char *b);
void freeKey(char *key);
void keepValue(int32_t value);

// A map from texts to 32-bit counts over one tree, with access by position after buildIndex.
class StringTreeMap {
 public:
  StringTreeMap();
  ~StringTreeMap();
  StringTreeMap(const StringTreeMap &) = delete;
  StringTreeMap &operator=(const StringTreeMap &) = delete;

  // Empties the map and makes it case-sensitive again.
  void reset();
  void setCaseSensitive(int flag);
  // 0: new key stored with value; 1: key present, its value went up by one; 9: out of memory.
  int put(const char *key, int32_t value);
  int32_t get(const char *key) const;
  bool contains(const char *key) const;
  // 0 removed, 1 absent. A removal drops the index.
  int remove(const char *key);
  void forEach(RBWalkFn fn, void *context = nullptr);
  // 0, or 9 when the index cannot be allocated (the map then counts as not indexed).
  int buildIndex();
  int32_t getByIndex(int32_t position, const char **key = nullptr) const;
  int32_t size();

 private:
  void dropIndex();
  bool haveTree();
  static void appendNode(const char *key, int32_t value, void *context, RBNode *node);

  RBTree *tree = nullptr;
  int32_t indexCount = -1;
  int32_t fillPos = 0;
  RBNode **index = nullptr;
};
