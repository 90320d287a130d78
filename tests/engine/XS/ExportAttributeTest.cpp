// Export attributes, info nodes, external references and proxies:
// registration and field lists as the live class registry reports them,
// archive round trips, and the external reference's archive form, which
// leaves its resolved target out.
#include <gtest/gtest.h>

#include "SceneClassTestSupport.h"
#include "XS/XExportAttribute.h"
#include "XS/XExportAttributeBool.h"
#include "XS/XExportAttributeFloat.h"
#include "XS/XExportAttributeInt.h"
#include "XS/XExportAttributeString.h"
#include "XS/XExternalReference.h"
#include "XS/XProxy.h"
#include "XS/XZymInfoNode.h"

using namespace sgtest;

namespace {

using K = FieldKind;

// The expected description of the eight classes under test: class object, name, id, parent class,
// and a field list with types, defaults and, where needed, enum names or accepted classes. Each
// call builds a new vector in the same order, so an index taken from one call matches the same
// class in another. Fields are listed only on the class that declares them, which is why XProxy
// has an empty list.
std::vector<ClassEntry> ExportClasses() {
  const char* E = "XExportAttribute";
  return {
      {&XExportAttribute::c_class,
       "XExportAttribute",
       "EC8D36C7-5EC4-4D1E-9B62-752347C48FD3",
       "XContainer",
       0,
       0,
       {{"AttributeName", K::kString, {}},
        {"ZymObjectName", K::kString, {}},
        {"AttributeType",
         K::kEnum,
         {0},
         {"kExportAttributeNone", "kExportAttributeString", "kExportAttributeInt", "kExportAttributeFloat",
          "kExportAttribureBool"}}}},
      {&XExportAttributeString::c_class,
       "XExportAttributeString",
       "3D4352B8-BCF3-4844-8A9A-02B0255EEB90",
       E,
       0,
       3,
       {{"StringAttribute", K::kString, {}}}},
      {&XExportAttributeInt::c_class,
       "XExportAttributeInt",
       "3A944E12-533B-48BB-83C4-31F9C721F51B",
       E,
       0,
       3,
       {{"IntAttribute", K::kInt32, {0}}}},
      {&XExportAttributeFloat::c_class,
       "XExportAttributeFloat",
       "E868B773-F15E-4E58-BCA4-56C584D2A5AA",
       E,
       0,
       3,
       {{"FloatAttribute", K::kFloat, {0}}}},
      {&XExportAttributeBool::c_class,
       "XExportAttributeBool",
       "0BAE18FF-3243-4D48-840D-845F6DAD0385",
       E,
       0,
       3,
       {{"BoolAttribute", K::kBool, {0}}}},
      {&XZymInfoNode::c_class,
       "XZymInfoNode",
       "E6FBE86E-C6DD-4383-A13D-D1409DFCB6E2",
       "XContainer",
       0,
       0,
       {{"Attributes", K::kReferenceArray, {}, {"XExportAttribute"}}}},
      {&XExternalReference::c_class,
       "XExternalReference",
       "C3F194F2-F890-4ED9-AC21-3FCB02FA051D",
       "XContainer",
       0,
       0,
       {{"ResourceName", K::kString, {}}, {"ResolvedTarget", K::kReference, {}, {"XContainer"}}}},
      {&XProxy::c_class, "XProxy", "3F53286E-6847-46D1-A9D3-5BE9E91D3A15", "XNode", 0, 3, {}},
  };
}

// Wraps each test in a leak check: the live object count of every listed class must be the same
// after the test as before it. A test that leaves a reference behind therefore fails even when its
// own expectations pass.
class ExportAttributes : public testing::Test {
 protected:
  // Runs once, before the first test of the suite and so before any SetUp reads a live count. A
  // class added to ExportClasses() belongs in this list too.
  static void SetUpTestSuite() {
    StartEngine({&XExportAttribute::c_class, &XExportAttributeString::c_class, &XExportAttributeInt::c_class,
                 &XExportAttributeFloat::c_class, &XExportAttributeBool::c_class, &XZymInfoNode::c_class,
                 &XExternalReference::c_class, &XProxy::c_class});
  }
  void SetUp() override {
    for (const ClassEntry& s : ExportClasses()) m_live.push_back(s.m_pClass->GetLiveCount());
  }
  // Runs after the test body has returned, so the smart pointers local to the body have already
  // let go of their objects. Counts are compared by position, which relies on ExportClasses()
  // keeping its order between calls.
  void TearDown() override {
    std::vector<ClassEntry> entries = ExportClasses();
    for (size_t i = 0; i < entries.size(); ++i)
      EXPECT_EQ(m_live[i], entries[i].m_pClass->GetLiveCount()) << entries[i].m_pName;
  }
  // Live counts before the test, one for each entry of ExportClasses() and in that order.
  std::vector<uint16_t> m_live;
};

TEST_F(ExportAttributes, RegistryReportsEachClassAsDeclared) {
  for (const ClassEntry& entry : ExportClasses()) CheckClassEntry(entry);
}

TEST_F(ExportAttributes, ValueKindsLeaveTheTypeTagAlone) {
  // Made by class, an int attribute has no type tag and value 0.
  ZymPtr<XExportAttributeInt> value = Create<XExportAttributeInt>();
  EXPECT_EQ(kExportAttributeNone, value->GetAttributeType());
  EXPECT_EQ(0, value->GetIntAttribute());
  value->SetIntAttribute(-42);
  // Storing a value through the int setter does not set the tag to the int kind, so code that
  // relies on the tag has to set it itself.
  EXPECT_EQ(kExportAttributeNone, value->GetAttributeType());
  // The tag is whatever its writer stores, even one that does not match.
  ZymPtr<XExportAttributeBool> flag = Create<XExportAttributeBool>();
  flag->SetAttributeType(kExportAttributeString);
  flag->SetBoolAttribute(true);
  // The mismatched tag has to survive the archive as well: the reader neither corrects it to the
  // bool kind nor rejects the object.
  ZymPtr<XContainer> read = ReadBinary(WriteBinary(flag));
  ASSERT_NE(nullptr, read.Get());
  EXPECT_EQ(kExportAttributeString, static_cast<XExportAttributeBool*>(read.Get())->GetAttributeType());
  EXPECT_TRUE(static_cast<XExportAttributeBool*>(read.Get())->GetBoolAttribute());
  // Pins the numeric value of the last enumerator. It matches its place in the name list of the
  // AttributeType entry: none 0, string 1, int 2, float 3, bool 4.
  EXPECT_EQ(4u, kExportAttribureBool);
}

TEST_F(ExportAttributes, ClassesRoundTripThroughBothArchiveKinds) {
  uint32_t seed = 11;
  for (const ClassEntry& entry : ExportClasses()) {
    SCOPED_TRACE(entry.m_pName);
    ZymPtr<XContainer> original = Create(entry.m_pClass);
    // The seed goes up by one for each class, from 11 for the first to 18 for the eighth. It is
    // set outside the format loop, so both archive kinds are written from the same object with the
    // same values.
    SetNonDefaultValues(original, seed++);
    for (bool bXml : {false, true}) {
      SCOPED_TRACE(bXml ? "XML" : "binary");
      // Starts as a failure code, so the check below passes only if the reader really stores a
      // success code.
      ZRESULT status = ZYM_E_FAIL;
      ZymPtr<XContainer> read =
          bXml ? ReadXml(WriteXml(original), &status) : ReadBinary(WriteBinary(original), &status);
      EXPECT_GE(status, 0);
      // An ASSERT leaves the test at once, which keeps the lines below from dereferencing a null
      // pointer.
      ASSERT_NE(nullptr, read.Get());
      EXPECT_EQ(static_cast<ZymClass*>(entry.m_pClass), read->GetClass());
      std::string differing;
      EXPECT_TRUE(FieldsEqual(original, read, &differing)) << differing;
    }
  }
}

TEST_F(ExportAttributes, InfoNodeKeepsItsAttributesInArchiveOrder) {
  ZymPtr<XExportAttributeString> text = Create<XExportAttributeString>();
  text->SetAttributeName("surface");
  text->SetZymObjectName("green_01");
  text->SetAttributeType(kExportAttributeString);
  text->SetStringAttribute("sand");
  ZymPtr<XExportAttributeInt> count = Create<XExportAttributeInt>();
  count->SetAttributeName("holes");
  count->SetIntAttribute(18);
  ZymPtr<XExportAttributeFloat> slope = Create<XExportAttributeFloat>();
  slope->SetAttributeName("slope");
  slope->SetFloatAttribute(-0.125f);
  ZymPtr<XExportAttributeBool> wet = Create<XExportAttributeBool>();
  wet->SetAttributeName("wet");
  wet->SetBoolAttribute(true);
  ZymPtr<XZymInfoNode> info = Create<XZymInfoNode>();
  // The order here (slope, text, wet, count) differs from the order of creation (text, count,
  // slope, wet), so a list rebuilt in creation order would be noticed. The casts give the braced
  // list a single element type, which its deduction needs.
  for (XExportAttribute* p : {static_cast<XExportAttribute*>(slope), static_cast<XExportAttribute*>(text),
                              static_cast<XExportAttribute*>(wet), static_cast<XExportAttribute*>(count)})
    info->GetAttributes().Append(p);
  // One reference is held by the local pointer and one by the list.
  EXPECT_EQ(2, text->GetRefCount());

  for (bool bXml : {false, true}) {
    SCOPED_TRACE(bXml ? "XML" : "binary");
    ZymPtr<XContainer> read = bXml ? ReadXml(WriteXml(info)) : ReadBinary(WriteBinary(info));
    ASSERT_NE(nullptr, read.Get());
    const ZymMF<XExportAttribute*>& list = static_cast<XZymInfoNode*>(read.Get())->GetAttributes();
    // Stops the test on a wrong count, since the lines below index elements 0 to 3.
    ASSERT_EQ(4u, list.GetCount());
    EXPECT_EQ(&XExportAttributeFloat::c_class, list[0]->GetClass());
    EXPECT_EQ(&XExportAttributeString::c_class, list[1]->GetClass());
    EXPECT_EQ(&XExportAttributeBool::c_class, list[2]->GetClass());
    EXPECT_EQ(&XExportAttributeInt::c_class, list[3]->GetClass());
    EXPECT_STREQ("slope", list[0]->GetAttributeName());
    EXPECT_FLOAT_EQ(-0.125f, static_cast<XExportAttributeFloat*>(list[0])->GetFloatAttribute());
    EXPECT_STREQ("green_01", list[1]->GetZymObjectName());
    EXPECT_EQ(kExportAttributeString, list[1]->GetAttributeType());
    EXPECT_STREQ("sand", static_cast<XExportAttributeString*>(list[1])->GetStringAttribute());
    EXPECT_TRUE(static_cast<XExportAttributeBool*>(list[2])->GetBoolAttribute());
    EXPECT_EQ(18, static_cast<XExportAttributeInt*>(list[3])->GetIntAttribute());
    // Each read attribute is held by the list alone.
    EXPECT_EQ(1, list[3]->GetRefCount());
  }
}

TEST_F(ExportAttributes, InfoNodeArchivesAcceptOnlyExportAttributes) {
  ZymPtr<XProxy> stranger = Create<XProxy>();
  ZymPtr<XZymInfoNode> info = Create<XZymInfoNode>();
  // Appends through the untyped field, because the typed Append takes an XExportAttribute and an
  // XProxy is not one. The list in memory accepts the stranger; the refusal is expected when the
  // archive is read back.
  ZymAppendMFCtr(info->GetAttributes().GetField(), stranger);
  for (bool bXml : {false, true}) {
    SCOPED_TRACE(bXml ? "XML" : "binary");
    // Starts as success, the reverse of the round-trip tests, so the reader itself has to report
    // the failure.
    ZRESULT status = ZYM_OK;
    ZymPtr<XContainer> read = bXml ? ReadXml(WriteXml(info), &status) : ReadBinary(WriteBinary(info), &status);
    EXPECT_LT(status, 0);
    // One unacceptable element fails the whole read: no info node comes back with the element
    // merely dropped.
    EXPECT_EQ(nullptr, read.Get());
  }
}

TEST_F(ExportAttributes, ExternalReferenceArchivesHoldTheNameButNotTheTarget) {
  ZymPtr<XProxy> target = Create<XProxy>();
  // A distinctive name, so that finding it in the archive would show that the target had been
  // written.
  target->SetName("attach_head");
  ZymPtr<XExternalReference> reference = Create<XExternalReference>();
  reference->SetResourceName("Golfer/Hat");
  reference->SetResolvedTarget(target);
  EXPECT_EQ(2, target->GetRefCount());
  const std::string proxyGuid = GuidBytes(CLSID_XProxy);

  for (bool bXml : {false, true}) {
    SCOPED_TRACE(bXml ? "XML" : "binary");
    std::string archive = bXml ? WriteXml(reference) : WriteBinary(reference);
    // The writer's object keeps its target, with its reference count as
    // before.
    EXPECT_EQ(static_cast<XContainer*>(target.Get()), reference->GetResolvedTarget());
    EXPECT_EQ(2, target->GetRefCount());
    // Neither the target nor its class reaches the archive.
    if (!bXml) {
      // The id bytes are looked for in the binary archive only; the searches for the target's name
      // and class name below cover both kinds.
      EXPECT_EQ(std::string::npos, archive.find(proxyGuid));
    }
    EXPECT_EQ(std::string::npos, archive.find("attach_head"));
    EXPECT_EQ(std::string::npos, archive.find("XProxy"));
    // The one string that must be present. It also shows that a plain text search can find strings
    // in either kind of archive, which gives the misses above their meaning.
    EXPECT_NE(std::string::npos, archive.find("Golfer/Hat"));

    ZRESULT status = ZYM_E_FAIL;
    ZymPtr<XContainer> read = bXml ? ReadXml(archive, &status) : ReadBinary(archive, &status);
    EXPECT_GE(status, 0);
    ASSERT_NE(nullptr, read.Get());
    XExternalReference* pRead = static_cast<XExternalReference*>(read.Get());
    EXPECT_STREQ("Golfer/Hat", pRead->GetResourceName());
    // The name survives but the target does not, so whoever reads the archive has to resolve the
    // reference again.
    EXPECT_EQ(nullptr, pRead->GetResolvedTarget());
  }

  // Writing without a target works the same.
  reference->SetResolvedTarget(nullptr);
  // Setting null gives up the reference's hold, taking the count from 2 back to the local
  // pointer's 1.
  EXPECT_EQ(1, target->GetRefCount());
  ZymPtr<XContainer> read = ReadBinary(WriteBinary(reference));
  ASSERT_NE(nullptr, read.Get());
  EXPECT_STREQ("Golfer/Hat", static_cast<XExternalReference*>(read.Get())->GetResourceName());
}

TEST_F(ExportAttributes, ExternalReferenceReleasesItsTarget) {
  ZymPtr<XProxy> target = Create<XProxy>();
  {
    ZymPtr<XExternalReference> reference = Create<XExternalReference>();
    reference->SetResolvedTarget(target);
    // Setting the same target again must not add a second hold: the count stays at 2, one for the
    // local pointer and one for the reference, rather than 3.
    reference->SetResolvedTarget(target);
    EXPECT_EQ(2, target->GetRefCount());
  }
  EXPECT_EQ(1, target->GetRefCount());
  // A target referenced by nothing else goes with the reference.
  uint16_t proxies = XProxy::c_class.GetLiveCount();
  {
    ZymPtr<XExternalReference> reference = Create<XExternalReference>();
    // The temporary pointer from Create is gone at the end of this statement, leaving the
    // reference as the sole owner. The baseline was taken while the outer target was alive, so
    // exactly one more proxy is expected.
    reference->SetResolvedTarget(Create<XProxy>());
    EXPECT_EQ(proxies + 1, XProxy::c_class.GetLiveCount());
  }
  EXPECT_EQ(proxies, XProxy::c_class.GetLiveCount());
}

}  // namespace
