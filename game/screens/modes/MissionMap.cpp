/*
 * Helpers for screens that put animated meshes and numbers on a map. They hold no state and accept
 * null instances, so a resource that fails to load leaves a gap on the map and the caller needs no
 * checks of its own. The order of calls matters: the grid is laid out first, node places are read
 * from the map next, and FollowLocator then runs on every update to size what stands there.
 */
#include "screens/modes/MissionMap.h"

#include <cstdio>

#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XMath/XMatrix43.h"
#include "Xrm/GRM.h"
#include "Xrm/XMeshInstance.h"
#include "Xrm/XTextInstance.h"
#include "base/PlobsVAZUnit.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/GridBox.h"
#include "widgets/GridMenu.h"

namespace MissionMap {

// Runs one update with zero time, grid first, then menu, then items, so that positions are current
// before the first frame and NodePlace can read them.
void LayOutGrid(GridBox* pGrid) {
  if (!pGrid) return;
  pGrid->LogicUpdate(0);
  GridMenu* pMenu = pGrid->GetMenu();
  if (!pMenu) return;
  pMenu->GraphicUpdate(0);
  for (uint32_t i = 0; i < pMenu->GetItemCount(); ++i)
    if (BaseMenuItem* pItem = pMenu->GetItem(i)) pItem->GraphicUpdate(0);
}

// The resource type is checked before the cast; a failed load or another type gives an empty
// pointer.
ZymPtr<XMeshInstance> CreateMesh(const char* pName, uint8_t scene) {
  ZymPtr<IXResourceInstance> pInstance;
  if (GRM::CreateInstance(pName, pInstance, scene, false) == ZYM_OK && pInstance &&
      pInstance->GetResourceType() == kResourceDescriptorType_Mesh)
    return ZymPtr<XMeshInstance>(static_cast<XMeshInstance*>(pInstance.Get()));
  return ZymPtr<XMeshInstance>();
}

// Returns the id to pass to QueryAnimComplete; a null mesh, an unknown clip or a failed start all
// give kNoAnim, which callers must test for first.
uint32_t Play(XMeshInstance* pMesh, const char* pClip, float delay, bool bLoop) {
  uint32_t id = kNoAnim;
  if (!pMesh) return kNoAnim;
  uint32_t index = 0;
  if (pMesh->GetAnimIndex(pClip, index) != ZYM_OK) return kNoAnim;
  if (pMesh->PlayAnim(index, id, 1.0f, delay, 0.0f, bLoop, false) != ZYM_OK) return kNoAnim;
  return id;
}

bool SetTimeWeight(XMeshInstance* pMesh, const char* pClip, float time, float weight) {
  uint32_t index = 0;
  if (!pMesh || pMesh->GetAnimIndex(pClip, index) != ZYM_OK) return false;
  return pMesh->SetAnimTimeWeight(index, time, weight) == ZYM_OK;
}

// Zero stands for a null mesh or an unknown clip.
float ClipLength(XMeshInstance* pMesh, const char* pClip) {
  uint32_t index = 0;
  if (!pMesh || pMesh->GetAnimIndex(pClip, index) != ZYM_OK) return 0.0f;
  return pMesh->QueryAnimLength(index);
}

XVector3 NodePlace(XMeshInstance* pMap, uint32_t number, float drop) {
  XVector3 place{0.0f, -drop, 0.0f};
  if (!pMap) return place;
  char node[32];
  // Pads to two digits: 7 asks for "AS_Locator07".
  std::snprintf(node, sizeof node, "AS_Locator%02u", number);
  XMatrix43 m;
  const XVector3 at = pMap->GetPosition();
  XVector3 t{0.0f, 0.0f, 0.0f};
  if (pMap->QueryNodeTransform(node, m) == ZYM_OK) t = m.GetTranslation();
  // The map's position is taken off twice: a node at x 500 on a map at x 200 gives 100. An unknown
  // node counts as the origin, and the drop lowers y only.
  return XVector3{t.x - 2.0f * at.x, t.y - 2.0f * at.y - drop, t.z - 2.0f * at.z};
}

ZymPtr<XTextInstance> CreateNumber(uint32_t number, bool bGrey, const XVector3& place, uint8_t scene) {
  ZymPtr<IXResourceInstance> pInstance;
  if (GRM::CreateInstance("Font", pInstance, scene, false) != ZYM_OK || !pInstance ||
      pInstance->GetResourceType() != kResourceDescriptorType_Text)
    return ZymPtr<XTextInstance>();
  ZymPtr<XTextInstance> pText(static_cast<XTextInstance*>(pInstance.Get()));
  char text[16];
  std::snprintf(text, sizeof text, "%u", number);
  pText->SetUTF8String(text, nullptr);
  pText->SetShadowing(true);
  pText->SetColor(bGrey ? XColor4ub{125, 125, 125, 255} : XColor4ub{255, 255, 255, 255});
  pText->SetPosition(place, true);
  pText->SetVisibility(true);
  // Starts at zero size and stays unseen until FollowLocator scales it.
  pText->SetScale(XVector3{0.0f, 0.0f, 0.0f}, true);
  return pText;
}

// The node matrix's diagonal serves as the width and height scale: 16 in both gives the button 16
// and the number 6. When the locator or its node is missing, the earlier scales stay.
void FollowLocator(XMeshInstance* pLocator, XMeshInstance* pButton, XTextInstance* pNumber) {
  if (!pLocator) return;
  XMatrix43 m;
  if (pLocator->QueryNodeTransform("AS_Locator01", m) != ZYM_OK) return;
  if (pButton) pButton->SetScale(XVector3{m.m11, m.m22, 1.0f}, false);
  if (pNumber) pNumber->SetScale(XVector3{0.375f * m.m11, 0.375f * m.m22, 1.0f}, false);
}

}  // namespace MissionMap
