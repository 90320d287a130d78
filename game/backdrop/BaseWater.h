// BaseWater: the band of animated water along the bottom of the level. It
// computes the waves of five layers, driven by a current that follows the
// wind, and builds the geometry of a tall body and of the wave strips from
// the water manager's level. Its nodes draw in two scene layers: behind
// the landscape (the body and the back strips) and in front of everything
// (three strips). PCWater makes the shaders and sets and draws them.
//
// The wave state (current, noise position, two phases, the last graphic
// time) lives for the whole process and is shared by every water surface,
// so a new surface carries on where the last one stopped.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "visuals/CustomDraw.h"

class XTriangleStripSet;

ZYM_DECLARE_CLASS(BaseWater);

class BaseWater : public CustomDraw {
  ZYM_CLASS_EX(BaseWater, XEntityClass);

 public:
  static constexpr uint32_t kNumLayers = 5;
  static constexpr uint32_t kNumSamples = 256;
  static constexpr uint32_t kBodyVertices = 144;
  static constexpr uint32_t kStripVertices = 514;
  static constexpr uint32_t kNumFrontStrips = 3;
  // The scene layers of the two nodes and their user numbers.
  static constexpr unsigned char kSceneWaterFront = 13;
  static constexpr unsigned char kSceneWaterBack = 4;
  static constexpr uint32_t kFrontUserId = 0;
  static constexpr uint32_t kBackUserId = 1;

  // The process-wide wave state.
  struct WaveState {
    float m_fCurrentSpeed;
    float m_fNoise;
    float m_fPhase1;
    float m_fPhase2;
    float m_fLastTime;
    bool m_bTimed;
  };

  static BaseWater* c_pTheInstance;

  BaseWater();
  ~BaseWater() override;

  // Value noise of the lattice hash with a cosine weight, for q >= 0;
  // shared with the lava.
  static float Noise(float q);
  static WaveState& GetWaveState() { return s_Wave; }

  // Adds the front and back nodes and creates the geometry.
  void Initialize() override;
  // Removes both nodes, then the custom-draw binding.
  void CleanUp() override;
  // The wave step: the heights from the time since the last frame, then the
  // strips. Returns 0.
  int32_t GraphicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override;
  // The body again from the restored level.
  void PostRestoreSnapshot() override;
  // The front node draws the front pass, any other the back pass.
  void Draw(XActionBase* pAction, XCustomDraw* pNode) override;

  // Rebuilds the body strip from the current level (the manager calls it
  // whenever the level changes).
  virtual void UpdateBodyGeometry();
  virtual void UpdateGodrayGeometry(float dt);
  virtual void RenderWaterFront(XActionBase* pAction);
  virtual void RenderWaterBack(XActionBase* pAction);
  virtual void CreateGeometry();
  // Rebuilds the strips of layers 2 to 4.
  virtual void UpdateWaveGeometry();

  // Steps the current once and computes the heights and offsets of layer 0
  // for dt seconds, then rotates them into layers 1 to 4.
  void UpdateWaveHeight(float dt);
  // Rebuilds one wave strip: A and D lift it, b shifts the height samples
  // it reads, layer picks the layer.
  void UpdateWaveGeometry(XTriangleStripSet* pSet, float a, uint32_t b, uint32_t layer, float d);
  // Rebuilds a body strip whose top lies e above the level.
  void UpdateBodyGeometry(XTriangleStripSet* pSet, float e);

  // The margin the game camera keeps outside golf games.
  float GetBorder() const { return 200.0f; }

  float GetWaveHeight(uint32_t layer, uint32_t sample) const { return m_afWaveHeight[layer][sample]; }
  float GetWaveOffset(uint32_t layer, uint32_t sample) const { return m_afWaveOffset[layer][sample]; }
  XTriangleStripSet* GetBodySet() const { return m_pBodySet.Get(); }
  XTriangleStripSet* GetWaveSet(uint32_t i) const { return i < kNumFrontStrips ? m_apWaveSet[i].Get() : nullptr; }
  XCustomDraw* GetFrontNode() const { return m_pFrontNode; }
  XCustomDraw* GetBackNode() const { return m_pBackNode; }

 protected:
  ZymPtr<IXResourceInstance> m_pFrontInstance;
  ZymPtr<IXResourceInstance> m_pBackInstance;
  XCustomDraw* m_pFrontNode = nullptr;
  XCustomDraw* m_pBackNode = nullptr;
  float m_afWaveHeight[kNumLayers][kNumSamples] = {};
  float m_afWaveOffset[kNumLayers][kNumSamples] = {};
  ZymPtr<XTriangleStripSet> m_pBodySet;
  ZymPtr<XTriangleStripSet> m_apWaveSet[kNumFrontStrips];

 private:
  static WaveState s_Wave;
};
