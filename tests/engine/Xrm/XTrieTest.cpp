// The resource name trie, checked against a std::map of the same names keyed
// by their folded spelling (letter case and '.', ' ', '_' folded): adding,
// finding and removing random names over a tiny alphabet so that shared
// paths, push-downs and collisions happen often; refused names; running out
// of nodes; and the lookups of the documented examples.
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TrieTestSupport.h"
#include "Xrm/XTrie.h"

namespace {

using trietest::Entry;
using trietest::Fold;

// A trie of N nodes that announced its size when made.
template <unsigned N>
std::unique_ptr<xtl::XTrie<Entry, N>> MakeCheckedTrie() {
  std::string line;
  auto p = trietest::MakeTrie<N>(&line);
  EXPECT_EQ("Maximum nodes " + std::to_string(N), line);
  return p;
}

// Checks every lookup rule against the model for the given query.
template <class Trie>
void CheckFind(Trie& trie, const std::map<std::string, Entry*>& model, const std::string& query) {
  Entry* pFound = reinterpret_cast<Entry*>(1);
  ZRESULT r = trie.FindEntry(query.c_str(), pFound);
  std::string key = Fold(query);
  auto it = model.find(key);
  if (r != ZYM_OK) {
    EXPECT_EQ(Trie::kNotFound, r) << query;
    EXPECT_EQ(nullptr, pFound);
    // A stored name given exactly is always found.
    if (it != model.end()) {
      EXPECT_NE(it->second->name, query) << "exact name not found";
    }
    return;
  }
  ASSERT_NE(nullptr, pFound) << query;
  if (it != model.end()) {
    // The same folded spelling can only find that entry.
    EXPECT_EQ(it->second, pFound) << query;
  } else {
    // Otherwise only a longer name whose path runs through the query's end.
    std::string foundKey = Fold(pFound->name);
    EXPECT_GT(foundKey.size(), key.size()) << query << " found " << pFound->name;
    EXPECT_EQ(key, foundKey.substr(0, key.size())) << query << " found " << pFound->name;
    EXPECT_TRUE(model.count(foundKey)) << "found an entry that was removed: " << pFound->name;
  }
}

TEST(XTrieTest, MatchesMapOfFoldedNamesUnderRandomUse) {
  const std::string alphabet = "aAbB._ 1";
  for (unsigned seed = 1; seed <= 6; ++seed) {
    auto trie = MakeCheckedTrie<2500>();
    std::mt19937 rng(seed);
    std::vector<std::unique_ptr<Entry>> owned;
    std::map<std::string, Entry*> model;
    auto randomName = [&] {
      std::string s;
      size_t n = 1 + rng() % 6;
      for (size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
      return s;
    };
    for (int step = 0; step < 1500; ++step) {
      unsigned op = rng() % 3;
      if (op == 0 || model.empty()) {
        owned.push_back(std::make_unique<Entry>(randomName()));
        Entry* p = owned.back().get();
        ZRESULT r = trie->AddEntry(p);
        if (model.count(Fold(p->name))) {
          EXPECT_EQ(ZYM_E_FAIL, r) << "same path added twice: " << p->name;
        } else {
          EXPECT_EQ(ZYM_OK, r) << p->name;
          model[Fold(p->name)] = p;
        }
      } else if (op == 1) {
        // Remove either a stored name exactly or some other spelling.
        auto it = model.begin();
        std::advance(it, rng() % model.size());
        std::string name = (rng() % 4) ? it->second->name : randomName();
        bool exact = model.count(Fold(name)) && model[Fold(name)]->name == name;
        ZRESULT r = trie->RemoveEntry(name.c_str());
        if (exact) {
          EXPECT_EQ(ZYM_OK, r) << name;
          model.erase(Fold(name));
        } else {
          EXPECT_EQ(decltype(trie)::element_type::kNotFound, r) << name;
        }
      } else {
        CheckFind(*trie, model, randomName());
      }
      if (step % 50 == 0)
        for (auto& kv : model) CheckFind(*trie, model, kv.second->name);
    }
    for (auto& kv : model) {
      CheckFind(*trie, model, kv.second->name);
      std::string upper = kv.second->name;
      for (char& c : upper) c = (char)toupper(c);
      CheckFind(*trie, model, upper);
    }
    // Removing every name gives every node but the root back.
    for (auto& kv : model) EXPECT_EQ(ZYM_OK, trie->RemoveEntry(kv.second->name.c_str())) << kv.second->name;
    EXPECT_EQ(2499u, trie->FreeNodeCount());
    EXPECT_EQ(0, trie->GetRoot().m_nChildren);
    EXPECT_EQ(nullptr, trie->GetRoot().m_pEntry);
  }
}

TEST(XTrieTest, FirstEntryRestsAtRootAndIsPushedDownByALongerName) {
  auto trie = MakeCheckedTrie<2500>();
  Entry tree("Tree"), treehouse("Treehouse");
  Entry* p = nullptr;
  ASSERT_EQ(ZYM_OK, trie->AddEntry(&tree));
  EXPECT_EQ(&tree, trie->GetRoot().m_pEntry);
  EXPECT_EQ(2499u, trie->FreeNodeCount());
  EXPECT_EQ(ZYM_OK, trie->FindEntry("Tree", p));
  EXPECT_EQ(&tree, p);
  EXPECT_EQ(1, trie->FindEntry("Tre", p));
  EXPECT_EQ(1, trie->FindEntry("Trees", p));
  // Resting at the root, "Tree" is only found by its exact spelling.
  EXPECT_EQ(1, trie->FindEntry("TREE", p));

  ASSERT_EQ(ZYM_OK, trie->AddEntry(&treehouse));
  // t, r, e, e for "Tree" and one more node (h) for "Treehouse".
  EXPECT_EQ(2494u, trie->FreeNodeCount());
  struct {
    const char* query;
    Entry* expected;
  } cases[] = {{"Tree", &tree},           {"TREE", &tree},       {"tr.e", nullptr},
               {"Treehouse", &treehouse}, {"Treeh", &treehouse}, {"TREEHOUSE", nullptr},
               {"treehouses", nullptr},   {"Tre", nullptr},      {"Treehous", nullptr}};
  for (auto& c : cases) {
    ZRESULT r = trie->FindEntry(c.query, p);
    EXPECT_EQ(c.expected ? ZYM_OK : 1, r) << c.query;
    EXPECT_EQ(c.expected, p) << c.query;
  }
  // "Treehouse" rests one node below "Tree" until something needs its
  // place: "Treehous" and "TREEHOUSE" stop early there and are not its
  // exact name.
  EXPECT_EQ(1, trie->RemoveEntry("TREEHOUSE"));
  EXPECT_EQ(ZYM_OK, trie->RemoveEntry("Treehouse"));
  EXPECT_EQ(2495u, trie->FreeNodeCount());
  EXPECT_EQ(ZYM_OK, trie->RemoveEntry("Tree"));
  EXPECT_EQ(2499u, trie->FreeNodeCount());
}

TEST(XTrieTest, NamesSharingAPathCollide) {
  auto trie = MakeCheckedTrie<2500>();
  Entry ball("Ball_1"), other("ball.1");
  Entry* p = nullptr;
  ASSERT_EQ(ZYM_OK, trie->AddEntry(&ball));
  EXPECT_EQ(ZYM_E_FAIL, trie->AddEntry(&other));
  // The refused add pushed "Ball_1" to the end of its path, where any
  // spelling of the path reaches it.
  EXPECT_EQ(ZYM_OK, trie->FindEntry("BALL 1", p));
  EXPECT_EQ(&ball, p);
  EXPECT_EQ(ZYM_OK, trie->FindEntry("ball.1", p));
  EXPECT_EQ(&ball, p);
  // Removal needs the exact name and leaves the other spelling's entry be.
  EXPECT_EQ(1, trie->RemoveEntry("ball.1"));
  EXPECT_EQ(ZYM_OK, trie->FindEntry("Ball_1", p));
  EXPECT_EQ(ZYM_OK, trie->RemoveEntry("Ball_1"));
  EXPECT_EQ(2499u, trie->FreeNodeCount());
}

TEST(XTrieTest, RefusesNamesOutsideTheAlphabetOrTooLong) {
  auto trie = MakeCheckedTrie<2500>();
  Entry keep("keep");
  ASSERT_EQ(ZYM_OK, trie->AddEntry(&keep));
  unsigned freeBefore = trie->FreeNodeCount();
  std::string longest(255, 'x'), tooLong(256, 'x');
  const std::string refused[] = {"a-b", "caf\xC3\xA9", "tab\there", "x/y", "keep!", tooLong, tooLong + "y"};
  for (const std::string& name : refused) {
    Entry e(name);
    Entry* p = &keep;
    EXPECT_EQ(ZYM_E_INVALIDARG, trie->AddEntry(&e)) << name;
    EXPECT_EQ(ZYM_E_INVALIDARG, trie->FindEntry(name.c_str(), p)) << name;
    EXPECT_EQ(nullptr, p);
    EXPECT_EQ(ZYM_E_INVALIDARG, trie->RemoveEntry(name.c_str())) << name;
    EXPECT_EQ(freeBefore, trie->FreeNodeCount()) << name;
  }
  Entry* p = nullptr;
  EXPECT_EQ(ZYM_E_INVALIDARG, trie->FindEntry(nullptr, p));
  EXPECT_EQ(ZYM_E_INVALIDARG, trie->RemoveEntry(nullptr));
  EXPECT_EQ(ZYM_E_INVALIDARG, trie->AddEntry(nullptr));
  EXPECT_EQ(ZYM_OK, trie->FindEntry("keep", p));
  EXPECT_EQ(&keep, p);

  // 255 characters is the longest name; it is stored and found.
  Entry e(longest);
  EXPECT_EQ(ZYM_OK, trie->AddEntry(&e));
  EXPECT_EQ(ZYM_OK, trie->FindEntry(longest.c_str(), p));
  EXPECT_EQ(&e, p);
  EXPECT_EQ(ZYM_OK, trie->RemoveEntry(longest.c_str()));
}

TEST(XTrieTest, RefusesWhenNodesRunOutAndStaysIntact) {
  // Eight nodes: the root and seven more.
  auto trie = MakeCheckedTrie<8>();
  Entry h("abcdefgh"), x("abcdefgx"), b("b"), c("c"), f("abcdef");
  Entry* p = nullptr;
  ASSERT_EQ(ZYM_OK, trie->AddEntry(&h));  // rests at the root
  EXPECT_EQ(7u, trie->FreeNodeCount());
  // abcdefgx pushes abcdefgh down a..g and h, and needs x: nine nodes.
  EXPECT_EQ(ZYM_E_FAIL, trie->AddEntry(&x));
  EXPECT_EQ(7u, trie->FreeNodeCount());
  EXPECT_EQ(&h, trie->GetRoot().m_pEntry);
  EXPECT_EQ(0, trie->GetRoot().m_nChildren);
  EXPECT_EQ(ZYM_OK, trie->FindEntry("abcdefgh", p));
  EXPECT_EQ(&h, p);
  EXPECT_EQ(1, trie->FindEntry("abcdefgx", p));

  ASSERT_EQ(ZYM_OK, trie->AddEntry(&b));  // pushes abcdefgh to a, takes b
  ASSERT_EQ(ZYM_OK, trie->AddEntry(&c));
  EXPECT_EQ(4u, trie->FreeNodeCount());
  EXPECT_EQ(ZYM_E_FAIL, trie->AddEntry(&x));
  EXPECT_EQ(4u, trie->FreeNodeCount());
  for (Entry* e : {&h, &b, &c}) {
    EXPECT_EQ(ZYM_OK, trie->FindEntry(e->name.c_str(), p)) << e->name;
    EXPECT_EQ(e, p);
  }
  for (const char* name : {"b", "c", "abcdefgh"}) EXPECT_EQ(ZYM_OK, trie->RemoveEntry(name)) << name;
  EXPECT_EQ(7u, trie->FreeNodeCount());

  // abcdef needs exactly the seven nodes: a..f for the push-downs and g
  // for abcdefgh below its own end.
  ASSERT_EQ(ZYM_OK, trie->AddEntry(&h));
  ASSERT_EQ(ZYM_OK, trie->AddEntry(&f));
  EXPECT_EQ(0u, trie->FreeNodeCount());
  for (Entry* e : {&h, &f}) {
    EXPECT_EQ(ZYM_OK, trie->FindEntry(e->name.c_str(), p)) << e->name;
    EXPECT_EQ(e, p);
  }
  EXPECT_EQ(ZYM_E_FAIL, trie->AddEntry(&b));
  EXPECT_EQ(ZYM_OK, trie->RemoveEntry("abcdef"));
  EXPECT_EQ(ZYM_OK, trie->RemoveEntry("abcdefgh"));
  EXPECT_EQ(7u, trie->FreeNodeCount());
}

TEST(XTrieTest, RandomUseOfATinyTrieNeverTakesMoreNodesThanItHas) {
  // With 24 nodes, adds are refused for room often; every refusal must
  // leave the trie as it was, and every accepted name must stay findable.
  const std::string alphabet = "abAB_";
  std::mt19937 rng(99);
  auto trie = MakeCheckedTrie<24>();
  std::vector<std::unique_ptr<Entry>> owned;
  std::map<std::string, Entry*> model;
  int refusedForRoom = 0;
  for (int step = 0; step < 3000; ++step) {
    std::string s;
    size_t n = 1 + rng() % 7;
    for (size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
    if (rng() % 2) {
      owned.push_back(std::make_unique<Entry>(s));
      unsigned freeBefore = trie->FreeNodeCount();
      ZRESULT r = trie->AddEntry(owned.back().get());
      if (r == ZYM_OK) {
        EXPECT_FALSE(model.count(Fold(s)));
        model[Fold(s)] = owned.back().get();
      } else if (!model.count(Fold(s))) {
        ++refusedForRoom;
        EXPECT_EQ(freeBefore, trie->FreeNodeCount());
      }
    } else if (model.count(Fold(s)) && model[Fold(s)]->name == s) {
      EXPECT_EQ(ZYM_OK, trie->RemoveEntry(s.c_str()));
      model.erase(Fold(s));
    }
    for (auto& kv : model) CheckFind(*trie, model, kv.second->name);
  }
  EXPECT_GT(refusedForRoom, 0);
  for (auto& kv : model) EXPECT_EQ(ZYM_OK, trie->RemoveEntry(kv.second->name.c_str()));
  EXPECT_EQ(23u, trie->FreeNodeCount());
}

}  // namespace
