// Class versions in container records: fields added in a later version
// ("Schema") keep their defaults when an older record is read, fields
// dropped in a later version ("Obsolete") are read and discarded from older
// records and skipped in newer ones, each by the version of the class that
// declares the field.
//
// The older records are written by stand-in classes with the older field
// lists (TestVersionedV1, TestVersionedV2); their TYPE records are then
// renamed to the current class, as if an older build had written them.
#include <gtest/gtest.h>
#include <string>

#include "XCtrTestSupport.h"

using namespace ctrtest;

namespace {

class VersioningTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { StartEngine(); }

  // Loads an archive as a TestVersioned (or derived) root.
  static TestVersioned* Load(const std::string& archive, ZymPtr<IXSerializable>& root) {
    std::string log;
    EXPECT_EQ(ReadBinary(archive, &root, &log), ZYM_OK) << log;
    if (!root) return nullptr;
    EXPECT_TRUE(root->GetClass()->IsA(&TestVersioned::c_class));
    return static_cast<TestVersioned*>(static_cast<XContainer*>(root.Get()));
  }
};

// The version byte of the TYPE record of the class.
int TypeVersion(const std::string& archive, const _GUID& guid) {
  uint32_t types = (uint8_t)archive[24];
  for (uint32_t i = 0; i < types; ++i)
    if (std::memcmp(archive.data() + 64 + 64 * i + 16, &guid, 16) == 0) return (uint8_t)archive[64 + 64 * i + 4];
  return -1;
}

TEST_F(VersioningTest, AVersion1RecordLoadsNewerFieldsAtTheirDefaultsAndDropsObsoleteOnes) {
  const uint32_t liveLeaves = TestLeaf::c_class.GetLiveCount();
  std::string archive;
  {
    ZymPtr<TestVersionedV1> old(ZymCreate<TestVersionedV1>());
    old->m_nA = 11;
    old->m_nOld = 22;
    XString* pNames = old->m_OldNames.Edit(2);
    pNames[0] = "first";
    pNames[1] = "second";
    ZymPtr<TestLeaf> leaf(ZymCreate<TestLeaf>());
    old->SetOldRef(leaf);
    old->m_B = "bee";
    archive = WriteBinary(old);
  }
  ASSERT_EQ(TypeVersion(archive, CLSID_TestVersionedV1), 1);
  ASSERT_TRUE(PatchTypeRecord(archive, CLSID_TestVersionedV1, CLSID_TestVersioned, "TestVersioned"));
  {
    ZymPtr<IXSerializable> root;
    TestVersioned* p = Load(archive, root);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetClass(), static_cast<ZymClass*>(&TestVersioned::c_class));
    EXPECT_EQ(p->m_nA, 11);
    EXPECT_EQ(p->m_nAdded, 77);
    // "Old", "OldNames" and "OldRef" were consumed: B is read in its place.
    EXPECT_STREQ(p->m_B.c_str(), "bee");
  }
  // The object that the dropped reference named went with the archive.
  EXPECT_EQ(TestLeaf::c_class.GetLiveCount(), liveLeaves);
}

TEST_F(VersioningTest, AVersion2RecordReadsTheAddedFieldAndSkipsTheFieldDroppedInVersion2) {
  ZymPtr<TestVersionedV2> old(ZymCreate<TestVersionedV2>());
  old->m_nA = 1;
  old->m_nAdded = 5;
  XString* pNames = old->m_OldNames.Edit(1);
  pNames[0] = "gone";
  old->m_B = "b2";
  std::string archive = WriteBinary(old);
  ASSERT_TRUE(PatchTypeRecord(archive, CLSID_TestVersionedV2, CLSID_TestVersioned, "TestVersioned"));
  ZymPtr<IXSerializable> root;
  TestVersioned* p = Load(archive, root);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_nA, 1);
  EXPECT_EQ(p->m_nAdded, 5);
  EXPECT_STREQ(p->m_B.c_str(), "b2");
}

TEST_F(VersioningTest, TheCurrentVersionWritesNeitherObsoleteFieldsNorTheirStorage) {
  ZymPtr<TestVersioned> current(ZymCreate<TestVersioned>());
  current->m_nA = 0x01020304;
  current->m_nAdded = 0x05060708;
  current->m_B = "B";
  std::string archive = WriteBinary(current);
  EXPECT_EQ(TypeVersion(archive, CLSID_TestVersioned), 3);
  EXPECT_EQ(archive.substr(ObjectDataOffset(archive)),
            std::string("CTNR\0\0\0\x04\x03\x02\x01\x08\x07\x06\x05\x01", 16));
  ZymPtr<IXSerializable> root;
  TestVersioned* p = Load(archive, root);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_nA, 0x01020304);
  EXPECT_EQ(p->m_nAdded, 0x05060708);
  EXPECT_STREQ(p->m_B.c_str(), "B");

  // The XML reader reports current versions: the same fields by name.
  std::string text = WriteXml(current);
  EXPECT_EQ(text.find("\"Old"), std::string::npos);
  ZymPtr<IXSerializable> xmlRoot;
  ASSERT_EQ(ReadXml(text, &xmlRoot), ZYM_OK);
  TestVersioned* q = static_cast<TestVersioned*>(static_cast<XContainer*>(xmlRoot.Get()));
  EXPECT_EQ(q->m_nAdded, 0x05060708);
  EXPECT_STREQ(q->m_B.c_str(), "B");
}

TEST_F(VersioningTest, EachFieldFollowsTheVersionOfTheClassThatDeclaresIt) {
  // A version 5 class over a version 1 base: the base's fields follow
  // version 1, whatever the derived class's version.
  ZymPtr<TestVersionedV1Child> old(ZymCreate<TestVersionedV1Child>());
  old->m_nC = 9;
  old->m_nA = 10;
  old->m_nOld = 12;
  old->m_B = "base";
  std::string archive = WriteBinary(old);
  ASSERT_EQ(TypeVersion(archive, CLSID_TestVersionedV1Child), 5);
  ASSERT_TRUE(PatchTypeRecord(archive, CLSID_TestVersionedV1Child, CLSID_TestVersionedChild, "TestVersionedChild"));
  ASSERT_TRUE(PatchTypeRecord(archive, CLSID_TestVersionedV1, CLSID_TestVersioned, "TestVersioned"));
  ZymPtr<IXSerializable> root;
  TestVersioned* p = Load(archive, root);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->GetClass(), static_cast<ZymClass*>(&TestVersionedChild::c_class));
  EXPECT_EQ(static_cast<TestVersionedChild*>(p)->m_nC, 9);
  EXPECT_EQ(p->m_nA, 10);
  EXPECT_EQ(p->m_nAdded, 77);
  EXPECT_STREQ(p->m_B.c_str(), "base");
}

TEST_F(VersioningTest, ATruncatedOlderRecordDoesNotLoad) {
  ZymPtr<TestVersionedV1> old(ZymCreate<TestVersionedV1>());
  old->m_nA = 11;
  old->m_nOld = 22;
  XString* pNames = old->m_OldNames.Edit(1);
  pNames[0] = "n";
  old->m_B = "bee";
  std::string archive = WriteBinary(old);
  ASSERT_TRUE(PatchTypeRecord(archive, CLSID_TestVersionedV1, CLSID_TestVersioned, "TestVersioned"));
  // Cut inside the obsolete fields that are consumed and dropped.
  size_t data = ObjectDataOffset(archive);
  for (size_t size = data + 7 + 4 + 1; size < archive.size(); ++size) {
    ZymPtr<IXSerializable> root;
    EXPECT_LT(ReadBinary(archive.substr(0, size), &root), 0) << "archive cut to " << size << " bytes";
  }
}

}  // namespace
