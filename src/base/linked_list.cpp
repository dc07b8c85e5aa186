/*
 * Relinks the nodes of an intrusive list by pointer changes alone, keeping first and last right
 * when a node enters or leaves at either end.
 */
#include "base/linked_list.h"

void LinkedList::append(ListNode *node) {
  node->nextNode = nullptr;
  node->prevNode = last;
  if (last) last->nextNode = node;
  else first = node;
  last = node;
}

ListNode *LinkedList::insertFront(ListNode *node) {
  node->prevNode = nullptr;
  node->nextNode = first;
  if (first) first->prevNode = node;
  else last = node;
  first = node;
  return node;
}

void LinkedList::insertAfter(ListNode *position, ListNode *node) {
  ListNode *after = position->nextNode;
  node->nextNode = after;
  node->prevNode = position;
  position->nextNode = node;
  if (after) after->prevNode = node;
  else last = node;
}

void LinkedList::remove(ListNode *node) {
  if (node->prevNode) node->prevNode->nextNode = node->nextNode;
  else first = node->nextNode;
  if (node->nextNode) node->nextNode->prevNode = node->prevNode;
  else last = node->prevNode;
  // The cleared links would end a walk at this node, so read next() before removing it.
  node->nextNode = nullptr;
  node->prevNode = nullptr;
}
