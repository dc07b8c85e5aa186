#pragma once

// An intrusive doubly linked list: the owner allocates and frees the nodes, the list only links
// them.
struct ListNode {
  explicit ListNode(void *data = nullptr) : data(data) {}
  ~ListNode() {
    nextNode = nullptr;
    prevNode = nullptr;
    data = nullptr;
  }
  ListNode(const ListNode &) = delete;
  ListNode &operator=(const ListNode &) = delete;

  ListNode *next() const { return nextNode; }

  ListNode *nextNode = nullptr;
  ListNode *prevNode = nullptr;
  void *data;
};

class LinkedList {
 public:
  LinkedList() = default;
  // Leaves the nodes as they are; their owner frees them.
  ~LinkedList() { clear(); }
  LinkedList(const LinkedList &) = delete;
  LinkedList &operator=(const LinkedList &) = delete;

  // The front node, so that a walk reads list.next(), node->next(), ...
  ListNode *next() const { return first; }
  void clear() {
    first = nullptr;
    last = nullptr;
  }
  void append(ListNode *node);
  ListNode *insertFront(ListNode *node);
  void insertAfter(ListNode *position, ListNode *node);
  void remove(ListNode *node);

  ListNode *first = nullptr;
  ListNode *last = nullptr;
};
