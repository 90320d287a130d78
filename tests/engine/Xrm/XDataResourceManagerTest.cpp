// The data resource manager's table: the name hash, lookups through the
// cache and the probe sequence, tombstones, a full table, adding, querying,
// renaming and deleting against a model, update hooks, registration
// tables, load error texts and the listing.
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "DrmTestFixture.h"
#include "XS/XStringTable.h"
#include "XS/XTransform.h"
#include "Xrm/XDataTableDescriptors.h"

namespace {

using DrmTest::ManagerFixture;
using DrmTest::Sizes;
using GrmTest::Logged;
using M = XDataResourceManager;

// TEST_F takes the suite name from the class, so the shared fixture gets a name of its own here.
class DataResourceManagerTest : public ManagerFixture {};

TEST_F(DataResourceManagerTest, SizesComeFromTheSettingsWithDefaultsAndLimits) {
  // Without a settings table the defaults apply: 3000 slots and 256 hooks.
  XDataResourceManager* p = Make(nullptr);
  EXPECT_EQ(3000u, p->GetMaxInstances());
  EXPECT_EQ(256u, p->GetMaxHooks());
  EXPECT_EQ(256u, p->GetFreeHookCount());
  EXPECT_EQ(0u, p->GetNumDataElements());
  // The manager is already initialized, so a second Initialize fails. ReInitialize answers "not
  // implemented" in this state and plainly fails after Cleanup, as the end of the test shows.
  EXPECT_EQ(ZYM_E_FAIL, p->Initialize());
  EXPECT_EQ(ZYM_E_NOTIMPL, p->ReInitialize());
  EXPECT_EQ(ZYM_OK, p->Update(0.5f));

  struct Case {
    const char* pInstances;
    const char* pHooks;
    uint32_t instances, hooks;
  } cases[] = {{"2150", "128", 2150, 128}, {"70000", "1", 65535, 1}, {"0", "0", 1, 1}};
  // Settings outside the limits are moved to the nearest one: 70000 becomes 65535 and 0 becomes 1.
  // Slot numbers are uint16_t, and a table of 65535 slots still has indices that fit, from 0 to
  // 65534.
  for (const Case& c : cases) {
    Sizes sizes(c.pInstances, c.pHooks);
    p = Make(sizes.table);
    EXPECT_EQ(c.instances, p->GetMaxInstances()) << c.pInstances;
    EXPECT_EQ(c.hooks, p->GetMaxHooks()) << c.pHooks;
  }
  EXPECT_EQ(ZYM_OK, p->Cleanup());
  EXPECT_FALSE(p->IsInitialized());
  EXPECT_EQ(ZYM_E_FAIL, p->ReInitialize());
}

TEST_F(DataResourceManagerTest, SecondManagerAndNullNamesAreCallerErrors) {
  Make(nullptr);
  // One manager may exist at a time, and constructing another beside it ends the process. Tests
  // that need a fresh one therefore call Make again.
  EXPECT_DEATH(XDataResourceManager(), "");
  XDataResourceManager* p = ZymGetDrm();
  EXPECT_DEATH(p->CreateHashFromString(nullptr), "");
  // After Cleanup the object still exists, but asking it for a resource is a caller error and not
  // an ordinary failure.
  p->Cleanup();
  EXPECT_DEATH(
      {
        ZymPtr<IXDataResourceDescriptor> out;
        p->CreateInstance("x", out);
      },
      "");
}

TEST_F(DataResourceManagerTest, NameHashIsTheElfHashOfSignedBytes) {
  XDataResourceManager* p = Make(nullptr);
  // Computed with an independent implementation of the ELF hash that takes
  // each byte as a signed char.
  struct Case {
    const char* pName;
    // For "hello" the steps h * 16 + byte run 0x68, 0x6E5, 0x6EBC, 0x6EC2C, 0x6EC32F; the top four
    // bits stay clear, so nothing is folded back.
    uint32_t hash;
  } cases[] = {{"", 0x0},
               {"a", 0x61},
               {"hello", 0x6EC32F},
               {"Plobs.MaxTurnTime", 0xA171815},
               {"abcdefghijklmnopqrstuvwxyz", 0x8D1E00A},
               {"\xE9t\xE9", 0xFFF2FD9}};
  // The last name tells signed from unsigned bytes: 0xE9 is taken as -23, which sets the high
  // bits, and these fold back to give 0xFFF2FD9. Unsigned bytes would give 0xF129, and names
  // beyond ASCII would move to other slots.
  for (const Case& c : cases) EXPECT_EQ(c.hash, p->CreateHashFromString(c.pName)) << c.pName;
}

// Two different names whose hashes fall into the same slot of a table of
// the given size.
std::pair<std::string, std::string> CollidingNames(XDataResourceManager* p, uint32_t size) {
  // The loop has no bound but must end: with 97 slots, two of the first 98 names share one. The
  // name found earlier is returned first.
  std::map<uint32_t, std::string> seen;
  for (int i = 0;; ++i) {
    std::string name = "res" + std::to_string(i);
    uint32_t slot = p->CreateHashFromString(name.c_str()) % size;
    auto it = seen.find(slot);
    if (it != seen.end()) return {it->second, name};
    seen[slot] = name;
  }
}

// Both names have the same home slot, so the test can follow one probe sequence exactly: first at
// home, second one further on, and later the first again two further on.
TEST_F(DataResourceManagerTest, CollisionsProbeOnAndDeletedSlotsAreNeverReused) {
  Sizes sizes("97");
  XDataResourceManager* p = Make(sizes.table);
  auto [first, second] = CollidingNames(p, 97);
  // The home slot is the hash modulo the table size, the same rule by which CollidingNames chose
  // the pair.
  const uint16_t home = (uint16_t)(p->CreateHashFromString(first.c_str()) % 97);
  ASSERT_EQ(ZYM_OK, p->AddResource(first.c_str(), 1, 0, 0));
  ASSERT_EQ(ZYM_OK, p->AddResource(second.c_str(), 2, 0, 0));
  EXPECT_EQ(2u, M::g_uMaxAvailableResources);

  // Fresh buffers, so that the cache cannot answer.
  std::string firstCopy = first, secondCopy = second;
  uint16_t slot = 0;
  EXPECT_EQ(ZYM_OK, p->FindResource(firstCopy.c_str(), slot));
  EXPECT_EQ(home, slot);
  // Adding the second name already had to step past an occupied slot, yet the counter is still 0:
  // a probe that ends without finding its name is not counted here.
  EXPECT_EQ(0u, M::g_uAvailableResourceHashMisses);
  const char* pSecond = secondCopy.c_str();
  EXPECT_EQ(ZYM_OK, p->FindResource(pSecond, slot));
  // Probing goes to the next slot and wraps at the end of the table, so a home of 96 is followed
  // by slot 0.
  EXPECT_EQ((home + 1) % 97, slot);
  EXPECT_EQ(1u, M::g_uAvailableResourceHashMisses);
  // The total and the longest miss are both 1, since the name was found a single step from home.
  EXPECT_EQ(1u, M::g_uTotalHashMissLength);
  EXPECT_EQ(1u, M::g_uLongestResourceHashMiss);
  // The same text address again is answered by the cache.
  uint32_t hits = M::g_uTotalCacheHits, misses = M::g_uTotalCacheMisses;
  EXPECT_EQ(ZYM_OK, p->FindResource(pSecond, slot));
  EXPECT_EQ(hits + 1, M::g_uTotalCacheHits);
  EXPECT_EQ(misses, M::g_uTotalCacheMisses);

  // Deleting the first leaves a tombstone: the second is still found, and
  // the first comes back into a fresh slot further along.
  EXPECT_EQ(ZYM_OK, p->DeleteResource(first.c_str()));
  EXPECT_TRUE(p->IsTombstone(home));
  // The second name sits behind the tombstone, so a probe has to pass over a deleted slot and may
  // not stop there as it does at a slot never used.
  int32_t value = 0;
  EXPECT_EQ(ZYM_OK, p->QueryResource(secondCopy.c_str(), value));
  EXPECT_EQ(2, value);
  EXPECT_EQ(ZYM_E_FAIL, p->FindResource(firstCopy.c_str(), slot));
  // Even when the name is missing, the slot comes back as the place where it could be stored. Home
  // is a tombstone and the next slot holds the second name, so that is home + 2.
  EXPECT_EQ((home + 2) % 97, slot);
  ASSERT_EQ(ZYM_OK, p->AddResource(first.c_str(), 3, 0, 0));
  // The new entry did not go into the deleted slot, which stays empty.
  EXPECT_EQ(nullptr, p->GetSlot(home));
  EXPECT_EQ(ZYM_OK, p->FindResource(firstCopy.c_str(), slot));
  EXPECT_EQ((home + 2) % 97, slot);
  // The count covers used slots, not live resources: two are live, and the tombstone is the third.
  EXPECT_EQ(3u, p->GetNumDataElements());

  // A text that changed in place under a cached address is looked up anew.
  char buffer[16] = "alpha";
  // Stores the buffer's address in the cache together with the name "alpha".
  ASSERT_EQ(ZYM_OK, p->AddResource(buffer, 10, 0, 0));
  std::strcpy(buffer, "beta");
  // The address is the cached one but the text now reads "beta". The cache must compare the text
  // too, or this query would wrongly return alpha's 10.
  EXPECT_EQ(ZYM_E_FAIL, p->QueryResource(buffer, value));
}

TEST_F(DataResourceManagerTest, FullTableRefusesNewNamesWithAMessage) {
  Sizes sizes("4");
  XDataResourceManager* p = Make(sizes.table);
  const char* names[] = {"a", "b", "c", "d"};
  // Four names fill the four slots, so any later probe for an unknown name goes round the whole
  // table without meeting a free slot.
  for (const char* pName : names) ASSERT_EQ(ZYM_OK, p->AddResource(pName, 1.5f, 0, 0));
  EXPECT_EQ(4u, p->GetNumDataElements());
  ZRESULT r = ZYM_OK;
  std::string log = Logged([&] { r = p->AddResource("e", 1, 0, 0); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_NE(std::string::npos,
            log.find("XDataResourceManager::FindResource out of resource indices.  Increase 'DRM.MaxInstances'."));
  // Starts at 0, a valid slot, so that kNoSlot must have been written by the failing lookup.
  uint16_t slot = 0;
  Logged([&] { r = p->FindResource("e", slot); });
  EXPECT_EQ(M::kNoSlot, slot);
  // Existing names are still found and overwritten.
  float f = 0;
  EXPECT_EQ(ZYM_OK, p->AddResource("c", 2.5f, 0, kADR_Overwrite));
  EXPECT_EQ(ZYM_OK, p->QueryResource("c", f));
  EXPECT_EQ(2.5f, f);
  // A deleted slot does not make room.
  EXPECT_EQ(ZYM_OK, p->DeleteResource("a"));
  Logged([&] { r = p->AddResource("e", 1, 0, 0); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  // A rename needs an unused slot for the new name as well. When there is none it fails before
  // giving up the old name, which the query for "b" confirms.
  Logged([&] { r = p->RenameResource("b", "f"); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ(ZYM_OK, p->QueryResource("b", f));
  // Cleanup empties the table and makes every slot usable again.
  EXPECT_EQ(ZYM_OK, p->Cleanup());
  EXPECT_EQ(0u, p->GetNumDataElements());
  // Cleanup alone is not enough: the manager has to be initialized again before it takes
  // resources.
  EXPECT_EQ(ZYM_OK, p->Initialize());
  for (const char* pName : {"a", "e", "f", "g"}) EXPECT_EQ(ZYM_OK, p->AddResource(pName, 1, 0, 0)) << pName;
}

// The model of one resource.
struct ModelEntry {
  // The entry carries a value for all three kinds, but the comparisons look at the one that
  // belongs to its kind.
  DataResourceTypeEnum kind = kDataResourceType_Undefined;
  int32_t i = 0;
  float f = 0;
  std::string s;
  uint8_t section = 0;
};

// Runs random adds, deletes, renames and queries against both the manager and a std::map that
// follows the rules written out here. A deliberate change to the manager's rules has to be made in
// this model too.
TEST_F(DataResourceManagerTest, RandomOperationsAgreeWithAModel) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    // With 40 slots the table is soon used up, because an add after a delete takes a fresh slot,
    // and so does a rename. This covers the refusals of a full table; the other seeds have more
    // room.
    Sizes sizes(seed == 4 ? "40" : "211");
    XDataResourceManager* p = Make(sizes.table);
    const uint32_t size = p->GetMaxInstances();
    std::map<std::string, ModelEntry> model;
    // Slots that have not held a resource yet. It falls with each new name and each rename and
    // does not rise on a delete, which is how tombstones appear in the model.
    uint32_t neverUsed = size;
    // The standard fixes the output of mt19937, so a failing seed and step can be run again
    // exactly.
    std::mt19937 rng(seed);
    auto pick = [&](unsigned n) { return (unsigned)(rng() % n); };
    // Thirty possible names are few enough for the steps to hit existing resources often.
    auto name = [&] { return "n" + std::to_string(pick(30)); };
    const uint32_t flagChoices[] = {0, kADR_Overwrite, kADR_Overwrite | kADR_KeepSection,
                                    kADR_Overwrite | kADR_MoveSection};

    // The refusals print a great deal over 3000 steps. Their wording is tested elsewhere, so the
    // output is caught once here and dropped after the loop.
    testing::internal::CaptureStdout();
    for (int step = 0; step < 3000; ++step) {
      std::string n = name();
      // A fresh copy of the text for most calls, the same buffer for others.
      std::string copy = n;
      const char* pName = copy.c_str();
      auto it = model.find(n);
      // Of the nine values, 0 to 2 add, 3 deletes, 4 renames and 5 to 8 query.
      unsigned op = pick(9);
      SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) + " op " + std::to_string(op));
      if (op <= 2) {
        // Add an int, a float or a string.
        DataResourceTypeEnum kind = op == 0   ? kDataResourceType_Int32
                                    : op == 1 ? kDataResourceType_Float32
                                              : kDataResourceType_String;
        // The extra bit 0x100 is one that the add rules do not look at, so it must make no
        // difference to the result.
        uint32_t flags = flagChoices[pick(4)] | (pick(2) ? 0x100u : 0u);
        uint8_t section = (uint8_t)pick(2);
        int32_t iv = (int32_t)pick(3);
        float fv = (float)pick(3) * 0.5f;
        std::string sv = std::string("v") + std::to_string(pick(3));
        ZRESULT r = kind == kDataResourceType_Int32     ? p->AddResource(pName, iv, section, flags)
                    : kind == kDataResourceType_Float32 ? p->AddResource(pName, fv, section, flags)
                                                        : p->AddResource(pName, sv.c_str(), section, flags);
        ZRESULT expected;
        if (it == model.end()) {
          // A new name needs a slot that was never used; deleted ones do not help.
          if (neverUsed == 0) {
            expected = ZYM_E_FAIL;
          } else {
            expected = ZYM_OK;
            --neverUsed;
            ModelEntry e;
            e.kind = kind, e.i = iv, e.f = fv, e.s = sv, e.section = section;
            model[n] = e;
          }
        } else {
          ModelEntry& e = it->second;
          bool isString = kind == kDataResourceType_String;
          // A name that exists can be added again only with the overwrite flag and only as the
          // same kind. Nothing in the entry changes otherwise.
          if (!(flags & kADR_Overwrite) || e.kind != kind) {
            expected = ZYM_E_FAIL;
          } else {
            uint8_t s = section;
            bool ok = true;
            // Strings check the section in a different order from the template kinds: the keep
            // flag skips the check altogether, and without it the section is either moved or must
            // match.
            if (isString) {
              if (!(flags & kADR_KeepSection)) {
                if (flags & kADR_MoveSection)
                  e.section = s;
                else
                  ok = e.section == s;
              }
            } else {
              // With the keep flag the requested section is replaced by the stored one, so the
              // check passes. With neither flag, a stored section 1 and a requested 0 are refused.
              if (flags & kADR_KeepSection) s = e.section;
              if (flags & kADR_MoveSection) e.section = s;
              ok = e.section == s;
            }
            if (!ok) {
              expected = ZYM_E_FAIL;
            } else {
              bool same = kind == kDataResourceType_Int32     ? e.i == iv
                          : kind == kDataResourceType_Float32 ? e.f == fv
                                                              : e.s == sv;
              // An overwrite with an equal value reports 1 and one with a new value 0, so both are
              // successes and callers must not test for ZYM_OK alone.
              expected = same ? 1 : 0;
              e.i = iv, e.f = fv, e.s = sv;
            }
          }
        }
        ASSERT_EQ(expected, r);
      } else if (op == 3) {
        ZRESULT r = p->DeleteResource(pName);
        ASSERT_EQ(it == model.end() ? ZYM_E_FAIL : ZYM_OK, r);
        if (it != model.end()) model.erase(it);
      } else if (op == 4) {
        std::string to = name();
        ZRESULT r = p->RenameResource(pName, to.c_str());
        // Renaming a resource to its own name fails too, because the target already exists. Even a
        // valid rename needs a fresh slot.
        bool ok = it != model.end() && !model.count(to) && neverUsed > 0;
        ASSERT_EQ(ok ? ZYM_OK : ZYM_E_FAIL, r) << n << " -> " << to;
        if (ok) {
          // The entry is copied before the old name is erased, since the iterator is no longer
          // valid afterwards.
          model[to] = it->second;
          model.erase(n);
          --neverUsed;
        }
      } else {
        // Queries of every kind and the type.
        int32_t iv = -7;
        float fv = -7.0f;
        const char* sv = "untouched";
        DataResourceTypeEnum type = kDataResourceType_Int32;
        ZRESULT ri = p->QueryResource(pName, iv);
        ZRESULT rf = p->QueryResource(pName, fv);
        ZRESULT rs = p->QueryResource(pName, sv);
        ZRESULT rt = p->QueryResourceType(pName, type);
        if (it == model.end()) {
          ASSERT_EQ(ZYM_E_FAIL, rt);
          // The type started as Int32, so a missing name must have actively set it to undefined.
          ASSERT_EQ(kDataResourceType_Undefined, type);
          ASSERT_EQ(ZYM_E_FAIL, ri);
        } else {
          const ModelEntry& e = it->second;
          ASSERT_EQ(ZYM_OK, rt);
          ASSERT_EQ(e.kind, type);
          ASSERT_EQ(e.kind == kDataResourceType_Int32 ? ZYM_OK : ZYM_E_FAIL, ri);
          ASSERT_EQ(e.kind == kDataResourceType_Float32 ? ZYM_OK : ZYM_E_FAIL, rf);
          ASSERT_EQ(e.kind == kDataResourceType_String ? ZYM_OK : ZYM_E_FAIL, rs);
          if (e.kind == kDataResourceType_Int32) {
            ASSERT_EQ(e.i, iv);
          }
          if (e.kind != kDataResourceType_Float32) {
            ASSERT_EQ(-7.0f, fv);
          }
          if (e.kind == kDataResourceType_Float32) {
            ASSERT_EQ(e.f, fv);
          }
          if (e.kind == kDataResourceType_String) {
            ASSERT_STREQ(e.s.c_str(), sv);
          }
          if (e.kind != kDataResourceType_String) {
            ASSERT_STREQ("untouched", sv);
          }
          // This pointer holds a reference that would make a later delete or rename refuse. Its
          // scope ends with the step.
          ZymPtr<IXDataResourceDescriptor> d;
          ASSERT_EQ(ZYM_OK, p->CreateInstance(pName, d));
          ASSERT_EQ(e.section, d->GetSection());
          ASSERT_STREQ(n.c_str(), d->GetResourceID());
        }
      }
      // The used slots include tombstones, so the number may exceed the size of the model but
      // never falls.
      ASSERT_EQ(size - neverUsed, p->GetNumDataElements());
    }
    testing::internal::GetCapturedStdout();

    // The walk over the table meets exactly the model's names.
    std::map<std::string, DataResourceTypeEnum> walked;
    uint32_t position = 0;
    ZymPtr<IXDataResourceDescriptor> d;
    while (p->GetNextDataElement(position, d)) walked[d->GetResourceID()] = d->GetResourceType();
    // The walk passes over tombstones and unused slots without returning them, and leaves the
    // position at the table size.
    EXPECT_EQ(size, position);
    // With equal sizes, and every model name found with its kind below, neither side can hold an
    // extra name.
    ASSERT_EQ(model.size(), walked.size());
    for (const auto& [k, e] : model) EXPECT_EQ(e.kind, walked[k]) << k;
  }
}

// The complete log is compared, so both the wording and the line breaks of the refusals are fixed
// here. The last row, a container given another section, is refused without any message.
TEST_F(DataResourceManagerTest, RefusedAddsExplainThemselves) {
  XDataResourceManager* p = Make(nullptr);
  ASSERT_EQ(ZYM_OK, p->AddResource("count", 5, 2, 0));
  ASSERT_EQ(ZYM_OK, p->AddResource("title", "Plobs", 2, 0));
  ASSERT_EQ(ZYM_OK, p->AddResource("graph", ZymCreate<XTransform>(), 2, 0));
  struct Case {
    std::function<ZRESULT()> add;
    const char* pMessage;
  } cases[] = {
      {[&] { return p->AddResource("count", 6, 2, 0); },
       "DRM::AddResource - attempting to add a new resource with the same name as an existing resource - specify "
       "the kADR_Overwrite flag if this is intentional! : count\n"},
      {[&] { return p->AddResource("count", 6.0f, 2, kADR_Overwrite); },
       "DRM::AddResource - resource types differ when re-adding resource : count\n    was Int32 now Float32\n"},
      {[&] { return p->AddResource("count", 6, 3, kADR_Overwrite); },
       "DRM::AddResource - section changed when re-adding resource : count\n    was 2 now 3\n"},
      {[&] { return p->AddResource("title", "x", 2, 0); },
       "Attempted to add a resource that already exists!  Specify the overwrite flag (title)\n"},
      {[&] { return p->AddResource("count", "x", 2, kADR_Overwrite); }, "Resource has changed type on adding: count\n"},
      {[&] { return p->AddResource("title", "x", 4, kADR_Overwrite); },
       "Section differs on adding resource: title, was 2 now 4\n"},
      {[&] { return p->AddResource("count", ZymCreate<XTransform>(), 2, kADR_Overwrite); },
       "The existing resource is not a container in AddResource: count\n"},
      {[&] { return p->AddResource("graph", ZymCreate<XTransform>(), 2, 0); },
       "Failed to add data resource graph - resource already exists!\n"},
      {[&] { return p->AddResource("graph", (XContainer*)ZymCreate<XStringTable>(), 2, kADR_Overwrite); },
       "The container resource has changed type: graph\n"},
      {[&] { return p->AddResource("graph", ZymCreate<XTransform>(), 1, kADR_Overwrite); }, ""},
  };
  // The rows build on one another: each refusal must leave the resource as it was, for instance
  // "count" as an int in section 2, or the next expected message would differ.
  for (const Case& c : cases) {
    ZRESULT r = ZYM_OK;
    std::string log = Logged([&] { r = c.add(); });
    EXPECT_EQ(ZYM_E_FAIL, r) << c.pMessage;
    EXPECT_EQ(c.pMessage, log);
  }
  int32_t i = 0;
  const char* s = nullptr;
  EXPECT_EQ(ZYM_OK, p->QueryResource("count", i));
  EXPECT_EQ(5, i);
  EXPECT_EQ(ZYM_OK, p->QueryResource("title", s));
  EXPECT_STREQ("Plobs", s);

  // Keeping or moving the section lets an overwrite through.
  EXPECT_EQ(ZYM_OK, p->AddResource("count", 6, 9, kADR_Overwrite | kADR_KeepSection));
  ZymPtr<IXDataResourceDescriptor> d;
  ASSERT_EQ(ZYM_OK, p->CreateInstance("count", d));
  // The request named section 9, but with the keep flag the resource stays in 2; the move flag
  // below then takes it to 9.
  EXPECT_EQ(2, d->GetSection());
  EXPECT_EQ(ZYM_OK, p->AddResource("count", 7, 9, kADR_Overwrite | kADR_MoveSection));
  // The descriptor fetched before the overwrite shows the new section, so it is the stored
  // resource itself and not a snapshot.
  EXPECT_EQ(9, d->GetSection());
  EXPECT_EQ(ZYM_OK, p->QueryResource("count", i));
  EXPECT_EQ(7, i);
  // The stored flags: the template kinds drop the overwrite bit, strings
  // the section bits too, containers keep every bit.
  ASSERT_EQ(ZYM_OK, p->AddResource("f1", 1u, 0, 0x10Du));
  ASSERT_EQ(ZYM_OK, p->AddResource("f2", "s", 0, 0x10Du));
  ASSERT_EQ(ZYM_OK, p->AddResource("f3", (XContainer*)nullptr, 0, 0x10Du));
  // 0x10D is 0x100 plus the bits 8, 4 and 1. Dropping the overwrite bit 1 leaves 0x10C, and
  // dropping the section bits 8 and 4 as well leaves 0x100.
  const std::pair<const char*, uint32_t> flags[] = {{"f1", 0x10Cu}, {"f2", 0x100u}, {"f3", 0x10Du}};
  for (const auto& [pName, expected] : flags) {
    ASSERT_EQ(ZYM_OK, p->CreateInstance(pName, d));
    EXPECT_EQ(expected, d->GetFlags()) << pName;
  }
}

TEST_F(DataResourceManagerTest, QueriesOfEveryKindCopyOutOnlyMatchingValues) {
  XDataResourceManager* p = Make(nullptr);
  const XVector3 v = {1.0f, -2.0f, 3.5f};
  const XColor4ub c = {1, 2, 3, 4};
  ZymPtr<XStringTable> pTable(ZymCreate<XStringTable>());
  pTable->GetStringData().Edit(2)[1] = 'x';
  ZymPtr<XTransform> pGraph(ZymCreate<XTransform>());
  pGraph->SetTranslate(v);
  ASSERT_EQ(ZYM_OK, p->AddResource("i", (int32_t)-4, 0, 0));
  // 4000000000 is above the largest int32_t, 2147483647, so the value would be damaged if it
  // passed through a signed kind on its way.
  ASSERT_EQ(ZYM_OK, p->AddResource("u", 4000000000u, 0, 0));
  ASSERT_EQ(ZYM_OK, p->AddResource("v", v, 0, 0));
  ASSERT_EQ(ZYM_OK, p->AddResource("c", c, 0, 0));
  ASSERT_EQ(ZYM_OK, p->AddResource("t", pTable.Get(), 0, 0));
  ASSERT_EQ(ZYM_OK, p->AddResource("g", (XContainer*)pGraph.Get(), 0, 0));

  int32_t i = 0;
  uint32_t u = 0;
  XVector3 vo = {};
  XColor4ub co = {};
  const XStringTable* pTo = nullptr;
  const XContainer* pGo = nullptr;
  EXPECT_EQ(ZYM_OK, p->QueryResource("i", i));
  EXPECT_EQ(-4, i);
  EXPECT_EQ(ZYM_OK, p->QueryResource("u", u));
  EXPECT_EQ(4000000000u, u);
  EXPECT_EQ(ZYM_OK, p->QueryResource("v", vo));
  EXPECT_EQ(0, std::memcmp(&v, &vo, sizeof v));
  EXPECT_EQ(ZYM_OK, p->QueryResource("c", co));
  EXPECT_EQ(0, std::memcmp(&c, &co, sizeof c));
  // Tables and containers are kept as copies of what was given.
  EXPECT_EQ(ZYM_OK, p->QueryResource("t", pTo));
  ASSERT_NE(nullptr, pTo);
  // The pointer handed out is not the one passed in, while the contents match: the manager made
  // its own copy.
  EXPECT_NE(pTable.Get(), pTo);
  EXPECT_EQ('x', pTo->GetStringData()[1]);
  EXPECT_EQ(ZYM_OK, p->QueryResource("g", pGo));
  ASSERT_NE(nullptr, pGo);
  EXPECT_NE(pGraph.Get(), pGo);
  EXPECT_EQ(&XTransform::c_class, const_cast<XContainer*>(pGo)->GetClass());
  EXPECT_EQ(-2.0f, static_cast<const XTransform*>(pGo)->GetTranslate().y);

  // The wrong kind leaves the output alone.
  float f = 9.0f;
  EXPECT_EQ(ZYM_E_FAIL, p->QueryResource("i", f));
  EXPECT_EQ(9.0f, f);
  i = 9;
  // Int32 and Uint32 do not convert into each other; a query must name the exact kind that was
  // added.
  EXPECT_EQ(ZYM_E_FAIL, p->QueryResource("u", i));
  EXPECT_EQ(ZYM_E_FAIL, p->QueryResource("missing", i));
  EXPECT_EQ(9, i);
  pGo = nullptr;
  // A string table added directly cannot be read as a container, although the same table does
  // become a container resource once it has been saved to a bank and loaded.
  EXPECT_EQ(ZYM_E_FAIL, p->QueryResource("t", pGo));
  EXPECT_EQ(nullptr, pGo);
  const std::pair<const char*, DataResourceTypeEnum> kinds[] = {
      {"i", kDataResourceType_Int32},      {"u", kDataResourceType_Uint32},      {"v", kDataResourceType_Vector},
      {"c", kDataResourceType_Color},      {"t", kDataResourceType_StringTable}, {"g", kDataResourceType_Container},
      {"zz", kDataResourceType_Undefined},
  };
  for (const auto& [pName, kind] : kinds) {
    // Starts as a real kind, so that for the missing name "zz" the undefined kind must have been
    // written by the call.
    DataResourceTypeEnum t = kDataResourceType_Int32;
    EXPECT_EQ(kind == kDataResourceType_Undefined ? ZYM_E_FAIL : ZYM_OK, p->QueryResourceType(pName, t));
    EXPECT_EQ(kind, t) << pName;
  }

  // A miss in CreateInstance is logged, and the caller's pointer is still null afterwards.
  ZymPtr<IXDataResourceDescriptor> d(nullptr);
  std::string log = Logged([&] { EXPECT_EQ(ZYM_E_FAIL, p->CreateInstance("nothing", d)); });
  EXPECT_EQ("The specified resource could not be found : nothing\n", log);
  EXPECT_EQ(nullptr, d.Get());
}

TEST_F(DataResourceManagerTest, DeleteAndRenameRefuseWhileOthersHoldTheResource) {
  XDataResourceManager* p = Make(nullptr);
  ASSERT_EQ(ZYM_OK, p->AddResource("speed", 2.0f, 1, 0));
  ASSERT_EQ(ZYM_OK, p->AddResource("other", 1, 1, 0));
  ZymPtr<IXDataResourceDescriptor> a, b;
  ASSERT_EQ(ZYM_OK, p->CreateInstance("speed", a));
  ASSERT_EQ(ZYM_OK, p->CreateInstance("speed", b));
  ZRESULT r = ZYM_OK;
  std::string log = Logged([&] { r = p->DeleteResource("speed"); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  // The number in the message counts the outside holders a and b; the table's own reference is not
  // included.
  EXPECT_EQ("Error deleting resource - resource still referenced (2objects) : speed\n", log);
  b = nullptr;
  log = Logged([&] { r = p->RenameResource("speed", "velocity"); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ("Error renaming resource - resource still referenced (1objects) : speed\n", log);
  // With the last holder gone, the rename can be refused for one reason alone, the existing target
  // name.
  a = nullptr;
  log = Logged([&] { r = p->RenameResource("speed", "other"); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ("Error renaming resource - new resource already exists : other\n", log);
  log = Logged([&] { r = p->RenameResource("none", "x"); });
  EXPECT_EQ("Error renaming resource - resource not found : none\n", log);
  log = Logged([&] { r = p->DeleteResource("none"); });
  EXPECT_EQ("Error deleting resource - resource not found : none\n", log);

  const uint32_t used = p->GetNumDataElements();
  EXPECT_EQ(ZYM_OK, p->RenameResource("speed", "velocity"));
  // The renamed resource moves into a new slot and the old slot stays behind as a tombstone, so
  // one more slot is in use.
  EXPECT_EQ(used + 1, p->GetNumDataElements());
  float f = 0;
  EXPECT_EQ(ZYM_E_FAIL, p->QueryResource("speed", f));
  EXPECT_EQ(ZYM_OK, p->QueryResource("velocity", f));
  EXPECT_EQ(2.0f, f);
  ASSERT_EQ(ZYM_OK, p->CreateInstance("velocity", a));
  // The section went along with the value to the new name.
  EXPECT_EQ(1, a->GetSection());
  // This reference has to go first, or the delete below would be refused.
  a = nullptr;
  EXPECT_EQ(ZYM_OK, p->DeleteResource("velocity"));
  // Deleting turns the slot into a tombstone and so does not lower the count.
  EXPECT_EQ(used + 1, p->GetNumDataElements());
}

// A hook that records its calls.
struct HookLog {
  // Both hooks write into one list with their own number, so the list shows the order of the calls
  // as well as how many there were.
  std::vector<std::pair<int, std::string>> calls;
  int result = 0;
};

// Returns the result kept in the log object, so a test could choose what this hook reports; Hook2
// has a fixed 0.
int Hook1(IXDataResourceDescriptor* p, void* pUser) {
  auto* log = static_cast<HookLog*>(pUser);
  log->calls.push_back({1, p->GetResourceID()});
  return log->result;
}

int Hook2(IXDataResourceDescriptor* p, void* pUser) {
  static_cast<HookLog*>(pUser)->calls.push_back({2, p->GetResourceID()});
  return 0;
}

TEST_F(DataResourceManagerTest, HooksRunOnceInOrderWhenAValueChanges) {
  XDataResourceManager* p = Make(nullptr);
  ASSERT_EQ(ZYM_OK, p->AddResource("level", 3, 0, 0));
  HookLog log;
  ZymPtr<UpdateHookInfo> h1, h2;
  // A hook needs an existing resource. The failed call leaves the pointer null and, as the free
  // count below shows, takes nothing from the pool.
  EXPECT_EQ(ZYM_E_FAIL, p->RegisterUpdateHook("missing", &Hook1, &log, h1));
  EXPECT_EQ(nullptr, h1.Get());
  ASSERT_EQ(ZYM_OK, p->RegisterUpdateHook("level", &Hook1, &log, h1));
  ASSERT_EQ(ZYM_OK, p->RegisterUpdateHook("level", &Hook2, &log, h2));
  EXPECT_EQ(254u, p->GetFreeHookCount());

  // An overwrite with the value already stored returns 1 and runs no hook.
  EXPECT_EQ(1, p->AddResource("level", 3, 0, kADR_Overwrite));
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(0, p->AddResource("level", 4, 0, kADR_Overwrite));
  using Calls = std::vector<std::pair<int, std::string>>;
  // The hooks run in the order in which they were registered.
  EXPECT_EQ((Calls{{1, "level"}, {2, "level"}}), log.calls);

  // The hooks follow a renamed resource, and dropping one stops its calls.
  log.calls.clear();
  // The rename succeeds although two hooks are attached, so hooks do not count as holders of a
  // resource in the way descriptors do.
  ASSERT_EQ(ZYM_OK, p->RenameResource("level", "stage"));
  EXPECT_EQ(0, p->AddResource("stage", 5, 0, kADR_Overwrite));
  EXPECT_EQ((Calls{{1, "stage"}, {2, "stage"}}), log.calls);
  // Letting go of the pointer is all it takes to unregister: the hook leaves the resource and its
  // place returns to the pool.
  h1 = nullptr;
  EXPECT_EQ(255u, p->GetFreeHookCount());
  log.calls.clear();
  EXPECT_EQ(0, p->AddResource("stage", 6, 0, kADR_Overwrite));
  EXPECT_EQ((Calls{{2, "stage"}}), log.calls);

  // Deleting the resource detaches the hook that is left; its holder can
  // still drop it.
  ASSERT_EQ(ZYM_OK, p->DeleteResource("stage"));
  h2 = nullptr;
  // Both places are free again, including that of the hook whose resource was deleted first.
  EXPECT_EQ(256u, p->GetFreeHookCount());
}

TEST_F(DataResourceManagerTest, HookPoolRunsOutAndRefills) {
  // A pool of two hooks, so that a third registration runs out.
  Sizes sizes("100", "2");
  XDataResourceManager* p = Make(sizes.table);
  ASSERT_EQ(ZYM_OK, p->AddResource("x", "a", 0, 0));
  HookLog log;
  ZymPtr<UpdateHookInfo> h[3];
  ASSERT_EQ(ZYM_OK, p->RegisterUpdateHook("x", &Hook1, &log, h[0]));
  ASSERT_EQ(ZYM_OK, p->RegisterUpdateHook("x", &Hook1, &log, h[1]));
  ZRESULT r = ZYM_OK;
  std::string text = Logged([&] { r = p->RegisterUpdateHook("x", &Hook2, &log, h[2]); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ("XDataResourceManager::RegisterUpdateHook - Ran out of hooks (x)\n", text);
  // Dropping one hook frees its place at once, and the next registration succeeds.
  h[0] = nullptr;
  ASSERT_EQ(ZYM_OK, p->RegisterUpdateHook("x", &Hook2, &log, h[2]));
  EXPECT_EQ(0, p->AddResource("x", "b", 0, kADR_Overwrite));
  using Calls = std::vector<std::pair<int, std::string>>;
  // The hook in h[1] is now the older one and runs first. The new one runs after it, even though
  // it was registered into the room left by h[0].
  EXPECT_EQ((Calls{{1, "x"}, {2, "x"}}), log.calls);
  // Cleanup detaches hooks that are still held.
  EXPECT_EQ(ZYM_OK, p->Cleanup());
  h[1] = nullptr;
  h[2] = nullptr;
  EXPECT_EQ(2u, p->GetFreeHookCount());

  // A hook may outlive the manager; dropping it then does nothing.
  ASSERT_EQ(ZYM_OK, p->Initialize());
  ASSERT_EQ(ZYM_OK, p->AddResource("y", 1, 0, 0));
  ASSERT_EQ(ZYM_OK, p->RegisterUpdateHook("y", &Hook1, &log, h[0]));
  // A raw pointer for looking at the hook after the manager has gone; h[0] still keeps the object
  // alive.
  UpdateHookInfo* pHook = h[0].Get();
  // Flush destroys the manager, which clears the callback and the slot of the held hook, so that
  // the last release does not reach for a manager that no longer exists.
  Flush();
  EXPECT_EQ(nullptr, pHook->m_pCallback);
  EXPECT_EQ(UpdateHookInfo::kNoSlot, pHook->m_nSlot);
  h[0] = nullptr;
}

TEST_F(DataResourceManagerTest, ContainerOverwritesNotifyWhenTheEditEnds) {
  XDataResourceManager* p = Make(nullptr);
  ZymPtr<XTransform> pFirst(ZymCreate<XTransform>());
  ASSERT_EQ(ZYM_OK, p->AddResource("node", (XContainer*)pFirst.Get(), 0, 0));
  HookLog log;
  ZymPtr<UpdateHookInfo> h;
  ASSERT_EQ(ZYM_OK, p->RegisterUpdateHook("node", &Hook1, &log, h));
  const XContainer* pStored = nullptr;
  // Remembers the address of the stored container, to tell copying into it from replacing it.
  ASSERT_EQ(ZYM_OK, p->QueryResource("node", pStored));

  ZymPtr<XTransform> pSecond(ZymCreate<XTransform>());
  pSecond->SetTranslate({7.0f, 8.0f, 9.0f});
  EXPECT_EQ(ZYM_OK, p->AddResource("node", (XContainer*)pSecond.Get(), 0, kADR_Overwrite));
  // A single call, made when the overwrite has finished, however much of the container was copied.
  EXPECT_EQ(1u, log.calls.size());
  const XContainer* pAfter = nullptr;
  ASSERT_EQ(ZYM_OK, p->QueryResource("node", pAfter));
  // Copied into the container the resource already had.
  EXPECT_EQ(pStored, pAfter);
  EXPECT_EQ(8.0f, static_cast<const XTransform*>(pAfter)->GetTranslate().y);

  // Sharing hands the object itself over; null empties the resource.
  EXPECT_EQ(ZYM_OK, p->AddResource("node", (XContainer*)pSecond.Get(), 0, kADR_Overwrite | kADR_ShareContainer));
  ASSERT_EQ(ZYM_OK, p->QueryResource("node", pAfter));
  EXPECT_EQ(pSecond.Get(), pAfter);
  EXPECT_EQ(ZYM_OK, p->AddResource("node", (XContainer*)nullptr, 0, kADR_Overwrite));
  ASSERT_EQ(ZYM_OK, p->QueryResource("node", pAfter));
  EXPECT_EQ(nullptr, pAfter);

  // A container nobody holds is destroyed once it has been copied.
  uint16_t before = XTransform::c_class.GetLiveCount();
  ASSERT_EQ(ZYM_OK, p->AddResource("fresh", (XContainer*)ZymCreate<XTransform>(), 0, 0));
  EXPECT_EQ(before + 1, XTransform::c_class.GetLiveCount());
}

TEST_F(DataResourceManagerTest, RegistrationTablesAddEveryEntryAndReportTheLastFailure) {
  XDataResourceManager* p = Make(nullptr);
  static const XIntDataTableDescriptor ints[] = {{"i1", 0, 0, 1}, {"i2", 1, 0, -2}};
  static const XUintDataTableDescriptor uints[] = {{"u1", 0, 0, 3}};
  static const XFloatDataTableDescriptor floats[] = {{"f1", 0, 0, 0.25f}};
  static const XVectorDataTableDescriptor vectors[] = {{"v1", 0, 0, {1, 2, 3}}};
  static const XStringDataTableDescriptor strings[] = {{"s1", 0, 0, "text"}};
  // A class id makes the entry start with a new instance of that class; a null id registers the
  // name with no container in it.
  static const XContainerDataTableDescriptor containers[] = {{"c1", 0, 0, &CLSID_XTransform}, {"c2", 0, 0, nullptr}};
  static const XStringTableDataTableDescriptor tables[] = {{"t1", 0, 0}};
  static const XColorDataTableDescriptor colours[] = {{"k1", 0, 0, {9, 8, 7, 6}}};
  EXPECT_EQ(ZYM_OK, p->RegisterResources(ints, 2));
  EXPECT_EQ(ZYM_OK, p->RegisterResources(uints, 1));
  EXPECT_EQ(ZYM_OK, p->RegisterResources(floats, 1));
  EXPECT_EQ(ZYM_OK, p->RegisterResources(vectors, 1));
  EXPECT_EQ(ZYM_OK, p->RegisterResources(strings, 1));
  EXPECT_EQ(ZYM_OK, p->RegisterResources(containers, 2));
  EXPECT_EQ(ZYM_OK, p->RegisterResources(tables, 1));
  EXPECT_EQ(ZYM_OK, p->RegisterResources(colours, 1));
  // The tables hold 2 + 1 + 1 + 1 + 1 + 2 + 1 + 1 entries, which makes ten.
  EXPECT_EQ(10u, p->GetNumDataElements());
  int32_t i = 0;
  EXPECT_EQ(ZYM_OK, p->QueryResource("i2", i));
  EXPECT_EQ(-2, i);
  XVector3 v = {};
  EXPECT_EQ(ZYM_OK, p->QueryResource("v1", v));
  EXPECT_EQ(3.0f, v.z);
  const XContainer* pc = nullptr;
  EXPECT_EQ(ZYM_OK, p->QueryResource("c1", pc));
  ASSERT_NE(nullptr, pc);
  EXPECT_EQ(&XTransform::c_class, const_cast<XContainer*>(pc)->GetClass());
  EXPECT_EQ(ZYM_OK, p->QueryResource("c2", pc));
  EXPECT_EQ(nullptr, pc);
  // A non-null marker that is never followed. A string table entry carries no value, so the query
  // has to write null over it.
  const XStringTable* pt = reinterpret_cast<const XStringTable*>(1);
  EXPECT_EQ(ZYM_OK, p->QueryResource("t1", pt));
  EXPECT_EQ(nullptr, pt);

  // Entries after a failing one are still added.
  static const XIntDataTableDescriptor again[] = {{"i1", 0, 0, 5}, {"i3", 0, 0, 6}};
  ZRESULT r = ZYM_OK;
  Logged([&] { r = p->RegisterResources(again, 2); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ(ZYM_OK, p->QueryResource("i3", i));
  EXPECT_EQ(6, i);
}

TEST_F(DataResourceManagerTest, LoadErrorTextGrowsUpToItsLimitThenSaysTruncatedOnce) {
  XDataResourceManager* p = Make(nullptr);
  EXPECT_EQ(0u, p->GetLoadError());
  EXPECT_STREQ("", p->GetLoadErrorString());
  p->SetLoadError(M::kLoadInfo_MissingField, "first");
  p->SetLoadError(M::kLoadInfo_Failed, "second");
  EXPECT_EQ(4u, p->GetLoadError());
  // Texts are joined with a dashed line between them; the first one has none in front of it.
  EXPECT_STREQ("first\n------------------------------------\nsecond", p->GetLoadErrorString());
  // One text of 6000 characters still fits below the limit of 10240, and the second carries the
  // total past it.
  const std::string big(6000, 'x');
  p->SetLoadError(M::kLoadInfo_UnknownField, big.c_str());
  p->SetLoadError(M::kLoadInfo_UnknownField, big.c_str());
  std::string text = p->GetLoadErrorString();
  EXPECT_GE(text.size(), 10240u);
  // Five more calls, but the marker is added by the first of them and the others leave the text as
  // it is.
  for (int n = 0; n < 5; ++n) p->SetLoadError(M::kLoadInfo_UnknownClass, "more");
  std::string after = p->GetLoadErrorString();
  EXPECT_EQ(text + "\n\nTRUNCATED...\n", after);
  EXPECT_EQ(5u, p->GetLoadError());
}

TEST_F(DataResourceManagerTest, ListingNamesEveryResourceWithItsKind) {
  // A table with one slot keeps the expected listing down to a single resource line.
  Sizes sizes("1");
  XDataResourceManager* p = Make(sizes.table);
  ASSERT_EQ(ZYM_OK, p->AddResource("n", 12, 0, 0));
  const std::string stars(57, '*');
  // The detail stream marks its lines with "> ".
  std::string log = Logged([&] { EXPECT_EQ(ZYM_OK, p->ListAllResources()); });
  // Takes the "> " off the start of each line and keeps the line break before it through $1, so
  // "\n> * n" becomes "\n* n".
  log = std::regex_replace(log, std::regex("(^|\n)> "), "$1");
  EXPECT_EQ(stars + "\n* Listing allocated data resources:\n* n\t(int32)\t12\n* End of resource list.\n" + stars + "\n",
            log);
  Sizes two("2");
  p = Make(two.table);
  ASSERT_EQ(ZYM_OK, p->AddResource("k", XColor4ub{1, 2, 3, 4}, 0, 0));
  // The listing has no text form for a colour. It writes an error line for that resource and
  // returns a failure.
  log = Logged([&] { EXPECT_EQ(ZYM_E_FAIL, p->ListAllResources()); });
  EXPECT_NE(std::string::npos, log.find("* k\tERROR - unknown data type!\n"));
}

TEST_F(DataResourceManagerTest, DestructionWritesTheLookupStatistics) {
  XDataResourceManager* p = Make(nullptr);
  ASSERT_EQ(ZYM_OK, p->AddResource("a", 1, 0, 0));
  const char* pName = "a";
  // Three searches follow from the calls here: one made by AddResource and two by the queries. The
  // second query uses the same address and still counts as a search.
  int32_t i = 0;
  p->QueryResource(pName, i);
  p->QueryResource(pName, i);
  // The statistics are printed while the manager is being destroyed, which is what Flush does
  // before it returns the captured text.
  std::string log = Flush();
  EXPECT_NE(std::string::npos, log.find("DRM: Number of resource searches : 3\n")) << log;
  // One slot is in use, hence the 1, and a lone name is found in its home slot, hence no misses.
  EXPECT_NE(std::string::npos, log.find("DRM: Number of resource hash misses : 0( max resources = 1)\n"));
  EXPECT_NE(std::string::npos, log.find("DRM: Longest resource hash miss : 0\n"));
  EXPECT_NE(std::string::npos, log.find("DRM: Average hash miss length : 0\n"));
  EXPECT_NE(std::string::npos, log.find("DRM: Cache Hit Percentage : "));
  // The instance pointer must be cleared, as constructing the next manager depends on none being
  // there.
  EXPECT_EQ(nullptr, XDataResourceManager::c_pInstance);
}

}  // namespace
