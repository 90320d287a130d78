// Data banks: the bank class and its arrays, saving a section to a file and
// to streams, loading banks back from files, memory and streams with their
// flags, refusing files that hold no bank, and clearing a section.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "DrmTestFixture.h"
#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XBinaryObjectOut.h"
#include "XBase/XMemoryStream.h"
#include "XBase/ZymLoadObject.h"
#include "XS/XStringTable.h"
#include "XS/XTransform.h"
#include "Xrm/XDataBank.h"

namespace {

using DrmTest::ManagerFixture;
using GrmTest::Logged;

// The tests go round one loop: Fill puts known resources into a manager, Save or StreamBytes turns
// a section into bytes, and LoadBankFile or a fresh manager reads them back. The expected counts
// and orders in the tests below follow from the exact names, sections and flags in Fill, so a
// change there has to be carried through to them.
class DataBankTest : public ManagerFixture {
 protected:
  // Names of the details in one bank array, in order.
  template <class D>
  static std::vector<std::string> Names(ZymMF<D*>& array) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < array.GetCount(); ++i) names.push_back(array[i]->GetName().c_str());
    return names;
  }
  // Reads a bank as a plain object, with no manager involved, so a test can look at what the file
  // itself holds. A failed load or a root of another class gives a null pointer, which callers
  // check with ASSERT_NE.
  static ZymPtr<XDataBank> LoadBankFile(const std::string& path) {
    IXSerializable* pRoot = nullptr;
    Logged([&] { ZymLoadObject(path.c_str(), &pRoot); });
    ZymPtr<XDataBank> pBank;
    // The class is tested first because the static_cast below does no check of its own.
    if (pRoot && pRoot->GetClass()->IsA(&XDataBank::c_class))
      pBank = static_cast<XDataBank*>(ZymFromPrimaryInterface<XContainer>(pRoot));
    // The loader's reference is dropped after pBank has taken hold of the object; released
    // earlier, the bank could be gone before it is returned.
    if (pRoot) pRoot->Release();
    return pBank;
  }
  // Fills sections 3 and 5 with one resource of every kind.
  void Fill(XDataResourceManager* p) {
    // The ASSERT macros leave this helper on a failure but not the test that called it. They also
    // need a function returning void, which is why Fill reports nothing to its caller.
    ZymPtr<XStringTable> pTable(ZymCreate<XStringTable>());
    pTable->GetStringLength().Edit(1)[0] = 4;
    ZymPtr<XTransform> pNode(ZymCreate<XTransform>());
    pNode->SetTranslate({1, 2, 3});
    // "zeta" goes in before "apple" so that a saved bank listing apple first shows sorting and not
    // insertion order. Its flag 0x200 is shared with "elsewhere" alone, which lets a flag mask
    // pick these two out of both sections.
    ASSERT_EQ(ZYM_OK, p->AddResource("zeta", 7, 3, 0x200));
    // The type of each literal selects the kind: 2.5f gives a float, -1 an int, 9u an unsigned and
    // "words" a string.
    ASSERT_EQ(ZYM_OK, p->AddResource("alpha", 2.5f, 3, 0));
    ASSERT_EQ(ZYM_OK, p->AddResource("apple", -1, 3, 0));
    ASSERT_EQ(ZYM_OK, p->AddResource("mid", "words", 3, 0));
    ASSERT_EQ(ZYM_OK, p->AddResource("beta", 9u, 3, 0));
    ASSERT_EQ(ZYM_OK, p->AddResource("vec", XVector3{4, 5, 6}, 3, 0));
    ASSERT_EQ(ZYM_OK, p->AddResource("col", XColor4ub{10, 20, 30, 40}, 3, 0));
    ASSERT_EQ(ZYM_OK, p->AddResource("table", pTable.Get(), 3, 0));
    ASSERT_EQ(ZYM_OK, p->AddResource("node", (XContainer*)pNode.Get(), 3, 0));
    // The one resource outside section 3. A save of section 3 must leave it out, so that save
    // carries nine of the ten resources.
    ASSERT_EQ(ZYM_OK, p->AddResource("elsewhere", 1, 5, 0x200));
  }
  std::string Save(XDataResourceManager* p, uint8_t section) {
    std::string path = XrmTest::TempFolder() + "bank.zym";
    // Starting from a failure code means a success can come from SaveBank alone. EXPECT is used
    // below because ASSERT cannot stand in a function that returns a value.
    ZRESULT r = ZYM_E_FAIL;
    Logged([&] { r = p->SaveBank(path.c_str(), section, kDRMBankBinary); });
    EXPECT_EQ(ZYM_OK, r);
    return path;
  }
  // Runs the given writer against a binary object stream laid over memory and returns the bytes it
  // produced. The result is a copy, so it stays usable after the stream has gone.
  static std::string StreamBytes(const std::function<void(IXObjectOutputStream*)>& write) {
    ZymPtr<IXMemoryMappedStream> pMemory(ZymCreateMemoryStream(false));
    ZymIfPtr<IXObjectOutputStream, &IID_IXObjectOutputStream> pWriter(
        ZymInternalCreateInstance(CLSID_XBinaryObjectOut));
    pWriter->AttachStream(pMemory);
    Logged([&] { write(pWriter.Get()); });
    uint32_t size = 0;
    // A seek by zero from the current position moves nothing and reports where the stream stands,
    // which right after writing is the number of bytes written. It therefore has to follow the
    // write.
    pMemory->Seek(0, kXSeekCur, &size);
    XMemoryMappedFileData map;
    pMemory->GetMapData(&map);
    // The size is passed explicitly because binary data can hold zero bytes, at which a plain C
    // string would end.
    return std::string(static_cast<const char*>(map.m_pData), size);
  }
};

TEST_F(DataBankTest, AppendSortsDetailsIntoTheirKindsArrays) {
  ZymPtr<XDataBank> pBank(ZymCreate<XDataBank>());
  EXPECT_EQ(0, pBank->GetSection());
  ZymPtr<XContainerResourceDetails> pTable(ZymCreate<XContainerResourceDetails>());
  // pTable and pOther have the same details class. What sends pTable to the string table array is
  // the value it holds; pOther, with no value set, lands among the containers.
  pTable->SetValue(ZymCreate<XStringTable>());
  ZymPtr<XContainerResourceDetails> pOther(ZymCreate<XContainerResourceDetails>());
  ZymPtr<XIntResourceDetails> pInt(ZymCreate<XIntResourceDetails>());
  ZymPtr<XResourceDetails> pPlain(ZymCreate<XResourceDetails>());
  EXPECT_TRUE(pBank->AppendResource(pTable.Get()));
  EXPECT_TRUE(pBank->AppendResource(pOther.Get()));
  EXPECT_TRUE(pBank->AppendResource(pInt.Get()));
  // The base details class belongs to no kind, so there is no array for it and the append reports
  // false. A null pointer is refused in the same way.
  EXPECT_FALSE(pBank->AppendResource(pPlain.Get()));
  EXPECT_FALSE(pBank->AppendResource(nullptr));
  ASSERT_EQ(1u, pBank->GetStringTableResources().GetCount());
  EXPECT_EQ(pTable.Get(), pBank->GetStringTableResources()[0]);
  ASSERT_EQ(1u, pBank->GetContainerResources().GetCount());
  EXPECT_EQ(pOther.Get(), pBank->GetContainerResources()[0]);
  ASSERT_EQ(1u, pBank->GetIntResources().GetCount());
  // The objects themselves, not copies.
  EXPECT_EQ(pInt.Get(), pBank->GetIntResources()[0]);
  EXPECT_EQ(0u, pBank->GetFloatResources().GetCount());
}

// Checks the saved file twice: first as a bare bank, for order and flags, then through a new
// manager, for values and sections.
TEST_F(DataBankTest, SavedSectionIsSortedAndLoadsBackIntoAnotherSection) {
  XDataResourceManager* p = Make(nullptr);
  Fill(p);
  std::string path = Save(p, 3);

  ZymPtr<XDataBank> pBank = LoadBankFile(path);
  ASSERT_NE(nullptr, pBank.Get());
  // The file records the section it was saved from. The load into section 7 further down shows
  // that the caller's argument wins over this 3.
  EXPECT_EQ(3, pBank->GetSection());
  EXPECT_EQ((std::vector<std::string>{"apple", "zeta"}), Names(pBank->GetIntResources()));
  // After sorting, index 1 is "zeta", the one int with a flag; its 0x200 went through the file
  // unchanged.
  EXPECT_EQ(0x200u, pBank->GetIntResources()[1]->GetFlags());
  EXPECT_EQ((std::vector<std::string>{"beta"}), Names(pBank->GetUintResources()));
  EXPECT_EQ((std::vector<std::string>{"mid"}), Names(pBank->GetStringResources()));
  EXPECT_EQ((std::vector<std::string>{"alpha"}), Names(pBank->GetFloatResources()));
  EXPECT_EQ((std::vector<std::string>{"vec"}), Names(pBank->GetVectorResources()));
  EXPECT_EQ((std::vector<std::string>{"node"}), Names(pBank->GetContainerResources()));
  EXPECT_EQ((std::vector<std::string>{"table"}), Names(pBank->GetStringTableResources()));
  EXPECT_EQ((std::vector<std::string>{"col"}), Names(pBank->GetColorResources()));

  // Into a fresh manager, section 7.
  p = Make(nullptr);
  ZRESULT r = ZYM_E_FAIL;
  // This manager is empty, so flags of 0 are enough: no name can clash.
  Logged([&] { r = p->LoadBank(path.c_str(), 7, 0); });
  ASSERT_EQ(ZYM_OK, r);
  EXPECT_EQ(0u, p->GetLoadError());
  // Fill adds ten resources, and "elsewhere" in section 5 was not saved, which leaves nine.
  EXPECT_EQ(9u, p->GetNumDataElements());
  int32_t i = 0;
  uint32_t u = 0;
  float f = 0;
  const char* s = nullptr;
  XVector3 v = {};
  XColor4ub c = {};
  const XContainer* pNode = nullptr;
  EXPECT_EQ(ZYM_OK, p->QueryResource("zeta", i));
  EXPECT_EQ(7, i);
  EXPECT_EQ(ZYM_OK, p->QueryResource("beta", u));
  EXPECT_EQ(9u, u);
  EXPECT_EQ(ZYM_OK, p->QueryResource("alpha", f));
  EXPECT_EQ(2.5f, f);
  EXPECT_EQ(ZYM_OK, p->QueryResource("mid", s));
  EXPECT_STREQ("words", s);
  EXPECT_EQ(ZYM_OK, p->QueryResource("vec", v));
  EXPECT_EQ(6.0f, v.z);
  EXPECT_EQ(ZYM_OK, p->QueryResource("col", c));
  EXPECT_EQ(40, c.a);
  EXPECT_EQ(ZYM_OK, p->QueryResource("node", pNode));
  ASSERT_NE(nullptr, pNode);
  // The downcast relies on Fill having stored an XTransform under "node"; its translation was {1,
  // 2, 3}, so y is 2.
  EXPECT_EQ(2.0f, static_cast<const XTransform*>(pNode)->GetTranslate().y);
  EXPECT_EQ(ZYM_E_FAIL, p->QueryResource("elsewhere", i));
  // The string table comes back as a container resource.
  DataResourceTypeEnum type = kDataResourceType_Undefined;
  EXPECT_EQ(ZYM_OK, p->QueryResourceType("table", type));
  EXPECT_EQ(kDataResourceType_Container, type);
  EXPECT_EQ(ZYM_OK, p->QueryResource("table", pNode));
  ASSERT_NE(nullptr, pNode);
  EXPECT_EQ(4, static_cast<const XStringTable*>(pNode)->GetStringLength()[0]);
  // The walk starts at position 0 and the call moves the position on by itself. Every element met
  // must carry section 7, including those whose bank said 3.
  uint32_t position = 0;
  ZymPtr<IXDataResourceDescriptor> d;
  while (p->GetNextDataElement(position, d)) EXPECT_EQ(7, d->GetSection()) << d->GetResourceID();
  ASSERT_EQ(ZYM_OK, p->CreateInstance("zeta", d));
  EXPECT_EQ(0x200u, d->GetFlags());
}

// Covers the two ways a bank meets names that already exist: LoadBank without flags refuses them,
// while LoadData replaces their values.
TEST_F(DataBankTest, LoadingTwiceRefusesExistingNamesUnlessOverwriting) {
  XDataResourceManager* p = Make(nullptr);
  Fill(p);
  std::string path = Save(p, 3);
  p = Make(nullptr);
  ZRESULT r = ZYM_E_FAIL;
  Logged([&] { r = p->LoadBank(path.c_str(), 7, 0); });
  ASSERT_EQ(ZYM_OK, r);
  // The load as a whole still reports success although the names are refused. The refusals show up
  // in the log and nowhere in the return code.
  std::string log = Logged([&] { r = p->LoadBank(path.c_str(), 7, 0); });
  EXPECT_EQ(ZYM_OK, r);
  // These six kinds share one message. Strings and containers go through other add paths with
  // wordings of their own, checked after the loop.
  for (const char* pName : {"zeta", "apple", "alpha", "beta", "vec", "col"})
    EXPECT_NE(std::string::npos,
              log.find("specify the kADR_Overwrite flag if this is intentional! : " + std::string(pName) + "\n"))
        << pName;
  EXPECT_NE(std::string::npos, log.find("Specify the overwrite flag (mid)"));
  EXPECT_NE(std::string::npos, log.find("Failed to add data resource node - resource already exists!"));
  EXPECT_NE(std::string::npos, log.find("Failed to add data resource table - resource already exists!"));

  // A stream of the same values, read through LoadData, overwrites and
  // keeps the sections.
  ASSERT_EQ(ZYM_OK, p->AddResource("zeta", 100, 7, kADR_Overwrite));
  XDataResourceManager* pSource = p;
  std::string bytes;
  {
    ZymPtr<XDataBank> pBank = LoadBankFile(path);
    ASSERT_NE(nullptr, pBank.Get());
    // Index 1 is "zeta", since the bank's ints are sorted as apple, zeta.
    pBank->GetIntResources()[1]->SetValue(55);
    bytes = StreamBytes([&](IXObjectOutputStream* pOut) { pOut->WriteObject(pBank.Get(), nullptr); });
  }
  (void)pSource;
  ZymPtr<IXStream> pStream(ZymCreateMemoryStream(reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size()));
  ZymPtr<IXObjectInputStream> pReader(ZymCreateBinaryObjectInputStream());
  pReader->AttachStream(pStream);
  log = Logged([&] { r = p->LoadData(pReader.Get()); });
  EXPECT_EQ(ZYM_OK, r) << log;
  int32_t i = 0;
  EXPECT_EQ(ZYM_OK, p->QueryResource("zeta", i));
  EXPECT_EQ(55, i);
  ZymPtr<IXDataResourceDescriptor> d;
  ASSERT_EQ(ZYM_OK, p->CreateInstance("zeta", d));
  // The streamed bank still says section 3, yet the resource stays in 7: LoadData changes the
  // value and leaves the section alone.
  EXPECT_EQ(7, d->GetSection());
}

// Reads back what the stream forms of saving write. By Fill's data, section 5 holds one resource,
// the mask 0x300 matches the flag 0x200 on "zeta" and "elsewhere" in two different sections, and
// section 3 holds nine.
TEST_F(DataBankTest, StreamsCarryOneSectionOrTheFlaggedResourcesInSlotOrder) {
  XDataResourceManager* p = Make(nullptr);
  Fill(p);
  struct Case {
    std::function<void(IXObjectOutputStream*)> write;
    // An empty list means the int names are not compared for that case; the total is compared in
    // any case.
    std::vector<std::string> ints;
    uint32_t total;
  } cases[] = {
      {[&](IXObjectOutputStream* o) { EXPECT_EQ(ZYM_OK, p->SaveBank(o, 5)); }, {"elsewhere"}, 1},
      {[&](IXObjectOutputStream* o) { EXPECT_EQ(ZYM_OK, p->SaveFlaggedData(o, 0x300)); }, {}, 2},
      {[&](IXObjectOutputStream* o) { EXPECT_EQ(ZYM_OK, p->SaveBank(o, 3)); }, {}, 9},
  };
  for (const Case& c : cases) {
    std::string bytes = StreamBytes(c.write);
    IXSerializable* pRoot = nullptr;
    Logged([&] { ZymLoadObjectFromMemory(reinterpret_cast<uint8_t*>(bytes.data()), (uint32_t)bytes.size(), &pRoot); });
    ASSERT_NE(nullptr, pRoot);
    ZymPtr<XDataBank> pBank(static_cast<XDataBank*>(ZymFromPrimaryInterface<XContainer>(pRoot)));
    pRoot->Release();
    // Saving to a stream leaves the bank's section at 0, unlike saving to a file, where the
    // section number is recorded.
    EXPECT_EQ(0, pBank->GetSection());
    // The sum runs over all eight arrays, so a resource filed under an unexpected kind still
    // counts.
    uint32_t total = pBank->GetIntResources().GetCount() + pBank->GetUintResources().GetCount() +
                     pBank->GetStringResources().GetCount() + pBank->GetFloatResources().GetCount() +
                     pBank->GetVectorResources().GetCount() + pBank->GetContainerResources().GetCount() +
                     pBank->GetStringTableResources().GetCount() + pBank->GetColorResources().GetCount();
    EXPECT_EQ(c.total, total);
    if (!c.ints.empty()) {
      EXPECT_EQ(c.ints, Names(pBank->GetIntResources()));
    }
  }
}

TEST_F(DataBankTest, InputsWithoutABankFailWithALoadError) {
  XDataResourceManager* p = Make(nullptr);
  // A readable archive whose root is something else.
  std::string other = XrmTest::Archive(ZymCreate<XTransform>());
  // Starts as success, so that the failure checked below must come from the call.
  ZRESULT r = ZYM_OK;
  std::string log = Logged(
      [&] { r = p->LoadBankFromMemory(reinterpret_cast<uint8_t*>(other.data()), (uint32_t)other.size(), 0, 0); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  EXPECT_EQ(1u, p->GetLoadError());
  EXPECT_STREQ("ERROR: The specified stream does not contain a data bank.", p->GetLoadErrorString());
  EXPECT_NE(std::string::npos, log.find("XDataResourceManager::LoadBank failed - file does not contain a data bank"));

  // Bytes that are no archive, and a file that is not there.
  std::string junk = "MOIK and then nothing of use";
  log =
      Logged([&] { r = p->LoadBankFromMemory(reinterpret_cast<uint8_t*>(junk.data()), (uint32_t)junk.size(), 0, 0); });
  // The exact code is left open here; a negative result is what callers can rely on for unreadable
  // data.
  EXPECT_LT(r, 0);
  EXPECT_EQ(1u, p->GetLoadError());
  // The text is compared whole, so the message of the load before must have been cleared and not
  // added to.
  EXPECT_STREQ("ERROR: Load failed (unknown cause).", p->GetLoadErrorString());
  EXPECT_NE(std::string::npos, log.find("XDataResourceManager::LoadBank failed - unable to read data"));
  std::string missing = XrmTest::TempFolder() + "none.zym";
  Logged([&] { r = p->LoadBank(missing.c_str(), 0, 0); });
  EXPECT_LT(r, 0);
  EXPECT_STREQ("ERROR: Load failed (unknown cause).", p->GetLoadErrorString());
  // Three failed loads have left the table untouched.
  EXPECT_EQ(0u, p->GetNumDataElements());

  // A truncated bank adds nothing.
  Fill(p);
  std::string path = Save(p, 3);
  std::string bytes = XrmTest::ReadFile(path);
  ASSERT_GT(bytes.size(), 40u);
  // A fresh manager is needed, since the old one holds the ten resources from Fill and a count of
  // 0 would mean nothing there.
  p = Make(nullptr);
  // One cut falls in the middle and the other loses just the last byte. Even the nearly complete
  // bank must add nothing, so resources may not be added while reading is still going on.
  for (size_t cut : {bytes.size() / 2, bytes.size() - 1}) {
    std::string part = bytes.substr(0, cut);
    Logged([&] { r = p->LoadBankFromMemory(reinterpret_cast<uint8_t*>(part.data()), (uint32_t)part.size(), 0, 0); });
    EXPECT_LT(r, 0) << cut;
    EXPECT_EQ(0u, p->GetNumDataElements()) << cut;
  }
}

TEST_F(DataBankTest, SaveBankNeedsTheBinaryFormat) {
  XDataResourceManager* p = Make(nullptr);
  Fill(p);
  std::string folder = XrmTest::TempFolder();
  ZRESULT r = ZYM_OK;
  Logged([&] { r = p->SaveBank((folder + "text.zym").c_str(), 3, kDRMBankText); });
  EXPECT_EQ(ZYM_E_FAIL, r);
  // The refused text save has left no content under that name.
  EXPECT_EQ("", XrmTest::ReadFile(folder + "text.zym"));
  // A folder that does not exist is an ordinary failure with a negative code, in contrast to the
  // format 0 below, which ends the process.
  Logged([&] { r = p->SaveBank((folder + "no/such/folder/x.zym").c_str(), 3, kDRMBankBinary); });
  EXPECT_LT(r, 0);
  // The death test runs the call in a child process, so the manager here is unharmed. The empty
  // pattern accepts whatever is printed.
  EXPECT_DEATH(p->SaveBank((folder + "none.zym").c_str(), 3, 0), "");
}

TEST_F(DataBankTest, BanksDetailsAndValuesAreFreedWithTheManager) {
  const ZymClass* classes[] = {&XDataBank::c_class, &XIntResourceDetails::c_class, &XContainerResourceDetails::c_class,
                               &XStringTable::c_class, &XTransform::c_class};
  // The counts are taken before the manager and its resources exist, so they are the level to
  // which everything must fall back.
  std::vector<uint16_t> before;
  for (const ZymClass* c : classes) before.push_back(c->GetLiveCount());
  XDataResourceManager* p = Make(nullptr);
  Fill(p);
  std::string path = Save(p, 3);
  p = Make(nullptr);
  // The second pass loads the same names onto the first, so objects made or replaced by a repeated
  // load are counted too.
  for (uint8_t flags : {0, 5}) {
    ZRESULT r = ZYM_E_FAIL;
    Logged([&] { r = p->LoadBank(path.c_str(), 2, flags); });
    EXPECT_EQ(ZYM_OK, r);
  }
  // Flush destroys the manager, and with it whatever the manager still owned; the comparison must
  // come after it.
  Flush();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], classes[i]->GetLiveCount()) << classes[i]->GetName();
}

TEST_F(DataBankTest, ClearingASectionEmptiesStringsAndContainersOnly) {
  XDataResourceManager* p = Make(nullptr);
  Fill(p);
  // A string in another section. It must keep its text, which shows that clearing looks at the
  // section as well as the kind.
  ASSERT_EQ(ZYM_OK, p->AddResource("other", "kept", 5, 0));
  EXPECT_EQ(ZYM_OK, p->ClearBank(3));
  int32_t i = 0;
  const char* s = nullptr;
  // The pointer starts as a non-null marker that is never followed, so the null found later must
  // have been written by the query.
  const XContainer* pNode = reinterpret_cast<const XContainer*>(1);
  const XStringTable* pTable = nullptr;
  EXPECT_EQ(ZYM_OK, p->QueryResource("zeta", i));
  EXPECT_EQ(7, i);
  EXPECT_EQ(ZYM_OK, p->QueryResource("mid", s));
  // The resource is still there and can be queried; it has merely lost its text.
  EXPECT_STREQ("", s);
  EXPECT_EQ(ZYM_OK, p->QueryResource("node", pNode));
  EXPECT_EQ(nullptr, pNode);
  EXPECT_EQ(ZYM_OK, p->QueryResource("table", pTable));
  // A string table is a kind of its own here and keeps its value, though it shares its details
  // class with containers.
  EXPECT_NE(nullptr, pTable);
  EXPECT_EQ(ZYM_OK, p->QueryResource("other", s));
  EXPECT_STREQ("kept", s);
  // Ten from Fill and "other" make eleven: clearing empties values but takes no entry out of the
  // table.
  EXPECT_EQ(11u, p->GetNumDataElements());
}

}  // namespace
