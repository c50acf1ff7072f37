#pragma once
// An ordered list of owned object pointers: a circular doubly linked list
// with a sentinel. Elements go in as they are and are released through the
// list's release operation (their destroy, unless the list says otherwise).
#include <cstddef>
#include <new>

#include "common/pmc_result.h"

template <typename T>
class PmcPointerList {
  struct Node {
    Node* prev;
    Node* next;
    T* element;
  };

 public:
  using Release = void (*)(T*);
  struct Iterator {
    Node* node;
  };

  explicit PmcPointerList(Release release = &DestroyElement) : release_(release) {
    sentinel_.prev = sentinel_.next = &sentinel_;
    sentinel_.element = nullptr;
  }
  ~PmcPointerList() { Clear(); }
  PmcPointerList(const PmcPointerList&) = delete;
  PmcPointerList& operator=(const PmcPointerList&) = delete;

  int PushFront(T* element) { return InsertAfter(&sentinel_, element); }
  int PushBack(T* element) { return InsertAfter(sentinel_.prev, element); }
  void PopFront() {
    if (count_) ReleaseNode(sentinel_.next);
  }
  void PopBack() {
    if (count_) ReleaseNode(sentinel_.prev);
  }
  void Clear() {
    while (count_) PopFront();
  }
  size_t Count() const { return count_; }
  Iterator* CreateIterator(int* result) {
    auto* it = new (std::nothrow) Iterator{sentinel_.next};
    PmcSetResult(result, it ? 0 : kPmcNoMemory);
    return it;
  }
  void IteratorToFirst(Iterator* it) const {
    if (it) it->node = sentinel_.next;
  }
  static void ReleaseIterator(Iterator* it) { delete it; }
  T* ElementAt(const Iterator* it) const { return it && it->node != &sentinel_ ? it->node->element : nullptr; }
  void Advance(Iterator* it) const {
    if (it && it->node != &sentinel_) it->node = it->node->next;
  }
  // Unlinks the node; the element stays alive and is the caller's.
  void EraseAt(Iterator* it) {
    if (!it || it->node == &sentinel_) return;
    Node* node = it->node;
    it->node = node->next;
    Unlink(node);
    delete node;
  }
  PmcPointerList* Base() { return this; }
  void Destroy() { delete this; }

  static void DestroyElement(T* element) { PmcDisposer()(element); }
  static void KeepElement(T*) {}

 private:
  int InsertAfter(Node* at, T* element) {
    if (!element) return kPmcBadArgument;
    auto* node = new (std::nothrow) Node{at, at->next, element};
    if (!node) return kPmcNoMemory;
    at->next->prev = node;
    at->next = node;
    ++count_;
    return 0;
  }
  void Unlink(Node* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
    --count_;
  }
  void ReleaseNode(Node* node) {
    Unlink(node);
    T* element = node->element;
    delete node;
    release_(element);
  }

  Node sentinel_;
  size_t count_ = 0;
  Release release_;
};
