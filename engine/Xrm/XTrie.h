// A fixed-size trie mapping resource names to entries that hold their own
// names (T::GetName() returning the name's text). Names are spelt in a
// 37-letter alphabet: letters (either case), digits, and '.', ' ' and '_'
// as one letter; so names that differ only in letter case or among those
// three characters share a path. An entry rests at the shallowest node
// where its path is not shared with another entry and is pushed further
// down when a later name needs that node. Names with any other character,
// or longer than kMaxNameLength, are refused with ZYM_E_INVALIDARG and
// never walk the nodes.
//
// The nodes come from a pool of N, handed out from a stack of free
// indices; the entries are not owned.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "XBase/ZymBase.h"

namespace xtl {

template <class T, unsigned N>
class XTrie {
  static_assert(N > 0 && N < 0xFFFF, "node indices are 16 bits wide, 0xFFFF meaning none");

 public:
  static constexpr unsigned kAlphabetSize = 37;
  static constexpr uint8_t kEndCode = 38;
  static constexpr uint8_t kInvalidCode = 0xFF;
  static constexpr uint16_t kNoNode = 0xFFFF;
  // The longest name: it fits the 256-byte code buffer with its end code.
  static constexpr unsigned kMaxNameLength = 255;
  // FindEntry and RemoveEntry: the name has no entry.
  static constexpr ZRESULT kNotFound = 1;

  struct XTrieNode {
    T* m_pEntry;
    uint16_t m_children[kAlphabetSize];
    uint8_t m_nChildren;
  };

  XTrie() : m_nodes(N), m_freeStack(N) {
    InitialiseAlphabetMap();
    for (unsigned i = 0; i < N; ++i) m_freeStack[i] = (uint16_t)i;
    m_nTop = (int32_t)N - 1;
    m_nRoot = AllocateNode();
    std::printf("Maximum nodes %i", (int)N);
  }
  // Every node but the root must have been given back by then.
  ~XTrie() {
    FreeNode(m_nRoot);
    ZYM_ASSERT(m_nTop == (int32_t)N - 1);
  }
  XTrie(const XTrie&) = delete;
  XTrie& operator=(const XTrie&) = delete;

  // 0 added; 0x80004005 when an entry with the same path already ends
  // there or the nodes it needs are not free; 0x80070057 for a null entry
  // or a name the alphabet cannot spell.
  ZRESULT AddEntry(T* pEntry) {
    if (!pEntry) return ZYM_E_INVALIDARG;
    const char* pName = pEntry->GetName();
    if (!Translate(pName)) return ZYM_E_INVALIDARG;
    if (CountNodesNeeded() > FreeNodeCount()) return ZYM_E_FAIL;
    uint16_t node = m_nRoot;
    unsigned depth = 0;
    for (;;) {
      uint8_t code = m_codes[depth];
      XTrieNode& n = m_nodes[node];
      if (code == kEndCode) {
        if (!n.m_pEntry) {
          n.m_pEntry = pEntry;
          return ZYM_OK;
        }
        if (std::strlen(n.m_pEntry->GetName()) == depth) return ZYM_E_FAIL;
        PushDown(node, depth);
        m_nodes[node].m_pEntry = pEntry;
        return ZYM_OK;
      }
      if (n.m_nChildren == 0 && !n.m_pEntry) {
        n.m_pEntry = pEntry;
        return ZYM_OK;
      }
      if (n.m_children[code] != kNoNode) {
        node = n.m_children[code];
        ++depth;
        continue;
      }
      if (!n.m_pEntry || std::strlen(n.m_pEntry->GetName()) <= depth) {
        uint16_t child = AllocateNode();
        m_nodes[node].m_children[code] = child;
        ++m_nodes[node].m_nChildren;
        node = child;
        ++depth;
        continue;
      }
      // The entry held here needs this node's place: it goes one level
      // down its own path, and this node is looked at again.
      PushDown(node, depth);
    }
  }

  // 0 found; kNotFound (out null) when the name has no entry;
  // 0x80070057 (out null) for a null name or one the alphabet cannot spell.
  ZRESULT FindEntry(const char* pName, T*& pOut) {
    pOut = nullptr;
    if (!Translate(pName)) return ZYM_E_INVALIDARG;
    uint16_t node = m_nRoot;
    for (unsigned depth = 0; m_codes[depth] != kEndCode; ++depth) {
      uint16_t child = m_nodes[node].m_children[m_codes[depth]];
      if (child == kNoNode) {
        // The walk stops early: only an entry of exactly this name counts.
        T* pHeld = m_nodes[node].m_pEntry;
        if (pHeld && std::strcmp(pHeld->GetName(), pName) == 0) {
          pOut = pHeld;
          return ZYM_OK;
        }
        return kNotFound;
      }
      node = child;
    }
    pOut = m_nodes[node].m_pEntry;
    return pOut ? ZYM_OK : kNotFound;
  }

  // 0 removed; kNotFound when no entry of exactly this name is where its
  // walk ends (the trie is not changed); 0x80070057 for a null name or one
  // the alphabet cannot spell.
  ZRESULT RemoveEntry(const char* pName) {
    if (!Translate(pName)) return ZYM_E_INVALIDARG;
    return RemoveTranslatedEntry(m_codes, pName, m_nRoot);
  }

  // Takes a cleared node off the free stack; the stack must not be empty.
  uint16_t AllocateNode() {
    ZYM_ASSERT(m_nTop >= 0);
    uint32_t inUse = (uint32_t)((int32_t)N - 1 - m_nTop);
    if (inUse > m_nPeak) m_nPeak = inUse;
    uint16_t index = m_freeStack[(size_t)m_nTop--];
    XTrieNode& n = m_nodes[index];
    n.m_pEntry = nullptr;
    for (uint16_t& c : n.m_children) c = kNoNode;
    n.m_nChildren = 0;
    return index;
  }
  // Frees the node and its whole subtree.
  void FreeNode(uint16_t index) {
    ZYM_ASSERT(index < N);
    XTrieNode& n = m_nodes[index];
    for (uint16_t& c : n.m_children) {
      if (c != kNoNode) FreeNode(c);
      c = kNoNode;
    }
    n.m_nChildren = 0;
    n.m_pEntry = nullptr;
    ZYM_ASSERT(m_nTop < (int32_t)N - 1);
    m_freeStack[(size_t)++m_nTop] = index;
  }
  void FreeNode(XTrieNode* pNode) { FreeNode((uint16_t)(pNode - m_nodes.data())); }

  unsigned FreeNodeCount() const { return (unsigned)(m_nTop + 1); }
  uint32_t GetPeak() const { return m_nPeak; }
  const XTrieNode& GetRoot() const { return m_nodes[m_nRoot]; }
  // The alphabet code of a character (kInvalidCode outside the alphabet).
  uint8_t GetCode(char c) const { return m_alphabet[(uint8_t)c]; }

 private:
  void InitialiseAlphabetMap() {
    std::memset(m_alphabet, kInvalidCode, sizeof(m_alphabet));
    for (int i = 0; i < 26; ++i) {
      m_alphabet['a' + i] = (uint8_t)i;
      m_alphabet['A' + i] = (uint8_t)i;
    }
    for (int i = 0; i < 10; ++i) m_alphabet['0' + i] = (uint8_t)(26 + i);
    m_alphabet[(uint8_t)'.'] = 36;
    m_alphabet[(uint8_t)' '] = 36;
    m_alphabet[(uint8_t)'_'] = 36;
    m_alphabet[0] = kEndCode;
  }

  // Fills the code buffer with the name's codes and the end code; false
  // (buffer unusable) for a null or too long name or an invalid character.
  bool Translate(const char* pName) {
    if (!pName) return false;
    for (unsigned i = 0;; ++i) {
      if (i > kMaxNameLength) return false;
      uint8_t code = m_alphabet[(uint8_t)pName[i]];
      if (code == kInvalidCode) return false;
      m_codes[i] = code;
      if (code == kEndCode) return true;
    }
  }

  // Moves the entry held at the node (at the given depth, its name longer
  // than that) into a new child under the code of its next character.
  void PushDown(uint16_t node, unsigned depth) {
    T* pHeld = m_nodes[node].m_pEntry;
    uint8_t code = m_alphabet[(uint8_t)pHeld->GetName()[depth]];
    ZYM_ASSERT(code < kAlphabetSize);
    ZYM_ASSERT(m_nodes[node].m_children[code] == kNoNode);
    uint16_t child = AllocateNode();
    m_nodes[child].m_pEntry = pHeld;
    m_nodes[node].m_children[code] = child;
    ++m_nodes[node].m_nChildren;
    m_nodes[node].m_pEntry = nullptr;
  }

  // The number of nodes AddEntry takes for the translated name, walking as
  // AddEntry walks without changing anything: below the first missing child
  // only new nodes follow, and they hold at most the one entry pushed down.
  unsigned CountNodesNeeded() const {
    uint16_t node = m_nRoot;
    bool bVirtual = false;  // walking nodes AddEntry would create
    T* pVirtualHeld = nullptr;
    unsigned needed = 0;
    for (unsigned depth = 0;; ++depth) {
      uint8_t code = m_codes[depth];
      T* pHeld = bVirtual ? pVirtualHeld : m_nodes[node].m_pEntry;
      bool bChildren = !bVirtual && m_nodes[node].m_nChildren != 0;
      if (code == kEndCode) return needed + ((pHeld && std::strlen(pHeld->GetName()) != depth) ? 1 : 0);
      if (!bChildren && !pHeld) return needed;
      if (!bVirtual && m_nodes[node].m_children[code] != kNoNode) {
        node = m_nodes[node].m_children[code];
        continue;
      }
      if (!pHeld || std::strlen(pHeld->GetName()) <= depth) return needed + 1;
      ++needed;  // the held entry goes down
      if (m_alphabet[(uint8_t)pHeld->GetName()[depth]] != code) return needed + 1;
      bVirtual = true;
      pVirtualHeld = pHeld;
    }
  }

  ZRESULT RemoveTranslatedEntry(const uint8_t* pCodes, const char* pName, uint16_t node) {
    XTrieNode& n = m_nodes[node];
    if (n.m_nChildren == 0 || *pCodes == kEndCode) {
      if (n.m_pEntry && std::strcmp(n.m_pEntry->GetName(), pName) == 0) {
        n.m_pEntry = nullptr;
        return ZYM_OK;
      }
      return kNotFound;
    }
    uint16_t child = n.m_children[*pCodes];
    if (child == kNoNode) return kNotFound;
    ZRESULT r = RemoveTranslatedEntry(pCodes + 1, pName, child);
    if (r == ZYM_OK && m_nodes[child].m_nChildren == 0 && !m_nodes[child].m_pEntry) {
      FreeNode(child);
      m_nodes[node].m_children[*pCodes] = kNoNode;
      --m_nodes[node].m_nChildren;
    }
    return r;
  }

  uint16_t m_nRoot = kNoNode;
  std::vector<XTrieNode> m_nodes;
  std::vector<uint16_t> m_freeStack;
  int32_t m_nTop = -1;
  uint32_t m_nPeak = 0;
  uint8_t m_alphabet[256];
  uint8_t m_codes[kMaxNameLength + 1];
};

}  // namespace xtl
