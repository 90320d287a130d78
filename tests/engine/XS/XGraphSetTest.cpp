// The graph set: its queries and removals, and its archive form through the
// binary archive writer and reader.
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "SceneClassTestSupport.h"
#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymClassManager.h"
#include "XBase/ZymEngine.h"
#include "XBase/ZymLoadObject.h"
#include "XS/XGraphSet.h"
#include "XS/XSUnit.h"
#include "XXml/XXmlObjectIn.h"

ZYM_DECLARE_CLASS(TestGraphLeaf);
ZYM_DECLARE_CLASS(TestSetHolder);

// A graph of one object with a name.
class TestGraphLeaf : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(TestGraphLeaf);

 public:
  // Needed by readers, which create the object first and fill it through Read.
  TestGraphLeaf() = default;
  explicit TestGraphLeaf(const char* pName) : m_name(pName) {}
  // The name is the leaf's only data, which keeps its share of an archive small enough to spell
  // out byte by byte.
  ZRESULT Write(IXObjectOutputStream* s) override { return s->Write(m_name, "Name", false); }
  ZRESULT Read(IXObjectInputStream* s) override { return s->Read(m_name, "Name"); }
  XString m_name;
};
ZYM_DEFINE_CLASS(TestGraphLeaf, TestGraphLeaf, XS, kCategory_Object, 0x2D58C090, 0xF33A, 0x4A2B, 0x953F,
                 0x5DACA76EC6DF);
ZYM_INTERFACE_MAP(TestGraphLeaf, ZYM_INTERFACE(IXSerializable));

// Holds a graph set and archives it in its own data. Before reading, the
// set gets the item s_pPrefill (when set), so that reading into a set that
// already has items can be seen; the set read last stays in s_pLastSet.
class TestSetHolder : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(TestSetHolder);

 public:
  // Static because the reader creates the holder itself, so a test has no instance to set up
  // beforehand. Borrowed: it must be reset before its leaf goes away.
  static inline TestGraphLeaf* s_pPrefill = nullptr;
  // Holds a reference, which the test has to release and reset; otherwise the live count in
  // TearDown does not match.
  static inline XGraphSet* s_pLastSet = nullptr;
  // Result of the set's own Read, which tells a failure in the set from one in another object of
  // the same archive.
  static inline ZRESULT s_lastStatus = ZYM_OK;

  // ZymCreate returns an object with no reference counted yet, so the holder takes one here and
  // gives it back in its destructor.
  TestSetHolder() : m_pSet(ZymCreate<XGraphSet>()) { m_pSet->AddRef(); }
  ~TestSetHolder() override { m_pSet->Release(); }
  // Writes the set's items as part of the holder's own data, not as a reference to a separate set
  // object.
  ZRESULT Write(IXObjectOutputStream* s) override { return m_pSet->Write(s); }
  ZRESULT Read(IXObjectInputStream* s) override {
    // Added before the read, so it takes index 0 and the items read follow it.
    if (s_pPrefill) m_pSet->AddItem(GUID_XS, s_pPrefill, "prefill");
    s_lastStatus = m_pSet->Read(s);
    // The set kept from an earlier read is let go first, so one set at most is held. The new
    // reference lets a test look at the set even after a failed load has destroyed the holder.
    if (s_pLastSet) s_pLastSet->Release();
    s_pLastSet = m_pSet;
    s_pLastSet->AddRef();
    return s_lastStatus;
  }
  XGraphSet* m_pSet;
};
ZYM_DEFINE_CLASS(TestSetHolder, TestSetHolder, XS, kCategory_Object, 0x0CB61B9B, 0x1CCC, 0x4137, 0x9E44,
                 0xF1880222BB35);
ZYM_INTERFACE_MAP(TestSetHolder, ZYM_INTERFACE(IXSerializable));

namespace {

// The fields differ from each other, so the archive tests can recognise the id and see its byte
// order.
const _GUID kTypeA = ZYM_GUID(0xAAAAAAAA, 0x0001, 0x0002, 0x0304, 0x050607080900);
const _GUID kTypeB = ZYM_GUID(0xBBBBBBBB, 0x0001, 0x0002, 0x0304, 0x050607080900);
// Differs from kTypeA in the last byte only.
const _GUID kTypeA2 = ZYM_GUID(0xAAAAAAAA, 0x0001, 0x0002, 0x0304, 0x050607080901);

// Walks a class list through its next links; an empty list gives false.
bool OnList(ZymClass* pHead, const ZymClass* c) {
  for (ZymClass* p = pHead; p; p = p->GetNext())
    if (p == c) return true;
  return false;
}
// A registered class may stand on any of three lists, depending on how far its start has come, so
// all of them are searched.
bool IsListed(const ZymClass* c) {
  return OnList(ZymClassManager::GetFirstClass(), c) || OnList(ZymClassManager::GetFirstUninitClass(), c) ||
         OnList(ZymClassManager::GetFirstInitClass(), c);
}

class GraphSetTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Registers each unit only when its class is not yet listed, since other suites in the program
    // may have done so already.
    if (!IsListed(&XBinaryObjectOut::c_class)) XBaseStartup();
    if (!IsListed(&XGraphSet::c_class)) XSStartup();
    for (ZymClass* c : {&TestGraphLeaf::c_class, &TestSetHolder::c_class})
      if (!IsListed(c)) ZymClassManager::RegisterClass(c);
    // Other suites of this program may have started the engine already; it
    // is then theirs to stop (container classes cannot start twice).
    s_bStartedHere = !ZymIsInitialized();
    // Whatever the engine prints while starting is captured and dropped, to keep it out of the
    // test output.
    testing::internal::CaptureStdout();
    // With the engine already running, only the newly registered classes need to be initialised.
    ZRESULT r = s_bStartedHere ? ZymInitialize(0) : ZymClassManager::InitClasses();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(ZYM_OK, r);
  }
  static void TearDownTestSuite() {
    // Cleans up only what this suite started; an engine started elsewhere is left running.
    if (!s_bStartedHere) return;
    testing::internal::CaptureStdout();
    ZymCleanup();
    testing::internal::GetCapturedStdout();
  }
  // Remembers the live objects of both classes. TearDown runs after the test's local pointers are
  // gone and expects the same numbers, so a reference left behind fails the test.
  void SetUp() override {
    m_nSets = XGraphSet::c_class.GetLiveCount();
    m_nLeaves = TestGraphLeaf::c_class.GetLiveCount();
  }
  void TearDown() override {
    EXPECT_EQ(m_nSets, XGraphSet::c_class.GetLiveCount());
    EXPECT_EQ(m_nLeaves, TestGraphLeaf::c_class.GetLiveCount());
  }

  // Writes the object and what it refers to into a memory stream with the binary writer and
  // returns the bytes.
  static std::string Archive(IXSerializable* pRoot) {
    ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
    ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(
        ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
    pWriter->AttachStream(pMemory);
    testing::internal::CaptureStdout();
    ZRESULT r = pWriter->WriteObject(pRoot, nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ZYM_OK, r);
    uint32_t size = 0;
    // A seek by 0 from the current place moves nothing but reports the position, which after
    // writing is the archive's length.
    pMemory->Seek(0, kXSeekCur, &size);
    XMemoryMappedFileData map;
    pMemory->GetMapData(&map);
    // Copies the bytes, because the mapped memory belongs to the stream, which ends with this
    // function.
    return std::string(static_cast<const char*>(map.m_pData), size);
  }
  // Takes the bytes by value, since the loader wants a pointer to writable memory; the caller's
  // archive stays as it was.
  static ZRESULT Load(std::string bytes, IXSerializable** ppRoot) {
    testing::internal::CaptureStdout();
    ZRESULT r = ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size(), ppRoot);
    testing::internal::GetCapturedStdout();
    return r;
  }
  // The graph set of a loaded root.
  static ZymPtr<IXGraphSet> SetOf(IXSerializable* p) {
    void* pv = nullptr;
    // A null root or one without the interface gives an empty pointer, which the tests check for.
    if (!p || p->QueryInterface(IID_IXGraphSet, &pv) < 0) return ZymPtr<IXGraphSet>();
    // The smart pointer takes its own reference before the one from QueryInterface is released, so
    // the object is held throughout.
    ZymPtr<IXGraphSet> pSet(static_cast<IXGraphSet*>(pv));
    static_cast<IXGraphSet*>(pv)->Release();
    return pSet;
  }

  static inline bool s_bStartedHere = false;
  uint32_t m_nSets = 0;
  uint32_t m_nLeaves = 0;
};

TEST_F(GraphSetTest, AnswersItsInterfaces) {
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  for (const _GUID* iid : {&IID_IXGraphSet, &IID_IXSerializable, &IID_IXTypedObject, &IID_IUnknown}) {
    void* pv = nullptr;
    ASSERT_EQ(ZYM_OK, pSet->QueryInterface(*iid, &pv));
    // All four interfaces lead to the same address, that of the graph set interface.
    EXPECT_EQ(static_cast<IXGraphSet*>(pSet.Get()), pv);
    // Gives back the reference that the successful query added.
    pSet->Release();
  }
  void* pv = nullptr;
  EXPECT_EQ(ZYM_E_NOINTERFACE, pSet->QueryInterface(IID_IXObjectInputStream, &pv));
  EXPECT_EQ(&XGraphSet::c_class, pSet->GetClass());
}

TEST_F(GraphSetTest, QueriesByIndexTypeAndName) {
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  ZymPtr<TestGraphLeaf> p1(ZymCreate<TestGraphLeaf>("one"));
  ZymPtr<TestGraphLeaf> p2(ZymCreate<TestGraphLeaf>("two"));
  ZymPtr<TestGraphLeaf> p3(ZymCreate<TestGraphLeaf>("three"));
  ASSERT_EQ(ZYM_OK, pSet->AddItem(kTypeA, p1, "first"));
  ASSERT_EQ(ZYM_OK, pSet->AddItem(kTypeB, p2, "second"));
  ASSERT_EQ(ZYM_OK, pSet->AddItem(kTypeA, p3, "Third"));
  // One reference is the test's, the other the set's.
  EXPECT_EQ(2u, p1->GetRefCount());
  EXPECT_EQ(3u, pSet->GetItemCount());
  EXPECT_EQ(2u, pSet->GetGraphCount(kTypeA));
  EXPECT_EQ(1u, pSet->GetGraphCount(kTypeB));
  // An id that differs in its last byte finds nothing, so whole ids are compared.
  EXPECT_EQ(0u, pSet->GetGraphCount(kTypeA2));

  IXSerializable* pOut = nullptr;
  // The index counts only items of the given type: the second item of type A is the third of the
  // set.
  ASSERT_EQ(ZYM_OK, pSet->QueryItemByGuid(kTypeA, 1, &pOut));
  EXPECT_EQ(static_cast<IXSerializable*>(p3.Get()), pOut);
  // A successful query adds a reference for the caller, who has to release it.
  EXPECT_EQ(3u, p3->GetRefCount());
  pOut->Release();
  // Set to something other than null first, so that the check below shows the failing query
  // clearing it.
  pOut = p1;
  EXPECT_EQ(ZYM_E_FAIL, pSet->QueryItemByGuid(kTypeA, 2, &pOut));
  EXPECT_EQ(nullptr, pOut);
  pOut = p1;
  EXPECT_EQ(ZYM_E_FAIL, pSet->QueryItemByGuid(kTypeA2, 0, &pOut));
  EXPECT_EQ(nullptr, pOut);

  _GUID type = {};
  XString name;
  // Here the index runs over all items, whatever their type.
  ASSERT_EQ(ZYM_OK, pSet->QueryItemByIndex(1, type, &pOut, &name));
  EXPECT_EQ(kTypeB, type);
  EXPECT_EQ(static_cast<IXSerializable*>(p2.Get()), pOut);
  EXPECT_STREQ("second", name.c_str());
  pOut->Release();
  // The name may be left out by passing null.
  ASSERT_EQ(ZYM_OK, pSet->QueryItemByIndex(0, type, &pOut, nullptr));
  EXPECT_EQ(kTypeA, type);
  pOut->Release();

  // By name: not the first of its type; case and type must match.
  ASSERT_EQ(ZYM_OK, pSet->QueryItemByName(kTypeA, "Third", &pOut));
  EXPECT_EQ(static_cast<IXSerializable*>(p3.Get()), pOut);
  pOut->Release();
  // Each row misses by one thing only: letter case twice, the type, a name cut short, and an id
  // one byte off.
  struct Miss {
    const _GUID* type;
    const char* name;
  } misses[] = {{&kTypeA, "third"}, {&kTypeA, "THIRD"}, {&kTypeB, "Third"}, {&kTypeA, "Thir"}, {&kTypeA2, "first"}};
  for (const Miss& m : misses) {
    pOut = p1;
    EXPECT_EQ(ZYM_E_FAIL, pSet->QueryItemByName(*m.type, m.name, &pOut)) << m.name;
    EXPECT_EQ(nullptr, pOut) << m.name;
  }
  // The failed queries took no reference, and the plain assignments to pOut add none.
  EXPECT_EQ(2u, p1->GetRefCount());
}

TEST_F(GraphSetTest, RemovingItemsReleasesTheirGraphsAndKeepsTheOrder) {
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  std::vector<ZymPtr<TestGraphLeaf>> leaves;
  // Items 0 to 4 have types B, A, B, A, A, so places within a type differ from places in the set.
  const _GUID* types[] = {&kTypeB, &kTypeA, &kTypeB, &kTypeA, &kTypeA};
  for (int i = 0; i < 5; ++i) {
    leaves.emplace_back(ZymCreate<TestGraphLeaf>(std::to_string(i).c_str()));
    pSet->AddItem(*types[i], leaves.back(), std::to_string(i).c_str());
  }
  // The first A (item 1) goes; the others keep their order.
  ASSERT_EQ(ZYM_OK, pSet->RemoveGraph(kTypeA, 0));
  EXPECT_EQ(1u, leaves[1]->GetRefCount());
  // The second remaining A is item "4".
  ASSERT_EQ(ZYM_OK, pSet->RemoveGraph(kTypeA, 1));
  // One A is left, so index 1 is now out of range. Removing by type reports this as a failure
  // instead of stopping the program.
  EXPECT_EQ(ZYM_E_FAIL, pSet->RemoveGraph(kTypeA, 1));
  EXPECT_EQ(ZYM_E_FAIL, pSet->RemoveGraph(kTypeA2, 0));
  std::vector<std::string> names;
  for (unsigned i = 0; i < pSet->GetItemCount(); ++i) {
    _GUID type;
    IXSerializable* p = nullptr;
    XString name;
    pSet->QueryItemByIndex(i, type, &p, &name);
    names.push_back(name.c_str());
    p->Release();
  }
  EXPECT_EQ((std::vector<std::string>{"0", "2", "3"}), names);
  // RemoveItem counts over the whole set, so 0 is item "0" of type B.
  ASSERT_EQ(ZYM_OK, pSet->RemoveItem(0));
  EXPECT_EQ(1u, leaves[0]->GetRefCount());
  EXPECT_EQ(2u, pSet->GetItemCount());
  // Destroying the set releases what it still holds.
  EXPECT_EQ(2u, leaves[3]->GetRefCount());
  // Drops the only reference to the set, which destroys it.
  pSet = nullptr;
  EXPECT_EQ(1u, leaves[3]->GetRefCount());
}

TEST_F(GraphSetTest, ContractViolationsStopTheProgram) {
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  ZymPtr<TestGraphLeaf> pLeaf(ZymCreate<TestGraphLeaf>("x"));
  pSet->AddItem(kTypeA, pLeaf, "x");
  _GUID type;
  IXSerializable* p = nullptr;
  // With a single item, index 1 is out of range. Access by plain index treats that as a broken
  // contract, while queries by type return ZYM_E_FAIL.
  EXPECT_DEATH(pSet->RemoveItem(1), "");
  EXPECT_DEATH(pSet->QueryItemByIndex(1, type, &p, nullptr), "");
  // The graph's out pointer is required, unlike the one for the name.
  EXPECT_DEATH(pSet->QueryItemByIndex(0, type, nullptr, nullptr), "");
  // A null graph may not be added, so code that walks the items need not expect one.
  EXPECT_DEATH(pSet->AddItem(kTypeA, nullptr, "null"), "");
}

TEST_F(GraphSetTest, ArchivesItsItemsInOrderAndKeepsSharedGraphsShared) {
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  ZymPtr<TestGraphLeaf> pShared(ZymCreate<TestGraphLeaf>("shared"));
  ZymPtr<TestGraphLeaf> pOther(ZymCreate<TestGraphLeaf>("other"));
  pSet->AddItem(kTypeA, pShared, "a1");
  pSet->AddItem(kTypeB, pOther, "b1");
  // The same leaf under a second name; after loading, both items must lead to one object.
  pSet->AddItem(kTypeA, pShared, "a2");
  // A set inside the set, holding the same graph once more.
  ZymPtr<XGraphSet> pInner(ZymCreate<XGraphSet>());
  pInner->AddItem(kTypeB, pShared, "inner");
  pSet->AddItem(GUID_XS, pInner, "nested");

  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZYM_OK, Load(Archive(pSet), &pRoot));
  // The set takes its own reference here, so the root pointer can be released right after.
  ZymPtr<IXGraphSet> pRead = SetOf(pRoot);
  pRoot->Release();
  ASSERT_TRUE(pRead);
  ASSERT_EQ(4u, pRead->GetItemCount());
  const char* names[] = {"a1", "b1", "a2", "nested"};
  const _GUID* types[] = {&kTypeA, &kTypeB, &kTypeA, &GUID_XS};
  // Every successful query below puts a counted reference in here; the loop at the end of the test
  // gives them back.
  IXSerializable* graphs[4] = {};
  for (unsigned i = 0; i < 4; ++i) {
    _GUID type;
    XString name;
    ASSERT_EQ(ZYM_OK, pRead->QueryItemByIndex(i, type, &graphs[i], &name));
    EXPECT_EQ(*types[i], type);
    EXPECT_STREQ(names[i], name.c_str());
  }
  // Equal pointers, not merely equal content: the leaf was stored once and referred to twice.
  EXPECT_EQ(graphs[0], graphs[2]);
  EXPECT_NE(graphs[0], graphs[1]);
  // The cast below is unchecked, so the class is made certain first.
  ASSERT_EQ(&TestGraphLeaf::c_class, graphs[0]->GetClass());
  EXPECT_STREQ("shared", static_cast<TestGraphLeaf*>(graphs[0])->m_name.c_str());
  ZymPtr<IXGraphSet> pInnerRead = SetOf(graphs[3]);
  ASSERT_TRUE(pInnerRead);
  IXSerializable* pInnerGraph = nullptr;
  ASSERT_EQ(ZYM_OK, pInnerRead->QueryItemByName(kTypeB, "inner", &pInnerGraph));
  // Sharing holds across sets too: the inner set refers to the very leaf that the outer one holds.
  EXPECT_EQ(graphs[0], pInnerGraph);
  pInnerGraph->Release();
  for (IXSerializable* g : graphs) g->Release();
}

TEST_F(GraphSetTest, ArchivesItsItemsAsXml) {
  sgtest::StartEngine({&TestGraphLeaf::c_class});
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  ZymPtr<TestGraphLeaf> pShared(ZymCreate<TestGraphLeaf>("shared"));
  ZymPtr<TestGraphLeaf> pOther(ZymCreate<TestGraphLeaf>("other"));
  pSet->AddItem(kTypeA, pShared, "a1");
  pSet->AddItem(kTypeB, pOther, "b1");
  pSet->AddItem(kTypeA, pShared, "a2");
  const std::string text = sgtest::WriteXml(pSet);
  // One "Type", "Graph", "Name" triple per item, in order.
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    for (const char* pElement : {"<Type", "<Graph", "<Name"}) {
      // Searches on from the last hit, and the step past it keeps the same element from being
      // found twice. An element out of order is therefore missed.
      at = text.find(pElement, at);
      ASSERT_NE(std::string::npos, at) << pElement << " of item " << i << "\n" << text;
      ++at;
    }
  }

  ZymPtr<IXMemoryMappedStream> pStream(ZymCreateMemoryStream(false));
  uint32_t done = 0;
  pStream->Write(text.data(), (uint32_t)text.size(), &done);
  // Writing leaves the position at the end, so the stream goes back to its start before the reader
  // takes it.
  pStream->Seek(0, kXSeekSet, nullptr);
  ZymIfPtr<IXObjectInputStream, &IID_IXObjectInputStream> pReader(ZymInternalCreateInstance(CLSID_XXmlObjectIn));
  ASSERT_TRUE(pReader);
  ASSERT_EQ(ZYM_OK, pReader->AttachStream(pStream));
  IXSerializable* pRoot = nullptr;
  testing::internal::CaptureStdout();
  ZRESULT r = pReader->ReadObject(&pRoot, nullptr);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(ZYM_OK, r);
  ZymPtr<IXGraphSet> pRead = SetOf(pRoot);
  pRoot->Release();
  ASSERT_TRUE(pRead);
  ASSERT_EQ(3u, pRead->GetItemCount());
  const char* names[] = {"a1", "b1", "a2"};
  const _GUID* types[] = {&kTypeA, &kTypeB, &kTypeA};
  IXSerializable* graphs[3] = {};
  for (unsigned i = 0; i < 3; ++i) {
    _GUID type;
    XString name;
    ASSERT_EQ(ZYM_OK, pRead->QueryItemByIndex(i, type, &graphs[i], &name));
    EXPECT_EQ(*types[i], type);
    EXPECT_STREQ(names[i], name.c_str());
  }
  // Sharing survives the XML form as well: "a1" and "a2" read back as one object.
  EXPECT_EQ(graphs[0], graphs[2]);
  EXPECT_NE(graphs[0], graphs[1]);
  EXPECT_STREQ("other", static_cast<TestGraphLeaf*>(graphs[1])->m_name.c_str());
  for (IXSerializable* g : graphs) g->Release();
}

TEST_F(GraphSetTest, AnEmptySetWritesOnlyItsCount) {
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  std::string archive = Archive(pSet);
  // Header, one TYPE record, GUID and SCHM heads, a string table of the
  // empty string: 64 + 64 + 16 + 16 + 17 bytes, then the count 0.
  ASSERT_EQ(178u, archive.size());
  // Offset 177 is the last of the 178 bytes, so the count of a small set takes a single byte.
  EXPECT_EQ(std::string(1, '\0'), archive.substr(177));
  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZYM_OK, Load(archive, &pRoot));
  ZymPtr<IXGraphSet> pRead = SetOf(pRoot);
  pRoot->Release();
  ASSERT_TRUE(pRead);
  EXPECT_EQ(0u, pRead->GetItemCount());
}

TEST_F(GraphSetTest, ItemBytesInTheArchive) {
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  // The empty name cuts the leaf's data down to one byte.
  ZymPtr<TestGraphLeaf> pLeaf(ZymCreate<TestGraphLeaf>(""));
  pSet->AddItem(kTypeA, pLeaf, "n");
  std::string archive = Archive(pSet);
  // The leaf: its empty name (0). The set: count 1, the type GUID in
  // memory order, the leaf's number and the name's string number (1, "n").
  // Objects are numbered by class, a class after the classes of what its
  // first object refers to: the leaf is object 1.
  std::string leaf(1, '\0');
  std::string set =
      std::string("\x01\xAA\xAA\xAA\xAA\x01\x00\x02\x00\x03\x04\x05\x06\x07\x08\x09\x00", 17) + "\x01\x01";
  std::string expected = leaf + set;
  // Keeps the subtraction in the next check from going below zero.
  ASSERT_GE(archive.size(), expected.size());
  // Only the end is compared, because the objects' data comes after the header and the tables, the
  // leaf before the set.
  EXPECT_EQ(expected, archive.substr(archive.size() - expected.size()));
}

TEST_F(GraphSetTest, ReadingAppendsAndDropsAHalfReadItem) {
  ZymPtr<TestGraphLeaf> pPrefill(ZymCreate<TestGraphLeaf>("before"));
  // Takes effect when a holder reads, so the set written below contains only "x" and "y".
  TestSetHolder::s_pPrefill = pPrefill;
  ZymPtr<TestSetHolder> pHolder(ZymCreate<TestSetHolder>());
  ZymPtr<TestGraphLeaf> pLeaf(ZymCreate<TestGraphLeaf>("leaf"));
  pHolder->m_pSet->AddItem(kTypeA, pLeaf, "x");
  pHolder->m_pSet->AddItem(kTypeB, pLeaf, "y");
  std::string archive = Archive(pHolder);

  IXSerializable* pRoot = nullptr;
  ASSERT_EQ(ZYM_OK, Load(archive, &pRoot));
  ASSERT_NE(nullptr, TestSetHolder::s_pLastSet);
  // The prefilled item and the two from the archive: reading adds to the set and does not empty it
  // first.
  EXPECT_EQ(3u, TestSetHolder::s_pLastSet->GetItemCount());
  IXSerializable* pFirst = nullptr;
  EXPECT_EQ(ZYM_OK, TestSetHolder::s_pLastSet->QueryItemByName(GUID_XS, "prefill", &pFirst));
  // The same object as before, so the prefilled item was left alone.
  EXPECT_EQ(static_cast<IXSerializable*>(pPrefill.Get()), pFirst);
  pFirst->Release();
  _GUID type;
  IXSerializable* p = nullptr;
  XString name;
  // Index 2 is the last item read, so the items follow the prefilled one in archive order.
  TestSetHolder::s_pLastSet->QueryItemByIndex(2, type, &p, &name);
  EXPECT_STREQ("y", name.c_str());
  p->Release();
  pRoot->Release();

  // Cut inside the second item's name: the set keeps the prefilled and the
  // first item, and the read fails. Which object's data comes last depends
  // on the class order, so the last few cuts are tried.
  bool seen = false;
  // Tries up to 11 cuts, from one byte short to 11 bytes short, and ends at the first that falls
  // inside the second item.
  for (size_t n = archive.size() - 1; n > archive.size() - 12 && !seen; --n) {
    ASSERT_LT(Load(archive.substr(0, n), &pRoot), 0);
    EXPECT_EQ(nullptr, pRoot);
    // Two items are the prefilled one and "x". The negative status shows that the set's own read
    // failed, not that of another object.
    if (TestSetHolder::s_lastStatus < 0 && TestSetHolder::s_pLastSet->GetItemCount() == 2) seen = true;
  }
  EXPECT_TRUE(seen);
  // The statics outlast the test: the kept set is released for the live count, and the prefill is
  // cleared before its leaf is destroyed, since a later holder would add it.
  TestSetHolder::s_pLastSet->Release();
  TestSetHolder::s_pLastSet = nullptr;
  TestSetHolder::s_pPrefill = nullptr;
}

TEST_F(GraphSetTest, AnItemWithoutAGraphFailsToRead) {
  ZymPtr<TestSetHolder> pHolder(ZymCreate<TestSetHolder>());
  ZymPtr<TestGraphLeaf> pLeaf(ZymCreate<TestGraphLeaf>("leaf"));
  pHolder->m_pSet->AddItem(kTypeA, pLeaf, "x");
  pHolder->m_pSet->AddItem(kTypeB, pLeaf, "y");
  std::string archive = Archive(pHolder);
  // The second item's graph reference, right after its type, becomes 0.
  size_t at = archive.find(std::string("\xBB\xBB\xBB\xBB\x01\x00\x02\x00", 8));
  ASSERT_NE(std::string::npos, at);
  // The GUID is 16 bytes long, so the byte 16 past its start is the graph reference.
  archive[at + 16] = '\0';
  IXSerializable* pRoot = nullptr;
  // The set's failure comes out of the load unchanged, and no root is handed out.
  EXPECT_EQ(ZYM_E_FAIL, Load(archive, &pRoot));
  EXPECT_EQ(nullptr, pRoot);
  ASSERT_NE(nullptr, TestSetHolder::s_pLastSet);
  EXPECT_EQ(ZYM_E_FAIL, TestSetHolder::s_lastStatus);
  // Only "x" remains: the item without a graph was dropped, while the complete one before it
  // stayed.
  EXPECT_EQ(1u, TestSetHolder::s_pLastSet->GetItemCount());
  TestSetHolder::s_pLastSet->Release();
  TestSetHolder::s_pLastSet = nullptr;
}

}  // namespace
