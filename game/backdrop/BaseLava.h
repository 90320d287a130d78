// BaseLava: the liquid at the bottom of a lava theme's level. One node in
// front of the landscape shows an opaque body that fills up to the water
// manager's level and a thin band of gentle waves on top that do not
// follow the wind; both textures scroll slowly sideways. The geometry
// follows the level every frame. PCLava makes the shaders and draws.
//
// The wave state (noise position, phase, last graphic time) lives for the
// whole process, shared by every lava surface and apart from the water's.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "visuals/CustomDraw.h"

class XTriangleStripSet;

ZYM_DECLARE_CLASS(BaseLava);

class BaseLava : public CustomDraw {
  ZYM_CLASS_EX(BaseLava, XEntityClass);

 public:
  static constexpr uint32_t kNumSamples = 256;
  static constexpr uint32_t kBodyVertices = 528;
  static constexpr uint32_t kBandVertices = 514;
  // The node's scene (kSceneWaterFront) and user number.
  static constexpr unsigned char kSceneLava = 13;
  static constexpr uint32_t kUserId = 0;

  struct WaveState {
    float m_fNoise;
    float m_fPhase;
    float m_fLastTime;
    bool m_bTimed;
  };

  static BaseLava* c_pTheInstance;

  BaseLava();
  ~BaseLava() override;

  static WaveState& GetWaveState() { return s_Wave; }

  // Adds the node, creates the geometry and starts the scroll at 0.
  void Initialize() override;
  // Removes the node, then the custom-draw binding.
  void CleanUp() override;
  // Scrolls the textures, moves the waves and rebuilds the band and the
  // body from the current level. Returns 0.
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;

  virtual void CreateGeometry();

  void UpdateWaveHeight(float dt);
  // The band: from the level to 4 units plus the wave height above it.
  void UpdateWaveGeometry();
  // The body: from y -300 up to the level in eight rows.
  void UpdateBodyGeometry();

  // The margin the game camera keeps outside golf games.
  float GetBorder() const { return 200.0f; }

  float GetScroll() const { return m_fScroll; }
  float GetWaveHeight(uint32_t sample) const { return m_afWaveHeight[sample]; }
  float GetWaveOffset(uint32_t sample) const { return m_afWaveOffset[sample]; }
  XTriangleStripSet* GetBodySet() const { return m_pBodySet.Get(); }
  XTriangleStripSet* GetWaveSet() const { return m_pWaveSet.Get(); }
  XCustomDraw* GetNode() const { return m_pNode; }

 protected:
  ZymPtr<IXResourceInstance> m_pInstance;
  XCustomDraw* m_pNode = nullptr;
  float m_afWaveHeight[kNumSamples] = {};
  float m_afWaveOffset[kNumSamples] = {};
  ZymPtr<XTriangleStripSet> m_pBodySet;
  ZymPtr<XTriangleStripSet> m_pWaveSet;
  float m_fScroll = 0.0f;

 private:
  static WaveState s_Wave;
};
