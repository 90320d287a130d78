/*
 * Keeps the list of running emitters, steps them on the service's own clock and builds the shaders
 * and graphs that particle bitmaps are drawn with. CreateEmitter clones a definition into an
 * entity and links it at the head of the list. GraphicUpdate and DeltaUpdate advance the clock and
 * pass it to Update, which lets finished or killed entities go in one pass and removes their
 * records in the next. The birth message resets the service, and the death message withdraws the
 * shared instance pointer.
 */
#include "XSPx/ParticleService.h"

#include <new>

#include "XApp/Message.h"
#include "XBase/XLogContext.h"
#include "XBase/XTextStream.h"
#include "XCtr/XContainer.h"
#include "XMath/XBoundSphere.h"
#include "XS/XBlendModeGL.h"
#include "XS/XCullFace.h"
#include "XS/XCustomizeTexturesAction.h"
#include "XS/XDepthTest.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XOptimizeAttributesAction.h"
#include "XS/XShape.h"
#include "XS/XTexFont.h"
#include "XS/XZBufferWriteEnable.h"
#include "XSPx/XParticleEmitter.h"
#include "XSPx/XSPxUnit.h"
#include "Xrm/GRM.h"
#include "Xrm/XBitmapInstance.h"
#include "Xrm/XCustomDescriptor.h"

ZYM_DEFINE_CLASS_FULL(ParticleService, XServiceClass, Service, XSPx, kCategory_Service, 0, nullptr, 0x7F5711F3, 0xC5C0,
                      0x4445, 0xB201, 0xA6733A22912C);
ZYM_INTERFACE_MAP(ParticleService, ZYM_INTERFACE(IXSerializable), ZYM_INTERFACE(IXTypedObject));

ParticleService* ParticleService::c_pTheInstance = nullptr;
IXOptimizeAttributesAction* ParticleService::c_pOptAttr = nullptr;

ParticleService::cEmitterListEntry::~cEmitterListEntry() {
  // The rest of the list goes with this record, one record at a time so
  // that a long list needs no deep recursion.
  cEmitterListEntry* p = m_pNext;
  m_pNext = nullptr;
  while (p) {
    cEmitterListEntry* pNext = p->m_pNext;
    p->m_pNext = nullptr;
    delete p;
    p = pNext;
  }
}

ParticleService::ParticleService() { c_pTheInstance = this; }

ParticleService::~ParticleService() {
  // The shared optimising action is held by a plain counted pointer, so its one reference is given
  // back here. Clearing it lets a later service make a new one.
  if (c_pOptAttr) {
    c_pOptAttr->Release();
    c_pOptAttr = nullptr;
  }
  DestroyList();
  // A service destroyed without its removal message must not be reached
  // through the service pointer any more.
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

void ParticleService::DestroyList() {
  // The head is detached and the count cleared before the delete, so the members already describe
  // an empty list while the records are being freed.
  cEmitterListEntry* p = m_pFirstEntry;
  m_pFirstEntry = nullptr;
  m_nEntryCount = 0;
  delete p;
}

void ParticleService::Initialize() {
  m_bPaused = false;
  DestroyList();
  // Cleared after the list is gone, so the budget starts from 0 whatever happened to the total
  // while the old emitters were destroyed.
  m_nParticleBytes = 0;
  m_nNextEmitterNumber = 0;
}

ZymPtr<XEmitterEntity> ParticleService::CreateEmitter(const XContainer* pDefinition, XContainer* pSecondary,
                                                      XContainer* pDeath, unsigned char scene) {
  ZYM_ASSERT(pDefinition != nullptr);
  ZymPtr<XEmitterEntity> pEntity(new (std::nothrow) XEmitterEntity());
  ZYM_ASSERT(pEntity.Get() != nullptr);

  // The entity gets its own copy because starting an emitter changes its definition: MaxParticles,
  // the rate and the size factors can all be overwritten. The secondary and death definitions are
  // cloned for the same reason.
  ZymPtr<XContainer> pClone(pDefinition->CreateClone());
  ZYM_ASSERT(pClone.Get() != nullptr);
  if (pSecondary || pDeath) {
    // The cast below is unchecked, so a definition given followers must be a particle emitter.
    ZYM_ASSERT(pClone->GetClass()->IsA(&XParticleEmitter::c_class));
    XParticleEmitter* pEmitter = static_cast<XParticleEmitter*>(pClone.Get());
    if (pSecondary) {
      ZymPtr<XContainer> pSecondaryClone(pSecondary->CreateClone());
      pEmitter->SetSecondaryEmitter(pSecondaryClone.Get());
    }
    if (pDeath) {
      ZymPtr<XContainer> pDeathClone(pDeath->CreateClone());
      pEmitter->SetDeathEmitter(pDeathClone.Get());
    }
  }

  // On failure the caller gets an empty pointer, nothing is linked, and the number is left for the
  // next emitter.
  if (pEntity->Initialize(pClone.Get(), m_nNextEmitterNumber, scene) < 0) return ZymPtr<XEmitterEntity>();
  ++m_nNextEmitterNumber;

  cEmitterListEntry* pEntry = new (std::nothrow) cEmitterListEntry();
  ZYM_ASSERT(pEntry != nullptr);
  pEntry->m_pEntity = pEntity.Get();
  // Linking at the head means that an emitter created while Update is walking the list is not
  // visited until the next update.
  pEntry->m_pNext = m_pFirstEntry;
  m_pFirstEntry = pEntry;
  ++m_nEntryCount;
  return pEntity;
}

// Just sets the flag. The entities still get one more update, and are let go at the end of it.
void ParticleService::KillAllEmitters() {
  for (cEmitterListEntry* p = m_pFirstEntry; p; p = p->m_pNext)
    if (p->m_pEntity) p->m_pEntity->m_bKill = true;
}

int ParticleService::GetActiveParticleCount() {
  int count = 0;
  for (cEmitterListEntry* p = m_pFirstEntry; p; p = p->m_pNext)
    if (p->m_pEntity) count += p->m_pEntity->GetNumActiveParticles();
  return count;
}

int32_t ParticleService::Update(uint32_t time) {
  // Walks by the address of the link that leads to the record, so the first record and later ones
  // are unlinked in the same way.
  cEmitterListEntry** ppLink = &m_pFirstEntry;
  while (cEmitterListEntry* p = *ppLink) {
    if (!p->m_pEntity) {
      // Let go at the previous update: unlink and free the record alone.
      *ppLink = p->m_pNext;
      // A record's destructor deletes whatever still hangs on its link, so without this line the
      // rest of the list would be lost.
      p->m_pNext = nullptr;
      delete p;
      --m_nEntryCount;
      continue;
    }
    p->m_pEntity->Update(time);
    // Tested after the entity's update, so an expiry during this step counts at once. The empty
    // record stays linked, and in m_nEntryCount, until the next update.
    if (p->m_pEntity->m_bExpired || p->m_pEntity->m_bKill) p->m_pEntity = nullptr;
    ppLink = &p->m_pNext;
  }
  return 0;
}

int32_t ParticleService::GraphicUpdate(uint32_t time) {
  // The first call just records the time, so the clock does not jump by the caller's starting
  // value. Calls at 5000, 5016 and 5050 advance it by 0, 16 and 34. The unsigned difference stays
  // right when the caller's counter wraps.
  if (m_uLastGraphicUpdate != kNoGraphicUpdate) m_uTime += time - m_uLastGraphicUpdate;
  m_uLastGraphicUpdate = time;
  Update(m_uTime);
  return 0;
}

// Leaves the last graphic time alone, so a following GraphicUpdate still adds its own full
// interval on top of this step.
int32_t ParticleService::DeltaUpdate(uint32_t step) {
  m_uTime += step;
  Update(m_uTime);
  return 0;
}

ZRESULT ParticleService::HandleMessage(const Message* pMessage) {
  switch (pMessage->GetType()) {
    case kMsgTaskBirth:
      // The base class handles the birth first; if it fails, the service is not initialised and
      // the failure is passed on.
      if (Service::HandleMessage(pMessage) < 0) return ZYM_E_FAIL;
      Initialize();
      return ZYM_OK;
    case kMsgTaskDeath:
      // Withdrawn before the base class handles the removal, so code that runs during it finds no
      // instance through this pointer.
      c_pTheInstance = nullptr;
      return Service::HandleMessage(pMessage);
    default:
      return Service::HandleMessage(pMessage);
  }
}

ZRESULT ParticleService::CreateCustomResource(XCustomDescriptor* pDescriptor, unsigned int gridSize, bool bAdditive) {
  ZYM_ASSERT(pDescriptor != nullptr);
  // The custom data is the name of the bitmap resource.
  const char* pBitmapName = static_cast<const char*>(pDescriptor->GetCustomData());
  ZYM_ASSERT(pBitmapName != nullptr);
  ZymPtr<IXResourceInstance> pBitmap;
  ZRESULT r = GRM::CreateInstance(pBitmapName, pBitmap, 255, false);
  ZYM_ASSERT(r >= 0 && pBitmap.Get() != nullptr);
  // The type has to be established before the unchecked cast to a bitmap instance below.
  ZYM_ASSERT(pBitmap->GetResourceType() == kResourceDescriptorType_Bitmap);
  ZymPtr<XImage> pImage(static_cast<XBitmapInstance*>(pBitmap.Get())->GetImage());

  ZymPtr<XTexFont> pShader;
  // The font comes back with a reference already added, which Attach takes over. For a source of
  // 0.8 at alpha 0.5 over 0.5, additive blending gives 0.4 + 0.5 = 0.9 and ordinary blending 0.4 +
  // 0.25 = 0.65.
  pShader.Attach(CreateShaderFromImage(pImage.Get(), gridSize, gridSize, kBlendFactorSrcAlpha,
                                       bAdditive ? kBlendFactorOne : kBlendFactorOneMinusSrcAlpha, true));

  ZymPtr<XShape> pShape(ZymCreate<XShape>());
  // The shape has no particles of its own at this point, so it gets a huge fixed bound that covers
  // wherever they may be drawn. The static mode keeps that bound from being recomputed.
  pShape->SetBounds(XBoundSphere{0.0f, 0.0f, 0.0f, 1000000000.0f});
  pShape->SetBoundMode(kUpdateModeStatic);
  pShape->SetShader(pShader.Get());
  // The cull-sort puts the shape into its scene's transparent bin.
  pShape->SetFlags(2);
  ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
  pGroup->GetChildren().Append(pShape.Get());

  pDescriptor->SetCustomGraph(pGroup.Get());
  return ZYM_OK;
}

XTexFont* ParticleService::CreateShaderFromImage(XImage* pImage, unsigned int columns, unsigned int rows,
                                                 unsigned int sourceFactor, unsigned int destFactor, bool bDepthTest) {
  XTexFont* pFont = ZymCreate<XTexFont>();
  ZYM_ASSERT(pFont != nullptr);
  // The reference added here belongs to the caller, who must release it or take it over.
  pFont->AddRef();

  ZymPtr<XOglTextureMap> pTexture(ZymCreate<XOglTextureMap>());
  pTexture->SetTexture(pImage);
  pTexture->SetEnable(true);
  pTexture->SetBlend(kOglBlendModulate);
  pFont->GetTextureStages().Append(pTexture.Get());

  ZymPtr<XBlendModeGL> pBlend(ZymCreate<XBlendModeGL>());
  pBlend->SetSourceFactor((BlendFactor)sourceFactor);
  pBlend->SetDestFactor((BlendFactor)destFactor);
  pFont->GetAttributes().Append(pBlend.Get());
  ZymPtr<XCullFace> pCull(ZymCreate<XCullFace>());
  // Both faces are drawn, so a particle does not vanish when its quad is seen from behind.
  pCull->SetCullMode(kCullModeOff);
  pFont->GetAttributes().Append(pCull.Get());
  ZymPtr<XZBufferWriteEnable> pZWrite(ZymCreate<XZBufferWriteEnable>());
  // Transparent particles leave the depth buffer unwritten; otherwise a near one would hide those
  // behind it that are drawn later.
  pZWrite->SetEnable(false);
  pFont->GetAttributes().Append(pZWrite.Get());
  ZymPtr<XDepthTest> pDepth(ZymCreate<XDepthTest>());
  pDepth->SetEnable(bDepthTest);
  pFont->GetAttributes().Append(pDepth.Get());

  // Frame k = r * columns + c, top row first, in texture coordinates whose
  // v grows upward.
  const float w = (columns == 0 || rows == 0) ? 1.0f : 1.0f / (float)columns;
  const float h = (columns == 0 || rows == 0) ? 1.0f : 1.0f / (float)rows;
  const uint32_t frames = columns * rows;
  // An empty grid makes no frames, and its cell size was set to 1 above to avoid a division by 0.
  if (frames > 0) {
    XCoord2f* pCoords = pFont->GetCharCoords().Edit(frames);
    XVector2f* pSizes = pFont->GetCharSizes().Edit(frames);
    for (unsigned int r = 0; r < rows; ++r) {
      for (unsigned int c = 0; c < columns; ++c) {
        const uint32_t k = r * columns + c;
        // In a 2 by 2 grid the cells are 0.5 wide and high: frame 0 starts at (0, 0.5), the top
        // left, and frame 3 at (0.5, 0), the bottom right.
        pCoords[k] = XCoord2f{(float)c * w, (float)(rows - 1 - r) * h};
        pSizes[k] = XVector2f{w, h};
      }
    }
  }

  ZymPtr<XCustomizeTexturesAction> pCustomize(ZymCreate<XCustomizeTexturesAction>());
  // Mipmaps are made, but the mip mappings all lead to nearest, so one level is sampled without
  // blending between levels. Within a level the filters are raised to linear.
  pCustomize->SetCreateMipMaps(true);
  pCustomize->SetCalculateMipMaps((CalculateMipMapsEnum)1);
  pCustomize->SetRestrictions(3);
  pCustomize->SetCustomizeFilters(true);
  pCustomize->SetMagFilterMapping(kFilterModeNearest, kFilterModeLinear);
  pCustomize->SetMagFilterMapping(kFilterModeNone, kFilterModeLinear);
  pCustomize->SetMinFilterMapping(kFilterModeNearest, kFilterModeLinear);
  pCustomize->SetMinFilterMapping(kFilterModeNone, kFilterModeLinear);
  pCustomize->SetMipFilterMapping(kFilterModeLinear, kFilterModeNearest);
  pCustomize->SetMipFilterMapping(kFilterModeNearest, kFilterModeNearest);
  pCustomize->SetMipFilterMapping(kFilterModeNone, kFilterModeNearest);
  pCustomize->SetCustomizeAnisotropy(true);
  pCustomize->SetMaxAnisotropy(1.0f);
  pCustomize->Apply(pFont);

  // Made with the first shader and then shared by later ones, until the destructor releases it.
  if (!c_pOptAttr) {
    XOptimizeAttributesAction* pOptimize = ZymCreate<XOptimizeAttributesAction>();
    ZYM_ASSERT(pOptimize != nullptr);
    pOptimize->AddRef();
    pOptimize->SetMakeAllConstFlag(true);
    c_pOptAttr = pOptimize;
  }
  // Comes last because the action marks the attributes as constant, so they have to be complete by
  // now.
  c_pOptAttr->Apply(pFont);
  return pFont;
}

// This and the five functions below differ just in the grid side and the blending. The side counts
// both ways, so the 4x4 variants cut the bitmap into 16 frames.
int ParticleService::Create1x1CustomResource(XCustomDescriptor* pDescriptor) {
  return CreateCustomResource(pDescriptor, 1, false);
}
int ParticleService::Create1x1AdditiveCustomResource(XCustomDescriptor* pDescriptor) {
  return CreateCustomResource(pDescriptor, 1, true);
}
int ParticleService::Create2x2CustomResource(XCustomDescriptor* pDescriptor) {
  return CreateCustomResource(pDescriptor, 2, false);
}
int ParticleService::Create2x2AdditiveCustomResource(XCustomDescriptor* pDescriptor) {
  return CreateCustomResource(pDescriptor, 2, true);
}
int ParticleService::Create4x4CustomResource(XCustomDescriptor* pDescriptor) {
  return CreateCustomResource(pDescriptor, 4, false);
}
int ParticleService::Create4x4AdditiveCustomResource(XCustomDescriptor* pDescriptor) {
  return CreateCustomResource(pDescriptor, 4, true);
}
