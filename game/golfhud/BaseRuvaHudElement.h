// BaseRuvaHudElement: the common base of the golf HUD elements (timer,
// wind, power bar, ball control, hole information, golf bag, score, help,
// hot seat and replay prompt). It gives each element one "Null" scene node
// that its sprites hang under, so one position and one scale move and size
// the whole element; a sprite set of the HUD manager's golf sheet with the
// nine-slice backing panel, overlay rows and runs of visibility and colour;
// the animated transitions from Hidden to Chosen; and a mouse button with
// hit boxes, press feedback and one-time clicks kept in the HUD manager's
// per-slot mouse record.
//
// Positions and sizes are in HUD units (480 x 272, y growing upward);
// animations count 16 ms logic steps.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "Xrm/IXResourceInstance.h"
#include "hud/IRuvaHudElement.h"

class HudElementData;

class BaseRuvaHudElement : public IRuvaHudElement {
 public:
  // Transition states (the state field).
  enum State : uint32_t {
    kHidden = 0,
    kAppearing = 1,
    kShown = 2,
    kActivating = 3,
    kActive = 4,
    kDeactivating = 5,
    kDisappearing = 6,
    kPulseOut = 7,
    kPulseBack = 8,
    // Set only by the golf bag when an item is confirmed; deactivates like
    // Active.
    kChosen = 9,
  };
  // Flag bits.
  static constexpr uint8_t kFlagAppeared = 0x1;
  static constexpr uint8_t kFlagActive = 0x2;
  static constexpr uint8_t kFlagNoGrow = 0x4;
  // Hit zones of the button.
  static constexpr uint32_t kZoneNone = 0;
  static constexpr uint32_t kZoneMain = 1;
  static constexpr uint32_t kZoneSecond = 2;
  // The index that stands for no sprite set, and for no slot.
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  static constexpr uint8_t kNoOverlay = 255;
  // The scene of the element nodes and sprite sets.
  static constexpr uint8_t kScene = 17;
  // The first sprite of the overlay after the nine panel slices.
  static constexpr uint32_t kOverlaySprite = 9;
  // Scales of the transitions.
  static constexpr float kPopScale = 1.2f;
  static constexpr float kActiveScale = 1.2f;
  static constexpr float kPulseScale = 1.35f;
  // Press feedback: the grey of the sprites and the node's shrink.
  static constexpr XColor4ub kPressedColour{180, 180, 180, 255};
  static constexpr float kPressedScale = 0.9f;
  static constexpr XColor4ub kOpaqueWhite{255, 255, 255, 255};
  // The main zone's hit box is this much taller than the panel.
  static constexpr float kHitHeightFactor = 1.3f;

  BaseRuvaHudElement();
  ~BaseRuvaHudElement() override;

  // ---- Element interface ------------------------------------------------
  // Transition animation, then the node's scale with press feedback.
  void LogicUpdate() override;
  void GraphicUpdate() override {}
  // Creates the node, resets the transition fields and builds the sprites.
  void Initialize() override;
  // Releases the node.
  void CleanUp() override;
  void ProcessInput(unsigned, unsigned) override {}
  // Takes the sprite set when the element has sprites, then places and
  // scales the node.
  void SetupSprites() override;
  void Show(TransitionMethodEnum method) override;
  void Hide(TransitionMethodEnum method) override;
  void InitTweaks(ParserMan*) override {}
  void DoneTweaks() override {}
  // The button's mouse tracking in the slot's mouse record; true while the
  // pointer is over the button or holds a press begun on it.
  bool ProcessMouseInput(unsigned slot, float x, float y, bool bDown, bool bReset) override;

  // ---- Golf element interface -------------------------------------------
  // Activates or deactivates the element; the value is for subclasses.
  void SetActive(bool bActive, uint32_t value) override;
  // The click in the zone, consumed; false when not clickable or not usable
  // now.
  bool IsClicked(uint32_t slot, uint32_t zone) override;
  // The button is held down in the zone.
  bool IsBeingPressed(uint32_t slot, uint32_t zone) override;

  // ---- Transitions and sprites ------------------------------------------
  virtual void OnTransitionComplete();
  virtual void OnTransitionBegin();
  virtual void BuildBackingPanelSprites();
  virtual void SetSpritesVisibility(bool bVisible);
  virtual void BuildOverlaySprites();
  // From Shown only: a pulse out to 1.35 and back.
  virtual void DoPulseEffect();
  // `count` overlay sprites from `first`: frame, visibility, position +
  // i x step, size and opaque white.
  virtual void _BuildOverlaySprites(unsigned set, unsigned first, unsigned char frame, XVector2f& position,
                                    XVector2f& size, XVector2f& step, unsigned count, bool bVisible);
  // The nine-slice panel in sprites first to first + 8 around the position.
  virtual void _BuildBackingPanelSprites(unsigned set, unsigned first, XVector2f& position, XVector2f& size,
                                         float scale, bool bVisible);
  virtual void _SetSpritesVisibility(unsigned set, unsigned first, bool bVisible, unsigned count);
  // Sprites 0 to count - 1 of the set take the colour.
  void SetSpritesColour(unsigned set, unsigned count, XColor4ub colour);

  // Whether the button answers now: usable with the bag open, or no turn
  // logic, or the bag is not open for choosing.
  bool IsUsableNow() const;

  uint32_t GetState() const { return m_uState; }
  float GetScale() const { return m_fScale; }
  uint8_t GetFlags() const { return m_uFlags; }
  IXResourceInstance* GetNode() const { return m_pNode.Get(); }
  uint32_t GetSpriteSet() const { return m_uSpriteSet; }
  uint32_t GetElementId() const { return m_uElementId; }

 protected:
  // The slot's mouse record, or null without a HUD manager.
  static HudElementData* GetRecord(uint32_t slot);
  // Whether the replay manager plays a replay.
  static bool IsReplayPlaying();
  // Whether the event effects' letterbox is idle (the appear pop waits
  // otherwise).
  static bool IsLetterboxIdle();

  // Subclasses' uniform scale of their text instances.
  float m_fSpareFactor = 9.0f;
  uint32_t m_uState = kHidden;
  uint8_t m_uPopStage = 0;
  float m_fScale = 0.0f;
  float m_fTargetScale = 0.0f;
  uint32_t m_uAppearDelay = 0;
  float m_fScaleFactorX = 1.0f;
  float m_fScaleFactorY = 1.0f;
  uint32_t m_uSpriteSet = kNone;
  // Sprites to allocate; 0: no sprite set of the element's own.
  uint32_t m_uSpriteCount = 0;
  XVector2f m_vAnchor{0.0f, 0.0f};
  // The backing panel's inner size; also the button's hit box.
  XVector2f m_vPanelSize{0.0f, 0.0f};
  float m_fAppliedScale = 0.0f;
  uint8_t m_uOverlayFrame = kNoOverlay;
  XVector2f m_vOverlayPosition{0.0f, 0.0f};
  XVector2f m_vOverlaySize{0.0f, 0.0f};
  float m_fPanelScale = 0.3f;
  uint8_t m_uFlags = 0;
  ZymPtr<IXResourceInstance> m_pNode;
  bool m_bClickable = false;
  bool m_bSecondZone = false;
  bool m_bUsableWithBagOpen = true;
  XString m_Name;
  // The slot, learnt from the first ProcessMouseInput.
  uint32_t m_uElementId = kNone;
};
