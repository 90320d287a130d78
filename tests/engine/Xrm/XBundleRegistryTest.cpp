// Bundles and bundle string tables: files written here and read back
// through the registry, the scene, callback and custom data tables, the
// name lookup, and loads that fail (unreadable or foreign files, items that
// are not resources, descriptors that fail to load), which must leave
// nothing behind that blocks a later load of the same name.
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "XS/XGraphSet.h"
#include "Xrm/XBundleStringTables.h"
#include "Xrm/XrmUnit.h"
#include "XrmTestSupport.h"

namespace {

using XrmTest::BundleBytes;
using XrmTest::g_events;

// The string tables with the given lists, as file bytes.
std::string StringTableBytes(const std::vector<const char*>& scenes, const std::vector<const char*>& callbacks,
                             const std::vector<const char*>& custom) {
  ZymPtr<XBundleStringTables> p(ZymCreate<XBundleStringTables>());
  // An empty list returns before Edit is called, so the field keeps the zero elements it was
  // created with. EmptyCallbackListCountsAsNotLoaded relies on this to get tables that have a
  // scene but no callbacks.
  auto fill = [](ZymMF<XString>& field, const std::vector<const char*>& values) {
    if (values.empty()) return;
    XString* pOut = field.Edit((uint32_t)values.size());
    for (size_t i = 0; i < values.size(); ++i) pOut[i] = values[i];
  };
  fill(p->GetBundleNames(), {"bundles:/Startup.bdl"});
  fill(p->GetSceneNames(), scenes);
  fill(p->GetCallbackFunctions(), callbacks);
  fill(p->GetCustomData(), custom);
  // The tables travel as the single item of a bundle, marked with their own type GUID.
  // LoadStringTables checks both the GUID and the object behind it, as
  // StringTablesThatAreNotStringTablesAreRefused shows.
  return BundleBytes({{GUID_BundleStringTables, p, "Strings"}});
}

// Neither function is called here; the tests compare their addresses. The differing return values
// also keep a linker that folds identical functions from giving both the same address, which would
// make the check for FunctionB pass for FunctionA too.
int FunctionA(IXGraphSet*) { return 1; }
int FunctionB(IXGraphSet*) { return 2; }

// Gives each test a fresh registry and an empty event list, and fails the test if a TestDescriptor
// outlives the registry. The helpers capture the engine log, so a test can either check its text
// or drop it.
class BundleRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    // Taken before the registry exists, so TearDown compares against a state in which this test
    // has created no descriptors.
    m_nDescriptors = TestDescriptor::c_class.GetLiveCount();
    testing::internal::CaptureStdout();
    m_pRegistry = std::make_unique<XBundleRegistry>();
    EXPECT_EQ("Maximum nodes 2500", testing::internal::GetCapturedStdout());
    // These globals outlive a single test, so they are set afresh here. A fail name left over from
    // an earlier test would make a sound bundle fail, and old events would spoil the exact list
    // comparisons.
    XrmTest::g_pRegistry = m_pRegistry.get();
    XrmTest::g_failLoadName.clear();
    g_events.clear();
    m_folder = XrmTest::TempFolder();
  }
  // Runs after the test body, when its local ZymPtrs are gone. Destroying the registry unloads the
  // bundles still in it, so a live count above the starting value means that a reference was
  // leaked.
  void TearDown() override {
    XrmTest::g_pRegistry = nullptr;
    m_pRegistry.reset();
    EXPECT_EQ(m_nDescriptors, TestDescriptor::c_class.GetLiveCount());
  }

  // Runs f with standard output (where the engine log goes) captured.
  template <class F>
  std::string Logged(F f) {
    // GoogleTest allows one stdout capture at a time, so f must not call Logged again, nor Find,
    // LoadBundle or LoadBundleBytes, which use it. An ASSERT inside f leaves just the lambda, so
    // the capture is still ended.
    testing::internal::CaptureStdout();
    f();
    return XrmTest::WithoutStamps(testing::internal::GetCapturedStdout());
  }
  ZRESULT LoadBundle(const std::string& name, std::string* pLog = nullptr) {
    ZRESULT r = 0;
    std::string log = Logged([&] { r = m_pRegistry->LoadBundle(name.c_str()); });
    if (pLog) *pLog = log;
    return r;
  }
  // Takes the bytes by value because the registry wants a writable buffer. The caller's string
  // stays as it was and can be loaded a second time, as ABundleThatFailsPartWayIsUndoneWhole does.
  // The copy dies on return, so loaded descriptors have to live without it.
  ZRESULT LoadBundleBytes(const std::string& name, std::string bytes, std::string* pLog = nullptr) {
    ZRESULT r = 0;
    std::string log = Logged([&] {
      r = m_pRegistry->LoadBundle(name.c_str(), reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size());
    });
    if (pLog) *pLog = log;
    return r;
  }
  // A miss writes to the log, so the lookup runs captured. The pointer comes back without a
  // reference: it is good for as long as the bundle stays loaded and must not be followed after
  // UnloadBundle.
  IXBaseResourceDescriptor* Find(const char* pName) {
    IXBaseResourceDescriptor* p = nullptr;
    Logged([&] { p = m_pRegistry->FindDescriptor(pName); });
    return p;
  }
  unsigned BundleCount() const {
    unsigned n = 0;
    for (const BundleListEntry* p = m_pRegistry->GetFirstBundle(); p; p = p->m_pNext) ++n;
    return n;
  }
  // Writes a bundle of TestDescriptors (name, section, scene position).
  std::string WriteBundle(const char* pFile, const std::vector<std::tuple<const char*, int, int>>& resources) {
    // Keeps every descriptor referenced until BundleBytes has archived it. These originals are
    // released on return, so the descriptors a test finds later are the ones read back from the
    // file.
    std::vector<ZymPtr<TestDescriptor>> held;
    std::vector<XrmTest::Item> items;
    for (auto& [name, section, scene] : resources) {
      held.emplace_back(ZymCreate<TestDescriptor>(name, (uint8_t)section, (uint8_t)scene));
      items.push_back({GUID_GraphicalResource, held.back(), name});
    }
    std::string path = m_folder + pFile;
    XrmTest::WriteFile(path, BundleBytes(items));
    return path;
  }

  std::unique_ptr<XBundleRegistry> m_pRegistry;
  // File names are appended to it directly, so it has to end with a separator for the files to
  // land inside the folder.
  std::string m_folder;
  uint16_t m_nDescriptors = 0;
};

TEST_F(BundleRegistryTest, NameHashIsTimes33XorByte) {
  EXPECT_EQ(5381u, XBundleRegistry::HashName(""));
  EXPECT_EQ(177604u, XBundleRegistry::HashName("a"));             // 5381 * 33 = 177573, ^ 0x61
  // An unsigned byte changes the low eight bits alone: 177573 ends in 0xA5, and 0xA5 ^ 0xE9 is
  // 0x4C, which gives 177484. A signed char would widen to 0xFFFFFFE9 and flip the upper 24 bits
  // as well.
  EXPECT_EQ(177573u ^ 0xE9u, XBundleRegistry::HashName("\xE9"));  // bytes are unsigned
  // Long names wrap in 32 bits.
  uint64_t h = 5381;
  // Computed in 64 bits and masked after each multiplication, so the wrap is explicit. The
  // following XOR touches just the low byte and cannot carry the value past 32 bits again.
  for (char c : std::string("bundles:/FrontEnd.bdl")) h = ((h * 33) & 0xFFFFFFFFu) ^ (uint8_t)c;
  EXPECT_EQ((uint32_t)h, XBundleRegistry::HashName("bundles:/FrontEnd.bdl"));
}

TEST_F(BundleRegistryTest, StringTableOperationsNeedTheTables) {
  void* pv = nullptr;
  // Five operations, five messages: each call has to report the missing tables by itself.
  // GetSceneIndex has no error code to return and answers 0, so its caller can tell failure from a
  // real scene 0 by the log alone.
  std::string log = Logged([&] {
    EXPECT_EQ(ZYM_E_FAIL, m_pRegistry->RegisterCallback("Init", (void*)&FunctionA));
    EXPECT_EQ(ZYM_E_FAIL, m_pRegistry->RegisterScene("kSceneBackground", 0));
    EXPECT_EQ(ZYM_E_FAIL, m_pRegistry->GetCallbackFunctionPtr(0, &pv));
    EXPECT_EQ(ZYM_E_FAIL, m_pRegistry->GetCustomData(0, &pv));
    EXPECT_EQ(0, m_pRegistry->GetSceneIndex(0));
  });
  size_t n = 0;
  // Counts the matches. Stepping one character past the start of a match keeps find from returning
  // the same one forever.
  for (size_t at = 0; (at = log.find("ERROR! Bundle string tables have not been loaded!", at)) != std::string::npos;
       ++at)
    ++n;
  EXPECT_EQ(5u, n) << log;
}

TEST_F(BundleRegistryTest, ScenesCallbacksAndCustomDataFromTheTables) {
  std::string path = m_folder + "BundleStrings.zym";
  XrmTest::WriteFile(path, StringTableBytes({"kSceneBackground", "kSceneBall", "kSceneHud"}, {"InitFlag", "InitHole"},
                                            {"12", "abc", "0", "-3", "99999999999999999999"}));
  ASSERT_EQ(ZYM_OK, m_pRegistry->LoadStringTables(path.c_str()));
  ASSERT_NE(nullptr, m_pRegistry->GetStringTables());
  EXPECT_EQ(3u, m_pRegistry->GetSceneCount());
  EXPECT_EQ(2u, m_pRegistry->GetCallbackCount());
  EXPECT_EQ(5u, m_pRegistry->GetCustomDataCount());
  EXPECT_STREQ("bundles:/Startup.bdl", m_pRegistry->GetStringTables()->GetBundleNames()[0].c_str());

  // Scenes.
  EXPECT_EQ(ZYM_OK, m_pRegistry->RegisterScene("kSceneBall", 7));
  // A scene may be registered again and the last number wins, so 69 gives way to 40 below.
  // Callbacks behave differently: a second registration of the same name is refused and the first
  // pointer stays.
  EXPECT_EQ(ZYM_OK, m_pRegistry->RegisterScene("kSceneHud", 69));
  EXPECT_EQ(ZYM_OK, m_pRegistry->RegisterScene("kSceneHud", 40));  // overwrites
  EXPECT_EQ(7, m_pRegistry->GetSceneIndex(1));
  EXPECT_EQ(40, m_pRegistry->GetSceneIndex(2));
  // Index 0 is in the table but has no number yet. The answer is 0 together with a log line naming
  // the scene.
  std::string log = Logged([&] { EXPECT_EQ(0, m_pRegistry->GetSceneIndex(0)); });
  EXPECT_NE(std::string::npos,
            log.find("ERROR! Scene 'kSceneBackground' has not been registered with the Resource Manager!"))
      << log;
  // The table holds positions 0 to 2, so 3 is the first one past its end. It answers 0 just as the
  // largest unsigned value does, without reading beyond the list.
  EXPECT_EQ(0, m_pRegistry->GetSceneIndex(3));
  EXPECT_EQ(0, m_pRegistry->GetSceneIndex(0xFFFFFFFFu));
  log = Logged([&] { EXPECT_EQ(ZYM_E_FAIL, m_pRegistry->RegisterScene("kSceneMissing", 1)); });
  EXPECT_NE(std::string::npos, log.find("ERROR! Couldn't register scene: scene name 'kSceneMissing' not found")) << log;

  // Callbacks.
  void* pv = reinterpret_cast<void*>(1);
  // pv starts out non-null, so finding nullptr afterwards proves that the call wrote it. A listed
  // but unregistered callback is a success with a null pointer: callers have to test the pointer
  // as well as the result.
  EXPECT_EQ(ZYM_OK, m_pRegistry->GetCallbackFunctionPtr(1, &pv));
  EXPECT_EQ(nullptr, pv);  // not registered yet
  EXPECT_EQ(ZYM_OK, m_pRegistry->RegisterInitCallback("InitHole", &FunctionB));
  // RegisterInitCallback and RegisterCallback fill the same slots, so a name taken through one is
  // refused by the other. The lookup further down confirms that FunctionB was not replaced.
  log = Logged([&] { EXPECT_EQ(ZYM_E_FAIL, m_pRegistry->RegisterCallback("InitHole", (void*)&FunctionA)); });
  EXPECT_NE(std::string::npos, log.find("ERROR! The callback function called 'InitHole' has already been registered."))
      << log;
  log = Logged([&] { EXPECT_EQ(ZYM_E_FAIL, m_pRegistry->RegisterCallback("InitTee", (void*)&FunctionA)); });
  EXPECT_NE(std::string::npos, log.find("ERROR! The callback function 'InitTee' does not exist in the bundle string"))
      << log;
  EXPECT_EQ(ZYM_OK, m_pRegistry->GetCallbackFunctionPtr(1, &pv));
  EXPECT_EQ((void*)&FunctionB, pv);
  log = Logged([&] { EXPECT_EQ(ZYM_E_FAIL, m_pRegistry->GetCallbackFunctionPtr(2, &pv)); });
  EXPECT_NE(std::string::npos, log.find("ERROR! Invalid callback index!")) << log;

  // Custom data: non-zero numbers as values, anything else as its text.
  EXPECT_EQ(ZYM_OK, m_pRegistry->GetCustomData(0, &pv));
  // The number sits in the pointer itself and must not be dereferenced. Both kinds of entry return
  // ZYM_OK, so the caller has to know whether to expect a number or a text.
  EXPECT_EQ(12u, reinterpret_cast<uintptr_t>(pv));
  EXPECT_EQ(ZYM_OK, m_pRegistry->GetCustomData(1, &pv));
  EXPECT_STREQ("abc", static_cast<const char*>(pv));
  EXPECT_EQ(ZYM_OK, m_pRegistry->GetCustomData(2, &pv));
  // Zero counts as "not a number" here. A caller expecting a number therefore gets a non-null
  // pointer to the text "0" instead of the value 0.
  EXPECT_STREQ("0", static_cast<const char*>(pv));
  EXPECT_EQ(ZYM_OK, m_pRegistry->GetCustomData(3, &pv));
  EXPECT_EQ((intptr_t)-3, reinterpret_cast<intptr_t>(pv));
  // A number out of range is a number all the same (the largest long, cut
  // to 32 bits), not its text.
  EXPECT_EQ(ZYM_OK, m_pRegistry->GetCustomData(4, &pv));
  // With a 64-bit long the largest value is 0x7FFFFFFFFFFFFFFF; its low 32 bits are 0xFFFFFFFF,
  // which read as -1. The expectation depends on that width: the largest 32-bit long, 0x7FFFFFFF,
  // would come out positive.
  EXPECT_EQ((intptr_t)-1, reinterpret_cast<intptr_t>(pv));
  log = Logged([&] { EXPECT_EQ(ZYM_E_FAIL, m_pRegistry->GetCustomData(5, &pv)); });
  EXPECT_NE(std::string::npos, log.find("ERROR! Invalid custom data index!")) << log;
}

TEST_F(BundleRegistryTest, EmptyCallbackListCountsAsNotLoaded) {
  std::string bytes = StringTableBytes({"kSceneA"}, {}, {});
  ASSERT_EQ(ZYM_OK,
            m_pRegistry->LoadStringTables("unused", reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size()));
  // Registering a scene works, which proves that the tables did load. The "not loaded" message
  // below thus depends on the callback list being empty, not on the tables being absent.
  EXPECT_EQ(ZYM_OK, m_pRegistry->RegisterScene("kSceneA", 3));
  std::string log = Logged([&] { EXPECT_EQ(ZYM_E_FAIL, m_pRegistry->RegisterCallback("Any", nullptr)); });
  EXPECT_NE(std::string::npos, log.find("ERROR! Bundle string tables have not been loaded!")) << log;
}

TEST_F(BundleRegistryTest, StringTablesThatAreNotStringTablesAreRefused) {
  // One foreign object yields three refusals: a wrong item type, the right type around the wrong
  // object, and an archive whose root is no bundle at all. The fourth input cannot be parsed.
  ZymPtr<TestDescriptor> pOther(ZymCreate<TestDescriptor>("x", 0, 0));
  std::string wrongType = BundleBytes({{GUID_GraphicalResource, pOther, "x"}});
  std::string wrongObject = BundleBytes({{GUID_BundleStringTables, pOther, "x"}});
  std::string notASet = XrmTest::Archive(pOther);
  std::string garbage = "not an archive at all";
  // After every refusal the registry must look as if nothing had been loaded. A null name is
  // accepted because the bytes are passed in directly.
  for (std::string* p : {&wrongType, &wrongObject, &notASet, &garbage}) {
    Logged([&] {
      EXPECT_LT(m_pRegistry->LoadStringTables(nullptr, reinterpret_cast<uint8_t*>(p->data()), (uint32_t)p->size()), 0);
    });
    EXPECT_EQ(nullptr, m_pRegistry->GetStringTables());
    EXPECT_EQ(0u, m_pRegistry->GetSceneCount());
  }
  Logged([&] { EXPECT_LT(m_pRegistry->LoadStringTables((m_folder + "missing.zym").c_str()), 0); });
}

TEST_F(BundleRegistryTest, LoadsPostLoadsFindsAndUnloadsABundle) {
  std::string strings = StringTableBytes({"kSceneBackground", "kSceneBall"}, {"Init"}, {});
  ASSERT_EQ(ZYM_OK, m_pRegistry->LoadStringTables(nullptr, reinterpret_cast<uint8_t*>(strings.data()),
                                                  (uint32_t)strings.size()));
  // Both scenes get their numbers before the bundle loads. The descriptors store positions in the
  // scene list, so Hole.Cup at position 0 ends up in scene 4 and Flag_Red at position 1 in scene
  // 9.
  m_pRegistry->RegisterScene("kSceneBackground", 4);
  m_pRegistry->RegisterScene("kSceneBall", 9);
  std::string path = WriteBundle("FrontEnd.bdl", {{"Flag_Red", 0, 1}, {"Hole.Cup", 2, 0}, {"Tee", 1, 1}});
  ASSERT_EQ(ZYM_OK, LoadBundle(path));
  // Every descriptor loads before any post-loads, in file order.
  EXPECT_EQ((std::vector<std::string>{"load:Flag_Red", "load:Hole.Cup", "load:Tee", "postload:Flag_Red",
                                      "postload:Hole.Cup", "postload:Tee"}),
            g_events);
  ASSERT_EQ(1u, BundleCount());
  EXPECT_EQ(3u, m_pRegistry->GetFirstBundle()->m_nCount);
  EXPECT_STREQ(path.c_str(), m_pRegistry->GetFirstBundle()->m_name.c_str());

  // Kept to compare with the lookup after the refused second load, which must leave the very same
  // object in place.
  IXBaseResourceDescriptor* pFlag = Find("Flag_Red");
  ASSERT_NE(nullptr, pFlag);
  EXPECT_TRUE(pFlag->IsLoaded());
  EXPECT_EQ(9, pFlag->GetSceneIndex());  // position 1 -> kSceneBall
  IXBaseResourceDescriptor* pCup = Find("Hole.Cup");
  ASSERT_NE(nullptr, pCup);
  EXPECT_EQ(4, pCup->GetSceneIndex());
  EXPECT_EQ(2, pCup->GetSectionID());
  std::string log = Logged([&] { EXPECT_EQ(nullptr, m_pRegistry->FindDescriptor("Flag_Blue")); });
  EXPECT_NE(std::string::npos, log.find("The specified resource could not be found : Flag_Blue")) << log;

  // The same name again is refused without reading anything.
  g_events.clear();
  std::string loadLog;
  EXPECT_EQ(ZYM_E_FAIL, LoadBundle(path, &loadLog));
  EXPECT_NE(std::string::npos, loadLog.find("Error: bundle " + path + " is already loaded!")) << loadLog;
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(1u, BundleCount());
  EXPECT_EQ(pFlag, Find("Flag_Red"));

  g_events.clear();
  EXPECT_EQ(ZYM_OK, m_pRegistry->UnloadBundle(path.c_str()));
  EXPECT_EQ((std::vector<std::string>{"unload:Flag_Red", "unload:Hole.Cup", "unload:Tee"}), g_events);
  EXPECT_EQ(0u, BundleCount());
  EXPECT_EQ(nullptr, Find("Flag_Red"));
  EXPECT_EQ(nullptr, Find("Tee"));
  // With no names stored, 2499 of the 2500 nodes are free. Reaching that number again shows that
  // unloading gave back every node the three names had taken, not just that the lookups miss.
  EXPECT_EQ(2499u, m_pRegistry->GetTrie().FreeNodeCount());
  log = Logged([&] { EXPECT_EQ(ZYM_E_FAIL, m_pRegistry->UnloadBundle(path.c_str())); });
  EXPECT_NE(std::string::npos, log.find("Error! Can't find bundle " + path + " to unload it!")) << log;
  // Unloaded, it can be loaded again.
  EXPECT_EQ(ZYM_OK, LoadBundle(path));
  EXPECT_NE(nullptr, Find("Tee"));
}

TEST_F(BundleRegistryTest, AMissingBundleLeavesNoEntryBehind) {
  std::string path = m_folder + "Late.bdl";
  std::string log;
  // An entry left behind by the failed load would make every later attempt end in "already
  // loaded". The second failing call and the final success both depend on its removal.
  EXPECT_EQ(ZYM_E_FAIL, LoadBundle(path, &log));
  EXPECT_NE(std::string::npos, log.find("ERROR! Failed to load bundle " + path)) << log;
  EXPECT_EQ(0u, BundleCount());
  EXPECT_EQ(ZYM_E_FAIL, LoadBundle(path));
  EXPECT_EQ(0u, BundleCount());
  // Once the file is there, the same name loads.
  WriteBundle("Late.bdl", {{"Late_Res", 0, 0}});
  EXPECT_EQ(ZYM_OK, LoadBundle(path));
  EXPECT_NE(nullptr, Find("Late_Res"));
}

TEST_F(BundleRegistryTest, ABundleThatFailsPartWayIsUndoneWhole) {
  ZymPtr<TestDescriptor> a(ZymCreate<TestDescriptor>("Alpha", 0, 0));
  ZymPtr<TestDescriptor> b(ZymCreate<TestDescriptor>("Bravo", 0, 0));
  ZymPtr<XGraphSet> notADescriptor(ZymCreate<XGraphSet>());
  ZymPtr<XBaseResourceDescriptor> c(ZymCreate<TestDescriptor>("Charlie", 0, 0));
  ZymPtr<XBaseResourceDescriptor> base(ZymCreate<XBaseResourceDescriptor>());
  base->SetResourceId("Base");
  // A GUID that is neither of the two resource types, to mark an item the bundle loader must not
  // accept.
  const _GUID kOtherType = ZYM_GUID(0x12345678, 0x1111, 0x2222, 0x3333, 0x444455556666);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"an item of another type",
       BundleBytes({{GUID_GraphicalResource, a, "Alpha"}, {kOtherType, b, "Bravo"}, {GUID_GraphicalResource, c, "C"}})},
      {"an object that is no descriptor",
       BundleBytes({{GUID_GraphicalResource, a, "Alpha"}, {GUID_GraphicalResource, notADescriptor, "Set"}})},
      {"a descriptor that fails to load", BundleBytes({{GUID_GraphicalResource, a, "Alpha"},
                                                       {GUID_GraphicalResource, b, "Bravo"},
                                                       {GUID_GraphicalResource, c, "Charlie"}})},
      {"a descriptor of the base class, which cannot load",
       BundleBytes({{GUID_GraphicalResource, a, "Alpha"}, {GUID_GraphicalResource, base, "Base"}})},
      {"a root that is no graph set", XrmTest::Archive(a)},
      {"bytes that are no archive", std::string("\x01\x02\x03 garbage")},
      {"an archive cut short", BundleBytes({{GUID_GraphicalResource, a, "Alpha"}}).substr(0, 40)},
  };
  // Makes the descriptor named Bravo fail its load. It stands second in its bundle, so Alpha has
  // already been dealt with and has to be undone, while Charlie comes after it.
  XrmTest::g_failLoadName = "Bravo";
  for (Case& k : cases) {
    // Cleared for each case, so the loads and unloads counted below belong to that case alone.
    g_events.clear();
    EXPECT_EQ(ZYM_E_FAIL, LoadBundleBytes("bundles:/Broken.bdl", k.bytes)) << k.what;
    EXPECT_EQ(0u, BundleCount()) << k.what;
    EXPECT_EQ(nullptr, Find("Alpha")) << k.what;
    // The full count of free nodes proves that names entered before the failure were taken out
    // again, including any that the lookup of Alpha would not reveal.
    EXPECT_EQ(2499u, m_pRegistry->GetTrie().FreeNodeCount()) << k.what;
    // Whatever loaded was unloaded again.
    int loads = 0, unloads = 0;
    // The two counts are compared with each other and not with 1, because an input may be refused
    // before Alpha loads at all; 0 and 0 is then just as correct.
    for (const std::string& e : g_events) {
      if (e == "load:Alpha") ++loads;
      if (e == "unload:Alpha") ++unloads;
    }
    EXPECT_EQ(loads, unloads) << k.what;
  }
  // The failing name is free for a sound bundle.
  XrmTest::g_failLoadName.clear();
  // The same bytes that failed now load, so the earlier failure came from the fail name alone. The
  // index 2 picks "a descriptor that fails to load", so a case inserted ahead of it would shift
  // this choice.
  EXPECT_EQ(ZYM_OK, LoadBundleBytes("bundles:/Broken.bdl", cases[2].bytes));
  EXPECT_NE(nullptr, Find("Charlie"));
  EXPECT_EQ(1u, BundleCount());
}

TEST_F(BundleRegistryTest, SameNamesAcrossBundlesAndNamesTheTrieCannotHold) {
  std::string first = WriteBundle("A.bdl", {{"Shared", 0, 0}, {"OnlyA", 0, 0}});
  // Three names with three outcomes: "shared" walks the same trie path as "Shared", "Bad-Name" has
  // a hyphen the trie cannot store, and "OnlyB" is entered normally. None of them makes the load
  // fail.
  std::string second = WriteBundle("B.bdl", {{"shared", 0, 0}, {"Bad-Name", 0, 0}, {"OnlyB", 0, 0}});
  ASSERT_EQ(ZYM_OK, LoadBundle(first));
  IXBaseResourceDescriptor* pShared = Find("Shared");
  ASSERT_NE(nullptr, pShared);
  std::string log;
  // A name the alphabet cannot spell is reported and stays unfindable; a
  // second spelling of a path is silently not entered.
  ASSERT_EQ(ZYM_OK, LoadBundle(second, &log));
  EXPECT_NE(std::string::npos, log.find("Bad-Name")) << log;
  EXPECT_EQ(std::string::npos, log.find("shared")) << log;
  // The first bundle to enter a path keeps it. The second bundle's descriptor is loaded all the
  // same, but the lookup does not reach it.
  EXPECT_EQ(pShared, Find("Shared"));
  EXPECT_EQ(nullptr, Find("Bad-Name"));
  EXPECT_NE(nullptr, Find("OnlyB"));
  EXPECT_EQ(2u, BundleCount());
  EXPECT_STREQ(second.c_str(), m_pRegistry->GetFirstBundle()->m_name.c_str());  // newest first
  // Both bundles' descriptors are loaded and owned by their bundles.
  EXPECT_TRUE(m_pRegistry->GetFirstBundle()->m_pDescriptors[1]->IsLoaded());

  // Unloading the second removes its own names only where the exact name
  // is stored: "shared" is not, so the first bundle's "Shared" stays.
  EXPECT_EQ(ZYM_OK, m_pRegistry->UnloadBundle(second.c_str()));
  // Removing by path alone would have taken the first bundle's entry away along with the second
  // bundle. The stored spelling is what protects it.
  EXPECT_EQ(pShared, Find("Shared"));
  EXPECT_EQ(nullptr, Find("OnlyB"));
  EXPECT_EQ(1u, BundleCount());
  EXPECT_EQ(ZYM_OK, m_pRegistry->UnloadBundle(first.c_str()));
  EXPECT_EQ(2499u, m_pRegistry->GetTrie().FreeNodeCount());
}

TEST_F(BundleRegistryTest, TheRegistryUnloadsWhatIsLeftWhenItGoes) {
  ASSERT_EQ(ZYM_OK, LoadBundle(WriteBundle("One.bdl", {{"R1", 0, 0}})));
  ASSERT_EQ(ZYM_OK, LoadBundle(WriteBundle("Two.bdl", {{"R2", 0, 0}, {"R3", 0, 0}})));
  g_events.clear();
  // Destroys the registry inside the test so that the events can be checked. The reset in TearDown
  // then finds an empty pointer and does nothing.
  m_pRegistry.reset();
  // Bundles go newest first, since the list is built by adding at the front, while the descriptors
  // within a bundle go in file order: Two.bdl gives R2 and R3, then One.bdl gives R1.
  EXPECT_EQ((std::vector<std::string>{"unload:R2", "unload:R3", "unload:R1"}), g_events);
}

}  // namespace
