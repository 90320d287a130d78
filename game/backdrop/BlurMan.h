// BlurMan: the game service that keeps up to three full-screen blur
// overlays, one per slot, each an engine blur-effect node hung into a scene
// layer's root with a blend colour, a feedback colour and a blur
// separation. Slot 0 is the background's theme tint (replays dim it and put
// it back), slot 1 the dark overlay in scene 39, slot 2 the white blur of
// the profile home screen. Owners free their slots. Slot numbers outside 0
// to 2 are ignored.
#pragma once

#include <cstdint>

#include "XApp/Service.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"

class XBlurEffect;

ZYM_DECLARE_CLASS(BlurMan);

class BlurMan : public Service {
  ZYM_CLASS_EX(BlurMan, XServiceClass);

 public:
  static constexpr uint32_t kNumSlots = 3;
  // The dark overlay's slot and scene.
  static constexpr uint32_t kDarkOverlaySlot = 1;
  static constexpr uint32_t kDarkOverlayScene = 39;

  struct Slot {
    XColor4ub m_BlendColour = {0, 0, 0, 0};
    XColor4ub m_FeedbackColour = {0, 0, 0, 0};
    uint32_t m_uSeparation = 0;
    ZymPtr<XBlurEffect> m_pEffect;
    uint32_t m_uScene = 0;
  };

  static BlurMan* c_pTheInstance;

  BlurMan();
  // Frees the effects of slots 2, 1 and 0.
  ~BlurMan() override;

  // Returns 16 and does nothing else.
  int32_t LogicUpdate(uint32_t time) override;

  // Fills the slot: a new effect in the scene's root, or the slot's effect
  // where it is, given the colours and separation and bounds that cover
  // everything.
  void CreateBlurEffect(uint32_t slot, const XColor4ub& blend, const XColor4ub& feedback, uint32_t separation,
                        uint32_t scene);
  // The white blur: blend (255, 255, 255, 128), feedback white, separation 1.
  void CreateBlurEffect(uint32_t slot, uint32_t scene);
  // Slot 1 in scene 39: blend (128, 128, 128, 255), feedback white,
  // separation 1.
  void CreateDarkOverlay();
  void DestroyDarkOverlay();
  // Sets an occupied slot's effect and stored values; a free slot is left
  // alone.
  void UpdateBlurEffect(uint32_t slot, const XColor4ub& blend, const XColor4ub& feedback, uint32_t separation);
  // Scales the red, green and blue of an occupied slot's effect blend
  // colour (each truncated); the stored values stay.
  void MultiplyBlurEffect(uint32_t slot, float factor);
  // Puts the stored blend colour back on an occupied slot's effect.
  void RestoreBlurEffect(uint32_t slot);
  // Takes the slot's effect out of its scene root and frees the slot.
  void DestroyBlurEffect(uint32_t slot);

  const Slot* GetSlot(uint32_t slot) const { return slot < kNumSlots ? &m_Slots[slot] : nullptr; }

 private:
  uint32_t m_uReserved[2] = {0, 0};
  Slot m_Slots[kNumSlots];
};

// Called by the application when the window size has changed; the overlays
// cover everything whatever the size, so nothing is done.
void BlurOnScreenResize();
