/*
 * Reads and writes a sprite set's group, shape, flags and frame figures, and hands out drawable
 * instances of it. Read only fills the fields; either Load or Initialize then marks the descriptor
 * loaded, Load after mapping the scene index and Initialize after finding the shape in the group
 * and applying the flags to its shader. An instance can be created only from a loaded descriptor
 * that has a shape. The instance pool and the six depth and blending attributes are static, so all
 * descriptors draw on the same ones.
 */
#include "Xrm/XSpriteSetDescriptor.h"

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XS/XBlendModeGL.h"
#include "XS/XDepthTest.h"
#include "XS/XSimpleShader.h"
#include "XS/XZBufferWriteEnable.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XResourceAttributes.h"
#include "Xrm/XResourceTable.h"
#include "Xrm/XrmUnit.h"

ZYM_DEFINE_CLASS(XSpriteSetDescriptor, XBaseResourceDescriptor, Xrm, kCategory_Object, 0x28257394, 0xF08F, 0x43AA,
                 0xAB26, 0xD253D6707BCC);
ZYM_INTERFACE_MAP(XSpriteSetDescriptor, ZYM_INTERFACE(IXBaseResourceDescriptor), ZYM_INTERFACE(IXSerializable));

uint32_t XSpriteSetDescriptor::c_uDescriptorCount = 0;
ZymPtr<XAttribute> XSpriteSetDescriptor::c_pDepthTestLess;
ZymPtr<XAttribute> XSpriteSetDescriptor::c_pDepthTestAll;
ZymPtr<XAttribute> XSpriteSetDescriptor::c_pBlendModeAA;
ZymPtr<XAttribute> XSpriteSetDescriptor::c_pBlendModeAdd;
ZymPtr<XAttribute> XSpriteSetDescriptor::c_pZWriteDisable;
ZymPtr<XAttribute> XSpriteSetDescriptor::c_pZWriteEnable;
// One pool serves all sprite-set descriptors, so a search for one descriptor's instances has to
// pass that descriptor along.
XInstancePool<XSpriteSetInstance> XSpriteSetDescriptor::c_pool(kResourceDescriptorType_SpriteSet);

XSpriteSetDescriptor::XSpriteSetDescriptor() {
  // The old value is tested, so only the step from 0 to 1 creates the attributes. They exist
  // before any setter can hand them to a shader.
  if (c_uDescriptorCount++ == 0) {
    c_pDepthTestLess = XResourceAttributes::DepthTest(kCompareFunctionLessEqual);
    c_pDepthTestAll = XResourceAttributes::DepthTest(kCompareFunctionAlways);
    // With source 0.4, alpha 0.5 and destination 0.6, this blend gives 0.2 + 0.3 = 0.5. The
    // additive one below keeps the whole destination and gives 0.2 + 0.6 = 0.8.
    c_pBlendModeAA = XResourceAttributes::BlendMode(kBlendFactorSrcAlpha, kBlendFactorOneMinusSrcAlpha);
    c_pBlendModeAdd = XResourceAttributes::BlendMode(kBlendFactorSrcAlpha, kBlendFactorOne);
    c_pZWriteDisable = XResourceAttributes::ZWrite(false);
    c_pZWriteEnable = XResourceAttributes::ZWrite(true);
  }
}

XSpriteSetDescriptor::~XSpriteSetDescriptor() {
  m_pSpriteSetShape = nullptr;
  m_pSpriteSetGroup = nullptr;
  // The new value is tested here: with two descriptors alive, the first destructor leaves 1 and
  // keeps the attributes, and the second reaches 0 and releases them.
  if (--c_uDescriptorCount == 0) {
    c_pDepthTestLess = nullptr;
    c_pDepthTestAll = nullptr;
    c_pBlendModeAA = nullptr;
    c_pBlendModeAdd = nullptr;
    c_pZWriteDisable = nullptr;
    c_pZWriteEnable = nullptr;
  }
}

void XSpriteSetDescriptor::SetFrameGrid(uint16_t across, uint16_t up, uint16_t width, uint16_t height,
                                        uint16_t frames) {
  m_FramesAcross = across;
  m_FramesUp = up;
  m_FrameWidth = width;
  m_FrameHeight = height;
  m_NumFrames = frames;
}

// Fields go out in the order in which Read takes them back, so a change to one method needs the
// same change in the other. The first negative result ends the writing and is returned.
ZRESULT XSpriteSetDescriptor::Write(IXObjectOutputStream* pStream) {
  ZRESULT r = XBaseResourceDescriptor::Write(pStream);
  if (r < 0) return r;
  if ((r = pStream->WriteObject(m_pSpriteSetGroup.Get(), "SpriteSetGroup")) < 0) return r;
  if ((r = pStream->WriteObject(m_pSpriteSetShape.Get(), "SpriteSetShape")) < 0) return r;
  if ((r = pStream->Write(XBaseResourceDescriptor::GetSceneIndex(), "SceneIndex", false)) < 0) return r;
  if ((r = pStream->Write(m_Flags, "Flags", false)) < 0) return r;
  if ((r = pStream->Write(m_FramesAcross, "FramesAcross", false)) < 0) return r;
  if ((r = pStream->Write(m_FramesUp, "FramesUp", false)) < 0) return r;
  if ((r = pStream->Write(m_FrameWidth, "FrameWidth", false)) < 0) return r;
  if ((r = pStream->Write(m_FrameHeight, "FrameHeight", false)) < 0) return r;
  if ((r = pStream->Write(m_NumFrames, "NumFrames", false)) < 0) return r;
  return ZYM_OK;
}

// A failure part-way returns at once and leaves the fields already read in place, so after an
// error the descriptor may hold a mixture of old and new values.
ZRESULT XSpriteSetDescriptor::Read(IXObjectInputStream* pStream) {
  ZRESULT r = XBaseResourceDescriptor::Read(pStream);
  if (r < 0) return r;
  if ((r = ReadReference(pStream, "SpriteSetGroup", XGroup_GetRegistrationClass(), m_pSpriteSetGroup)) < 0) return r;
  if ((r = ReadReference(pStream, "SpriteSetShape", XShape_GetRegistrationClass(), m_pSpriteSetShape)) < 0) return r;

  // The index belongs to the base class and is set through its setter, hence the local. It stays
  // as stored until Load maps it.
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

ZRESULT XSpriteSetDescriptor::Load() {
  // A second Load is refused before the mapping below, because the scene index has by then been
  // replaced by its mapped value and would be mapped again.
  if (IsLoaded()) return ZYM_E_FAIL;
  XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
  ZYM_ASSERT(pManager != nullptr);
  SetSceneIndex(pManager->GetSceneIndex(XBaseResourceDescriptor::GetSceneIndex()));
  SetLoaded(true);
  return ZYM_OK;
}

// Does no work of its own: it reports, by name, a descriptor that neither Load nor Initialize has
// marked as loaded.
ZRESULT XSpriteSetDescriptor::PostLoad() {
  if (IsLoaded()) return ZYM_OK;
  g_Global_LogContext.Error() << "Failed to load sprite set '" << m_DebugName << "'\n";
  return ZYM_E_FAIL;
}

ZRESULT XSpriteSetDescriptor::UnLoad() {
  ZYM_ASSERT(IsLoaded());
  SetLoaded(false);
  m_pSpriteSetShape = nullptr;
  m_pSpriteSetGroup = nullptr;
  return ZYM_OK;
}

// The group, and the flags if wanted, must be set on this descriptor beforehand, as neither is
// taken from pExisting. A refusal leaves the copied scene, name and frame figures in place, but
// the shape and the loaded mark are not touched.
ZRESULT XSpriteSetDescriptor::Initialize(IXBaseResourceDescriptor* pExisting) {
  ZYM_ASSERT(pExisting != nullptr);
  ZYM_ASSERT(pExisting->GetType() == kResourceDescriptorType_SpriteSet);
  // The cast is unchecked and rests on the type assertion above.
  XSpriteSetDescriptor* pOld = static_cast<XSpriteSetDescriptor*>(pExisting);
  SetSceneIndex(pOld->GetSceneIndex());
  m_DebugName = pOld->m_DebugName;
  m_FrameWidth = pOld->m_FrameWidth;
  m_FrameHeight = pOld->m_FrameHeight;
  m_NumFrames = pOld->m_NumFrames;
  // The group comes from outside: a group without exactly one shape is
  // refused rather than trusted.
  if (!m_pSpriteSetGroup || m_pSpriteSetGroup->GetChildren().GetCount() != 1) return ZYM_E_FAIL;
  XNode* pChild = m_pSpriteSetGroup->GetChildren()[0];
  XShape* pShape = AsClass<XShape>(pChild, XShape_GetRegistrationClass());
  if (!pShape) return ZYM_E_FAIL;
  XSimpleShader* pShader = AsClass<XSimpleShader>(pShape->GetShader(), XSimpleShader_GetRegistrationClass());
  if (!pShader) return ZYM_E_FAIL;
  // The repeat flag is applied to the first texture stage, which an archive
  // may leave out or give as a null reference.
  XTextureStage* pStage = pShader->GetTextureStages().GetCount() ? pShader->GetTextureStages()[0] : nullptr;
  // Tested before anything is marked loaded, so that the repeat step at the end can use the stage
  // without another check.
  if ((m_Flags & kFlag_Repeat) && !pStage) {
    g_Global_LogContext.Error() << "Sprite set '" << GetName() << "' repeats its texture but has no texture stage\n";
    return ZYM_E_FAIL;
  }
  // The shape has to be in place before the three setters below, since Switch asserts it and takes
  // the shader from it.
  m_pSpriteSetShape = pShape;
  SetLoaded(true);
  // Each call passes the state its flag already has, which brings the shader into line with the
  // flags. Flags 0x0081, for example, give a depth test that always passes, depth writing on,
  // alpha blending instead of additive, and a repeating texture.
  SetDepthCheck((m_Flags & kFlag_DepthCheck) != 0);
  SetDepthWrite((m_Flags & kFlag_DepthWrite) != 0);
  SetAdditive((m_Flags & kFlag_Additive) != 0);
  // Without the flag the address modes stay as the stage has them; they are not reset to another
  // mode.
  if (m_Flags & kFlag_Repeat) {
    pStage->SetAddressModeS(kAddressModeRepeat);
    pStage->SetAddressModeT(kAddressModeRepeat);
  }
  return ZYM_OK;
}

// Common path of the three setters: it finds the shader through the shape and passes on both
// attributes with m_Flags, so the shader and the flag bit are handled in one place. It needs a
// shape, so it cannot be used after UnLoad.
ZRESULT XSpriteSetDescriptor::Switch(uint16_t flag, bool bOn, XAttribute* pOn, XAttribute* pOff) {
  ZYM_ASSERT(m_pSpriteSetShape);
  XSimpleShader* pShader = AsClass<XSimpleShader>(m_pSpriteSetShape->GetShader(), XSimpleShader_GetRegistrationClass());
  return XResourceAttributes::Switch(pShader, m_Flags, flag, bOn, pOn, pOff);
}

ZRESULT XSpriteSetDescriptor::SetDepthWrite(bool bOn) {
  return Switch(kFlag_DepthWrite, bOn, c_pZWriteEnable.Get(), c_pZWriteDisable.Get());
}

// Switching the check off does not remove the depth attribute; it puts in one whose comparison
// always passes.
ZRESULT XSpriteSetDescriptor::SetDepthCheck(bool bOn) {
  return Switch(kFlag_DepthCheck, bOn, c_pDepthTestLess.Get(), c_pDepthTestAll.Get());
}

ZRESULT XSpriteSetDescriptor::SetAdditive(bool bOn) {
  return Switch(kFlag_Additive, bOn, c_pBlendModeAdd.Get(), c_pBlendModeAA.Get());
}

// Takes a slot from the shared pool, lets the instance build its scene graph, and counts it only
// when that has succeeded.
ZRESULT XSpriteSetDescriptor::CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) {
  const int slot = TakeFromPool(c_pool, "sprite set", scene);
  // The slot is kept as an int so that a negative value can mean that none was obtained; it is
  // narrowed to the pool's 16-bit index only after this test.
  if (slot < 0) return ZYM_E_FAIL;
  XSpriteSetInstance* pInstance = c_pool.Get((uint16_t)slot);
  out = pInstance;
  ZRESULT r = pInstance->Create(this, scene, bRealtime);
  if (r < 0) return r;
  return CountCreated(out, scene, bRealtime);
}

ZRESULT XSpriteSetDescriptor::DeleteInstance(IXResourceInstance* pInstance) {
  ReturnToPool(c_pool, pInstance);
  return ZYM_OK;
}

int XSpriteSetDescriptor::GetFirstInstance() { return c_pool.FindLive(this, 0); }

IXResourceInstance* XSpriteSetDescriptor::GetNextInstance(int& index) { return c_pool.NextLive(this, index); }

// Resizes the pool shared by all sprite-set descriptors, not a share belonging to one resource.
ZRESULT XSpriteSetDescriptor::SetMaxInstances(unsigned short count) {
  c_pool.SetSize(count);
  return ZYM_OK;
}
