// The resource table: its hash and probing with the pointer-keyed cache and
// the lookup statistics, the section operations on descriptors entered into
// it, section bundles written and read back, and section bundles that do
// not match the table or are not section bundles at all.
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>

#include "XS/XGraphSet.h"
#include "Xrm/XResourceTable.h"
#include "Xrm/XrmUnit.h"
#include "XrmTestSupport.h"

namespace {

using XrmTest::g_events;

// The ELF hash in its usual form (h &= ~g), as the table's index.
unsigned ElfIndex(const char* p) {
  // The sum is unsigned, so a carry out of 32 bits wraps modulo 2^32 and is well defined.
  uint32_t h = 0;
  for (; *p; ++p) {
    // Each byte goes through signed char, so a byte of 0x80 or more is sign-extended: 0xE9 adds
    // 0xFFFFFFE9, which takes 23 away from h. Reading it as unsigned would give another slot for
    // the name with 0xE9 in the test below.
    h = (h << 4) + (uint32_t)(int32_t)(signed char)*p;
    // The top four bits are folded into bits 4 to 7 and then cleared, so h stays below 2^28 and
    // the next shift pushes nothing out. For a run of Z (0x5A) this first happens at the seventh
    // letter: h is 0x5FFFFFFA, g is 0x50000000, the fold gives 0x5FFFFFAA and the mask 0x0FFFFFAA.
    uint32_t g = h & 0xF0000000u;
    if (g) h ^= g >> 24;
    h &= ~g;
  }
  // The remainder is the home slot, from 0 to 1919. The name "a" has h = 97 and so slot 97.
  return h % 1920;
}

// Pairs of done and total in the order the table reported them. The list is global because the
// callback is a plain function pointer that carries no state; SetUp empties it for each test.
std::vector<std::pair<unsigned, unsigned>> g_callbacks;
int RecordProgress(unsigned done, unsigned total) {
  g_callbacks.push_back({done, total});
  return 0;
}

// Each test gets a fresh table, but section flags, statistics, the instance pool and the event log
// are static or global and outlive it. SetUp therefore resets them one by one; a new static in the
// table needs a reset here too, or one test's result leaks into the next.
class ResourceTableTest : public testing::Test {
 protected:
  void SetUp() override {
    TestDescriptor::ResetPool();
    XResourceTable::ClearSections();
    XResourceTable::ClearStatistics();
    m_pTable = std::make_unique<XResourceTable>();
    m_pTable->SetInitialised(true);
    g_events.clear();
    g_callbacks.clear();
    m_folder = XrmTest::TempFolder();
  }
  // Instances are released before the table that holds their descriptors goes. After that the
  // whole pool must be free again, so an instance that a test or the table forgot to release fails
  // here.
  void TearDown() override {
    m_instances.clear();
    m_pTable.reset();
    EXPECT_EQ(TestDescriptor::kPoolSize, TestDescriptor::FreeInstances());
  }
  // The local pointer gives up its reference on return, so the raw pointer handed back lives on
  // the table's reference. Use it while the descriptor is still in the table; a test that needs it
  // longer must hold a ZymPtr of its own.
  TestDescriptor* Add(const char* pName, uint8_t section,
                      ResourceDescriptorTypeEnum type = kResourceDescriptorType_Null) {
    ZymPtr<TestDescriptor> p(ZymCreate<TestDescriptor>(pName, section, 0, type));
    EXPECT_EQ(ZYM_OK, m_pTable->AddResource(p)) << pName;
    return p;
  }
  // Runs f with stdout captured and returns the text after WithoutStamps, so that tests can search
  // for fixed wording. Google Test allows one stdout capture at a time, so f must not call Logged
  // itself.
  template <class F>
  std::string Logged(F f) {
    testing::internal::CaptureStdout();
    f();
    return XrmTest::WithoutStamps(testing::internal::GetCapturedStdout());
  }
  static bool Has(const std::string& log, const std::string& text) { return log.find(text) != std::string::npos; }

  std::unique_ptr<XResourceTable> m_pTable;
  // Holds the references that keep instances alive. Tests append an empty pointer, let
  // CreateInstance fill it, and clear the vector to give the instances back.
  std::vector<ZymPtr<IXResourceInstance>> m_instances;
  std::string m_folder;
};

// Compares the table's hash with the separate implementation above, over short and long names and
// one with bytes beyond 0x7F, where the signedness of char matters.
TEST_F(ResourceTableTest, HashIsTheElfHashOfTheName) {
  for (const char* name :
       {"", "a", "Flag_Red", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", "\xE9t\xE9", "0123456789abcdef_Hole.18"})
    EXPECT_EQ(ElfIndex(name), XResourceTable::CreateHashFromString(name)) << name;
  EXPECT_EQ(1920u, m_pTable->GetMaxResources());
  EXPECT_EQ(200u, m_pTable->GetMaxSections());
}

// The steps build on each other, because the counters are running totals since SetUp: each check
// counts on the lookups made before it.
TEST_F(ResourceTableTest, ProbesPastCollisionsAndCachesByNamePointer) {
  // Two names with one home slot.
  std::map<unsigned, std::string> seen;
  // The colliding pair is searched for rather than written down, so the test does not depend on
  // particular names. With 1920 slots the 1921st name must share a slot with an earlier one at the
  // latest, so the loop ends.
  std::string first, second;
  for (int i = 0; second.empty(); ++i) {
    std::string name = "res" + std::to_string(i);
    unsigned h = XResourceTable::CreateHashFromString(name.c_str());
    if (seen.count(h)) {
      first = seen[h];
      second = name;
    }
    seen[h] = name;
  }
  // The order decides the layout: the first name takes the home slot and the second has to move on
  // to the next one.
  Add(first.c_str(), 0);
  Add(second.c_str(), 0);
  EXPECT_EQ(2u, m_pTable->GetNumResources());
  uint16_t index = 0;
  unsigned home = XResourceTable::CreateHashFromString(first.c_str());
  ASSERT_EQ(ZYM_OK, m_pTable->FindResource(first.c_str(), index));
  EXPECT_EQ(home, index);
  // Entering the second name already had to step past an occupied slot, yet the count is still
  // zero: adding does not feed the lookup statistics.
  EXPECT_EQ(0u, g_uAvailableResourceHashMisses);
  ASSERT_EQ(ZYM_OK, m_pTable->FindResource(second.c_str(), index));
  // A probe moves one slot at a time and wraps from 1919 to 0.
  EXPECT_EQ((home + 1) % 1920, index);
  EXPECT_EQ(1u, g_uAvailableResourceHashMisses);
  // The second lookup looked one slot beyond its home, so it adds one miss of length one. The
  // cache counters run separately: both lookups were the first with their pointer, so both are
  // cache misses, although the first found its name in the home slot.
  EXPECT_EQ(1u, g_uTotalHashMissLength);
  EXPECT_EQ(1u, g_uLongestResourceHashMiss);
  EXPECT_EQ(2u, g_uTotalCacheMisses);
  EXPECT_EQ(0u, g_uTotalCacheHits);

  // The same pointer again hits the cache; the same text elsewhere probes.
  const char* pName = second.c_str();
  ASSERT_EQ(ZYM_OK, m_pTable->FindResource(pName, index));
  EXPECT_EQ(1u, g_uTotalCacheHits);
  // The cache compares addresses, not text. The copy has equal characters at another address, so
  // it misses the cache and probes past the home slot again, which raises the hash misses from 1
  // to 2.
  std::string copy = second;
  ASSERT_EQ(ZYM_OK, m_pTable->FindResource(copy.c_str(), index));
  EXPECT_EQ(1u, g_uTotalCacheHits);
  EXPECT_EQ(3u, g_uTotalCacheMisses);
  EXPECT_EQ(2u, g_uAvailableResourceHashMisses);
  EXPECT_EQ(ZYM_E_FAIL, m_pTable->FindResource("missing", index));

  // Walking the table: occupied slots in order.
  unsigned cursor = 0;
  IXBaseResourceDescriptor* p = nullptr;
  ASSERT_TRUE(m_pTable->GetNextResource(cursor, p));
  EXPECT_EQ(home + 1, cursor);
  ASSERT_TRUE(m_pTable->GetNextResource(cursor, p));
  EXPECT_STREQ(second.c_str(), p->GetResourceID());
  EXPECT_FALSE(m_pTable->GetNextResource(cursor, p));

  // The lists may be cleared only while the table is not marked initialised; with the flag on, as
  // SetUp leaves it, the call aborts, which CallerErrorsAbort checks.
  m_pTable->SetInitialised(false);
  EXPECT_EQ(ZYM_OK, m_pTable->ClearResourceLists());
  EXPECT_EQ(0u, m_pTable->GetNumResources());
  cursor = 0;
  EXPECT_FALSE(m_pTable->GetNextResource(cursor, p));
  // A cached pointer whose slot was emptied is not trusted.
  EXPECT_EQ(ZYM_E_FAIL, m_pTable->FindResource(pName, index));
}

TEST_F(ResourceTableTest, RefusesNamesItCannotHoldAndRepeatedNames) {
  // This name has 32 characters, one more than the table takes. The 31-character name further down
  // is the longest that fits.
  ZymPtr<TestDescriptor> pLong(ZymCreate<TestDescriptor>("a_name_of_thirty_two_characters_", 0, 0));
  ZymPtr<TestDescriptor> pEmpty(ZymCreate<TestDescriptor>("", 0, 0));
  EXPECT_EQ(ZYM_E_INVALIDARG, m_pTable->AddResource(pLong));
  EXPECT_EQ(ZYM_E_INVALIDARG, m_pTable->AddResource(pEmpty));
  EXPECT_EQ(ZYM_E_POINTER, m_pTable->AddResource(nullptr));
  uint16_t index;
  EXPECT_EQ(ZYM_E_INVALIDARG, m_pTable->FindResource("a_name_of_thirty_two_characters_", index));
  EXPECT_EQ(ZYM_E_INVALIDARG, m_pTable->FindResource(nullptr, index));
  Add("a_name_of_thirty_one_characters", 0);
  // The second descriptor is in another section, but names are unique across the whole table, so
  // it is refused as well.
  ZymPtr<TestDescriptor> pAgain(ZymCreate<TestDescriptor>("a_name_of_thirty_one_characters", 1, 0));
  EXPECT_EQ(ZYM_E_FAIL, m_pTable->AddResource(pAgain));
  EXPECT_EQ(1u, m_pTable->GetNumResources());
}

// Fills all 1920 slots, the case in which a probe meets no free slot that could end it.
TEST_F(ResourceTableTest, AFullTableRefusesMore) {
  std::vector<ZymPtr<TestDescriptor>> all;
  for (unsigned i = 0; i < 1920; ++i) {
    std::string name = "n" + std::to_string(i);
    // ASSERT in the loop stops at the first name refused, so a failure names the entry at which
    // the table gave up.
    all.emplace_back(ZymCreate<TestDescriptor>(name.c_str(), 0, 0));
    ASSERT_EQ(ZYM_OK, m_pTable->AddResource(all.back())) << name;
  }
  ZymPtr<TestDescriptor> pMore(ZymCreate<TestDescriptor>("more", 0, 0));
  EXPECT_EQ(ZYM_E_FAIL, m_pTable->AddResource(pMore));
  uint16_t index;
  // The name added last got the one slot still free, which may lie far from its home, so the
  // lookup has to keep probing until it gets there.
  EXPECT_EQ(ZYM_OK, m_pTable->FindResource("n1919", index));
  // No slot is empty, so the search for an absent name has to end by itself after going round the
  // table instead of waiting for a gap.
  EXPECT_EQ(ZYM_E_FAIL, m_pTable->FindResource("more", index));
}

TEST_F(ResourceTableTest, BundlePathAndNames) {
  struct {
    const char* in;
    const char* out;
  } paths[] = {{"data", "data/"}, {"data/", "data/"}, {"data\\", "data\\"}, {"", "/"}};
  // A slash is added unless the path already ends in a slash or a backslash, so the pattern can be
  // appended directly.
  for (auto& c : paths) {
    m_pTable->SetBundlePath(c.in);
    EXPECT_STREQ(c.out, m_pTable->GetBundleDirectory().c_str()) << c.in;
  }
  // With both names null the defaults come back and loading from bundles is off. Naming a pattern
  // turns it on, unless the last argument says that bundles are being saved.
  EXPECT_EQ(ZYM_OK, m_pTable->SetBundleNames(nullptr, nullptr, false));
  EXPECT_STREQ("Bundles/", m_pTable->GetBundleDirectory().c_str());
  EXPECT_STREQ("Bundl%03d.zym", m_pTable->GetBundlePattern().c_str());
  EXPECT_FALSE(m_pTable->GetLoadFromBundles());
  m_pTable->SetBundleNames("x/", "Sec%d.zym", false);
  EXPECT_TRUE(m_pTable->GetLoadFromBundles());
  EXPECT_STREQ("Sec%d.zym", m_pTable->GetBundlePattern().c_str());
  m_pTable->SetBundleNames("x/", "Sec%d.zym", true);  // saving loads descriptor by descriptor
  EXPECT_FALSE(m_pTable->GetLoadFromBundles());
  // Setting a callback returns the one it replaces, so a caller can put the earlier one back.
  EXPECT_EQ(nullptr, m_pTable->SetLoadingCallback(&RecordProgress));
  EXPECT_EQ(&RecordProgress, m_pTable->SetLoadingCallback(nullptr));
}

TEST_F(ResourceTableTest, SectionsLoadAndUnloadDescriptorByDescriptor) {
  TestDescriptor* a = Add("Alpha", 3);
  Add("Other", 4);
  TestDescriptor* b = Add("Bravo", 3);
  m_pTable->SetLoadingCallback(&RecordProgress);
  std::string log = Logged([&] { EXPECT_EQ(ZYM_OK, m_pTable->LoadSection(3)); });
  EXPECT_TRUE(Has(log, "Loading section 3\r\n")) << log;
  // Loads in table order, then post-loads; the other section is left be.
  ASSERT_EQ(4u, g_events.size());
  // Slots follow the hash and not the order of the Add calls, so the checks compare prefixes and
  // leave open which of the two descriptors comes first. What is fixed is that both loads come
  // before the first post-load.
  EXPECT_EQ("load:", g_events[0].substr(0, 5));
  EXPECT_EQ("load:", g_events[1].substr(0, 5));
  EXPECT_EQ("postload:", g_events[2].substr(0, 9));
  // The total counts the two descriptors of section 3, not the three in the table. The callback
  // gets the number already done, so it starts at 0 and ends at 1, below the total.
  EXPECT_EQ((std::vector<std::pair<unsigned, unsigned>>{{0, 2}, {1, 2}}), g_callbacks);
  EXPECT_TRUE(a->IsLoaded() && b->IsLoaded());
  bool loaded = false, empty = false;
  m_pTable->IsSectionLoaded(3, loaded);
  EXPECT_TRUE(loaded);
  m_pTable->IsSectionLoaded(4, loaded);
  EXPECT_FALSE(loaded);

  // Marked delete-when-empty while an instance lives: nothing happens, and
  // nothing happens either while a loading callback is set.
  m_instances.emplace_back();
  ASSERT_EQ(ZYM_OK, a->CreateInstance(m_instances.back(), 0, false));
  m_pTable->IsSectionEmpty(3, empty);
  EXPECT_FALSE(empty);
  // The instance still lives, so this call just leaves the mark. The unloading is then up to a
  // later FlushSections.
  EXPECT_EQ(ZYM_OK, m_pTable->DeleteWhenEmpty(3, true));
  m_instances.clear();
  m_pTable->IsSectionEmpty(3, empty);
  EXPECT_TRUE(empty);
  // Empty and marked, the section still stays loaded, because the callback set above holds the
  // flush back. The call returns ZYM_OK all the same, so the result does not tell whether
  // something was unloaded.
  EXPECT_EQ(ZYM_OK, m_pTable->FlushSections());
  EXPECT_TRUE(XResourceTable::c_bSectionLoaded[3]);
  m_pTable->SetLoadingCallback(nullptr);
  g_events.clear();
  log = Logged([&] { EXPECT_EQ(ZYM_OK, m_pTable->FlushSections()); });
  EXPECT_TRUE(Has(log, "Auto unloading section 3\n")) << log;
  EXPECT_TRUE(Has(log, "Unloading section 3\r\n")) << log;
  EXPECT_FALSE(XResourceTable::c_bSectionLoaded[3]);
  EXPECT_EQ(2u, g_events.size());
  EXPECT_FALSE(a->IsLoaded() || b->IsLoaded());
  // An unloaded section unloads to nothing.
  g_events.clear();
  EXPECT_EQ(ZYM_OK, m_pTable->UnloadSection(3));
  EXPECT_TRUE(g_events.empty());
}

TEST_F(ResourceTableTest, DeleteWhenEmptyUnloadsAnEmptyLoadedSectionAtOnce) {
  Add("Alpha", 7);
  Logged([&] { m_pTable->LoadSection(7); });
  std::string log = Logged([&] { EXPECT_EQ(ZYM_OK, m_pTable->DeleteWhenEmpty(7, true)); });
  EXPECT_TRUE(Has(log, "Unloading section 7")) << log;
  EXPECT_FALSE(XResourceTable::c_bSectionLoaded[7]);
  // The mark outlives the unloading: the section is no longer loaded but is still flagged to go
  // when empty.
  EXPECT_TRUE(XResourceTable::c_bUnloadWhenEmpty[7]);
  EXPECT_EQ(ZYM_OK, m_pTable->NoAutoLoad(7, true));
  EXPECT_TRUE(XResourceTable::c_bNoAutoLoad[7]);
  // This queues the section number in c_SectionsToLoad. The NoAutoLoad flag set just before does
  // not keep it out of the queue.
  EXPECT_EQ(ZYM_OK, m_pTable->LoadAsyncSection(7));
  EXPECT_EQ((std::vector<uint8_t>{7}), XResourceTable::c_SectionsToLoad);
}

TEST_F(ResourceTableTest, UnloadsOnlyUninstancedResources) {
  TestDescriptor* a = Add("Alpha", 2);
  TestDescriptor* b = Add("Bravo", 2);
  Logged([&] { m_pTable->LoadSection(2); });
  m_instances.emplace_back();
  // The instance pins Alpha, so the call below may unload Bravo alone.
  a->CreateInstance(m_instances.back(), 0, false);
  std::string log = Logged([&] { EXPECT_EQ(ZYM_OK, m_pTable->UnloadUninstancedResourcesInSection(2)); });
  EXPECT_TRUE(Has(log, "Unloading uninstanced resources in section 2: Bravo, \r\nTotal number unloaded = 1\r\n"))
      << log;
  EXPECT_TRUE(a->IsLoaded());
  EXPECT_FALSE(b->IsLoaded());
  // The section still counts as loaded although Bravo is gone, so this flag does not promise that
  // each descriptor in the section is loaded.
  EXPECT_TRUE(XResourceTable::c_bSectionLoaded[2]);
  log = Logged([&] { m_pTable->ListAllocatedInstances(); });
  EXPECT_TRUE(Has(log, "Listing graphical instances in existance:\n")) << log;
  EXPECT_TRUE(Has(log, "  Alpha (1 instances)\n")) << log;
  EXPECT_FALSE(Has(log, "Bravo")) << log;
  EXPECT_TRUE(Has(log, "End of graphical instance list\n")) << log;
}

TEST_F(ResourceTableTest, SectionBundlesAreWrittenAndReadBack) {
  TestDescriptor* a = Add("Alpha", 5);
  Add("Bravo", 5, kResourceDescriptorType_Text);
  Add("Other", 6);
  // The name has to match what the second table makes of its pattern: Sec%03d.zym with section 5
  // gives Sec005.zym.
  std::string file = m_folder + "Sec005.zym";
  std::string log = Logged([&] { EXPECT_EQ(ZYM_OK, m_pTable->SaveBundle(5, file.c_str())); });
  EXPECT_TRUE(Has(log, "Loading section 5")) << log;  // saving loads the section first
  EXPECT_TRUE(a->IsLoaded());

  // A second table knows the same names, unloaded; it reads the bundle.
  XResourceTable other;
  other.SetInitialised(true);
  ZymPtr<TestDescriptor> a2(ZymCreate<TestDescriptor>("Alpha", 5, 0));
  ZymPtr<TestDescriptor> b2(ZymCreate<TestDescriptor>("Bravo", 5, 0, kResourceDescriptorType_Text));
  other.AddResource(a2);
  other.AddResource(b2);
  // Section flags are static and shared by both tables. Saving left section 5 marked as loaded,
  // and LoadSection aborts on a loaded section, so the flags must be cleared before the second
  // table can load it.
  XResourceTable::ClearSections();
  other.SetBundleNames(m_folder.c_str(), (m_folder + "Sec%03d.zym").c_str(), false);
  other.SetLoadingCallback(&RecordProgress);
  g_events.clear();
  Logged([&] { EXPECT_EQ(ZYM_OK, other.LoadSection(5)); });
  // From a bundle each descriptor is initialised and post-loaded before the next one starts,
  // whereas loading descriptor by descriptor runs all loads first. A post-load therefore cannot
  // count on later items of the bundle.
  EXPECT_EQ((std::vector<std::string>{"init:Alpha", "postload:Alpha", "init:Bravo", "postload:Bravo"}), g_events);
  EXPECT_EQ((std::vector<std::pair<unsigned, unsigned>>{{0, 2}, {1, 2}}), g_callbacks);
  uint16_t index;
  ASSERT_EQ(ZYM_OK, other.FindResource("Alpha", index));
  // The table now holds another object under the same name. The local a2 keeps the replaced
  // descriptor alive, so its address can still be compared with the one the new copy was
  // initialised from.
  TestDescriptor* pNew = static_cast<TestDescriptor*>(other.GetResource(index));
  EXPECT_NE(a2.Get(), pNew);  // replaced by the copy from the bundle
  EXPECT_EQ(static_cast<IXBaseResourceDescriptor*>(a2.Get()), pNew->m_pInitializedFrom);
  EXPECT_TRUE(XResourceTable::c_bSectionLoaded[5]);
}

TEST_F(ResourceTableTest, SectionBundleItemsThatDoNotMatchAreReported) {
  // The bundle: five descriptors of section 8.
  ZymPtr<TestDescriptor> pIn[] = {ZymCreate<TestDescriptor>("Moved", 8, 0), ZymCreate<TestDescriptor>("Retyped", 8, 0),
                                  ZymCreate<TestDescriptor>("Loaded", 8, 0), ZymCreate<TestDescriptor>("Busy", 8, 0),
                                  ZymCreate<TestDescriptor>("Stranger", 8, 0)};
  std::vector<XrmTest::Item> items;
  for (auto& p : pIn) items.push_back({GUID_GraphicalResource, p, p->GetResourceID()});
  XrmTest::WriteFile(m_folder + "B008.zym", XrmTest::BundleBytes(items));
  // The table: each known name differs in one way.
  Add("Moved", 9);
  Add("Retyped", 8, kResourceDescriptorType_Mesh);
  Add("Loaded", 8)->ForceLoaded(true);
  TestDescriptor* pBusy = Add("Busy", 8);
  m_instances.emplace_back();
  pBusy->CreateInstance(m_instances.back(), 0, false);
  m_pTable->SetBundleNames(nullptr, (m_folder + "B%03d.zym").c_str(), false);
  // The file itself reads well, but a refused item makes the whole load return a failure. The log
  // shows that loading went on past each refusal, since all five items are reported.
  std::string log = Logged([&] { EXPECT_EQ(ZYM_E_FAIL, m_pTable->LoadSection(8)); });
  std::string file = m_folder + "B008.zym";
  EXPECT_TRUE(Has(log, "Errors loading resource (Moved) from bundle (" + file + "):\n  Different sections\n")) << log;
  EXPECT_TRUE(Has(log, "(Retyped) from bundle (" + file + "):\n  Different types\n")) << log;
  EXPECT_TRUE(Has(log, "(Loaded) from bundle (" + file + "):\n  Resource already loaded\n")) << log;
  EXPECT_TRUE(Has(log, "(Busy) from bundle (" + file + "):\n  Resource already instanced\n")) << log;
  EXPECT_TRUE(Has(log, "Bundle contains unrecognised resource: Stranger\n")) << log;
  EXPECT_TRUE(g_events.empty());
  uint16_t index;
  ASSERT_EQ(ZYM_OK, m_pTable->FindResource("Busy", index));
  // A refused item leaves the table as it was, so the living instance keeps the descriptor it was
  // created from.
  EXPECT_EQ(static_cast<IXBaseResourceDescriptor*>(pBusy), m_pTable->GetResource(index));
}

TEST_F(ResourceTableTest, UnreadableOrForeignSectionBundlesFail) {
  Add("Alpha", 1);
  m_pTable->SetBundleNames(nullptr, (m_folder + "none%03d.zym").c_str(), false);
  // Missing: the section is marked loaded all the same, and the failure
  // returned.
  ZRESULT r = 0;
  Logged([&] { r = m_pTable->LoadSection(1); });
  EXPECT_LT(r, 0);
  EXPECT_TRUE(XResourceTable::c_bSectionLoaded[1]);

  ZymPtr<TestDescriptor> pAlpha(ZymCreate<TestDescriptor>("Alpha", 1, 0));
  ZymPtr<XGraphSet> pNotADescriptor(ZymCreate<XGraphSet>());
  const _GUID kOtherType = ZYM_GUID(0x12345678, 0x1111, 0x2222, 0x3333, 0x444455556666);
  ZymPtr<XGraphSet> pWrongType(ZymCreate<XGraphSet>());
  // A proper descriptor, but entered under a type GUID other than GUID_GraphicalResource. The next
  // set is the reverse case: the right GUID on an object that is no descriptor.
  pWrongType->AddItem(kOtherType, pAlpha, "Alpha");
  ZymPtr<XGraphSet> pNoDescriptor(ZymCreate<XGraphSet>());
  pNoDescriptor->AddItem(GUID_GraphicalResource, pNotADescriptor, "Set");
  ZymPtr<XGraphSet> pBase(ZymCreate<XGraphSet>());
  // A base descriptor in the bundle matching one in the table in every way
  // could only abort in Initialize.
  ZymPtr<XBaseResourceDescriptor> pPlain(ZymCreate<XBaseResourceDescriptor>());
  pPlain->SetResourceId("Plain");
  pPlain->SetSectionId(1);
  ASSERT_EQ(ZYM_OK, m_pTable->AddResource(pPlain));
  ZymPtr<XBaseResourceDescriptor> pPlainCopy(ZymCreate<XBaseResourceDescriptor>());
  pPlainCopy->SetResourceId("Plain");
  pPlainCopy->SetSectionId(1);
  pBase->AddItem(GUID_GraphicalResource, pPlainCopy, "Plain");
  // The roots are handed over in memory, so no file is involved. Section 1 is already marked as
  // loaded by the failed attempt above; LoadSection would abort on that, while this call goes
  // ahead.
  for (IXSerializable* pRoot :
       {static_cast<IXSerializable*>(pWrongType.Get()), static_cast<IXSerializable*>(pNoDescriptor.Get()),
        static_cast<IXSerializable*>(pBase.Get())}) {
    g_events.clear();
    Logged([&] { EXPECT_EQ(ZYM_E_FAIL, m_pTable->LoadSectionBundleFrom(pRoot, 1, "test")); });
    EXPECT_TRUE(g_events.empty());
  }
  // A root that is no graph set.
  EXPECT_LT(m_pTable->LoadSectionBundleFrom(pAlpha, 1, "test"), 0);
}

using ResourceTableDeathTest = ResourceTableTest;

TEST_F(ResourceTableDeathTest, CallerErrorsAbort) {
  // In this style Google Test starts the test program anew for each death check and runs the test
  // again up to that statement, so SetUp and the lines before it are repeated in the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // There are 200 sections, numbered 0 to 199, so 200 is the first number out of range.
  uint8_t bad = 200;
  bool out;
  EXPECT_DEATH(m_pTable->LoadSection(bad), "kMaxSections");
  EXPECT_DEATH(m_pTable->IsSectionLoaded(bad, out), "kMaxSections");
  EXPECT_DEATH(m_pTable->DeleteWhenEmpty(bad, true), "kMaxSections");
  EXPECT_DEATH(m_pTable->ClearResourceLists(), "m_bInitialised");
  EXPECT_DEATH(XResourceTable::CreateHashFromString("a_name_of_thirty_two_characters_"), "kMaxNameLength");
  TestDescriptor* a = Add("Alpha", 4);
  Logged([&] { m_pTable->LoadSection(4); });
  EXPECT_DEATH(m_pTable->LoadSection(4), "c_bSectionLoaded");
  m_instances.emplace_back();
  a->CreateInstance(m_instances.back(), 0, false);
  // Unloading a section with a living instance aborts. Callers that cannot rule instances out use
  // DeleteWhenEmpty or UnloadUninstancedResourcesInSection, which leave such descriptors loaded.
  EXPECT_DEATH(m_pTable->UnloadSection(4), "c_uSectionInstanceCount");
}

}  // namespace
