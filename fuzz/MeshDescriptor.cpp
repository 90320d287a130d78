// Mesh descriptors from outside: the input is loaded as a binary archive
// from memory. When its root is a mesh descriptor, it is written again and
// the new archive must load back to a mesh descriptor with the same name,
// section, flags, scene and callback index (what Write writes Read reads),
// and the live descriptor must keep its graph set through the writing.
//
// With the environment variable ZYM_MESHDESCRIPTOR_SEEDS set to a folder,
// the program writes its seed archives there and exits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "XBase/XBaseUnit.h"
#include "XCtr/XCtrUnit.h"
#include "XS/XGraphSet.h"
#include "XS/XGroup.h"
#include "XS/XMatrix.h"
#include "XS/XSUnit.h"
#include "XS/XSkinShape.h"
#include "XSAnim/XAnimClipLibrary.h"
#include "XSAnim/XSAnimUnit.h"
#include "Xrm/XMeshDescriptor.h"
#include "Xrm/XrmUnit.h"

namespace MeshDescriptorFuzz {

namespace {

ZymPtr<XMeshDescriptor> SeedMesh(const char* pName, bool bPaper) {
  ZymPtr<XGroup> pHips(ZymCreate<XGroup>());
  pHips->SetName(XString("Hips"));
  ZymPtr<XMatrix> pCore(ZymCreate<XMatrix>());
  pHips->SetCore(pCore.Get());
  ZymPtr<XSkinShape> pSkin(ZymCreate<XSkinShape>());
  pHips->GetChildren().Append(pSkin.Get());
  ZymPtr<XGraphSet> pSet(ZymCreate<XGraphSet>());
  pSet->AddItem(GUID_GeometryGraph, pHips.Get(), XString("Geometry"));
  ZymPtr<XAnimInfo> pInfo(ZymCreate<XAnimInfo>());
  pInfo->SetHasAnimatedColor(true);
  pSet->AddItem(GUID_AnimInfo, pInfo.Get(), XString("Info"));
  if (bPaper) {
    ZymPtr<XAnimClipLibrary> pClips(ZymCreate<XAnimClipLibrary>());
    ZymPtr<XPaperClipLibrary> pPaper(ZymCreate<XPaperClipLibrary>());
    pPaper->SetStatus(kPaperLib_Complete);
    pSet->AddItem(GUID_AnimClipLibrary, pClips.Get(), XString("Clips"));
    pSet->AddItem(GUID_PaperClipLibrary, pPaper.Get(), XString("Paper"));
  }
  ZymPtr<XMeshDescriptor> p(ZymCreate<XMeshDescriptor>());
  p->SetResourceId(pName);
  p->SetSectionId(2);
  p->SetFlags(kMeshFlag_ColorOverride | kMeshFlag_InstanceShaders);
  p->SetStoredSceneIndex(1);
  p->SetInitCallbackNameIndex(bPaper ? 0 : -1);
  p->SetGraphSet(pSet.Get());
  return p;
}

Fuzz::SeedList MakeSeeds() {
  Fuzz::SeedList seeds;
  seeds.push_back({"plain.zym", Fuzz::Archive(SeedMesh("Plob", false))});
  seeds.push_back({"paper.zym", Fuzz::Archive(SeedMesh("Flag", true))});
  return seeds;
}

}  // namespace

int Initialize(int*, char***) {
  XBaseStartup();
  XCtrStartup();
  XSStartup();
  XSAnimStartup();
  XrmStartup();
  Fuzz::StartEngine(Fuzz::ClassInit::kAll, "ZYM_MESHDESCRIPTOR_SEEDS", &MakeSeeds);
  return 0;
}

int TestOneInput(const uint8_t* pData, size_t size) {
  ZymPtr<IXSerializable> pRoot(Fuzz::LoadArchive(pData, size));
  if (pRoot) pRoot->Release();
  if (!pRoot || !pRoot->GetClass()->IsA(XMeshDescriptor_GetRegistrationClass())) return 0;
  XMeshDescriptor* pMesh = static_cast<XMeshDescriptor*>(pRoot.Get());
  IXGraphSet* pSetBefore = pMesh->GetGraphSet();
  unsigned itemsBefore = pSetBefore ? pSetBefore->GetItemCount() : 0;

  std::string bytes = Fuzz::Archive(pMesh);
  if (bytes.empty()) return 0;
  if (pMesh->GetGraphSet() != pSetBefore || (pSetBefore && pSetBefore->GetItemCount() != itemsBefore)) std::abort();

  ZymPtr<IXSerializable> pAgain(
      Fuzz::LoadArchive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), Fuzz::Count::kRoundTrip));
  if (pAgain) pAgain->Release();
  if (!pAgain || !pAgain->GetClass()->IsA(XMeshDescriptor_GetRegistrationClass())) std::abort();
  XMeshDescriptor* pRead = static_cast<XMeshDescriptor*>(pAgain.Get());
  if (std::strcmp(pRead->GetResourceID(), pMesh->GetResourceID()) != 0 ||
      pRead->GetSectionID() != pMesh->GetSectionID() || pRead->GetFlags() != pMesh->GetFlags() ||
      pRead->GetSceneIndex() != pMesh->GetSceneIndex() ||
      pRead->GetInitCallbackNameIndex() != pMesh->GetInitCallbackNameIndex())
    std::abort();
  return 0;
}

}  // namespace MeshDescriptorFuzz

ZYM_FUZZ_TARGET(MeshDescriptor, MeshDescriptorFuzz::TestOneInput, MeshDescriptorFuzz::Initialize);
