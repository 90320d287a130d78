/*
 * Draws the live instances of a picture as sprites of one sprite set per scene, and holds what
 * they share: the texture font shader, the frame grid and the flags. A descriptor read from an
 * archive becomes usable through Load, or through Initialize, which takes settings over from an
 * earlier descriptor. GetIndexFromScene builds a scene's group, shape and sprite set when first
 * needed; CreateInstance and DeleteInstance show and hide that group, and UnLoad detaches it. The
 * attributes, the transparency actions and the instance pool are static and serve all bitmap
 * descriptors together.
 */
#include "Xrm/XBitmapDescriptor.h"

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XS/XBillboardSpriteSet.h"
#include "XS/XBlendModeGL.h"
#include "XS/XDepthTest.h"
#include "XS/XInteriorNode.h"
#include "XS/XOglTextureMap.h"
#include "XS/XPlaneAlignedSpriteSet.h"
#include "XS/XResourceManager.h"
#include "XS/XTransform.h"
#include "XS/XZBufferWriteEnable.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XResourceAttributes.h"
#include "Xrm/XResourceTable.h"
#include "Xrm/XrmUnit.h"

ZYM_DEFINE_CLASS(XBitmapDescriptor, XBaseResourceDescriptor, Xrm, kCategory_Object, 0x87CF794F, 0xA2AA, 0x4C44, 0xA9DB,
                 0x7C9091245CB3);
ZYM_INTERFACE_MAP(XBitmapDescriptor, ZYM_INTERFACE(IXBaseResourceDescriptor), ZYM_INTERFACE(IXSerializable));

uint32_t XBitmapDescriptor::c_uDescriptorCount = 0;
ZymPtr<XAttribute> XBitmapDescriptor::c_pDepthTestLess;
ZymPtr<XAttribute> XBitmapDescriptor::c_pDepthTestAll;
ZymPtr<XAttribute> XBitmapDescriptor::c_pBlendModeAA;
ZymPtr<XAttribute> XBitmapDescriptor::c_pBlendModeAdd;
ZymPtr<XAttribute> XBitmapDescriptor::c_pZWriteDisable;
ZymPtr<XAttribute> XBitmapDescriptor::c_pZWriteEnable;
ZymPtr<XUpdateTransparencyAction> XBitmapDescriptor::c_pUpdateTransAction;
ZymPtr<XInitTransparencyAction> XBitmapDescriptor::c_pTransparencyInit;
// Because the pool is shared, its size limits the instances of all bitmap descriptors taken
// together, and a walk over one descriptor's instances has to pass that descriptor in.
XInstancePool<XBitmapInstance> XBitmapDescriptor::c_pool(kResourceDescriptorType_Bitmap);

namespace {

XGraphicalResourceManager* Manager() {
  XGraphicalResourceManager* p = XGraphicalResourceManager::c_pInstance;
  ZYM_ASSERT(p != nullptr);
  return p;
}

// The scene's node: the first child of the scene's root.
XInteriorNode* SceneNode(uint8_t scene) {
  XContainer* pRoot = Manager()->GetSceneRoot(scene);
  ZYM_ASSERT(pRoot != nullptr && pRoot->GetClass()->IsA(XInteriorNode_GetRegistrationClass()));
  const ZymMF<XNode*>& children = static_cast<XInteriorNode*>(pRoot)->GetChildren();
  // The scene's root must already have its child node when a slot is made or removed; there is no
  // fallback for an empty root.
  ZYM_ASSERT(children.GetCount() != 0);
  XNode* pNode = children[0];
  ZYM_ASSERT(pNode != nullptr && pNode->GetClass()->IsA(XInteriorNode_GetRegistrationClass()));
  return static_cast<XInteriorNode*>(pNode);
}

// Only the inactive bit changes; the container's other flags are carried over.
void SetHidden(XContainer* p, bool bHidden) {
  uint8_t flags = p->GetContainerFlags();
  p->SetContainerFlags(bHidden ? (uint8_t)(flags | kContainerFlag_Inactive)
                               : (uint8_t)(flags & ~kContainerFlag_Inactive));
}

// Empties an array; an empty one is left alone.
template <class T>
void Empty(ZymMF<T>& array) {
  if (array.GetCount() != 0) array.Edit(0, kZymEditMF_EmptyToShared);
}

}  // namespace

// The count is tested before it is raised, so the shared objects are made when it goes from 0 to
// 1. GetIndexFromScene and Switch use them without a check, relying on at least one descriptor
// being alive.
XBitmapDescriptor::XBitmapDescriptor() {
  if (c_uDescriptorCount++ == 0) {
    c_pDepthTestLess = XResourceAttributes::DepthTest(kCompareFunctionLessEqual);
    c_pDepthTestAll = XResourceAttributes::DepthTest(kCompareFunctionAlways);
    c_pBlendModeAA = XResourceAttributes::BlendMode(kBlendFactorSrcAlpha, kBlendFactorOneMinusSrcAlpha);
    c_pBlendModeAdd = XResourceAttributes::BlendMode(kBlendFactorSrcAlpha, kBlendFactorOne);
    c_pZWriteDisable = XResourceAttributes::ZWrite(false);
    c_pZWriteEnable = XResourceAttributes::ZWrite(true);
    c_pUpdateTransAction = ZymCreate<XUpdateTransparencyAction>();
    c_pTransparencyInit = ZymCreate<XInitTransparencyAction>();
  }
}

// The descriptor's own references go first, then the count drops; at 0 the shared objects are let
// go, and a later descriptor makes them afresh. Taking groups out of their scenes is left to
// UnLoad.
XBitmapDescriptor::~XBitmapDescriptor() {
  m_Shapes.ReleaseData();
  m_Groups.ReleaseData();
  m_pSpriteShader = nullptr;
  if (--c_uDescriptorCount == 0) {
    c_pDepthTestLess = nullptr;
    c_pDepthTestAll = nullptr;
    c_pBlendModeAA = nullptr;
    c_pBlendModeAdd = nullptr;
    c_pZWriteDisable = nullptr;
    c_pZWriteEnable = nullptr;
    c_pUpdateTransAction = nullptr;
    c_pTransparencyInit = nullptr;
  }
}

// Nothing is derived here; Initialize later works the frame size out of the counts, or the counts
// out of the size.
void XBitmapDescriptor::SetFrameGrid(uint16_t across, uint16_t up, uint16_t width, uint16_t height, uint16_t frames) {
  m_FramesAcross = across;
  m_FramesUp = up;
  m_FrameWidth = width;
  m_FrameHeight = height;
  m_NumFrames = frames;
}

// Initialize divides this size to get the frame grid, and uses this descriptor's own values, not
// those of the descriptor it takes over from.
void XBitmapDescriptor::SetImageSize(uint16_t width, uint16_t height) {
  m_ImageWidth = width;
  m_ImageHeight = height;
}

// The order of the fields is the order Read expects them in, so a change here needs the same
// change there.
ZRESULT XBitmapDescriptor::Write(IXObjectOutputStream* pStream) {
  ZRESULT r = XBaseResourceDescriptor::Write(pStream);
  if (r < 0) return r;
  if ((r = pStream->WriteObject(m_pSpriteShader.Get(), "SpriteShader")) < 0) return r;
  if ((r = pStream->Write(m_ImageWidth, "ImageWidth", false)) < 0) return r;
  if ((r = pStream->Write(m_ImageHeight, "ImageHeight", false)) < 0) return r;
  // The number is stored as it stands: a scene name position before Load, the registered scene
  // number after it.
  if ((r = pStream->Write(XBaseResourceDescriptor::GetSceneIndex(), "SceneIndex", false)) < 0) return r;
  if ((r = pStream->Write(m_Flags, "Flags", false)) < 0) return r;
  if ((r = pStream->Write(m_FramesAcross, "FramesAcross", false)) < 0) return r;
  if ((r = pStream->Write(m_FramesUp, "FramesUp", false)) < 0) return r;
  if ((r = pStream->Write(m_FrameWidth, "FrameWidth", false)) < 0) return r;
  if ((r = pStream->Write(m_FrameHeight, "FrameHeight", false)) < 0) return r;
  if ((r = pStream->Write(m_NumFrames, "NumFrames", false)) < 0) return r;
  return ZYM_OK;
}

ZRESULT XBitmapDescriptor::Read(IXObjectInputStream* pStream) {
  ZRESULT r = XBaseResourceDescriptor::Read(pStream);
  if (r < 0) return r;
  // The shader comes from the file: anything but a texture font is refused.
  if ((r = ReadReference(pStream, "SpriteShader", XTexFont_GetRegistrationClass(), m_pSpriteShader)) < 0) return r;
  // ReadReference succeeds on an empty reference, so a missing shader has to be refused
  // separately.
  if (!m_pSpriteShader) return ZYM_E_FAIL;

  if ((r = pStream->Read(&m_ImageWidth, 1, "ImageWidth")) < 0) return r;
  if ((r = pStream->Read(&m_ImageHeight, 1, "ImageHeight")) < 0) return r;
  // The base keeps its scene field private, so the value goes through a local and the setter.
  uint8_t scene = 0;
  if ((r = pStream->Read(&scene, 1, "SceneIndex")) < 0) return r;
  SetSceneIndex(scene);
  if ((r = pStream->Read(&m_Flags, 1, "Flags")) < 0) return r;
  if ((r = pStream->Read(&m_FramesAcross, 1, "FramesAcross")) < 0) return r;
  if ((r = pStream->Read(&m_FramesUp, 1, "FramesUp")) < 0) return r;
  if ((r = pStream->Read(&m_FrameWidth, 1, "FrameWidth")) < 0) return r;
  if ((r = pStream->Read(&m_FrameHeight, 1, "FrameHeight")) < 0) return r;
  if ((r = pStream->Read(&m_NumFrames, 1, "NumFrames")) < 0) return r;
  return ZYM_OK;
}

// A second call is refused because the first has replaced the stored scene position with the
// registered number, and mapping that number again would treat it as a position.
ZRESULT XBitmapDescriptor::Load() {
  if (IsLoaded()) return ZYM_E_FAIL;
  SetSceneIndex(Manager()->GetSceneIndex(XBaseResourceDescriptor::GetSceneIndex()));
  SetLoaded(true);
  return ZYM_OK;
}

ZRESULT XBitmapDescriptor::PostLoad() {
  if (IsLoaded()) return ZYM_OK;
  // The image name is only known when taken over from another descriptor.
  const char* pName = m_ImageName.c_str();
  // Falls back to the resource name, so the message names something even when no image name was
  // set.
  if (!pName || !*pName) pName = GetName();
  g_Global_LogContext.Error() << "Failed to load image '" << pName << "'\n";
  return ZYM_E_FAIL;
}

// Slots are few, so a linear search finds the scene; a miss builds the whole slot. Making a slot
// can move the flag lists in memory, so a reference from GetFlagList holds only until a slot for
// another scene is made.
uint32_t XBitmapDescriptor::GetIndexFromScene(uint8_t scene) {
  for (size_t k = 0; k < m_Scenes.size(); ++k)
    if (m_Scenes[k] == scene) return (uint32_t)k;
  ZYM_ASSERT(scene < XGraphicalResourceManager::kMaxScenes);

  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  // A new slot has no sprites yet; CreateInstance unhides the group.
  SetHidden(pGroup.Get(), true);
  // The four arrays are parallel and must grow together: with scenes 2 and 5 already present, a
  // request for scene 3 gets slot 2 in each of them.
  uint32_t slot = (uint32_t)m_Scenes.size();
  m_Shapes.push_back(pShape.Get());
  m_Groups.push_back(pGroup.Get());
  m_Scenes.push_back(scene);
  m_FlagLists.emplace_back();

  SceneNode(scene)->GetChildren().Append(pGroup.Get());
  pGroup->GetChildren().Append(pShape.Get());

  ZymPtr<XSpriteSet> pSet;
  // The kind of sprite set is fixed here from the flags, so they must be final before the slot is
  // made. Billboard wins when both flags are set.
  if (m_Flags & kFlag_Billboard)
    pSet = ZymCreate<XBillboardSpriteSet>();
  else if (m_Flags & kFlag_PlaneAligned)
    pSet = ZymCreate<XPlaneAlignedSpriteSet>();
  else
    pSet = ZymCreate<XSpriteSet>();

  pShape->SetName(XString(GetName()));
  pShape->SetGeometry(pSet.Get());
  pShape->SetShader(m_pSpriteShader.Get());
  c_pUpdateTransAction->Apply(pShape.Get());
  c_pTransparencyInit->Apply(pShape.Get());

  ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
  pGroup->SetCore(pTransform.Get());
  pTransform->SetTranslate({0.0f, 0.0f, 0.0f});
  pTransform->SetRotate({0.0f, 0.0f, 0.0f});  // both mark the transform changed

  // Group, shape and sprite set all get the same huge static bounds, so instances can move their
  // sprites without touching any bounds.
  const XBoundSphere sphere = {0.0f, 0.0f, 0.0f, kBoundRadius};
  pGroup->SetBounds(sphere);
  pGroup->SetBoundMode(kUpdateModeStatic);
  pShape->SetBounds(sphere);
  pShape->SetBoundMode(kUpdateModeStatic);
  XBoundBox box;
  box.MakeFrom(sphere);
  pSet->SetBoundBox(box);
  pSet->SetBoundMode(kUpdateModeStatic);
  return slot;
}

ZRESULT XBitmapDescriptor::UnLoad() {
  ZYM_ASSERT(IsLoaded());
  SetLoaded(false);
  // A manager being destroyed has dropped its scenes already (and with them
  // the groups); only live scenes are searched.
  bool bScenes = XGraphicalResourceManager::c_pInstance != nullptr;
  // The instance pointer is tested directly because Manager() asserts that it is set.
  for (size_t k = 0; bScenes && k < m_Scenes.size(); ++k) {
    ZymMF<XNode*>& children = SceneNode(m_Scenes[k])->GetChildren();
    // The group is looked up by pointer, since its position among the scene's children can differ
    // from its slot number. It must still be there.
    uint32_t i = 0;
    while (i < children.GetCount() && children[i] != m_Groups[(uint32_t)k]) ++i;
    ZYM_ASSERT(i < children.GetCount());
    children.Remove(i, 1);
  }
  // The groups are out of their scenes by now, so the parallel arrays can go together. Swapping
  // with an empty vector also gives back the storage, which clear() need not do.
  m_Shapes.ReleaseData();
  m_Groups.ReleaseData();
  std::vector<FlagList>().swap(m_FlagLists);
  std::vector<uint8_t>().swap(m_Scenes);
  m_pSpriteShader = nullptr;
  return ZYM_OK;
}

ZRESULT XBitmapDescriptor::Initialize(IXBaseResourceDescriptor* pExisting) {
  ZYM_ASSERT(pExisting != nullptr);
  ZYM_ASSERT(pExisting->GetType() == kResourceDescriptorType_Bitmap);
  XBitmapDescriptor* pOld = static_cast<XBitmapDescriptor*>(pExisting);
  // What comes from files is checked before anything changes.
  if (!m_pSpriteShader) return ZYM_E_FAIL;
  // Tested here so that a bad scene number comes back as an error; GetIndexFromScene would assert
  // on it.
  if (pOld->GetSceneIndex() >= XGraphicalResourceManager::kMaxScenes) return ZYM_E_FAIL;

  SetSceneIndex(pOld->GetSceneIndex());
  m_ImageName = pOld->m_ImageName;
  m_FrameWidth = pOld->m_FrameWidth;
  m_FrameHeight = pOld->m_FrameHeight;
  m_FramesAcross = pOld->m_FramesAcross;
  m_FramesUp = pOld->m_FramesUp;
  m_NumFrames = pOld->m_NumFrames;
  // Load is not run on this path: the scene number taken over is used as it is, without the
  // mapping Load does.
  SetLoaded(true);
  m_Flags = pOld->m_Flags;

  // The scene, the flags and the shader must be in place by now, because a new slot is built from
  // them.
  uint32_t slot = GetIndexFromScene(GetSceneIndex());
  // The flag list is emptied along with the sprite arrays below, since flag i stands for entry i
  // of each array. Clearing only one side would give new instances wrong sprite numbers.
  m_FlagLists[slot].SetNumFlags(0, false);
  XGroup* pGroup = m_Groups[slot];
  SetHidden(pGroup, true);
  ZYM_ASSERT(pGroup->GetChildren().GetCount() != 0);
  XShape* pShape = AsClass<XShape>(pGroup->GetChildren()[0], XShape_GetRegistrationClass());
  ZYM_ASSERT(pShape != nullptr);
  m_Shapes.Assign(slot, pShape);
  pShape->SetShader(m_pSpriteShader.Get());

  // A zero divisor leaves the derived pair as it was.
  if (m_Flags & kFlag_SizeFromCounts) {
    // An image 256 wide with 4 frames across gives frames 64 wide. The division drops any
    // remainder.
    if (m_FramesAcross != 0) m_FrameWidth = (uint16_t)(m_ImageWidth / m_FramesAcross);
    if (m_FramesUp != 0) m_FrameHeight = (uint16_t)(m_ImageHeight / m_FramesUp);
  } else {
    // The other way round, an image 256 wide with frames 48 wide gives 5 frames across, and the
    // last 16 columns belong to no frame.
    if (m_FrameWidth != 0) m_FramesAcross = (uint16_t)(m_ImageWidth / m_FrameWidth);
    if (m_FrameHeight != 0) m_FramesUp = (uint16_t)(m_ImageHeight / m_FrameHeight);
  }

  XGeometry* pGeometry = pShape->GetGeometry();
  ZYM_ASSERT(pGeometry != nullptr && pGeometry->GetClass()->IsA(XSpriteSet_GetRegistrationClass()));
  XSpriteSet* pSet = static_cast<XSpriteSet*>(pGeometry);
  pSet->SetSpritesChanged(1);
  Empty(pSet->GetColor());
  Empty(pSet->GetEnable());
  Empty(pSet->GetFrameNumber());
  Empty(pSet->GetPosition());
  Empty(pSet->GetRotation());
  Empty(pSet->GetSize());
  if (m_Flags & kFlag_RenderHint) pSet->SetRenderHints(1);

  // The flags were only copied so far; these calls put the matching attributes on this
  // descriptor's own shader.
  SetDepthCheck((m_Flags & kFlag_DepthCheck) != 0);
  SetDepthWrite((m_Flags & kFlag_DepthWrite) != 0);
  SetAdditive((m_Flags & kFlag_Additive) != 0);
  return ZYM_OK;
}

// The one place where the three setters meet: it hands over the shader and the flag word together,
// so attribute and flag are changed in one step.
ZRESULT XBitmapDescriptor::Switch(uint16_t flag, bool bOn, XAttribute* pOn, XAttribute* pOff) {
  return XResourceAttributes::Switch(m_pSpriteShader.Get(), m_Flags, flag, bOn, pOn, pOff);
}

// Both modes weight the source by its alpha; they differ in what is left of the background. With
// alpha 0.25, source 0.8 and background 0.4, additive gives 0.2 + 0.4 = 0.6 and normal blending
// 0.2 + 0.3 = 0.5.
ZRESULT XBitmapDescriptor::SetAdditive(bool bOn) {
  return Switch(kFlag_Additive, bOn, c_pBlendModeAdd.Get(), c_pBlendModeAA.Get());
}

// Switching the check off does not remove the attribute but swaps in a test that always passes.
ZRESULT XBitmapDescriptor::SetDepthCheck(bool bOn) {
  return Switch(kFlag_DepthCheck, bOn, c_pDepthTestLess.Get(), c_pDepthTestAll.Get());
}

ZRESULT XBitmapDescriptor::SetDepthWrite(bool bOn) {
  return Switch(kFlag_DepthWrite, bOn, c_pZWriteEnable.Get(), c_pZWriteDisable.Get());
}

// A first stage of another class also gives null.
XImage* XBitmapDescriptor::GetImage() {
  if (!m_pSpriteShader) return nullptr;
  const ZymMF<XTextureStage*>& stages = m_pSpriteShader->GetTextureStages();
  if (stages.GetCount() == 0) return nullptr;
  XTextureStage* pStage = stages[0];
  if (!pStage || !pStage->GetClass()->IsA(XTextureMap_GetRegistrationClass())) return nullptr;
  return static_cast<XTextureMap*>(pStage)->GetTexture();
}

// The descriptor's m_ImageName, image size and frame grid are left alone, so the new image is cut
// into frames by the existing grid.
ZRESULT XBitmapDescriptor::LoadImage(const char* pName) {
  if (!IsLoaded()) {
    g_Global_LogContext.Error() << "A resource must already be loaded BEFORE a different image can be placed in it.";
    return ZYM_E_FAIL;
  }
  ZYM_ASSERT(pName != nullptr && m_pSpriteShader);
  m_pSpriteShader->SetName(XString(pName));
  m_pSpriteShader->SetContainerFlags((uint8_t)(m_pSpriteShader->GetContainerFlags() | kContainerFlag_Changed));

  XResourceManager* pCache = ZymGetSingleton<XResourceManager>();
  ZYM_ASSERT(pCache != nullptr);
  XImage* pLoaded = nullptr;
  if (pCache->GetImage(pName, &pLoaded) < 0 || !pLoaded) {
    g_Global_LogContext.Error() << "Failed to load image : " << pName << "(RES=" << GetName() << "\n";
    return ZYM_E_FAIL;
  }
  // Holds the image until the end of the method, so the early return below releases it too.
  ZymPtr<XImage> pImage;
  pImage.Attach(pLoaded);

  // The new map takes after the current one; a shader from a file without
  // one cannot take the image.
  const ZymMF<XTextureStage*>& stages = m_pSpriteShader->GetTextureStages();
  // Stricter than GetImage: the stage must be an XOglTextureMap, because its clone is used as one.
  XTextureStage* pStage = stages.GetCount() != 0 ? stages[0] : nullptr;
  if (!pStage || !pStage->GetClass()->IsA(XOglTextureMap_GetRegistrationClass())) {
    g_Global_LogContext.Error() << "Failed to load image : " << pName << "(RES=" << GetName() << "\n";
    return ZYM_E_FAIL;
  }
  ZymPtr<XOglTextureMap> pMap(static_cast<XOglTextureMap*>(pStage->CreateClone()));
  ZYM_ASSERT(pMap);
  // The clone comes from the map of the old image, so its handle is reset before the new image
  // goes in.
  pMap->SetApiHandle(0);
  pMap->SetTexture(pImage.Get());
  m_pSpriteShader->SetTextureStage(pMap.Get());
  // Gives up this method's hold on the image before the cache is flushed; the map has been given
  // it already.
  pImage = nullptr;
  pCache->Flush(false);
  return ZYM_OK;
}

// TakeFromPool may change scene: 255 comes back as the descriptor's own scene, so the lines below
// always work with a real one.
ZRESULT XBitmapDescriptor::CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) {
  const int slot = TakeFromPool(c_pool, "bitmap", scene);
  if (slot < 0) return ZYM_E_FAIL;
  XBitmapInstance* pInstance = c_pool.Get((uint16_t)slot);
  out = pInstance;
  ZRESULT r = pInstance->Create(this, scene, bRealtime);
  if (r >= 0) CountCreated(out, scene, bRealtime);
  // Create has already made the slot through GetShape, so this lookup finds it.
  SetHidden(m_Groups[GetIndexFromScene(scene)], false);
  return r;
}

// Called from the instance's OnFinalRelease after its sprite flag is cleared. If the flag were
// still set, the search below would find it and the group of the last instance would stay visible.
ZRESULT XBitmapDescriptor::DeleteInstance(IXResourceInstance* pInstance) {
  uint32_t slot = GetIndexFromScene(pInstance->GetSceneIndex());
  uint32_t used = 0;
  if (!m_FlagLists[slot].FindFirstFlag(true, used)) SetHidden(m_Groups[slot], true);
  // Comes last because the instance's scene is read above, before it goes back to the pool.
  ReturnToPool(c_pool, pInstance);
  return ZYM_OK;
}

int XBitmapDescriptor::GetFirstInstance() { return c_pool.FindLive(this, 0); }

IXResourceInstance* XBitmapDescriptor::GetNextInstance(int& index) { return c_pool.NextLive(this, index); }

ZRESULT XBitmapDescriptor::SetMaxInstances(unsigned short count) {
  if (c_pool.GetNumAllocated() != 0) return ZYM_E_FAIL;
  c_pool.SetSize(count);
  return ZYM_OK;
}

// Counts across all bitmap descriptors, not just one. The counters are added to and never reset
// here, so the caller must zero them for a fresh count: two used instances of resource 7 raise
// pCounters[7] by 2.
unsigned short XBitmapDescriptor::UpdateUsageArray(uint32_t* pCounters, uint32_t count) {
  for (uint16_t i = 0; i < c_pool.GetSize(); ++i) {
    XBitmapInstance* p = c_pool.Get(i);
    if (!p->IsUsed()) continue;
    uint16_t resource = p->GetResourceIndex();
    if (resource < count) ++pCounters[resource];
  }
  return c_pool.GetSize();
}
