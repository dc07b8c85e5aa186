/*
 * Checks a doubly linked list whose nodes are supplied by the caller, so linking and unlinking
 * never allocates or frees. The tests add and remove nodes at the front, in the middle and at the
 * end, and a helper walks forward to turn the list into a short text while it checks each back
 * link.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/linked_list.h"

namespace {

// The data of each node front to back, checking the back links on the way.
std::string order(const LinkedList &list) {
  std::string out;
  const ListNode *prev = nullptr;
  for (const ListNode *n = list.next(); n; n = n->next()) {
    EXPECT_EQ(n->prevNode, prev);
    out += *static_cast<const char *>(n->data);
    prev = n;
  }
  // The walk must end at the node that last points to; for an empty list both are null.
  EXPECT_EQ(list.last, prev);
  return out;
}

struct Fixture {
  char names[4] = {'a', 'b', 'c', 'd'};
  ListNode a{&names[0]}, b{&names[1]}, c{&names[2]}, d{&names[3]};
  LinkedList list;
};

TEST(LinkedList, AppendInsertFrontAndAfterKeepOrderAndLinks) {
  Fixture f;
  EXPECT_EQ(f.list.next(), nullptr);
  f.list.append(&f.b);
  EXPECT_EQ(f.list.first, &f.b);
  EXPECT_EQ(f.list.last, &f.b);
  EXPECT_EQ(f.list.insertFront(&f.a), &f.a);
  f.list.append(&f.d);
  // d already follows b, so c has to be linked on both sides.
  f.list.insertAfter(&f.b, &f.c);
  EXPECT_EQ(order(f.list), "abcd");

  LinkedList other;
  ListNode only;
  EXPECT_EQ(only.data, nullptr);
  other.insertFront(&only);
  EXPECT_EQ(other.first, &only);
  EXPECT_EQ(other.last, &only);
  ListNode tail;
  // Inserting after the end node has to move last as well.
  other.insertAfter(&only, &tail);
  EXPECT_EQ(other.last, &tail);
  EXPECT_EQ(tail.prevNode, &only);
}

TEST(LinkedList, RemoveRelinksNeighboursAndEnds) {
  struct Case { const char *removed; const char *left; };
  const Case cases[] = {{"a", "bcd"}, {"d", "abc"}, {"b", "acd"}, {"ad", "bc"}, {"abcd", ""}};
  for (const Case &c : cases) {
    Fixture f;
    ListNode *byName[] = {&f.a, &f.b, &f.c, &f.d};
    for (ListNode *n : byName) f.list.append(n);
    // The nodes are taken out one by one in the order of the text, so "abcd" also covers the step
    // to an empty list.
    for (const char *p = c.removed; *p; p++) {
      ListNode *n = byName[*p - 'a'];
      f.list.remove(n);
      // A removed node keeps no link to its old neighbours.
      EXPECT_EQ(n->nextNode, nullptr);
      EXPECT_EQ(n->prevNode, nullptr);
    }
    EXPECT_EQ(order(f.list), c.left) << "removed " << c.removed;
    EXPECT_EQ(f.list.first == nullptr, f.list.last == nullptr);
    if (f.list.first) {
      EXPECT_EQ(f.list.first->prevNode, nullptr);
      EXPECT_EQ(f.list.last->nextNode, nullptr);
    }
  }
}

TEST(LinkedList, ClearLeavesTheNodesAlone) {
  Fixture f;
  f.list.append(&f.a);
  f.list.append(&f.b);
  f.list.clear();
  EXPECT_EQ(f.list.first, nullptr);
  EXPECT_EQ(f.list.last, nullptr);
  // clear just empties the two ends of the list, so a and b still point at each other.
  EXPECT_EQ(f.a.nextNode, &f.b);
  EXPECT_EQ(f.b.prevNode, &f.a);
  // The nodes can go into a list again.
  f.list.append(&f.b);
  EXPECT_EQ(order(f.list), "b");
}

}  // namespace
