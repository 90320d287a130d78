// What the trie tests share: the entry type the tries hold, the folded
// spelling the trie walks (letters to lower case; '.', ' ' and '_' as one),
// and a trie made with its start-up line captured.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "Xrm/XTrie.h"

namespace trietest {

struct Entry {
  explicit Entry(std::string n) : name(std::move(n)) {}
  const char* GetName() { return name.c_str(); }
  std::string name;
};

inline std::string Fold(const std::string& s) {
  std::string f;
  for (char c : s) {
    if (c >= 'A' && c <= 'Z')
      f += (char)(c - 'A' + 'a');
    else if (c == '.' || c == ' ')
      f += '_';
    else
      f += c;
  }
  return f;
}

// A new trie of N nodes; the line it prints when made ("Maximum nodes N")
// is captured and returned through pLine when asked for.
template <unsigned N>
std::unique_ptr<xtl::XTrie<Entry, N>> MakeTrie(std::string* pLine = nullptr) {
  testing::internal::CaptureStdout();
  auto p = std::make_unique<xtl::XTrie<Entry, N>>();
  std::string line = testing::internal::GetCapturedStdout();
  if (pLine) *pLine = line;
  return p;
}

}  // namespace trietest
