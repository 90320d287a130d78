// Binary object archives from outside: the input is loaded as a whole
// archive from memory (ZymLoadObjectFromMemory), with graph sets and a
// fuzz node class whose Read uses every kind of read the object input
// stream offers. Whatever graph comes out is taken apart again, cycles
// included, so that nothing outlives the input.
//
// With the environment variable ZYM_ARCHIVE_SEEDS set to a folder, the
// program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymClassManager.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XGraphSet.h"
#include "XS/XSUnit.h"

namespace BinaryArchiveFuzz {

ZYM_DECLARE_CLASS(FuzzArchiveNode);

// A node with a name, children and one optional extra part chosen by its
// kind byte.
class FuzzArchiveNode : public IXSerializable, public ZymObjectBase {
  ZYM_CLASS(FuzzArchiveNode);

 public:
  ~FuzzArchiveNode() override { Unlink(); }

  ZRESULT Write(IXObjectOutputStream* s) override {
    s->WriteObjectTag(reinterpret_cast<const uint8_t*>("FZND"), 4, "Tag");
    s->Write(m_name, "Name", false);
    s->WriteArraySize((uint32_t)m_children.size(), "Children");
    s->WriteObjects(m_children.data(), (uint32_t)m_children.size(), "Children");
    s->Write(m_kind, "Kind", false);
    switch (m_kind) {
      case 1:
        s->WriteObject(m_pSet, "Set");
        break;
      case 2:
        s->WriteArraySize((uint32_t)m_doubles.size(), "Doubles");
        s->Write(m_doubles.data(), (uint32_t)m_doubles.size(), "Doubles");
        break;
      case 3:
        s->Write(m_guids, 2, "Guids");
        s->WriteEnum(m_enum, nullptr, "Enum", false);
        break;
      case 4:
        s->Write(m_priority, "Priority", false);
        break;
      case 5:
        s->WriteArraySize((uint32_t)m_bytes.size(), "Bytes");
        s->WriteBytes(m_bytes.data(), (uint32_t)m_bytes.size(), "Bytes");
        break;
      case 6:
        s->WriteObjectTag(LongTag(), 70, "LongTag");
        break;
      case 7:
        s->WriteArraySize((uint32_t)m_names.size(), "Names");
        s->Write(m_names.data(), (uint32_t)m_names.size(), "Names");
        break;
      default:
        break;
    }
    return ZYM_OK;
  }

  ZRESULT Read(IXObjectInputStream* s) override {
    ZRESULT r = s->ReadObjectTag(reinterpret_cast<const uint8_t*>("FZND"), 4, "Tag");
    if (r >= 0) r = s->Read(m_name, "Name");
    uint32_t n = 0;
    if (r >= 0) r = s->ReadArraySize(n, "Children");
    if (r < 0) return r;
    Unlink();
    m_children.assign(n, nullptr);
    r = s->ReadObjects(m_children.data(), n, "Children");
    if (r >= 0) r = s->Read(m_kind, "Kind");
    if (r < 0) return r;
    switch (m_kind) {
      case 1:
        return s->ReadObject(reinterpret_cast<void**>(&m_pSet), IID_IXGraphSet, "Set");
      case 2:
        r = s->ReadArraySize(n, "Doubles");
        if (r < 0) return r;
        m_doubles.resize(n);
        return s->Read(m_doubles.data(), n, "Doubles");
      case 3:
        r = s->Read(m_guids, 2, "Guids");
        return r < 0 ? r : s->ReadEnum(m_enum, nullptr, "Enum");
      case 4:
        r = s->Read(m_priority, "Priority");
        return r < 0 ? r : s->RegisterValidation(GetUnknown(), &Validate, m_priority);
      case 5:
        // Skipped without being stored.
        r = s->ReadArraySize(n, "Bytes");
        return r < 0 ? r : s->ReadBytes(nullptr, n, "Bytes");
      case 6:
        return s->ReadObjectTag(LongTag(), 70, "LongTag");
      case 7:
        r = s->ReadArraySize(n, "Names");
        if (r < 0) return r;
        m_names.resize(n);
        return s->Read(m_names.data(), n, "Names");
      default:
        return ZYM_OK;
    }
  }

  void Unlink() {
    std::vector<IXSerializable*> children;
    children.swap(m_children);
    for (IXSerializable* p : children)
      if (p) p->Release();
    IXGraphSet* pSet = m_pSet;
    m_pSet = nullptr;
    if (pSet) pSet->Release();
  }

  static const uint8_t* LongTag() {
    static uint8_t s_tag[70];
    for (int i = 0; i < 70; ++i) s_tag[i] = (uint8_t)('A' + i % 26);
    return s_tag;
  }
  static int Validate(IUnknown* p, IXObjectInputStream* s) {
    // Runs after all objects are read: nothing can be referenced any more.
    IXSerializable* pSlot = nullptr;
    s->ReadObject(&pSlot, "None");
    return p ? (int)s->GetTypeVersion(&c_class) : 0;
  }

  XString m_name;
  std::vector<IXSerializable*> m_children;
  uint8_t m_kind = 0;
  IXGraphSet* m_pSet = nullptr;
  std::vector<double> m_doubles;
  _GUID m_guids[2] = {};
  uint32_t m_enum = 0;
  int32_t m_priority = 0;
  std::vector<uint8_t> m_bytes;
  std::vector<XString> m_names;
};
ZYM_DEFINE_CLASS(FuzzArchiveNode, FuzzArchiveNode, XS, kCategory_Object, 0x3F6A94B1, 0x7C2E, 0x4D18, 0xA5F3,
                 0x9E0B6C2D4718);
ZYM_INTERFACE_MAP(FuzzArchiveNode, ZYM_INTERFACE(IXSerializable));

namespace {

// Drops every link between the live fuzz nodes and graph sets, holding each
// of them while the links go, so that cycles come apart.
void TakeApart() {
  std::vector<FuzzArchiveNode*> nodes;
  std::vector<XGraphSet*> sets;
  Fuzz::HoldInstances(FuzzArchiveNode::c_class, nodes);
  Fuzz::HoldInstances(XGraphSet::c_class, sets);
  for (FuzzArchiveNode* p : nodes) p->Unlink();
  for (XGraphSet* p : sets)
    while (p->GetItemCount() > 0) p->RemoveItem(0);
  Fuzz::ReleaseHeld(nodes);
  Fuzz::ReleaseHeld(sets);
}

FuzzArchiveNode* Node(const char* pName, uint8_t kind) {
  FuzzArchiveNode* p = ZymCreate<FuzzArchiveNode>();
  p->m_name = pName;
  p->m_kind = kind;
  return p;
}

void Link(FuzzArchiveNode* pFrom, IXSerializable* pTo) {
  pTo->AddRef();
  pFrom->m_children.push_back(pTo);
}

Fuzz::SeedList MakeSeeds() {
  const _GUID kItem = ZYM_GUID(0x5EED0001, 0x0001, 0x0001, 0x0001, 0x000000000001);
  Fuzz::SeedList seeds;

  // One node of every kind, in a cycle through a graph set.
  {
    ZymPtr<FuzzArchiveNode> pRoot(Node("root", 0));
    ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
    FuzzArchiveNode* kinds[8];
    for (uint8_t k = 0; k < 8; ++k) {
      char name[16];
      std::snprintf(name, sizeof(name), "kind%u", (unsigned)k);
      kinds[k] = Node(name, k);
      Link(pRoot, kinds[k]);
    }
    kinds[1]->m_pSet = pSet;
    pSet->AddRef();
    pSet->AddItem(kItem, pRoot, "back to the root");
    kinds[2]->m_doubles = {1.5, -2.25, 1e300};
    kinds[3]->m_guids[0] = kItem;
    kinds[3]->m_enum = 7;
    kinds[4]->m_priority = 3;
    kinds[5]->m_bytes = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    kinds[7]->m_names = {XString("alpha"), XString("root"), XString("")};
    Link(kinds[0], kinds[0]);
    seeds.push_back({"every-kind.moik", Fuzz::Archive(pRoot)});
    TakeApart();
  }
  // A graph set as the root with shared and nested items.
  {
    ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
    ZymPtr<XGraphSet> pInner(ZymCreate<XGraphSet>());
    ZymPtr<FuzzArchiveNode> pLeaf(Node("leaf", 4));
    pLeaf->m_priority = -1;
    pSet->AddItem(kItem, pLeaf, "one");
    pSet->AddItem(GUID_XS, pInner, "inner");
    pInner->AddItem(kItem, pLeaf, "shared");
    seeds.push_back({"graph-set.moik", Fuzz::Archive(pSet)});
    TakeApart();
  }
  // The smallest: one node.
  {
    ZymPtr<FuzzArchiveNode> pRoot(Node("", 0));
    seeds.push_back({"one-node.moik", Fuzz::Archive(pRoot)});
  }
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  ZymClassManager::RegisterClass(FuzzArchiveNode_GetRegistrationClass());
  Fuzz::StartEngine(Fuzz::ClassInit::kWhenUsed, "ZYM_ARCHIVE_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  IXSerializable* pRoot = Fuzz::LoadArchive(pData, size);
  if (pRoot) {
    // Use what came out the way a caller would.
    void* pv = nullptr;
    if (pRoot->QueryInterface(IID_IXGraphSet, &pv) >= 0) {
      IXGraphSet* pSet = static_cast<IXGraphSet*>(pv);
      for (unsigned i = 0; i < pSet->GetItemCount(); ++i) {
        _GUID type;
        IXSerializable* pItem = nullptr;
        XString name;
        pSet->QueryItemByIndex(i, type, &pItem, &name);
        if (pItem) pItem->Release();
      }
      pSet->Release();
    }
    pRoot->Release();
  }
  TakeApart();
  return 0;
}

}  // namespace BinaryArchiveFuzz

ZYM_FUZZ_TARGET(BinaryArchive, BinaryArchiveFuzz::TestOneInput, BinaryArchiveFuzz::Initialize);
