/*
 * Keeps text keys in sorted order in a red-black tree, with StringTreeMap as the owner that
 * creates the tree on demand and adds numbered access. An insertion descends by prefix and full
 * key, links the new node, then recolours and rotates upwards; a deletion unlinks a node with at
 * most one child and repairs the black heights the same way. Two sentinel nodes, root above the
 * top and nil below the leaves, stand in for null pointers, so the loops need few special cases.
 * Both must stay black, and stored prefixes must sort as the compare function does. The position
 * index borrows node pointers from the tree and has to be rebuilt after the keys change.
 */
#include "base/rb_tree.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/messages.h"
#include "base/table_alloc.h"

namespace {

// With its terminator such a key takes 18 of the 20 bytes in inlineKey; longer keys get an
// allocation of their own.
constexpr size_t kInlineKeyMax = 17;

// Folds only ASCII capitals, so 'A' (65) becomes 97 while bytes from 128 up stay as they are,
// whatever the locale.
unsigned char foldByte(unsigned char c, int32_t caseFlag) {
  return (caseFlag == 0 && c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

// The value initialisation zeroes each field, so a node starts black. It has no destructor to run,
// so plain free releases it.
RBNode *newNode() {
  void *p = SafeMalloc(sizeof(RBNode));
  return p ? new (p) RBNode() : nullptr;
}

// The pointer itself tells where the key lives, so a node must not be copied or moved to another
// address.
bool isInlineKey(const RBNode *node) { return node->key == node->inlineKey; }

// An inline key goes away with its node; handing it to destroyKey would free an address inside the
// node. The node's own memory is left to the caller.
void destroyNodeContents(RBTree *tree, RBNode *node) {
  if (!isInlineKey(node)) tree->destroyKey(node->key);
  tree->destroyValue(node->value);
}

// Children go first because their pointers are read from the node. The recursion is as deep as the
// tree, which balancing keeps logarithmic.
void destroySubtree(RBTree *tree, RBNode *node) {
  if (node == tree->nil) return;
  destroySubtree(tree, node->left);
  destroySubtree(tree, node->right);
  destroyNodeContents(tree, node);
  free(node);
}

}  // namespace

void *SafeMalloc(size_t size) {
  void *p = tableAlloc(size);
  if (!p) printError("memory overflow: malloc failed in SafeMalloc.\n");
  return p;
}

// Execution continues after a failure; a caller that must stop has to test the result.
bool rbAssert(bool condition, const char *text) {
  if (!condition) printError("int. #1120901 Assertion Failed: %s\n", text);
  return condition;
}

// A partial allocation is undone before returning, so the caller gets a complete empty tree or
// nothing.
RBTree *newRBTree(int32_t caseFlag, RBCompareFn compare, RBKeyDestructor destroyKey,
                  RBValueDestructor destroyValue) {
  RBTree *tree = static_cast<RBTree *>(SafeMalloc(sizeof(RBTree)));
  if (!tree) return nullptr;
  RBNode *nil = newNode();
  RBNode *root = nil ? newNode() : nullptr;
  if (!root) {
    free(nil);
    free(tree);
    return nullptr;
  }
  // nil points to itself, so reading a child, parent or colour through it is valid at the edges of
  // the tree.
  nil->left = nil->right = nil->parent = nil;
  nil->red = 0;
  nil->key = nullptr;
  // The black root sentinel ends the upward loop of rbInsert. Its key is null, so no comparison
  // may reach it; searches start at its left child.
  root->left = root->right = root->parent = nil;
  root->red = 0;
  root->key = nullptr;
  tree->caseFlag = caseFlag;
  tree->compare = compare;
  tree->destroyKey = destroyKey;
  tree->destroyValue = destroyValue;
  tree->root = root;
  tree->nil = nil;
  return tree;
}

// The first byte lands in the highest position, so comparing the numbers orders the keys by their
// first bytes. "ab" gives 0x61620000 and "abc" gives 0x61626300, which puts the shorter key first.
uint32_t keyPrefix(const char *key, int32_t caseFlag) {
  uint32_t prefix = 0;
  int i = 0;
  for (; i < 4 && key[i]; i++) {
    prefix = (prefix << 8) | foldByte(static_cast<unsigned char>(key[i]), caseFlag);
  }
  // Bytes after the end count 0.
  for (; i < 4; i++) prefix <<= 8;
  return prefix;
}

// Lifts x's right child y, which must not be nil, above x. y's left subtree lies between the two
// in key order and therefore becomes x's right one.
void LeftRotate(RBTree *tree, RBNode *x) {
  RBNode *nil = tree->nil;
  RBNode *y = x->right;
  x->right = y->left;
  // nil's parent is left alone here: RBDeleteFixUp may be working on nil and relies on the parent
  // that RBDelete stored in it.
  if (y->left != nil) y->left->parent = x;
  y->parent = x->parent;
  // The top node is the left child of the root sentinel, so this also replaces the top without a
  // special case.
  if (x == x->parent->left) x->parent->left = y;
  else x->parent->right = y;
  y->left = x;
  x->parent = y;
  rbAssert(!nil->red, "nil not red in LeftRotate");
}

// The mirror of LeftRotate: y's left child must not be nil, and its right subtree moves over to y.
void RightRotate(RBTree *tree, RBNode *y) {
  RBNode *nil = tree->nil;
  RBNode *x = y->left;
  y->left = x->right;
  if (x->right != nil) x->right->parent = y;
  x->parent = y->parent;
  if (y == y->parent->left) y->parent->left = x;
  else y->parent->right = x;
  x->right = y;
  y->parent = x;
  rbAssert(!nil->red, "nil not red in RightRotate");
}

// Links a new node without balancing it; rbInsert does that. Status starts at 9, so the failing
// returns, including the one for a null key, need not set it.
RBNode *TreeInsertHelp(RBTree *tree, const char *key, int32_t value, int *status) {
  int dummy;
  if (!status) status = &dummy;
  *status = 9;
  if (!key) return nullptr;
  RBNode *nil = tree->nil;
  uint32_t p = keyPrefix(key, tree->caseFlag);
  RBNode *parent = tree->root;
  RBNode *x = tree->root->left;
  while (x != nil) {
    parent = x;
    if (x->prefix > p) {
      x = x->left;
    } else if (x->prefix < p) {
      x = x->right;
    } else {
      int c = tree->compare(tree, x->key, key);
      if (c == 0) {
        // The value passed in is ignored for a key already present: a stored 5 becomes 6. At
        // INT32_MAX the count stays put instead of overflowing.
        if (x->value < INT32_MAX) x->value++;
        *status = 1;
        return nullptr;
      }
      // The comparison is stored key against new key, so a negative result means the new key
      // belongs to the right.
      x = c < 0 ? x->right : x->left;
    }
  }

  RBNode *z = newNode();
  if (!z) return nullptr;
  size_t len = strlen(key);
  if (len <= kInlineKeyMax) {
    memcpy(z->inlineKey, key, len + 1);
    z->key = z->inlineKey;
  } else {
    z->key = static_cast<char *>(SafeMalloc(len + 1));
    if (!z->key) {
      free(z);
      return nullptr;
    }
    memcpy(z->key, key, len + 1);
  }
  z->prefix = p;
  z->value = value;
  z->left = z->right = nil;
  z->parent = parent;
  // The sentinel is tested first because its key is null. The full comparison must pick the side
  // the prefix walk ended on, which holds as long as both follow the same order.
  if (parent == tree->root || tree->compare(tree, parent->key, key) > 0) parent->left = z;
  else parent->right = z;
  rbAssert(!nil->red, "nil not red in TreeInsertHelp");
  *status = 0;
  return z;
}

RBNode *rbInsert(RBTree *tree, const char *key, int32_t value, int *status) {
  RBNode *x = TreeInsertHelp(tree, key, value, status);
  if (!x) return nullptr;
  RBNode *inserted = x;
  // A red node leaves the black count of its path unchanged; the one rule it can break is that a
  // red node has no red parent.
  x->red = 1;
  while (x->parent->red) {
    // A red parent cannot be the top node, which is black between calls, so the grandparent is a
    // real node.
    RBNode *grand = x->parent->parent;
    if (x->parent == grand->left) {
      RBNode *uncle = grand->right;
      // With a red uncle, recolouring is enough locally, but the grandparent turns red and may now
      // clash with its own parent, so the loop goes on from there.
      if (uncle->red) {
        x->parent->red = 0;
        uncle->red = 0;
        grand->red = 1;
        x = grand;
      } else {
        // An inner child is first turned into an outer one; a single rotation at the grandparent
        // would otherwise keep the two reds adjacent.
        if (x == x->parent->right) {
          x = x->parent;
          LeftRotate(tree, x);
        }
        x->parent->red = 0;
        x->parent->parent->red = 1;
        RightRotate(tree, x->parent->parent);
      }
    } else {
      // Mirror case. Inserting a, b, c in that order arrives here with c under the red b and a
      // black nil as uncle: b turns black, a red, and the left rotation puts b on top.
      RBNode *uncle = grand->left;
      if (uncle->red) {
        x->parent->red = 0;
        uncle->red = 0;
        grand->red = 1;
        x = grand;
      } else {
        if (x == x->parent->left) {
          x = x->parent;
          RightRotate(tree, x);
        }
        x->parent->red = 0;
        x->parent->parent->red = 1;
        LeftRotate(tree, x->parent->parent);
      }
    }
  }
  // Recolouring may have reddened the top node. Blackening it adds one to every path alike.
  tree->root->left->red = 0;
  return inserted;
}

// Compares full keys at each step and does not use the prefix. An absent key gives null, not nil.
RBNode *rbFind(RBTree *tree, const char *key) {
  if (!key) return nullptr;
  RBNode *x = tree->root->left;
  while (x != tree->nil) {
    int c = tree->compare(tree, x->key, key);
    if (c == 0) return x;
    x = c < 0 ? x->right : x->left;
  }
  return nullptr;
}

// Takes the leftmost node of the right subtree, or else climbs until it leaves a left subtree.
// Reaching the root sentinel means x was the last node.
RBNode *rbSuccessor(RBTree *tree, RBNode *x) {
  RBNode *nil = tree->nil;
  RBNode *y = x->right;
  if (y != nil) {
    while (y->left != nil) y = y->left;
    return y;
  }
  y = x->parent;
  while (x == y->right) {
    x = y;
    y = y->parent;
  }
  return y == tree->root ? nil : y;
}

RBNode *rbPredecessor(RBTree *tree, RBNode *x) {
  RBNode *nil = tree->nil;
  RBNode *y = x->left;
  if (y != nil) {
    while (y->right != nil) y = y->right;
    return y;
  }
  y = x->parent;
  while (x == y->left) {
    // The top node is itself a left child of the sentinel, so the climb needs this test to stop
    // there.
    if (y == tree->root) return nil;
    x = y;
    y = y->parent;
  }
  return y;
}

// Called when a black node was removed above x, leaving paths through x one black short. The
// shortage is moved up until a red node can absorb it or rotations settle it. x may be nil, with
// its parent set by RBDelete.
void RBDeleteFixUp(RBTree *tree, RBNode *x) {
  while (!x->red && x != tree->root->left) {
    RBNode *parent = x->parent;
    if (x == parent->left) {
      RBNode *w = parent->right;
      // A red sibling is rotated up so that the cases below can count on a black one.
      if (w->red) {
        w->red = 0;
        parent->red = 1;
        LeftRotate(tree, parent);
        w = parent->right;
      }
      // Reddening the sibling makes both sides equally short, so the shortage passes to the
      // parent; if that is red, the loop ends and the last step blackens it.
      if (!w->right->red && !w->left->red) {
        w->red = 1;
        x = parent;
      } else {
        // If only the near nephew is red, it is rotated to the far side, where the final rotation
        // needs it.
        if (!w->right->red) {
          w->left->red = 0;
          w->red = 1;
          RightRotate(tree, w);
          w = parent->right;
        }
        w->red = parent->red;
        parent->red = 0;
        w->right->red = 0;
        LeftRotate(tree, parent);
        // The black heights are right again; moving x to the top node ends the loop.
        x = tree->root->left;
      }
    } else {
      RBNode *w = parent->left;
      if (w->red) {
        w->red = 0;
        parent->red = 1;
        RightRotate(tree, parent);
        w = parent->left;
      }
      if (!w->right->red && !w->left->red) {
        w->red = 1;
        x = parent;
      } else {
        if (!w->left->red) {
          w->right->red = 0;
          w->red = 1;
          LeftRotate(tree, w);
          w = parent->left;
        }
        w->red = parent->red;
        parent->red = 0;
        w->left->red = 0;
        RightRotate(tree, parent);
        x = tree->root->left;
      }
    }
  }
  x->red = 0;
  rbAssert(!tree->nil->red, "nil not black in RBDeleteFixUp");
}

int RBDelete(RBTree *tree, RBNode *z) {
  RBNode *nil = tree->nil;
  RBNode *root = tree->root;
  if (!z || z == nil || z == root) {
    rbAssert(false, "no tree node in RBDelete");
    return 9;
  }
  // y is the node to unlink. A node with two children is replaced by its successor, which has no
  // left child.
  RBNode *y = (z->left == nil || z->right == nil) ? z : rbSuccessor(tree, z);
  // Checked before anything is unlinked, so a damaged tree is left as it was.
  if (y != z && !rbAssert(y != nil, "y is nil in RBDelete\n")) return 9;
  // The only child of y, or nil. Its parent is set even for nil, since RBDeleteFixUp climbs from
  // there.
  RBNode *x = (y->left == nil) ? y->right : y->left;
  x->parent = y->parent;
  if (x->parent == root) {
    root->left = x;
  } else if (y == y->parent->left) {
    y->parent->left = x;
  } else {
    y->parent->right = x;
  }
  if (y == z) {
    destroyNodeContents(tree, z);
    if (!y->red) RBDeleteFixUp(tree, x);
  } else {
    // The repair runs while z is still linked. It may change z's colour and neighbours, so those
    // are copied to y only afterwards.
    if (!y->red) RBDeleteFixUp(tree, x);
    destroyNodeContents(tree, z);
    // y takes z's place; it keeps its own key, which may live inside it.
    y->left = z->left;
    y->right = z->right;
    y->parent = z->parent;
    y->red = z->red;
    z->left->parent = y;
    z->right->parent = y;
    if (z == z->parent->left) z->parent->left = y;
    else z->parent->right = y;
  }
  free(z);
  rbAssert(!nil->red, "nil not black in RBDelete");
  return 0;
}

// The right child is read after the callback returns, so fn must not remove nodes or otherwise
// reshape the tree.
void rbWalk(RBTree *tree, RBNode *node, RBWalkFn fn, void *context) {
  if (node == tree->nil) return;
  rbWalk(tree, node->left, fn, context);
  fn(node->key, node->value, context, node);
  rbWalk(tree, node->right, fn, context);
}

// The two sentinels hold no key and are freed without the destructors.
void rbDestroy(RBTree *tree) {
  if (!tree) return;
  destroySubtree(tree, tree->root->left);
  free(tree->root);
  free(tree->nil);
  free(tree);
}

// The sign gives the order. With folding, "B" against "a" yields 98 - 97 = 1; equal bytes that are
// both 0 end the loop with 0.
int compareKeys(const RBTree *tree, const char *a, const char *b) {
  if (tree->caseFlag) return strcmp(a, b);
  // Unsigned and folded like keyPrefix, so that prefix order and full order agree.
  const unsigned char *p = reinterpret_cast<const unsigned char *>(a);
  const unsigned char *q = reinterpret_cast<const unsigned char *>(b);
  for (;; p++, q++) {
    int d = foldByte(*p, 0) - foldByte(*q, 0);
    if (d != 0 || *p == 0) return d;
  }
}

void freeKey(char *key) { free(key); }

// Values are plain numbers that own nothing, so there is nothing to release.
void keepValue(int32_t) {}

// ---- StringTreeMap

StringTreeMap::StringTreeMap() { reset(); }

StringTreeMap::~StringTreeMap() {
  rbDestroy(tree);
  free(index);
}

// A count of -1 marks a missing index, while 0 is a valid index over an empty map.
void StringTreeMap::dropIndex() {
  free(index);
  index = nullptr;
  indexCount = -1;
  fillPos = 0;
}

// Allocation is tried again at the next use if an earlier attempt failed.
bool StringTreeMap::haveTree() {
  if (!tree) tree = newRBTree(1, compareKeys, freeKey, keepValue);
  return tree != nullptr;
}

void StringTreeMap::reset() {
  rbDestroy(tree);
  tree = nullptr;
  dropIndex();
  haveTree();
}

// The flag affects both stored prefixes and comparisons, so it has to be set while the map is
// empty.
void StringTreeMap::setCaseSensitive(int flag) {
  if (haveTree()) tree->caseFlag = flag;
}

int StringTreeMap::put(const char *key, int32_t value) {
  if (!haveTree()) return 9;
  int status;
  rbInsert(tree, key, value, &status);
  return status;
}

// An absent key and a stored 0 both give 0; contains tells them apart.
int32_t StringTreeMap::get(const char *key) const {
  if (!tree) return 0;
  RBNode *node = rbFind(tree, key);
  return node ? node->value : 0;
}

bool StringTreeMap::contains(const char *key) const { return tree && rbFind(tree, key); }

int StringTreeMap::remove(const char *key) {
  if (!tree) return 1;
  RBNode *node = rbFind(tree, key);
  if (!node) return 1;
  // The index would keep a pointer to the freed node.
  dropIndex();
  return RBDelete(tree, node) == 0 ? 0 : 9;
}

void StringTreeMap::forEach(RBWalkFn fn, void *context) {
  if (tree) rbWalk(tree, tree->root->left, fn, context);
}

// Does no bounds check: buildIndex sizes the array from a walk over the same tree just before.
void StringTreeMap::appendNode(const char *, int32_t, void *context, RBNode *node) {
  StringTreeMap *map = static_cast<StringTreeMap *>(context);
  map->index[map->fillPos++] = node;
}

namespace {
void countNode(const char *, int32_t, void *context, RBNode *) { ++*static_cast<int32_t *>(context); }
}  // namespace

// Walks the tree twice, first to count and then to fill in key order, so position 0 is the
// smallest key. indexCount is set last, which leaves the map unindexed if the allocation fails.
int StringTreeMap::buildIndex() {
  dropIndex();
  int32_t count = 0;
  forEach(countNode, &count);
  size_t bytes = tableBytes(static_cast<size_t>(count) + 10, sizeof(RBNode *));
  RBNode **array = bytes ? static_cast<RBNode **>(SafeMalloc(bytes)) : nullptr;
  if (!array) return 9;
  index = array;
  fillPos = 0;
  forEach(appendNode, this);
  indexCount = count;
  return 0;
}

int32_t StringTreeMap::getByIndex(int32_t position, const char **key) const {
  if (indexCount < 0) {
    printError("internal #77290735\n");
    return 0;
  }
  if (position < 0 || position >= indexCount) {
    printError("internal #77290736\n");
    return 0;
  }
  // The key still belongs to the node and is valid only until that node is removed or the map is
  // reset.
  if (key) *key = index[position]->key;
  return index[position]->value;
}

// Without an index each call walks the whole tree.
int32_t StringTreeMap::size() {
  if (indexCount >= 0) return indexCount;
  int32_t count = 0;
  forEach(countNode, &count);
  return count;
}
