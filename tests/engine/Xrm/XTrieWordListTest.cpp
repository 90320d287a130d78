// The resource name trie on a large generated word list, against a model
// built only from the lookup rules: names are folded (letters to lower
// case, '.', ' ' and '_' to one letter), an entry rests at the shallowest
// node of its folded path that no other entry's path passes through (or at
// the end of its path when another name continues it), and a refused add of
// the same folded path pushes the entry there to the end of its path. The
// model keeps the names in a std::map keyed by the folded spelling and
// works out from it which nodes exist, where every entry rests, what every
// lookup returns and how many nodes the trie holds. Then a small trie is
// filled until an add is refused for room.
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "TrieTestSupport.h"
#include "Xrm/XTrie.h"

namespace {

using trietest::Entry;
using trietest::Fold;
using trietest::MakeTrie;

// The 65 characters names are spelt with.
const std::string kCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._ ";

bool Spellable(const std::string& name) {
  if (name.size() > 255) return false;
  for (char c : name)
    if (kCharacters.find(c) == std::string::npos || c == 0) return false;
  return true;
}

size_t CommonPrefix(const std::string& a, const std::string& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// The names held, by folded spelling, and what follows from them.
class Model {
 public:
  struct Held {
    Entry* pEntry;
    // Pushed to the end of its path by a refused add of the same path.
    bool bAtEnd;
  };

  // The status AddEntry must give; the model takes the name when it is 0.
  ZRESULT Add(Entry* pEntry) {
    if (!Spellable(pEntry->name)) return ZYM_E_INVALIDARG;
    auto it = m_held.find(Fold(pEntry->name));
    if (it != m_held.end()) {
      it->second.bAtEnd = true;
      return ZYM_E_FAIL;
    }
    m_held[Fold(pEntry->name)] = {pEntry, false};
    return ZYM_OK;
  }
  void Remove(const std::string& name) { m_held.erase(Fold(name)); }
  const std::map<std::string, Held>& GetHeld() const { return m_held; }

  // The depth of the node each entry rests at: the end of its path when it
  // was pushed there, else one past the longest prefix it shares with any
  // other name (the map's neighbours share the longest), and never past
  // the end of its path; a lone entry rests at the root.
  std::unordered_map<std::string, size_t> Depths() const {
    std::unordered_map<std::string, size_t> depths;
    for (auto it = m_held.begin(); it != m_held.end(); ++it) {
      const std::string& key = it->first;
      size_t depth = 0;
      if (m_held.size() > 1) {
        size_t shared = 0;
        if (it != m_held.begin()) shared = std::max(shared, CommonPrefix(key, std::prev(it)->first));
        if (std::next(it) != m_held.end()) shared = std::max(shared, CommonPrefix(key, std::next(it)->first));
        depth = std::min(key.size(), shared + 1);
      }
      if (it->second.bAtEnd) depth = key.size();
      depths[key] = depth;
    }
    return depths;
  }

  // The nodes (folded prefixes, the root being "") and the entry resting
  // at each that holds one.
  struct Layout {
    std::set<std::string> nodes;
    std::unordered_map<std::string, Entry*> resting;
  };
  Layout Lay() const {
    Layout layout;
    layout.nodes.insert("");
    for (const auto& [key, depth] : Depths()) {
      for (size_t d = 1; d <= depth; ++d) layout.nodes.insert(key.substr(0, d));
      layout.resting[key.substr(0, depth)] = m_held.at(key).pEntry;
    }
    return layout;
  }

  // What FindEntry gives: walk the query's folded path while the nodes
  // exist; at its end, whatever rests there; stopped early, the entry
  // resting where the walk stopped, only when its name is the query's.
  static ZRESULT Find(const Layout& layout, const std::string& query, Entry*& pOut) {
    pOut = nullptr;
    if (!Spellable(query)) return ZYM_E_INVALIDARG;
    std::string folded = Fold(query);
    size_t depth = 0;
    while (depth < folded.size() && layout.nodes.count(folded.substr(0, depth + 1))) ++depth;
    auto it = layout.resting.find(folded.substr(0, depth));
    if (it == layout.resting.end()) return 1;
    if (depth < folded.size() && it->second->name != query) return 1;
    pOut = it->second;
    return ZYM_OK;
  }

 private:
  std::map<std::string, Held> m_held;
};

// Spellings of a name that differ only in letter case or among '.', ' '
// and '_', or in one character.
std::string CaseTwin(const std::string& name, std::mt19937& rng) {
  std::string twin = name;
  for (char& c : twin) {
    if (c >= 'a' && c <= 'z' && rng() % 2)
      c = (char)(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z' && rng() % 2)
      c = (char)(c - 'A' + 'a');
    else if (c == '.' || c == ' ' || c == '_')
      c = "._ "[rng() % 3];
  }
  return twin;
}
std::string OneCharOff(const std::string& name, std::mt19937& rng) {
  std::string other = name;
  other[rng() % other.size()] = kCharacters[rng() % kCharacters.size()];
  return other;
}

class WordList {
 public:
  explicit WordList(uint32_t seed) : m_rng(seed) {}
  std::string Word() {
    // Short names crowd the first levels; a few long ones make deep paths.
    size_t length = (m_rng() % 8 == 0) ? 10 + m_rng() % 40 : 1 + m_rng() % 9;
    std::string s;
    for (size_t i = 0; i < length; ++i) s += kCharacters[m_rng() % kCharacters.size()];
    return s;
  }
  std::mt19937& Rng() { return m_rng; }

 private:
  std::mt19937 m_rng;
};

TEST(XTrieWordListTest, LookupsAgreeWithTheFoldingModelOnALargeWordList) {
  constexpr unsigned kNodes = 65000;
  auto trie = MakeTrie<kNodes>();
  Model model;
  WordList words(20261212);
  std::mt19937& rng = words.Rng();
  std::vector<std::unique_ptr<Entry>> owned;
  std::vector<std::string> queries;
  auto add = [&](const std::string& name) {
    owned.push_back(std::make_unique<Entry>(name));
    Entry* p = owned.back().get();
    ZRESULT expected = model.Add(p);
    ASSERT_EQ(expected, trie->AddEntry(p)) << '"' << name << '"';
    queries.push_back(name);
  };

  std::vector<std::string> accepted;
  for (int i = 0; i < 24000; ++i) {
    std::string word = words.Word();
    size_t before = model.GetHeld().size();
    add(word);
    if (model.GetHeld().size() > before) accepted.push_back(word);
    // Near-duplicates of a name already added: same path (refused), one
    // character off, a prefix and an extension of it.
    if (!accepted.empty() && i % 3 == 0) {
      const std::string& base = accepted[rng() % accepted.size()];
      switch (rng() % 4) {
        case 0:
          add(CaseTwin(base, rng));
          break;
        case 1:
          add(OneCharOff(base, rng));
          break;
        case 2:
          add(base.substr(0, rng() % base.size()));
          break;
        default:
          add(base + kCharacters[rng() % kCharacters.size()]);
          break;
      }
    }
  }
  // Names the alphabet cannot spell, the longest name and one too long.
  for (const std::string& bad : {std::string("Tee-Box"), std::string("Flag/Pin"), std::string("Caf\xc3\xa9"),
                                 std::string(255, 'Q'), std::string(256, 'q')})
    add(bad);

  Model::Layout layout = model.Lay();
  ASSERT_LT(layout.nodes.size(), kNodes) << "the word list must fit the trie for the model to hold";
  EXPECT_EQ(layout.nodes.size(), kNodes - trie->FreeNodeCount());
  EXPECT_GT(model.GetHeld().size(), 20000u);

  // Every added spelling, a case twin, a one-off variant, a prefix and an
  // extension of each, and fresh words.
  std::vector<std::string> all = queries;
  for (const std::string& q : queries) {
    if (q.empty() || q.size() > 255) continue;
    all.push_back(CaseTwin(q, rng));
    all.push_back(OneCharOff(q, rng));
    all.push_back(q.substr(0, rng() % q.size()));
    all.push_back(q + kCharacters[rng() % kCharacters.size()]);
  }
  for (int i = 0; i < 20000; ++i) all.push_back(words.Word());
  unsigned foundExact = 0, foundOtherSpelling = 0, notFound = 0;
  for (const std::string& q : all) {
    Entry* pExpected = nullptr;
    Entry* pFound = reinterpret_cast<Entry*>(1);
    ZRESULT expected = Model::Find(layout, q, pExpected);
    ASSERT_EQ(expected, trie->FindEntry(q.c_str(), pFound)) << '"' << q << '"';
    ASSERT_EQ(pExpected, pFound) << '"' << q << '"';
    if (expected == 1) ++notFound;
    if (expected == ZYM_OK) {
      if (pFound->name == q)
        ++foundExact;
      else
        ++foundOtherSpelling;
    }
  }
  // The list exercises every outcome.
  EXPECT_GT(foundExact, 20000u);
  EXPECT_GT(foundOtherSpelling, 1000u);
  EXPECT_GT(notFound, 10000u);

  // Removing other spellings changes nothing; removing half of the names
  // exactly leaves the rest found by their names and the removed not found
  // under any spelling; removing the rest frees every node but the root.
  unsigned freeBefore = trie->FreeNodeCount();
  std::vector<Entry*> held;
  for (const auto& kv : model.GetHeld()) held.push_back(kv.second.pEntry);
  for (Entry* p : held) {
    std::string twin = CaseTwin(p->name, rng);
    if (twin == p->name) continue;
    ASSERT_EQ(1, trie->RemoveEntry(twin.c_str())) << '"' << twin << '"';
  }
  EXPECT_EQ(freeBefore, trie->FreeNodeCount());
  std::vector<Entry*> kept;
  for (size_t i = 0; i < held.size(); ++i) {
    if (i % 2) {
      kept.push_back(held[i]);
      continue;
    }
    ASSERT_EQ(ZYM_OK, trie->RemoveEntry(held[i]->name.c_str())) << '"' << held[i]->name << '"';
    Entry* pFound = nullptr;
    EXPECT_EQ(1, trie->FindEntry(held[i]->name.c_str(), pFound));
    std::string twin = CaseTwin(held[i]->name, rng);
    EXPECT_EQ(1, trie->FindEntry(twin.c_str(), pFound)) << '"' << twin << '"';
    EXPECT_EQ(nullptr, pFound);
  }
  for (Entry* p : kept) {
    Entry* pFound = nullptr;
    ASSERT_EQ(ZYM_OK, trie->FindEntry(p->name.c_str(), pFound)) << '"' << p->name << '"';
    EXPECT_EQ(p, pFound);
    ASSERT_EQ(ZYM_OK, trie->RemoveEntry(p->name.c_str()));
  }
  EXPECT_EQ(kNodes - 1, trie->FreeNodeCount());
}

TEST(XTrieWordListTest, FillingTheTrieIsRefusedCleanlyWhereTheModelRunsOutOfNodes) {
  // The size of the resource manager's trie.
  constexpr unsigned kNodes = 2500;
  auto trie = MakeTrie<kNodes>();
  Model model;
  WordList words(7);
  std::vector<std::unique_ptr<Entry>> owned;
  auto nodesWith = [&](Entry* pExtra) {
    Model copy = model;
    if (pExtra) copy.Add(pExtra);
    return copy.Lay().nodes.size();
  };

  // Fresh names until one is refused for room.
  Entry* pRefused = nullptr;
  for (int i = 0; i < 100000 && !pRefused; ++i) {
    owned.push_back(std::make_unique<Entry>(words.Word()));
    Entry* p = owned.back().get();
    if (!Spellable(p->name) || model.GetHeld().count(Fold(p->name))) continue;
    ZRESULT r = trie->AddEntry(p);
    if (r == ZYM_OK) {
      model.Add(p);
    } else {
      ASSERT_EQ(ZYM_E_FAIL, r);
      pRefused = p;
    }
  }
  ASSERT_NE(nullptr, pRefused) << "the trie never filled";
  // Refused exactly where the name needs more nodes than are left, and the
  // trie is as it was.
  EXPECT_EQ(nodesWith(nullptr), kNodes - trie->FreeNodeCount());
  EXPECT_GT(nodesWith(pRefused), kNodes);
  Model::Layout layout = model.Lay();
  for (const auto& kv : model.GetHeld()) {
    Entry* pFound = nullptr;
    ASSERT_EQ(ZYM_OK, trie->FindEntry(kv.second.pEntry->name.c_str(), pFound));
    EXPECT_EQ(kv.second.pEntry, pFound);
  }
  Entry* pFound = nullptr;
  Entry* pExpected = nullptr;
  EXPECT_EQ(Model::Find(layout, pRefused->name, pExpected), trie->FindEntry(pRefused->name.c_str(), pFound));
  EXPECT_EQ(pExpected, pFound);

  // Near the limit, each add goes in exactly when the model's nodes fit:
  // prefixes ending at empty nodes need none, other names need some.
  unsigned accepted = 0, refused = 0;
  std::vector<std::string> candidates;
  std::mt19937 rng(3);
  for (const auto& kv : model.GetHeld()) {
    const std::string& name = kv.second.pEntry->name;
    if (name.size() > 1) candidates.push_back(name.substr(0, 1 + rng() % (name.size() - 1)));
    if (candidates.size() >= 80) break;
  }
  for (int i = 0; i < 80; ++i) candidates.push_back(words.Word());
  for (const std::string& name : candidates) {
    if (model.GetHeld().count(Fold(name)) || !Spellable(name)) continue;
    owned.push_back(std::make_unique<Entry>(name));
    Entry* p = owned.back().get();
    unsigned freeBefore = trie->FreeNodeCount();
    bool fits = nodesWith(p) <= kNodes;
    ZRESULT r = trie->AddEntry(p);
    if (fits) {
      ASSERT_EQ(ZYM_OK, r) << '"' << name << '"';
      model.Add(p);
      ++accepted;
    } else {
      ASSERT_EQ(ZYM_E_FAIL, r) << '"' << name << '"';
      EXPECT_EQ(freeBefore, trie->FreeNodeCount());
      ++refused;
    }
    ASSERT_EQ(model.Lay().nodes.size(), kNodes - trie->FreeNodeCount());
  }
  EXPECT_GT(accepted, 0u);
  EXPECT_GT(refused, 0u);

  // Everything comes out again.
  for (const auto& kv : model.GetHeld()) ASSERT_EQ(ZYM_OK, trie->RemoveEntry(kv.second.pEntry->name.c_str()));
  EXPECT_EQ(kNodes - 1, trie->FreeNodeCount());
}

}  // namespace
