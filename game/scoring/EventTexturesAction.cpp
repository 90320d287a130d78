/*
 * Registers the action class and does its work in FindMeshTextures. The name of a map's texture
 * goes through EventPlaceHolderFor to a placeholder name, the bitmap resource of that name is
 * instanced, and its image replaces the texture. The image then carries the placeholder's name,
 * which lets a later walk recognise the map again.
 */
#include "scoring/EventTexturesAction.h"

#include <cstring>

#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "Xrm/GRM.h"
#include "Xrm/IXResourceInstance.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(EventTexturesAction, XActionClass, XAction, PlobsVAZ, kCategory_Action, 0,
                      &XActionClass::InitClass, 0x3B8E52D1, 0x6C0A, 0x4F7B, 0x9E24, 0x51A7C3D9E086);
ZYM_INTERFACE_MAP(EventTexturesAction, ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(EventTexturesAction, ZYM_ACTION_METHOD(XOglTextureMap, FindMeshTextures));

namespace {

// The banner's authored textures and the placeholder each one shows.
struct AuthoredTexture {
  const char* pTexture;
  const char* pPlaceHolder;
};
constexpr AuthoredTexture kAuthoredTextures[] = {{"maya:Fairway_file17", "EventPlaceHolder1"},
                                                 {"maya:Fairway_file18", "EventPlaceHolder2"},
                                                 {"maya:file19", "EventPlaceHolder3"}};
}  // namespace

// The result is either a constant from the table or the argument itself, so it may live no longer
// than the name passed in.
const char* EventPlaceHolderFor(const char* pTextureName) {
  if (!pTextureName) return nullptr;
  for (const AuthoredTexture& t : kAuthoredTextures)
    if (std::strcmp(pTextureName, t.pTexture) == 0) return t.pPlaceHolder;
  // Just the prefix is compared, so a name such as "EventPlaceHolder9" passes too; whether such a
  // resource exists is settled when it is instanced.
  if (std::strncmp(pTextureName, kEventPlaceHolderPrefix, std::strlen(kEventPlaceHolderPrefix)) == 0)
    return pTextureName;
  return nullptr;
}

int32_t FindMeshTextures(XActionBase*, XContainer* pContainer) {
  // The cast is unchecked and relies on the action table, which pairs this visitor with
  // XOglTextureMap.
  XOglTextureMap* pMap = static_cast<XOglTextureMap*>(pContainer);
  const XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  if (!pMap || !pMap->GetTexture() || !pGrm || !pGrm->IsInitialised()) return 0;
  const char* pHolderName = EventPlaceHolderFor(pMap->GetTexture()->GetName().c_str());
  if (!pHolderName) return 0;
  ZymPtr<IXResourceInstance> pHolder;
  // The name may be the map's own texture's; copied before that goes.
  const XString holderName(pHolderName);
  // A negative result means failure. The type test has to precede the cast to XBitmapInstance
  // below, which does not check anything itself.
  if (GRM::CreateInstance(holderName.c_str(), pHolder, 255, false) < 0 || !pHolder ||
      pHolder->GetResourceType() != kResourceDescriptorType_Bitmap)
    return 0;
  XImage* pImage = static_cast<XBitmapInstance*>(pHolder.Get())->GetImage();
  // No picture to put in: the map keeps the texture it has.
  if (!pImage) return 0;
  pMap->SetTexture(pImage);
  pMap->SetContainerFlags(pMap->GetContainerFlags() | kContainerFlag_Changed);
  pImage->SetContainerFlags(pImage->GetContainerFlags() | kContainerFlag_Changed);
  // "maya:file19" becomes "EventPlaceHolder3" here, and the next walk maps that name to itself.
  // Under a name outside both the table and the prefix, the map would be passed over from then on.
  pImage->SetName(holderName);
  return 0;
}
