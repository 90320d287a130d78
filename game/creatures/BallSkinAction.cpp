/*
 * Defines the ball skin action class and binds its visitor to XOglTextureMap, so that a walk calls
 * FindBallMeshTextures on the texture maps it meets. The visitor creates an instance of the
 * placeholder bitmap and puts that instance's image into the map.
 */
#include "creatures/BallSkinAction.h"

#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "Xrm/GRM.h"
#include "Xrm/IXResourceInstance.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(BallSkinAction, XActionClass, XAction, PlobsVAZ, kCategory_Action, 0, &XActionClass::InitClass,
                      0x184F7154, 0xD9DD, 0x4D25, 0xBD1C, 0x746B8C3A07AC);
ZYM_INTERFACE_MAP(BallSkinAction, ZYM_INTERFACE(IXAction), ZYM_INTERFACE(IXTypedObject));

ZYM_ACTION_METHODS(BallSkinAction, ZYM_ACTION_METHOD(XOglTextureMap, FindBallMeshTextures));

int32_t FindBallMeshTextures(XActionBase*, XContainer* pContainer) {
  // The unchecked cast relies on the method table above, which registers this visitor for
  // XOglTextureMap alone.
  XOglTextureMap* pMap = static_cast<XOglTextureMap*>(pContainer);
  const XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  if (!pMap || !pGrm || !pGrm->IsInitialised()) return 0;
  ZymPtr<IXResourceInstance> pHolder;
  // The resource type has to be tested before the static_cast to XBitmapInstance below, which
  // checks nothing itself.
  if (GRM::CreateInstance(kBallPlaceholderName, pHolder, 255, false) < 0 || !pHolder ||
      pHolder->GetResourceType() != kResourceDescriptorType_Bitmap)
    return 0;
  XImage* pImage = static_cast<XBitmapInstance*>(pHolder.Get())->GetImage();
  // No picture to put in: the map keeps the texture it has.
  if (!pImage) return 0;
  pMap->SetTexture(pImage);
  pMap->SetContainerFlags(pMap->GetContainerFlags() | kContainerFlag_Changed);
  pImage->SetContainerFlags(pImage->GetContainerFlags() | kContainerFlag_Changed);
  pImage->SetName(XString(kBallPlaceholderName));
  return 0;
}
