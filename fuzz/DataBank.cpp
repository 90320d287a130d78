// Data banks from outside: the input is loaded as a data bank file from
// memory into the data resource manager, and again as an object stream
// through LoadData; every resource that comes out is then read back by
// name and kind, listed, and its section cleared, before the table is
// emptied for the next input.
//
// With the environment variable ZYM_DATABANK_SEEDS set to a folder, the
// program writes its seed files there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "XBase/IXObjectInputStream.h"
#include "XBase/XBaseUnit.h"
#include "XBase/ZymLoadObject.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XSUnit.h"
#include "XS/XStringTable.h"
#include "XS/XTransform.h"
#include "Xrm/XDataBank.h"
#include "Xrm/XDataResourceManager.h"
#include "Xrm/XrmUnit.h"

namespace DataBankFuzz {

namespace {

template <class D>
D* Details(const char* pName, uint32_t flags) {
  D* p = ZymCreate<D>();
  p->SetName(XString(pName));
  p->SetFlags(flags);
  return p;
}

Fuzz::SeedList MakeSeeds() {
  ZymPtr<XDataBank> pBank(ZymCreate<XDataBank>());
  pBank->SetSection(3);
  XIntResourceDetails* pInt = Details<XIntResourceDetails>("Plobs.Turns", 0);
  pInt->SetValue(-4);
  pBank->AppendResource(pInt);
  XUintResourceDetails* pUint = Details<XUintResourceDetails>("Plobs.Seed", 0x100);
  pUint->SetValue(77);
  pBank->AppendResource(pUint);
  XStringResourceDetails* pString = Details<XStringResourceDetails>("Plobs.Name", 0);
  pString->SetValue(XString("Rova"));
  pBank->AppendResource(pString);
  XFloatResourceDetails* pFloat = Details<XFloatResourceDetails>("Plobs.Wind", 1);
  pFloat->SetValue(0.25f);
  pBank->AppendResource(pFloat);
  XVectorResourceDetails* pVector = Details<XVectorResourceDetails>("Plobs.Gravity", 0);
  pVector->SetValue({0.0f, -9.8f, 0.0f});
  pBank->AppendResource(pVector);
  XColorResourceDetails* pColor = Details<XColorResourceDetails>("Plobs.Sky", 0);
  pColor->SetValue({10, 20, 200, 255});
  pBank->AppendResource(pColor);
  XContainerResourceDetails* pNode = Details<XContainerResourceDetails>("Plobs.Node", 0);
  pNode->SetValue(ZymCreate<XTransform>());
  pBank->AppendResource(pNode);
  XContainerResourceDetails* pTable = Details<XContainerResourceDetails>("Plobs.Strings", 0);
  XStringTable* pStrings = ZymCreate<XStringTable>();
  pStrings->GetStringData().Edit(2)[0] = 'a';
  pTable->SetValue(pStrings);
  pBank->AppendResource(pTable);
  // The same name in two kinds, and an empty bank.
  XIntResourceDetails* pClash = Details<XIntResourceDetails>("Plobs.Wind", 0);
  pBank->AppendResource(pClash);
  ZymPtr<XDataBank> pEmpty(ZymCreate<XDataBank>());
  return {{"bank.zym", Fuzz::Archive(pBank)}, {"empty.zym", Fuzz::Archive(pEmpty)}};
}

XDataResourceManager* s_pManager = nullptr;

// Reads every resource back by its name and kind.
void ReadEverything() {
  uint32_t position = 0;
  ZymPtr<IXDataResourceDescriptor> d;
  while (s_pManager->GetNextDataElement(position, d)) {
    std::string name = d->GetResourceID();
    const char* pName = name.c_str();
    DataResourceTypeEnum type = kDataResourceType_Undefined;
    if (s_pManager->QueryResourceType(pName, type) < 0 || type != d->GetResourceType()) std::abort();
    int32_t i;
    uint32_t u;
    float f;
    XVector3 v;
    XColor4ub c;
    const char* s = nullptr;
    const XContainer* pc = nullptr;
    const XStringTable* pt = nullptr;
    s_pManager->QueryResource(pName, i);
    s_pManager->QueryResource(pName, u);
    s_pManager->QueryResource(pName, f);
    s_pManager->QueryResource(pName, v);
    s_pManager->QueryResource(pName, c);
    if (s_pManager->QueryResource(pName, s) >= 0) (void)std::strlen(s);
    if (s_pManager->QueryResource(pName, pc) >= 0 && pc) (void)const_cast<XContainer*>(pc)->GetClass();
    s_pManager->QueryResource(pName, pt);
  }
  s_pManager->ListAllResources();
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  XrmStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_DATABANK_SEEDS", &MakeSeeds);
  s_pManager = ZymGetDrm();
  s_pManager->Initialize();
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  if (size > 0x100000) return 0;
  std::string copy(reinterpret_cast<const char*>(pData), size);
  const ZRESULT loaded = s_pManager->LoadBankFromMemory(reinterpret_cast<uint8_t*>(copy.data()), (uint32_t)size, 1, 0);
  Fuzz::CountTaken(loaded >= 0);
  ReadEverything();

  // The same bytes as an object stream: overwriting what the first load
  // added, keeping sections.
  ZymPtr<IXStream> pStream = Fuzz::MemoryStreamOver(pData, size);
  ZymPtr<IXObjectInputStream> pReader(ZymCreateBinaryObjectInputStream());
  if (pReader && pStream) {
    pReader->AttachStream(pStream);
    s_pManager->LoadData(pReader.Get());
    ReadEverything();
  }
  s_pManager->ClearBank(1);
  s_pManager->ClearBank(0);
  ReadEverything();
  s_pManager->Cleanup();
  s_pManager->Initialize();
  return 0;
}

}  // namespace DataBankFuzz

ZYM_FUZZ_TARGET(DataBank, DataBankFuzz::TestOneInput, DataBankFuzz::Initialize);
