// Container records from outside: the input is loaded as a whole binary
// archive from memory (ZymLoadObjectFromMemory) with a fuzz container class
// that has a field of every kind, references between containers, arrays of
// every element kind and fields of several class versions. Whatever graph
// comes out is taken apart again, cycles included, so that nothing outlives
// the input.
//
// With the environment variable ZYM_ARCHIVE_SEEDS set to a folder, the
// program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/XContainerFields.h"
#include "XCtr/XCtrUnit.h"

namespace ContainerRecordFuzz {

ZYM_DECLARE_CLASS(FuzzCtrNode);
ZYM_DECLARE_CLASS(FuzzCtrLeaf);

// A referenced container of a second class.
class FuzzCtrLeaf : public XContainer {
  ZYM_CONTAINER(FuzzCtrLeaf);

 public:
  explicit FuzzCtrLeaf(uint32_t id = c_class.GetId()) : XContainer(id) {}
  const XString& GetLabel() const { return m_Label; }
  void SetLabel(const XString& s) { m_Label = s; }

  XString m_Label;
};

// Version 3 of a class with one field of each kind: "Later" came in
// version 2, "Gone" went in version 2 and "GoneNames" in version 3, so that
// records of versions 1 and 2 hold values the reader passes over. (A field
// gone in a version after the class's own is written by nobody yet read
// from every current record: the class's version must have reached it.)
class FuzzCtrNode : public XContainer {
  ZYM_CONTAINER(FuzzCtrNode);

 public:
  enum Mode : uint32_t { kModeA, kModeB };

  explicit FuzzCtrNode(uint32_t id = c_class.GetId()) : XContainer(id) {}
  ~FuzzCtrNode() override {
    if (m_pNext) m_pNext->Release();
    if (m_pLeaf) m_pLeaf->Release();
  }

  bool GetBool() const { return m_bBool; }
  void SetBool(bool b) { m_bBool = b; }
  int16_t GetShort() const { return m_nShort; }
  void SetShort(int16_t n) { m_nShort = n; }
  float GetFloat() const { return m_fFloat; }
  void SetFloat(float f) { m_fFloat = f; }
  Mode GetMode() const { return m_eMode; }
  void SetMode(Mode m) { m_eMode = m; }
  const XString& GetName() const { return m_Name; }
  void SetName(const XString& s) { m_Name = s; }
  FuzzCtrNode* GetNext() const { return m_pNext; }
  void SetNext(FuzzCtrNode* p) { ZymSet(m_pNext, p); }
  FuzzCtrLeaf* GetLeaf() const { return m_pLeaf; }
  void SetLeaf(FuzzCtrLeaf* p) { ZymSet(m_pLeaf, p); }
  void* GetPointer() const { return m_pPointer; }
  void SetPointer(void* p) { m_pPointer = p; }
  uint64_t GetBits() const { return m_nBits; }
  void SetBits(uint64_t n) { m_nBits = n; }
  const XBoundSphere& GetBounds() const { return m_Bounds; }
  void SetBounds(const XBoundSphere& b) { m_Bounds = b; }
  const XColor4ub& GetColor() const { return m_Color; }
  void SetColor(const XColor4ub& c) { m_Color = c; }
  const XMatrix4& GetMatrix() const { return m_Matrix; }
  void SetMatrix(const XMatrix4& m) { m_Matrix = m; }
  int32_t GetLater() const { return m_nLater; }
  void SetLater(int32_t n) { m_nLater = n; }

  // Drops the references to other containers.
  void Unlink() {
    SetNext(nullptr);
    SetLeaf(nullptr);
    m_Children.Edit(0, kZymEditMF_EmptyToShared);
  }

  bool m_bBool = false;
  int16_t m_nShort = 0;
  float m_fFloat = 0;
  Mode m_eMode = kModeA;
  XString m_Name;
  FuzzCtrNode* m_pNext = nullptr;
  FuzzCtrLeaf* m_pLeaf = nullptr;
  void* m_pPointer = nullptr;
  uint64_t m_nBits = 0;
  XBoundSphere m_Bounds = {};
  XColor4ub m_Color = {};
  XMatrix4 m_Matrix = {};
  int32_t m_nLater = 0;
  ZymMF<bool> m_Flags;
  ZymMF<uint8_t> m_Bytes;
  ZymMF<uint32_t> m_Words;
  ZymMF<XString> m_Names;
  ZymMF<FuzzCtrNode*> m_Children;
  ZymMF<void*> m_Pointers;
  ZymMF<XVector3> m_Coords;
  ZymMF<XColor4ub> m_Colors;
};

ZYM_DEFINE_ENUM_SUBTYPE(FuzzMode, "kModeA", "kModeB");
ZYM_DEFINE_CONTAINER_SUBTYPE(FuzzCtrNode);
ZYM_DEFINE_CONTAINER_SUBTYPE(FuzzCtrLeaf);
ZYM_FIELD_SCHEMA(Later, 2);
ZYM_FIELD_OBSOLETE(Gone, 2);
ZYM_FIELD_OBSOLETE(GoneNames, 3);

ZYM_DEFINE_CONTAINER(FuzzCtrLeaf, XContainer, XCtr, 0, 0x6B1C2F3A, 0x42D8, 0x4E07, 0x9A61, 0x3C5D7E9F1A2B);
ZYM_CONTAINER_FIELDS(FuzzCtrLeaf, ZYM_FIELD(Label, m_Label, XSFStringDescriptor, 0x08, nullptr, GetLabel, SetLabel));

ZYM_DEFINE_CONTAINER(FuzzCtrNode, XContainer, XCtr, 3, 0x1F4E6A8C, 0x2B3D, 0x4C5E, 0x8F70, 0x91A2B3C4D5E6);
ZYM_CONTAINER_FIELDS(
    FuzzCtrNode, ZYM_FIELD(Bool, m_bBool, XSFBoolDescriptor, 0x08, nullptr, GetBool, SetBool, false),
    ZYM_FIELD(Short, m_nShort, XSFInt16Descriptor, 0x08, nullptr, GetShort, SetShort, 0),
    ZYM_FIELD(Float, m_fFloat, XSFFloat32Descriptor, 0x08, nullptr, GetFloat, SetFloat, 0.0f),
    ZYM_FIELD(Mode, m_eMode, XSFEnumDescriptor, 0x08, nullptr, GetMode, SetMode, 0, &g_SubType_FuzzMode),
    ZYM_FIELD(Name, m_Name, XSFStringDescriptor, 0x08, nullptr, GetName, SetName),
    ZYM_FIELD(Next, m_pNext, XSFCtrDescriptor, 0x08, nullptr, GetNext, SetNext, &g_SubType_FuzzCtrNode),
    ZYM_FIELD(Leaf, m_pLeaf, XSFCtrDescriptor, 0x08, nullptr, GetLeaf, SetLeaf, &g_SubType_FuzzCtrLeaf),
    ZYM_FIELD(Pointer, m_pPointer, XSFPointerDescriptor, 0x08, nullptr, GetPointer, SetPointer),
    ZYM_FIELD(Bits, m_nBits, XSFBitfield64Descriptor, 0x08, nullptr, GetBits, SetBits),
    ZYM_FIELD(Bounds, m_Bounds, XSFBoundSphereDescriptor, 0x08, nullptr, GetBounds, SetBounds),
    ZYM_FIELD(Color, m_Color, XSFColor4ubDescriptor, 0x08, nullptr, GetColor, SetColor),
    ZYM_FIELD(Matrix, m_Matrix, XSFMatrix4fDescriptor, 0x08, nullptr, GetMatrix, SetMatrix),
    ZYM_FIELD(Later, m_nLater, XSFInt32Descriptor, 0x08, l_Later_AttributeSpecs, GetLater, SetLater, 0),
    ZYM_OBSOLETE_FIELD(Gone, XSFCtrDescriptor, 0x28, l_Gone_AttributeSpecs, &g_SubType_FuzzCtrLeaf),
    ZYM_OBSOLETE_FIELD(GoneNames, XMFStringDescriptor, 0x29, l_GoneNames_AttributeSpecs),
    ZYM_ARRAY_FIELD(Flags, m_Flags, XMFBoolDescriptor, 0x09, nullptr),
    ZYM_ARRAY_FIELD(Bytes, m_Bytes, XMFUint8Descriptor, 0x09, nullptr),
    ZYM_ARRAY_FIELD(Words, m_Words, XMFUint32Descriptor, 0x09, nullptr),
    ZYM_ARRAY_FIELD(Names, m_Names, XMFStringDescriptor, 0x09, nullptr),
    ZYM_ARRAY_FIELD(Children, m_Children, XMFCtrDescriptor, 0x09, nullptr, &g_SubType_FuzzCtrNode),
    ZYM_ARRAY_FIELD(Pointers, m_Pointers, XMFPointerDescriptor, 0x09, nullptr),
    ZYM_ARRAY_FIELD(Coords, m_Coords, XMFVector3fDescriptor, 0x09, nullptr),
    ZYM_ARRAY_FIELD(Colors, m_Colors, XMFColor4ubDescriptor, 0x09, nullptr));

namespace {

// Drops every link between the live fuzz nodes, holding each of them while
// the links go, so that cycles come apart.
void TakeApart() {
  Fuzz::TakeApart<FuzzCtrNode>([](FuzzCtrNode* p) { p->Unlink(); });
}

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  {
    // Every field set, a cycle through "Next" and shared children.
    ZymPtr<FuzzCtrNode> pRoot(ZymCreate<FuzzCtrNode>());
    ZymPtr<FuzzCtrNode> pOther(ZymCreate<FuzzCtrNode>());
    ZymPtr<FuzzCtrLeaf> pLeaf(ZymCreate<FuzzCtrLeaf>());
    pLeaf->m_Label = "leaf";
    pRoot->m_bBool = true;
    pRoot->m_nShort = -7;
    pRoot->m_fFloat = 1.5f;
    pRoot->m_eMode = FuzzCtrNode::kModeB;
    pRoot->m_Name = "root";
    pRoot->SetNext(pOther);
    pOther->SetNext(pRoot);
    pRoot->SetLeaf(pLeaf);
    pRoot->m_nBits = 0x123456789ull;
    pRoot->m_Bounds = {1, 2, 3, 4};
    pRoot->m_Color = {1, 2, 3, 4};
    pRoot->m_nLater = 9;
    bool* pFlags = pRoot->m_Flags.Edit(3);
    pFlags[1] = true;
    pRoot->m_Bytes.Edit(5)[4] = 200;
    pRoot->m_Words.Edit(2)[1] = 0xFFFFFFFFu;
    XString* pNames = pRoot->m_Names.Edit(2);
    pNames[0] = "a";
    pNames[1] = "root";
    pRoot->m_Children.Append(pOther);
    pRoot->m_Children.Append(pOther);
    pRoot->m_Pointers.Edit(1);
    pRoot->m_Coords.Edit(2)[1] = {1, 2, 3};
    pRoot->m_Colors.Edit(1)[0] = {9, 8, 7, 6};
    seeds.push_back({"every-field.moik", Fuzz::Archive(pRoot)});
    TakeApart();
  }
  {
    ZymPtr<FuzzCtrNode> pRoot(ZymCreate<FuzzCtrNode>());
    seeds.push_back({"one-node.moik", Fuzz::Archive(pRoot)});
  }
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  ZymClassManager::RegisterClass(FuzzCtrLeaf_GetRegistrationClass());
  ZymClassManager::RegisterClass(FuzzCtrNode_GetRegistrationClass());
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_ARCHIVE_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  IXSerializable* pRoot = Fuzz::LoadArchive(pData, size);
  if (pRoot) pRoot->Release();
  TakeApart();
  return 0;
}

}  // namespace ContainerRecordFuzz

ZYM_FUZZ_TARGET(ContainerRecord, ContainerRecordFuzz::TestOneInput, ContainerRecordFuzz::Initialize);
