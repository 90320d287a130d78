/*
 * Keeps a fixed set of blur effects, one per slot, and attaches each to the root group of a scene
 * layer. A slot also stores the last settings given by create or update, so the blend colour on
 * the effect can be scaled for a while and then put back. Creating in a filled slot reuses its
 * effect, while the other calls ignore a slot that is empty or out of range. The dark overlay is
 * an ordinary slot with fixed settings.
 */
#include "backdrop/BlurMan.h"

#include "XMath/XBoundBox.h"
#include "XMath/XBoundSphere.h"
#include "XS/XBlurEffect.h"
#include "XS/XGroup.h"
#include "Xrm/XGraphicalResourceManager.h"
#include "base/PlobsVAZUnit.h"

ZYM_DEFINE_CLASS_FULL(BlurMan, XServiceClass, Service, PlobsVAZ, kCategory_Service, 0, nullptr, 0xD5096E3B, 0x8F21,
                      0x4A7C, 0xB3D4, 0x6E18F0A2C957);
ZYM_INTERFACE_MAP(BlurMan, ZYM_INTERFACE(IXSerializable));

BlurMan* BlurMan::c_pTheInstance = nullptr;

namespace {

// The root of the scene layer, or null.
XGroup* SceneRoot(uint32_t scene) {
  XGraphicalResourceManager* pGrm = XGraphicalResourceManager::c_pInstance;
  // The number is narrowed to one byte below; without the limit, 256 would turn into layer 0.
  if (!pGrm || !pGrm->IsInitialised() || scene > 255) return nullptr;
  const unsigned char index = (unsigned char)scene;
  XContainer* pRoot = pGrm->GetSceneRoot(index);
  // The class test is what makes the cast to a group valid.
  if (!pRoot || !pRoot->GetClass()->IsA(&XGroup::c_class)) return nullptr;
  return static_cast<XGroup*>(pRoot);
}

}  // namespace

BlurMan::BlurMan() { c_pTheInstance = this; }

BlurMan::~BlurMan() {
  // Takes the effects out of their scene groups while the slots still hold the pointers needed to
  // find them.
  for (uint32_t slot = kNumSlots; slot-- > 0;) DestroyBlurEffect(slot);
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

int32_t BlurMan::LogicUpdate(uint32_t) { return 16; }

void BlurMan::CreateBlurEffect(uint32_t slot, const XColor4ub& blend, const XColor4ub& feedback, uint32_t separation,
                               uint32_t scene) {
  if (slot >= kNumSlots) return;
  Slot& s = m_Slots[slot];
  if (!s.m_pEffect) {
    s.m_pEffect = ZymCreate<XBlurEffect>();
    // Appended only when the effect is new, so calling this again for a filled slot does not list
    // it twice. Without a scene root the effect exists but is attached to nothing.
    if (XGroup* pRoot = SceneRoot(scene)) pRoot->GetChildren().Append(s.m_pEffect.Get());
  }
  s.m_BlendColour = blend;
  s.m_FeedbackColour = feedback;
  s.m_uSeparation = separation;
  s.m_uScene = scene;
  XBlurEffect* pEffect = s.m_pEffect.Get();
  pEffect->SetBlendColour(blend);
  pEffect->SetFeedbackColour(feedback);
  pEffect->SetBlurSeparation(separation);
  // The bounds are set by hand to a sphere around a box reaching 99999 units each way, and marked
  // static, so they do not depend on any geometry.
  const XBoundBox everything = {-99999.0f, -99999.0f, -99999.0f, 99999.0f, 99999.0f, 99999.0f};
  XBoundSphere bounds;
  bounds.MakeFrom(everything);
  pEffect->SetBounds(bounds);
  pEffect->SetBoundMode(kUpdateModeStatic);
}

void BlurMan::CreateBlurEffect(uint32_t slot, uint32_t scene) {
  CreateBlurEffect(slot, XColor4ub{255, 255, 255, 128}, XColor4ub{255, 255, 255, 255}, 1, scene);
}

void BlurMan::CreateDarkOverlay() {
  CreateBlurEffect(kDarkOverlaySlot, XColor4ub{128, 128, 128, 255}, XColor4ub{255, 255, 255, 255}, 1,
                   kDarkOverlayScene);
}

void BlurMan::DestroyDarkOverlay() { DestroyBlurEffect(kDarkOverlaySlot); }

void BlurMan::UpdateBlurEffect(uint32_t slot, const XColor4ub& blend, const XColor4ub& feedback, uint32_t separation) {
  if (slot >= kNumSlots || !m_Slots[slot].m_pEffect) return;
  Slot& s = m_Slots[slot];
  s.m_pEffect->SetBlendColour(blend);
  s.m_pEffect->SetFeedbackColour(feedback);
  s.m_pEffect->SetBlurSeparation(separation);
  // Stored as well, so a later RestoreBlurEffect returns to these values and not to those given at
  // creation.
  s.m_BlendColour = blend;
  s.m_FeedbackColour = feedback;
  s.m_uSeparation = separation;
}

// Scales the colour now on the effect, not the stored one, so calls add up: red 200 with factor
// 0.5 becomes 100, then 50, until RestoreBlurEffect brings back 200. Alpha is left alone. The
// factor must keep the channels within 0 to 255, since the cast keeps only the low 8 bits and 300
// would become 44.
void BlurMan::MultiplyBlurEffect(uint32_t slot, float factor) {
  if (slot >= kNumSlots || !m_Slots[slot].m_pEffect) return;
  XBlurEffect* pEffect = m_Slots[slot].m_pEffect.Get();
  XColor4ub colour = pEffect->GetBlendColour();
  colour.r = (uint8_t)(int32_t)((float)colour.r * factor);
  colour.g = (uint8_t)(int32_t)((float)colour.g * factor);
  colour.b = (uint8_t)(int32_t)((float)colour.b * factor);
  pEffect->SetBlendColour(colour);
}

void BlurMan::RestoreBlurEffect(uint32_t slot) {
  if (slot >= kNumSlots || !m_Slots[slot].m_pEffect) return;
  m_Slots[slot].m_pEffect->SetBlendColour(m_Slots[slot].m_BlendColour);
}

// The effect is released even if the scene root is gone; only the search in the group is skipped
// then.
void BlurMan::DestroyBlurEffect(uint32_t slot) {
  if (slot >= kNumSlots || !m_Slots[slot].m_pEffect) return;
  Slot& s = m_Slots[slot];
  if (XGroup* pRoot = SceneRoot(s.m_uScene)) {
    ZymMF<XNode*>& children = pRoot->GetChildren();
    // Counts down because a removal shifts the later children, which have been checked by then.
    for (uint32_t i = children.GetCount(); i-- > 0;)
      if (children[i] == s.m_pEffect.Get()) children.Remove(i, 1);
  }
  s.m_pEffect = nullptr;
}

void BlurOnScreenResize() {}
