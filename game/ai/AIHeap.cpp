/*
 * Keeps a binary min-heap in a fixed array, where the children of entry i stand at 2i + 1 and 2i +
 * 2. Pushes and lowered priorities travel towards the root, and a pop refills the root and sinks
 * it.
 */
#include "ai/AIHeap.h"

#include <cstring>

void AIHeap::clear() {
  std::memset(m_Entries, 0, sizeof(m_Entries));
  m_uCount = 0;
}

void AIHeap::SiftUp(uint32_t index) {
  while (index > 0) {
    const uint32_t parent = (index - 1) / 2;
    // Equal priorities move up: of equal ones the later comes out first.
    if (m_Entries[parent].m_uPriority < m_Entries[index].m_uPriority) break;
    const Entry t = m_Entries[parent];
    m_Entries[parent] = m_Entries[index];
    m_Entries[index] = t;
    index = parent;
  }
}

void AIHeap::SiftDown(uint32_t index) {
  for (;;) {
    const uint32_t left = 2 * index + 1;
    const uint32_t right = left + 1;
    uint32_t choice = index;
    if (left < m_uCount && m_Entries[left].m_uPriority <= m_Entries[choice].m_uPriority) choice = left;
    // Compared with the choice so far, so the smaller child wins and a tie goes to the right one:
    // under a root of 7, children 4 and 4 bring up the right.
    if (right < m_uCount && m_Entries[right].m_uPriority <= m_Entries[choice].m_uPriority) choice = right;
    if (choice == index) return;
    const Entry t = m_Entries[choice];
    m_Entries[choice] = m_Entries[index];
    m_Entries[index] = t;
    index = choice;
  }
}

void AIHeap::push(uint32_t item, uint32_t priority) {
  if (m_uCount >= kMaxEntries) return;
  m_Entries[m_uCount] = Entry{priority, item};
  SiftUp(m_uCount++);
}

uint32_t AIHeap::pop() {
  if (m_uCount == 0) return kNoItem;
  const uint32_t item = m_Entries[0].m_uItem;
  // With one entry left this copies it onto itself, and the count of 0 stops the sift at once.
  m_Entries[0] = m_Entries[--m_uCount];
  SiftDown(0);
  return item;
}

// Finds the item by linear scan and changes the first match only. The entry is never sifted down,
// so the new priority must not exceed the old one.
void AIHeap::adjust(uint32_t item, uint32_t priority) {
  for (uint32_t i = 0; i < m_uCount; ++i)
    if (m_Entries[i].m_uItem == item) {
      m_Entries[i].m_uPriority = priority;
      SiftUp(i);
      return;
    }
}
