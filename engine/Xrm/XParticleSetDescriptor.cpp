/*
 * Turns a texture image into a drawable pattern for particle sets and hands out pooled instances
 * of it. Load divides the image into frames, fills a texture font with one cell per frame and
 * wraps it in a shape and a group; Initialize instead adopts a group that was read from a stream.
 * Either way m_pShape must be set before the depth and blend setters or CreateInstance are used,
 * since the setters work on its shader and each instance clones it. The render attributes are
 * shared by all descriptors and live as long as at least one descriptor does.
 */
#include "Xrm/XParticleSetDescriptor.h"

#include <initializer_list>

#include "XBase/IXObjectInputStream.h"
#include "XBase/IXObjectOutputStream.h"
#include "XBase/IXStream.h"
#include "XBase/Vezed.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XMath/XBoundBox.h"
#include "XMath/XBoundSphere.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XParticleSet.h"
#include "XS/XResourceManager.h"
#include "XS/XSimpleShader.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XResourceAttributes.h"
#include "Xrm/XResourceTable.h"
#include "Xrm/XrmUnit.h"

ZYM_DEFINE_CLASS(XParticleSetDescriptor, XBaseResourceDescriptor, Xrm, kCategory_Object, 0x20D07634, 0x0190, 0x4211,
                 0xB9B0, 0x430067F95A3C);
ZYM_INTERFACE_MAP(XParticleSetDescriptor, ZYM_INTERFACE(IXBaseResourceDescriptor), ZYM_INTERFACE(IXSerializable));

uint32_t XParticleSetDescriptor::c_uDescriptorCount = 0;
ZymPtr<XDepthTest> XParticleSetDescriptor::c_pDepthTestLess;
ZymPtr<XDepthTest> XParticleSetDescriptor::c_pDepthTestAll;
ZymPtr<XLightingEnable> XParticleSetDescriptor::c_pLightingDisable;
ZymPtr<XAlphaTest> XParticleSetDescriptor::c_pAlphaTest;
ZymPtr<XBlendModeGL> XParticleSetDescriptor::c_pBlendModeAA;
ZymPtr<XBlendModeGL> XParticleSetDescriptor::c_pBlendModeAdd;
ZymPtr<XCullFace> XParticleSetDescriptor::c_pCullFaceNoCulling;
ZymPtr<XZBufferWriteEnable> XParticleSetDescriptor::c_pZWriteDisable;
ZymPtr<XZBufferWriteEnable> XParticleSetDescriptor::c_pZWriteEnable;
ZymPtr<XUpdateTransparencyAction> XParticleSetDescriptor::c_pUpdateTransAction;
ZymPtr<XInitTransparencyAction> XParticleSetDescriptor::c_pTransparencyInit;
ZymPtr<XVerifyAction> XParticleSetDescriptor::c_pVerifyAction;
XInstancePool<XParticleSetInstance> XParticleSetDescriptor::c_pool(kResourceDescriptorType_ParticleSet);

namespace {

// The bounds given to the built graph: everything, so that it is never
// culled while particles move about.
const XBoundSphere kEverywhere = {0.0f, 0.0f, 0.0f, 5.0e10f};

}  // namespace

XParticleSetDescriptor::XParticleSetDescriptor() {
  if (c_uDescriptorCount++ == 0) {
    c_pDepthTestLess = XResourceAttributes::DepthTest(kCompareFunctionLessEqual);
    // A test that always passes stands for depth checking switched off, so that both states of the
    // flag have an attribute to put in the shader.
    c_pDepthTestAll = XResourceAttributes::DepthTest(kCompareFunctionAlways);
    c_pLightingDisable = ZymCreate<XLightingEnable>();
    c_pLightingDisable->SetEnable(false);
    c_pAlphaTest = ZymCreate<XAlphaTest>();
    // Greater than 0 drops only the texels that end up fully transparent; an alpha of 0.01 still
    // draws.
    c_pAlphaTest->SetCompareFunction(kCompareFunctionGreater);
    c_pAlphaTest->SetEnable(true);
    c_pAlphaTest->SetRefValue(0.0f);
    // The two modes differ in what is kept of the background. With a source of 1.0 at alpha 0.25
    // over a background of 0.4, this one gives 0.25 + 0.4 * 0.75 = 0.55, and the additive one
    // below gives 0.25 + 0.4 = 0.65.
    c_pBlendModeAA = XResourceAttributes::BlendMode(kBlendFactorSrcAlpha, kBlendFactorOneMinusSrcAlpha);
    c_pBlendModeAdd = XResourceAttributes::BlendMode(kBlendFactorSrcAlpha, kBlendFactorOne);
    c_pCullFaceNoCulling = ZymCreate<XCullFace>();
    c_pCullFaceNoCulling->SetCullMode(kCullModeOff);
    c_pZWriteDisable = XResourceAttributes::ZWrite(false);
    c_pZWriteEnable = XResourceAttributes::ZWrite(true);
    // The list holds the nine attributes but not the three actions, which are never put in a
    // shader. A new shared attribute has to be added here and released in the destructor.
    for (XContainer* p :
         std::initializer_list<XContainer*>{c_pDepthTestLess.Get(), c_pDepthTestAll.Get(), c_pLightingDisable.Get(),
                                            c_pAlphaTest.Get(), c_pBlendModeAA.Get(), c_pBlendModeAdd.Get(),
                                            c_pCullFaceNoCulling.Get(), c_pZWriteDisable.Get(), c_pZWriteEnable.Get()})
      XResourceAttributes::MarkShared(p);
    c_pUpdateTransAction = ZymCreate<XUpdateTransparencyAction>();
    c_pTransparencyInit = ZymCreate<XInitTransparencyAction>();
    c_pVerifyAction = ZymCreate<XVerifyAction>();
  }
}

XParticleSetDescriptor::~XParticleSetDescriptor() {
  // The descriptor's own graph goes first, because its shader refers to the shared attributes that
  // may be released next.
  m_pShape = nullptr;
  m_pGroup = nullptr;
  if (--c_uDescriptorCount == 0) {
    c_pDepthTestLess = nullptr;
    c_pDepthTestAll = nullptr;
    c_pLightingDisable = nullptr;
    c_pAlphaTest = nullptr;
    c_pBlendModeAA = nullptr;
    c_pBlendModeAdd = nullptr;
    c_pCullFaceNoCulling = nullptr;
    c_pZWriteDisable = nullptr;
    c_pZWriteEnable = nullptr;
    c_pUpdateTransAction = nullptr;
    c_pTransparencyInit = nullptr;
    c_pVerifyAction = nullptr;
  }
}

// Stops at the first field that fails. Names and order must match Read. The frame count is not
// stored, since Load works it out from the image.
ZRESULT XParticleSetDescriptor::Write(IXObjectOutputStream* pStream) {
  ZRESULT r = XBaseResourceDescriptor::Write(pStream);
  if (r < 0) return r;
  if ((r = pStream->WriteObject(m_pGroup.Get(), "ParticleSetGroup")) < 0) return r;
  if ((r = pStream->Write(XBaseResourceDescriptor::GetSceneIndex(), "SceneIndex", false)) < 0) return r;
  if ((r = pStream->Write(m_ImageName, "ImageName", false)) < 0) return r;
  if ((r = pStream->Write(m_FrameWidth, "FrameWidth", false)) < 0) return r;
  if ((r = pStream->Write(m_FrameHeight, "FrameHeight", false)) < 0) return r;
  if ((r = pStream->Write(m_Flags, "Flags", false)) < 0) return r;
  return ZYM_OK;
}

ZRESULT XParticleSetDescriptor::Read(IXObjectInputStream* pStream) {
  ZRESULT r = XBaseResourceDescriptor::Read(pStream);
  if (r < 0) return r;
  // Fields go straight into the members, so a failure further down leaves the descriptor partly
  // filled.
  if ((r = ReadReference(pStream, "ParticleSetGroup", XGroup_GetRegistrationClass(), m_pGroup)) < 0) return r;

  uint8_t scene = 0;
  if ((r = pStream->Read(&scene, 1, "SceneIndex")) < 0) return r;
  SetSceneIndex(scene);
  if ((r = pStream->Read(&m_ImageName, 1, "ImageName")) < 0) return r;
  if ((r = pStream->Read(&m_FrameWidth, 1, "FrameWidth")) < 0) return r;
  if ((r = pStream->Read(&m_FrameHeight, 1, "FrameHeight")) < 0) return r;
  if ((r = pStream->Read(&m_Flags, 1, "Flags")) < 0) return r;
  // What can be judged without the image: a frame of no size (or a grid of
  // no columns or rows) and a grid of too many frames.
  if (m_FrameWidth == 0 || m_FrameHeight == 0) return ZYM_E_FAIL;
  // With the grid flag the two values are columns and rows, so the count is known already: 15 x 17
  // = 255 passes, 16 x 16 = 256 does not. Without the flag they are pixel sizes and the limit has
  // to wait for Load. The cast keeps the product of two 16-bit values from overflowing a signed
  // int.
  if ((m_Flags & kFlag_GridSize) && (uint32_t)m_FrameWidth * m_FrameHeight > kMaxFrames) return ZYM_E_FAIL;
  return ZYM_OK;
}

XTexFont* XParticleSetDescriptor::GetFont() const {
  if (!m_pShape) return nullptr;
  return AsClass<XTexFont>(m_pShape->GetShader(), XTexFont_GetRegistrationClass());
}

ZRESULT XParticleSetDescriptor::Load() {
  ZYM_ASSERT(!IsLoaded());

  // Held only by a local pointer until the shape takes it, so the early returns below leave the
  // members as they were.
  ZymPtr<XTexFont> pFont(ZymCreate<XTexFont>());
  pFont->SetName(m_ImageName);

  ZymPtr<XImage> pImage;
  {
    XResourceManager* pCache = ZymGetSingleton<XResourceManager>();
    XImage* pLoaded = nullptr;
    // A descriptor read without a name names no image.
    const char* pName = m_ImageName.c_str();
    // A missing cache, a null name, a failed lookup and a null image all end in the same error
    // below.
    if (pCache && pName && pCache->GetImage(pName, &pLoaded) >= 0 && pLoaded) pImage.Attach(pLoaded);
    if (!pImage) {
      g_Global_LogContext.Error() << "Failed to load image : " << m_ImageName << "(RES=" << GetName() << "\n";
      return ZYM_E_FAIL;
    }
  }

  // The frame grid, worked out in full before anything is kept: a grid
  // given as columns and rows turns into frame sizes by integer division.
  const uint32_t imageWidth = pImage->GetWidth();
  const uint32_t imageHeight = pImage->GetHeight();
  uint32_t frameWidth = m_FrameWidth;
  uint32_t frameHeight = m_FrameHeight;
  // A 256 x 128 image with a grid of 4 x 2 gives frames of 64 x 64 pixels. Zeros are tested here
  // because SetFrameWidth and SetFrameHeight accept them, unlike Read.
  if ((m_Flags & kFlag_GridSize) && frameWidth != 0 && frameHeight != 0) {
    frameWidth = imageWidth / frameWidth;
    frameHeight = imageHeight / frameHeight;
  }
  // The counts are worked out again from the rounded frame size and can differ from the grid asked
  // for: 30 columns on a width of 100 give frames 3 pixels wide, and so 33 columns. More columns
  // than pixels give a frame width of 0, which counts as no columns and is refused below instead
  // of dividing by zero.
  const uint32_t columns = frameWidth ? imageWidth / frameWidth : 0;
  const uint32_t rows = frameHeight ? imageHeight / frameHeight : 0;
  const uint32_t frames = columns * rows;
  if (frames == 0 || frames > kMaxFrames) {
    g_Global_LogContext.Error() << "Particle set " << GetName() << ": image " << m_ImageName << " (" << imageWidth
                                << " x " << imageHeight << ") makes " << frames << " frames of " << frameWidth << " x "
                                << frameHeight << "; 1 to " << kMaxFrames << " are needed\n";
    return ZYM_E_FAIL;
  }

  ZymPtr<XOglTextureMap> pMap(ZymCreate<XOglTextureMap>());
  pMap->SetTexture(pImage.Get());
  pMap->SetEnable(true);
  pMap->SetBlend(kOglBlendModulate);
  // Clamping keeps filtering at the image border from picking up texels of the opposite edge.
  pMap->SetAddressModeS(kAddressModeClamp);
  pMap->SetAddressModeT(kAddressModeClamp);
  pFont->SetTextureStage(pMap.Get());
  // These three never change. The depth test, depth write and blend attributes follow through the
  // setters, once m_pShape is set.
  pFont->GetAttributes().Append(c_pLightingDisable.Get());
  pFont->GetAttributes().Append(c_pAlphaTest.Get());
  pFont->GetAttributes().Append(c_pCullFaceNoCulling.Get());

  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  pShape->SetName(m_ImageName);
  ZymPtr<XParticleSet> pSet(ZymCreate<XParticleSet>());
  // The flag is set on the pattern's particle set only; instances get a newly created set in place
  // of this one.
  pSet->SetContainerFlags((uint8_t)(pSet->GetContainerFlags() | kContainerFlag_Inactive));
  pShape->SetGeometry(pSet.Get());
  pShape->SetShader(pFont.Get());

  // All checks that can fail are behind, so members may change from here on. The grid bit must go
  // together with the new sizes: if it stayed, a Load after UnLoad would take a frame width of 64
  // as 64 columns and cut a 256 pixel image into frames 4 pixels wide. The count fits 8 bits
  // because it is at most kMaxFrames.
  m_FrameWidth = (uint16_t)frameWidth;
  m_FrameHeight = (uint16_t)frameHeight;
  m_Flags = (uint16_t)(m_Flags & ~kFlag_GridSize);
  m_FrameCount = (uint8_t)frames;

  // The cells row by row from the top of the texture, each column stepping
  // right by u and each row down by v. The walk runs over the integer grid,
  // so that it fills exactly the table even where the float steps would
  // gain or lose a cell on sizes that do not divide evenly.
  const float u = (float)frameWidth / (float)imageWidth;
  const float v = (float)frameHeight / (float)imageHeight;
  XCoord2f* pCoords = pFont->GetCharCoords().Edit(frames);
  XVector2f* pSizes = pFont->GetCharSizes().Edit(frames);
  uint32_t cell = 0;
  // Each coordinate is the lower left corner of its cell, with v counted up from the bottom, so
  // the top row starts at 1 - v. For 256 x 128 with 64 x 64 frames, u is 0.25 and v is 0.5: cell 0
  // lies at (0, 0.5), cell 3 at (0.75, 0.5) and cell 4 at (0, 0).
  float y = 1.0f - v;
  for (uint32_t row = 0; row < rows; ++row, y -= v) {
    float x = 0.0f;
    for (uint32_t column = 0; column < columns; ++column, x += u) {
      pCoords[cell] = XCoord2f{x, y};
      pSizes[cell] = XVector2f{u, v};
      ++cell;
    }
  }

  m_pShape = pShape;
  c_pUpdateTransAction->Apply(m_pShape.Get());
  c_pTransparencyInit->Apply(m_pShape.Get());

  m_pGroup = ZymCreate<XGroup>();
  m_pGroup->SetName(XString(GetName()));
  m_pGroup->GetChildren().Append(m_pShape.Get());
  SetLoaded(true);

  // Called with the values the flags already have, in order to put the matching attributes in the
  // new shader. Flags of 0x0012, for example, select the less-or-equal depth test, no depth writes
  // and additive blending. Switch needs m_pShape, so these calls cannot move above its assignment.
  SetDepthCheck((m_Flags & kFlag_DepthCheck) != 0);
  SetDepthWrite((m_Flags & kFlag_DepthWrite) != 0);
  SetAdditive((m_Flags & kFlag_Additive) != 0);

  XBoundBox box;
  box.MakeFrom(kEverywhere);
  m_pGroup->SetBounds(kEverywhere);
  m_pGroup->SetBoundMode(kUpdateModeStatic);
  m_pShape->SetBounds(kEverywhere);
  m_pShape->SetBoundMode(kUpdateModeStatic);
  // The particle set takes its bounds as a box, made from the same sphere that the group and the
  // shape use.
  pSet->SetBoundBox(box);
  pSet->SetBoundMode(kUpdateModeStatic);

  // Like every resource read from a bundle, the stored scene is a position
  // in the bundle string tables' scene names.
  XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
  // Done after the last failure return, so a Load that failed still has the untranslated position
  // for another attempt.
  if (pManager) SetSceneIndex(pManager->GetSceneIndex(XBaseResourceDescriptor::GetSceneIndex()));
  return ZYM_OK;
}

ZRESULT XParticleSetDescriptor::PostLoad() {
  if (IsLoaded()) return ZYM_OK;
  g_Global_LogContext.Error() << "Failed to load particle set '" << m_ImageName << "'\n";
  return ZYM_E_FAIL;
}

ZRESULT XParticleSetDescriptor::UnLoad() {
  ZYM_ASSERT(IsLoaded());
  SetLoaded(false);
  // Image name, frame sizes and flags stay, so Load can build the graph again. Instances hold
  // clones of the shape and do not lose theirs here.
  m_pShape = nullptr;
  m_pGroup = nullptr;
  return ZYM_OK;
}

// Only the settings come from the existing descriptor; the graph is this descriptor's own
// m_pGroup, which Read or SetGroup must have supplied. The settings are copied before the group is
// checked, so they are overwritten even when the call fails.
ZRESULT XParticleSetDescriptor::Initialize(IXBaseResourceDescriptor* pExisting) {
  ZYM_ASSERT(pExisting != nullptr);
  ZYM_ASSERT(pExisting->GetType() == kResourceDescriptorType_ParticleSet);
  XParticleSetDescriptor* pOld = static_cast<XParticleSetDescriptor*>(pExisting);
  SetSceneIndex(pOld->GetSceneIndex());
  m_ImageName = pOld->m_ImageName;
  m_FrameWidth = pOld->m_FrameWidth;
  m_FrameHeight = pOld->m_FrameHeight;
  m_FrameCount = pOld->m_FrameCount;
  m_Flags = pOld->m_Flags;
  // The group comes from a bundle: one that does not hold exactly one shape
  // drawn with a texture font is refused rather than trusted, since the
  // setters and the instances depend on that form.
  if (!m_pGroup || m_pGroup->GetChildren().GetCount() != 1) return ZYM_E_FAIL;
  XShape* pShape = AsClass<XShape>(m_pGroup->GetChildren()[0], XShape_GetRegistrationClass());
  if (!pShape || !AsClass<XTexFont>(pShape->GetShader(), XTexFont_GetRegistrationClass())) return ZYM_E_FAIL;
  // The same object as the group's child, not a copy, so the setters act on what the group holds.
  m_pShape = pShape;
  SetLoaded(true);
  return ZYM_OK;
}

// The attribute objects serve other descriptors too and must not be edited here; a state is
// changed by choosing which of the two this descriptor's shader carries.
ZRESULT XParticleSetDescriptor::Switch(uint16_t flag, bool bOn, XAttribute* pOn, XAttribute* pOff) {
  ZYM_ASSERT(m_pShape);
  XSimpleShader* pShader = AsClass<XSimpleShader>(m_pShape->GetShader(), XSimpleShader_GetRegistrationClass());
  return XResourceAttributes::Switch(pShader, m_Flags, flag, bOn, pOn, pOff);
}

ZRESULT XParticleSetDescriptor::SetDepthWrite(bool bOn) {
  return Switch(kFlag_DepthWrite, bOn, c_pZWriteEnable.Get(), c_pZWriteDisable.Get());
}

ZRESULT XParticleSetDescriptor::SetDepthCheck(bool bOn) {
  return Switch(kFlag_DepthCheck, bOn, c_pDepthTestLess.Get(), c_pDepthTestAll.Get());
}

ZRESULT XParticleSetDescriptor::SetAdditive(bool bOn) {
  return Switch(kFlag_Additive, bOn, c_pBlendModeAdd.Get(), c_pBlendModeAA.Get());
}

ZRESULT XParticleSetDescriptor::CreateInstance(ZymPtr<IXResourceInstance>& out, uint8_t scene, bool bRealtime) {
  const int slot = TakeFromPool(c_pool, "particle set", scene);
  if (slot < 0) return ZYM_E_FAIL;
  XParticleSetInstance* pInstance = c_pool.Get((uint16_t)slot);
  // Assigned before Create, so out refers to the slot's instance even if Create reports an error.
  out = pInstance;
  ZRESULT r = pInstance->Create(this, scene, bRealtime);
  if (r < 0) return r;
  return CountCreated(out, scene, bRealtime);
}

ZRESULT XParticleSetDescriptor::DeleteInstance(IXResourceInstance* pInstance) {
  // Reached from the instance's OnFinalRelease; the object stays in the pool for reuse.
  ReturnToPool(c_pool, pInstance);
  return ZYM_OK;
}

int XParticleSetDescriptor::GetFirstInstance() { return c_pool.FindLive(this, 0); }

IXResourceInstance* XParticleSetDescriptor::GetNextInstance(int& index) { return c_pool.NextLive(this, index); }

ZRESULT XParticleSetDescriptor::SetMaxInstances(unsigned short count) {
  c_pool.SetSize(count);
  return ZYM_OK;
}

// Walks the whole pool, so instances of all particle-set descriptors are counted. The counters are
// not cleared first: a caller that wants fresh numbers must zero them.
void XParticleSetDescriptor::UpdateUsageArray(uint32_t* pCounters, uint32_t count) {
  for (uint16_t i = 0; i < c_pool.GetSize(); ++i) {
    XParticleSetInstance* p = c_pool.Get(i);
    if (!p->IsUsed()) continue;
    uint16_t resource = p->GetResourceIndex();
    if (resource < count) ++pCounters[resource];
  }
}
