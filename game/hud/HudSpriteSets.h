// HudSpriteSets: the sprite resources the HUD manager prepares for its
// elements. Three kinds: a registry of up to 17 sprite-set instances of the
// named HUD sheets with fixed frame tables (the golf HUD elements build
// their panels and score texts in them); the HUD's meta-sprite resources,
// registered with MetaSpriteMan by number; and the two pause-menu bars, two
// meta sprites placed just outside the HUD's normal view, where the HUD
// camera looks while the pause menu is open. The manager holds one and
// forwards its AllocHUDSprites, EditHUDSprites and UpdatePauseMenuGraphics.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XVector4.h"
#include "Xrm/XSpriteSetInstance.h"
#include "hud/MetaSpriteSet.h"

class HudSpriteSets {
 public:
  // The sheet of a registry set.
  enum HUDSpriteSetType : uint32_t {
    kHUDSpriteSet_RuvaHud1 = 0,       // "RuvaHud1", 24 frames of table A
    kHUDSpriteSet_RuvaScoreText = 2,  // "RuvaScoreText", 7 frames of table B
  };

  static constexpr uint32_t kMaxSets = 17;
  // The registry index that stands for no set.
  static constexpr uint32_t kNoSet = 0xFFFFFFFFu;
  // Registry sheets are laid out on 256 x 512 texels.
  static constexpr float kSheetWidth = 256.0f;
  static constexpr float kSheetHeight = 512.0f;
  // The HUD's design height and the offset the pause menu moves the HUD
  // camera by (the application's values).
  static constexpr float kfDesiredHudHeight = 272.0f;
  static constexpr float kfHideHudOffset = 5000.0f;
  // The scene of the HUD's meta-sprite resources.
  static constexpr int kMetaScene = 18;
  // The resource and frame of the pause bars.
  static constexpr int kPauseBarResource = 13;
  static constexpr uint8_t kPauseBarFrame = 13;

  // Frame rectangles in texels, origin at the sheet's top-left corner:
  // x, y, width, height.
  static constexpr uint32_t kNumFramesA = 24;
  static constexpr uint32_t kNumFramesB = 7;
  static const uint16_t kFrameTableA[kNumFramesA][4];
  static const uint16_t kFrameTableB[kNumFramesB][4];
  // Meta-sprite frame tables in 1/512 of the sheet: u, v (from the bottom
  // edge), width, height. C is "HUD3D", D the "FEgfx" sheets.
  static constexpr uint32_t kNumFramesC = 14;
  static constexpr uint32_t kNumFramesD = 32;
  static const float kFrameTableC[kNumFramesC][4];
  static const float kFrameTableD[kNumFramesD][4];

  HudSpriteSets() = default;
  ~HudSpriteSets() { ReleaseAll(); }
  HudSpriteSets(const HudSpriteSets&) = delete;
  HudSpriteSets& operator=(const HudSpriteSets&) = delete;

  // ---- Registry --------------------------------------------------------
  // A new set of `count` sprites of the type's sheet in the scene, at the
  // origin, shown or not, with the type's frame table; returns its index
  // (0 for the first of a game, then 1, ...). When the sheet gives no
  // instance the index is still used and its entry stays empty. kNoSet,
  // with a log line and nothing used, for an unknown type or when all 17
  // entries are in use.
  uint32_t AllocHUDSprites(uint32_t count, HUDSpriteSetType type, uint8_t scene, bool visible);
  // The set at the index; null for kNoSet, an index not in use or an empty
  // entry.
  XSpriteSetInstance* EditHUDSprites(uint32_t index) const;
  uint32_t GetNumInUse() const { return m_uNumInUse; }
  // Releases every set; the number in use goes back to 0.
  void ReleaseAll();

  // ---- Meta-sprite resources --------------------------------------------
  // Registers the HUD's meta-sprite resource of that number with
  // MetaSpriteMan, in scene 18, in the form the HUD uses: "Dot" grids (0,
  // 1), "WeaponIcons3HD" (4), "HUD3D" with table C (13), "TeamPanel" (15),
  // the "FEgfx" sheets with table D (17 to 23) and the "WPHighlight" sheets
  // (24 to 26). False, with a log line, for any other number (6, 7 and 9
  // take a decoration sprite set made elsewhere: MetaSpriteMan::SetResource
  // with the set) or when the sheet gives no instance.
  static bool RegisterMetaResource(int resource);

  // ---- Pause bars -------------------------------------------------------
  // Allocates the bars' meta-sprite set of two, makes the set and both
  // sprites visible with resource 13, frame 13 and opaque white, asks for a
  // recount and places them. False when the batcher has no room.
  bool SetUpPauseBars();
  // Places the bars over the top and bottom of the screen, 5000 HUD units
  // to the right of the HUD's centre, from the HUD projection; nothing
  // without the bars or without a projection.
  void UpdatePauseMenuGraphics();
  MetaSpriteSet* GetPauseBars() const { return m_pPauseBars; }

 private:
  ZymPtr<XSpriteSetInstance> m_Sets[kMaxSets];
  uint32_t m_uNumInUse = 0;
  MetaSpriteSet* m_pPauseBars = nullptr;
};
