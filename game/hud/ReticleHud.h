// ReticleHud: the aiming reticle of the current creature, a HUD element. A
// sprite sits on a circle around the creature at its aim angle, in its
// team's colour; the circle has the reticle's length in the world, but on
// screen never less than the reticle's own width, so that a camera zoomed
// far out does not put the reticle on top of the creature; shown with the
// animated method it grows in over five logic steps, from 1.8 times its
// size and turned by 0.8 radians. With weapon 7
// and the scheme's patch tweak 50 on, a small "Dots" mesh stands at the aim
// origin in the world instead of the sprite.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector2.h"
#include "Xrm/IXResourceInstance.h"
#include "hud/BaseHud.h"

struct MetaSpriteSet;
class PlobTracker;
class Plob;

class ReticleHud : public BaseHud {
 public:
  // Logic steps of the grow-in.
  static constexpr uint8_t kSteps = 5;
  // The meta-sprite resource and frame of the reticle ("HUD3D", frame 0).
  static constexpr uint8_t kResource = 13;
  static constexpr uint8_t kFrame = 0;
  // The weapon that shows the mesh, and the patch tweak that allows it.
  static constexpr uint32_t kMeshWeapon = 7;
  static constexpr uint32_t kMeshPatchTweak = 50;
  static constexpr float kDegreesToRadians = 0.017453292f;
  static constexpr float kMeshScale = 5.0f;
  static constexpr float kPi = 3.14159265f;
  static constexpr XColor4ub kOpaqueWhite = {255, 255, 255, 255};

  // The creature is hidden while its invisibility bit is set and it is not
  // being drawn.
  static bool IsHiddenByInvisibility(const Plob* pPlob);
  // Whether the scheme's patch tweak 50 lets weapon 7 show the mesh.
  static bool MeshAllowedByScheme();
  // The circle's radius across and up in HUD units: the length in world
  // units times the HUD scale, grown alike on both axes until it is at
  // least the reticle's width across.
  static XVector2f CircleRadius(float length, const XVector2f& hudScale, const XVector2f& size);

  // Keeps the tracker whose class-wide tables give the creatures' HUD
  // positions and the HUD scale; no mesh until Initialize.
  explicit ReticleHud(PlobTracker* pTracker);
  ~ReticleHud() override;

  void LogicUpdate() override;
  // One meta sprite; the "Dots" mesh in its own scene, playing "Default",
  // invisible and five times its size (without the resource, logged, no
  // mesh); hidden.
  void Initialize() override;
  void CleanUp() override {}
  // Animated: grows in from the current level; immediate: full at once.
  void Show(TransitionMethodEnum method) override;
  // Hidden at once, with either method.
  void Hide(TransitionMethodEnum method) override;
  // "ReticleLength" (the circle's radius in world units) and "ReticleSize"
  // (the sprite's full size).
  void InitTweaks(ParserMan* pParser) override;
  // The sprite on its resource and frame, visible in an invisible set,
  // full size, opaque white.
  void DoneTweaks() override;

  PlobTracker* GetTracker() const { return m_pTracker; }
  uint8_t GetLevel() const { return m_uLevel; }
  uint8_t GetTargetLevel() const { return m_uTargetLevel; }
  MetaSpriteSet* GetSprites() const { return m_pSprites; }
  IXResourceInstance* GetMesh() const { return m_pMesh.Get(); }
  float GetLength() const { return m_fLength; }
  const XVector2f& GetSize() const { return m_vSize; }

 private:
  // The colour of the creature's team: by the team logic's colour index for
  // its team, or by its team number without a team logic.
  static void ApplyTeamColour(const Plob* pPlob, MetaSpriteSet* pSet);
  void SetShown(bool bSprite, bool bMesh);

  uint8_t m_uSteps = kSteps;
  uint8_t m_uTargetLevel = 0;
  uint8_t m_uLevel = 0;
  PlobTracker* m_pTracker;
  MetaSpriteSet* m_pSprites = nullptr;
  float m_fLength = 0.0f;
  XVector2f m_vSize = {0.0f, 0.0f};
  ZymPtr<IXResourceInstance> m_pMesh;
};
