/*
 * Lays one line of text out as glyph sprites and can move each character by its own animation.
 * Create builds the graph, the string setters turn text into glyph codes in m_glyphs, and
 * CalculateImages derives the sprites from them. With shadowing the sprite arrays hold n shadows
 * followed by n characters, so sprite n + i belongs to character i and sprite i to its shadow.
 * CalculateImages also stores unanimated positions and sizes, which Update combines with the
 * per-character transforms. OnFinalRelease empties the instance when it goes back to the pool.
 */
#include "Xrm/XTextInstance.h"

#include "XBase/ZymMemory.h"
#include "XS/XGroup.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "Xrm/XMeshDescriptor.h"
#include "Xrm/XTextDescriptor.h"

uint32_t XTextInstance::g_uInstanceCount = 0;
uint32_t XTextInstance::g_uActiveInstanceCount = 0;

namespace {

// The number of attributes a per-character animation drives.
constexpr uint16_t kAnimAttributeCount = 6;

}  // namespace

XTextInstance::~XTextInstance() {
  ZYM_ASSERT(!IsUsed());
  --g_uInstanceCount;
}

XTextDescriptor* XTextInstance::TextDescriptor() {
  IXBaseResourceDescriptor* pDescriptor = GetDescriptor();
  ZYM_ASSERT(pDescriptor != nullptr && pDescriptor->GetType() == kResourceDescriptorType_Text);
  return static_cast<XTextDescriptor*>(pDescriptor);
}

ZRESULT XTextInstance::Create(IXBaseResourceDescriptor* pDescriptor, uint8_t scene, bool bRealtime) {
  ZRESULT r = XGraphBasedInstance::Create(pDescriptor, scene, bRealtime);
  if (r < 0) return r;
  ZYM_ASSERT(pDescriptor != nullptr);
  ZYM_ASSERT(pDescriptor->GetType() == kResourceDescriptorType_Text);
  ZYM_ASSERT(pDescriptor->IsLoaded());
  SetDescriptor(pDescriptor);
  XTextDescriptor* pText = static_cast<XTextDescriptor*>(pDescriptor);
  m_glyphs.clear();

  ZymPtr<XGroup> pRoot(ZymCreate<XGroup>());
  m_pSpriteSet = ZymCreate<XMultiPageSpriteSet>();
  if (pText->GetFlags() & XTextDescriptor::kFlag_RenderHint) m_pSpriteSet->SetRenderHints(1);
  ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
  pRoot->SetCore(pTransform.Get());

  XShape* pSource = pText->GetTextShape();
  ZYM_ASSERT(pSource != nullptr);
  // The sprite set goes into a clone because SetGeometry on the descriptor's own shape would
  // change the shape that other instances are copied from.
  XContainer* pCopy = pSource->CreateClone();
  ZYM_ASSERT(pCopy != nullptr && pCopy->GetClass()->IsA(XShape_GetRegistrationClass()));
  m_pShape = static_cast<XShape*>(pCopy);
  XShader* pShader = m_pShape->GetShader();
  ZYM_ASSERT(pShader != nullptr && pShader->GetClass()->IsA(XMultiTexFont_GetRegistrationClass()));
  m_pFont = static_cast<XMultiTexFont*>(pShader);
  m_pShape->SetGeometry(m_pSpriteSet.Get());
  pRoot->GetChildren().Append(m_pShape.Get());
  SetRoot(pRoot.Get());
  SceneNode(scene)->GetChildren().Append(pRoot.Get());

  ResetPlacement(pTransform.Get());
  // Set directly, because SetJustification could run a layout and there is no text yet to lay out.
  m_eJustification = kTextJustification_Centre;
  m_bAnimating = 0;
  m_AnimResourceName = "";
  m_bShadowing = (pText->GetFlags() & XTextDescriptor::kFlag_Shadowing) ? 1 : 0;
  ++g_uActiveInstanceCount;
  return ZYM_OK;
}

ZRESULT XTextInstance::OnFinalRelease() {
  ZRESULT r = XGraphBasedInstance::OnFinalRelease();
  IXBaseResourceDescriptor* pDescriptor = GetDescriptor();
  ZYM_ASSERT(pDescriptor != nullptr);
  pDescriptor->DeleteInstance(this);
  // Unregistering stops the manager from updating an instance that is back in the pool.
  if (m_bAnimating) {
    if (XGraphicalResourceManager::c_pInstance) XGraphicalResourceManager::c_pInstance->UnregisterForUpdate(this);
    m_bAnimating = 0;
  }
  --g_uActiveInstanceCount;
  // A free instance keeps nothing of the animation resource alive.
  ClearAnimation();
  m_AnimResourceName = "";
  m_pShape = nullptr;
  m_pFont = nullptr;
  m_pSpriteSet = nullptr;
  m_glyphs.clear();
  return r;
}

XMultiPageSpriteSet* XTextInstance::EditSet() {
  ZYM_ASSERT(m_pSpriteSet);
  m_pSpriteSet->SetGradientChanged(1);
  return m_pSpriteSet.Get();
}

ZRESULT XTextInstance::SetUnicodeString(const uint16_t* pText) {
  ZYM_ASSERT(m_pFont);
  XTextDescriptor* pDescriptor = TextDescriptor();
  // Text is kept only as glyph codes, one per 16-bit character, even for those without a cell, so
  // indices into m_glyphs match the characters. Null text gives an empty line.
  m_glyphs.clear();
  for (const uint16_t* p = pText; p && *p; ++p)
    m_glyphs.push_back(XTextDescriptor::GlyphCode(m_pFont.Get(), pDescriptor, *p));
  CalculateImages();
  return ZYM_OK;
}

ZRESULT XTextInstance::SetAsciiString(const char* pText) {
  ZYM_ASSERT(m_pFont);
  m_glyphs.clear();
  // The cast matters where char is signed: 0xE9 would otherwise widen to 0xFFE9 and count as a
  // character above 255. At 255 or below GlyphCode does not use the descriptor, so null will do.
  for (const char* p = pText; p && *p; ++p)
    m_glyphs.push_back(XTextDescriptor::GlyphCode(m_pFont.Get(), nullptr, (uint8_t)*p));
  CalculateImages();
  return ZYM_OK;
}

ZRESULT XTextInstance::SetUTF8String(const char* pText, uint16_t* pBuffer) {
  // The converter passes some malformed sequences and stops at 4-byte ones
  // only after writing part of the text: the whole text is checked first,
  // so that a refused text leaves the old one as it was.
  if (!XTextDescriptor::IsValidUTF8(pText)) return ZYM_E_FAIL;
  uint16_t* pUnicode = XString::UTF8ToUnicode(pText, pBuffer);
  if (!pUnicode) return ZYM_E_FAIL;
  ZRESULT r = SetUnicodeString(pUnicode);
  if (!pBuffer) zyMemFree(pUnicode);
  return r;
}

void XTextInstance::SetJustification(TextJustificationEnum justification) {
  if (justification == m_eJustification) return;
  m_eJustification = justification;
  CalculateImages();
}

void XTextInstance::SetShadowing(bool bShadowing) {
  if ((m_bShadowing != 0) == bShadowing) return;
  m_bShadowing = bShadowing ? 1 : 0;
  CalculateImages();
}

void XTextInstance::CalculateImages() {
  XTextDescriptor* pDescriptor = TextDescriptor();
  const uint32_t n = (uint32_t)m_glyphs.size();
  const bool bShadow = m_bShadowing != 0;
  // Three characters with shadows make m 6 and first 3: sprites 0 to 2 are shadows, 3 to 5
  // characters.
  const uint32_t m = bShadow ? 2 * n : n;
  const uint32_t first = bShadow ? n : 0;

  // 1. Arrays sized; every sprite drawn.
  EditSet()->GetEnable().Edit(0);
  // These pointers are used down to the horizontal shift, so no other Edit on the same arrays may
  // come in between, as it could reallocate them.
  uint16_t* pFrames = EditSet()->GetFrameNumber().Edit(m);
  XCoord3f* pPositions = EditSet()->GetPosition().Edit(m);
  XVector2f* pSizes = EditSet()->GetSize().Edit(m);
  m_basePositions.resize(n);
  m_baseSizes.resize(n);
  // 2.
  if (m == 0) return;

  // 3. Colours.
  ZymMF<XColor4ub>& colours = m_pSpriteSet->GetColor();
  // With shadows, a layout that has text resets the colours to the descriptor's, so SetColor and
  // SetBackColor have to follow the text change. Without shadows, a single entry or a set of
  // exactly m entries is kept; five colours left over for eight characters collapse to the one
  // foreground colour.
  if (bShadow) {
    XColor4ub* pColours = EditSet()->GetColor().Edit(m);
    for (uint32_t i = 0; i < n; ++i) {
      pColours[i] = pDescriptor->GetBackgroundColour();
      pColours[n + i] = pDescriptor->GetForegroundColour();
    }
  } else if (colours.GetCount() > 1 && colours.GetCount() != m) {
    EditSet()->GetColor().Edit(1)[0] = pDescriptor->GetForegroundColour();
  }

  // 4. Metrics: every character one unit tall. The unit is the height of
  // the first character's glyph; a glyph without a cell (or of no height)
  // cannot give it, and the next one that can stands in.
  const XMultiTexFont* pFont = m_pFont.Get();
  // Twice the glyph's height, because sprite sizes are half extents. A glyph of 0.06 by 0.1 makes
  // this 0.2, giving a half width of 0.3 beside the fixed half height of 0.5.
  float height = 0.0f;
  for (uint32_t i = 0; i < n && height == 0.0f; ++i) {
    XVector2f size;
    if (XTextDescriptor::GlyphSize(pFont, m_glyphs[i], size) && size.y != 0.0f) height = 2.0f * size.y;
  }
  std::vector<float> halfWidths(n, 0.0f);
  for (uint32_t i = 0; i < n; ++i) {
    XVector2f size;
    if (height != 0.0f && XTextDescriptor::GlyphSize(pFont, m_glyphs[i], size)) halfWidths[i] = size.x / height;
  }

  // 5. Vertical placement.
  float y = 0.0f;
  // y is the centre of the line: -0.5 makes it span -1 to 0, 0.5 makes it span 0 to 1, and
  // otherwise it lies from -0.5 to 0.5.
  if ((m_eJustification & 3) == 1) y = -0.5f;
  if ((m_eJustification & 3) == 2) y = 0.5f;

  // 6, 7. Centres, from x = 0 on.
  const float shadowX = pDescriptor->GetShadowX();
  const float shadowY = pDescriptor->GetShadowY();
  float centre = 0.0f;
  for (uint32_t i = 0; i < n; ++i) {
    // Neighbours touch: the distance between two centres is the sum of their half widths. Half
    // widths 0.3, 0.2 and 0.4 give centres 0.3, 0.8 and 1.4.
    centre = i == 0 ? halfWidths[0] : centre + halfWidths[i - 1] + halfWidths[i];
    const uint32_t k = first + i;
    pPositions[k] = XCoord3f{centre, y, 0.0f};
    pFrames[k] = m_glyphs[i];
    pSizes[k] = XVector2f{halfWidths[i], 0.5f};
    if (bShadow) {
      pPositions[i] = XCoord3f{centre + shadowX, y + shadowY, 0.0f};
      pFrames[i] = m_glyphs[i];
      pSizes[i] = pSizes[k];
    }
    m_basePositions[i] = XVector2f{centre, y};
    m_baseSizes[i] = XVector2f{halfWidths[i], 0.5f};
  }

  // 8. Horizontal placement.
  const float end = centre + halfWidths[n - 1];
  float shift = 0.0f;
  if ((m_eJustification & 0xC) == 0) shift = -end / 2.0f;
  if ((m_eJustification & 0xC) == 8) shift = -end;
  if (shift != 0.0f) {
    for (uint32_t k = 0; k < m; ++k) pPositions[k].x += shift;
    // The stored positions shift as well; otherwise the first animated update would put the text
    // back to its unshifted place.
    for (uint32_t i = 0; i < n; ++i) m_basePositions[i].x += shift;
  }

  // 9. The animation follows the new characters.
  XString name = m_AnimResourceName;
  // A copy is passed because SetAnimResource overwrites m_AnimResourceName. Its result is not
  // used: on failure it has dropped the animation, and the laid-out text stays as it is.
  const char* pName = name.c_str();
  SetAnimResource(pName);

  // 10. A gradient colours the characters, not their shadows.
  m_pSpriteSet->SetFirstGradientCharacter(first);
  m_pSpriteSet->SetGradientChanged(1);
}

ZRESULT XTextInstance::SetColor(const XColor4ub& colour) {
  const uint32_t n = (uint32_t)m_glyphs.size();
  if (!m_bShadowing) {
    EditSet()->GetColor().Edit(1)[0] = colour;
    return ZYM_OK;
  }
  // Only the second half is written, which leaves the shadows' colours alone.
  XColor4ub* pColours = EditSet()->GetColor().Edit(2 * n);
  for (uint32_t i = n; i < 2 * n; ++i) pColours[i] = colour;
  return ZYM_OK;
}

ZRESULT XTextInstance::SetBackColor(const XColor4ub& colour) {
  if (!m_bShadowing) return ZYM_E_FAIL;
  const uint32_t n = (uint32_t)m_glyphs.size();
  XColor4ub* pColours = EditSet()->GetColor().Edit(2 * n);
  for (uint32_t i = 0; i < n; ++i) pColours[i] = colour;
  return ZYM_OK;
}

// The pointer covers the characters alone: with shadows and n = 4 the array holds 8 entries and
// the pointer starts at entry 4. Without shadows the array may just have grown from one shared
// entry, so the caller writes all count of them.
XColor4ub* XTextInstance::EditColors(uint32_t& count) {
  const uint32_t n = (uint32_t)m_glyphs.size();
  count = n;
  if (!m_bShadowing) return EditSet()->GetColor().Edit(n);
  return EditSet()->GetColor().Edit(2 * n) + n;
}

float XTextInstance::GetWidth() {
  ZYM_ASSERT(m_pFont);
  XVector2f reference;
  // The unit is cell 0 of page 0, as in XTextDescriptor::GetUnicodeWidth, but the instance's
  // horizontal scale is applied too. Glyph widths adding up to 0.24 over a height of 0.1 at scale
  // 2 give 4.8.
  if (!XTextDescriptor::GlyphSize(m_pFont.Get(), 0, reference) || reference.y == 0.0f) return 0.0f;
  float width = 0.0f;
  for (uint16_t glyph : m_glyphs) {
    XVector2f size;
    if (XTextDescriptor::GlyphSize(m_pFont.Get(), glyph, size)) width += size.x;
  }
  return width / reference.y * GetScale().x;
}

float XTextInstance::GetWidth(const char* pBegin, const char* pEnd) {
  ZYM_ASSERT(m_pFont);
  XTextDescriptor* pDescriptor = TextDescriptor();
  // Measures text without laying it out: m_glyphs is untouched, each glyph is divided by its own
  // height and the scale is left out.
  float width = 0.0f;
  if (!pBegin) return width;
  const char* p = pBegin;
  while (*p && (!pEnd || p < pEnd)) {
    uint32_t length = XTextDescriptor::UTF8SequenceLength(p, pEnd);
    // A bad byte is skipped alone, so reading resumes at the next byte. A sequence cut off by pEnd
    // adds nothing.
    if (length == 0) {
      ++p;
      continue;
    }
    // A well-formed sequence decodes to its whole length.
    uint32_t decoded = 0;
    uint16_t c = XString::UTF8ToUnicodeCharacter(p, &decoded);
    p += length;
    XVector2f size;
    if (XTextDescriptor::GlyphSize(m_pFont.Get(), XTextDescriptor::GlyphCode(m_pFont.Get(), pDescriptor, c), size) &&
        size.y != 0.0f)
      width += size.x / size.y;
  }
  return width;
}

uint32_t XTextInstance::GetNumCharsInWidth(float width) {
  ZYM_ASSERT(m_pSpriteSet);
  const float x = width / GetScale().x;
  const ZymMF<XVector2f>& sizes = m_pSpriteSet->GetSize();
  const ZymMF<XCoord3f>& positions = m_pSpriteSet->GetPosition();
  const uint32_t a = sizes.GetCount();
  if (a == 0 || positions.GetCount() < a) return 0;
  const float half = sizes[0].x;
  if (2.0f * half > x) return 0;
  // Measuring from the left edge of the first sprite makes the justification cancel out. With half
  // width 0.3 and centres 0.3, 0.9 and 1.5, a limit of 1.3 passes 1.2 but not 1.8, so 2 is
  // returned.
  const float left = positions[0].x - half;
  for (uint32_t i = 1; i < a; ++i)
    if (positions[i].x + half - left > x) return i;
  return a;
}

// Neither the name nor the registration for updates is touched. An Update with no schedulers finds
// no time left and unregisters the instance.
void XTextInstance::ClearAnimation() {
  m_pClipLibrary = nullptr;
  m_transforms.ReleaseData();
  m_animInstances.ReleaseData();
  m_schedulers.ReleaseData();
}

ZRESULT XTextInstance::SetAnimResource(const char* const& pName) {
  // 1.
  ClearAnimation();
  // 2.
  if (!pName || !pName[0]) {
    m_AnimResourceName = "";
    return ZYM_OK;
  }
  // 3. (The name may be the stored one itself.)
  XString name(pName);
  m_AnimResourceName = name;
  XGraphicalResourceManager* pManager = XGraphicalResourceManager::c_pInstance;
  if (!pManager) {
    m_AnimResourceName = "";
    return ZYM_E_FAIL;
  }
  ZymPtr<IXResourceInstance> pInstance;
  const char* pResource = name.c_str();
  ZRESULT r = pManager->CreateInstance(pResource, pInstance, XGraphicalResourceManager::kDescriptorScene, false);
  // Success without an instance counts as failure, since pInstance is dereferenced below.
  if (r >= 0 && !pInstance) r = ZYM_E_FAIL;
  if (r < 0) {
    // Removed, so that the next layout does not ask again.
    m_AnimResourceName = "";
    return r;
  }

  // 4. The clip library of a mesh resource, driving 6 attributes.
  IXAnimClipLibrary* pLibrary = nullptr;
  IXBaseResourceDescriptor* pDescriptor = pInstance->GetDescriptor();
  if (pInstance->GetResourceType() == kResourceDescriptorType_Mesh && pDescriptor &&
      pDescriptor->GetType() == kResourceDescriptorType_Mesh)
    pLibrary = static_cast<XMeshDescriptor*>(pDescriptor)->GetClipLibrary();
  const uint32_t n = (uint32_t)m_glyphs.size();
  // The per-character arrays hold at most 65,535 entries.
  if (!pLibrary || pLibrary->GetLibraryInfo().m_nAttributeCount != kAnimAttributeCount || n > 0xFFFF) {
    const char* pNone = "";
    // The empty name takes the early branch, so this call goes one level deep, clears the arrays
    // and drops the name.
    SetAnimResource(pNone);
    return ZYM_E_FAIL;
  }
  m_pClipLibrary = pLibrary;

  // 5. One transform, animation instance and scheduler per character.
  m_transforms.SetSize(n);
  m_animInstances.SetSize(n);
  m_schedulers.SetSize(n);
  for (uint32_t i = 0; i < n; ++i) {
    ZymPtr<XGroup> pGroup(ZymCreate<XGroup>());
    ZymPtr<XTransform> pTransform(ZymCreate<XTransform>());
    ZymPtr<XAnimInstance> pAnim(ZymCreate<XAnimInstance>());
    ZymPtr<XAnimScheduler> pScheduler(ZymCreate<XAnimScheduler>());
    m_transforms.Assign(i, pTransform.Get());
    m_animInstances.Assign(i, pAnim.Get());
    m_schedulers.Assign(i, pScheduler.Get());
    // The core is set before AttachToNode, so the animation is attached to a group that already
    // has the transform UpdateAnimPositions reads from m_transforms.
    pGroup->SetCore(pTransform.Get());
    pAnim->Initialize(pLibrary);
    pScheduler->Initialize(pAnim.Get());
    r = pAnim->AttachToNode(pGroup.Get());
    if (r < 0) {
      const char* pNone = "";
      // Characters built before the failing one are dropped too, so the text is animated as a
      // whole or not at all.
      SetAnimResource(pNone);
      return r;
    }
  }
  // 6. The temporary instance goes with pInstance.
  return ZYM_OK;
}

ZRESULT XTextInstance::Update(float dt) {
  m_fAnimTime += dt;
  bool bTimeLeft = false;
  for (uint32_t i = 0; i < m_schedulers.GetCount(); ++i) {
    XAnimScheduler* pScheduler = m_schedulers[i];
    if (!pScheduler) continue;
    // Schedulers get the summed time, not the step dt, so all characters run on one clock.
    pScheduler->SetGlobalTime(m_fAnimTime);
    pScheduler->Update();
    float remaining = 0.0f;
    // False: a looping clip, which never runs out.
    if (!pScheduler->GetTimeToFinish(remaining) || remaining > 0.0f) bTimeLeft = true;
  }
  if (!bTimeLeft) {
    if (XGraphicalResourceManager::c_pInstance) XGraphicalResourceManager::c_pInstance->UnregisterForUpdate(this);
    // The flag is cleared with the registration so that OnFinalRelease does not unregister a
    // second time.
    m_bAnimating = 0;
  }
  // Runs when no time is left too, so the sprites take the final pose.
  UpdateAnimPositions();
  return ZYM_OK;
}

void XTextInstance::UpdateAnimPositions() {
  if (!m_pSpriteSet) return;
  const uint32_t n = (uint32_t)m_glyphs.size();
  const bool bShadow = m_bShadowing != 0;
  const uint32_t first = bShadow ? n : 0;
  XMultiPageSpriteSet* pSet = m_pSpriteSet.Get();
  const uint32_t count = m_transforms.GetCount() < n ? m_transforms.GetCount() : n;
  if (count == 0) return;
  // The sprite arrays must hold every character's sprite (and shadow).
  const uint32_t m = bShadow ? 2 * n : n;
  if (pSet->GetPosition().GetCount() < m || pSet->GetSize().GetCount() < m) return;
  XTextDescriptor* pDescriptor = TextDescriptor();
  const XVector3& scale = GetScale();
  XCoord3f* pPositions = EditSet()->GetPosition().Edit(m);
  XVector2f* pSizes = EditSet()->GetSize().Edit(m);
  ZymMF<float>& rotation = EditSet()->GetRotation();
  float* pRotations = rotation.Edit(pSet->GetSize().GetCount());
  for (uint32_t i = 0; i < count; ++i) {
    XTransform* pTransform = m_transforms[i];
    if (!pTransform) continue;
    const XVector3& t = pTransform->GetTranslate();
    const XVector3& s = pTransform->GetScale();
    const uint32_t k = first + i;
    // The translation is divided by the instance's scale so that scaling the whole text does not
    // enlarge the movement: a move of 2 at scale 4 is stored as 0.5. The depth t.z is taken
    // undivided.
    pPositions[k] = XCoord3f{t.x / scale.x + m_basePositions[i].x, t.y / scale.y + m_basePositions[i].y, t.z};
    pRotations[k] = pTransform->GetRotate().z;
    // The stored base size is multiplied, not the current one, or the scale would build up from
    // one update to the next.
    pSizes[k] = XVector2f{s.x * m_baseSizes[i].x, s.y * m_baseSizes[i].y};
    if (bShadow) {
      // The shadow keeps its fixed offset from the animated position, whatever the character's own
      // animated scale or rotation.
      pPositions[i] = XCoord3f{pPositions[k].x + pDescriptor->GetShadowX(), pPositions[k].y + pDescriptor->GetShadowY(),
                               pPositions[k].z};
      pRotations[i] = pRotations[k];
      pSizes[i] = pSizes[k];
    }
  }
}
