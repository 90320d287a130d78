// Shared by the backdrop tests: a game task tree with the activity registry
// and the common game data (theme England, water level 20), the wind given
// by a stand-in for the turn logic's neighbours, the custom-draw resource,
// bitmaps of the water and lava textures built in memory, and a draw action
// that records what the surfaces dispatch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "XCtr/XActionBase.h"
#include "XMath/XVector2.h"
#include "XS/XCullSortAction.h"
#include "XS/XTriangleStripSet.h"
#include "battle/api/PracticeRangeFallback.h"
#include "game/base/ScopedGameInterface.h"
#include "game/visuals/VisualsTestSupport.h"
#include "tasks/BaseManager.h"

class CommonGameData;
class XCoord3fSet;

namespace backdroptest {

// The practice range as far as the wind goes: its wind is the test's.
class WindRange : public PracticeRangeFallback {
 public:
  bool GetPracticeRangeWind(float& wind) override {
    wind = m_fWind;
    return true;
  }
  float m_fWind = 0.0f;
};

// A draw action whose every method records the container it is given.
class RecordingAction {
 public:
  RecordingAction();
  ~RecordingAction();
  XActionBase* Get() const;
  std::vector<XContainer*> m_Dispatched;

 private:
  ZymPtr<XCullSortAction> m_pAction;
  std::vector<ZymActionMethod> m_Methods;
};

class BackdropFixture : public vistest::VisualsFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A bundle of one bitmap resource of the name, 2 x 2 pixels of one colour.
  void LoadBitmap(const char* pName);
  // The four textures the water of the theme looks up, or the two of the
  // lava.
  void LoadWaterTextures(const char* pTheme);
  void LoadLavaTextures(const char* pTheme);
  // A bundle of one sprite-set resource of the name: sprites under a font
  // mapping a white picture.
  void LoadSpriteSet(const char* pName);
  // Adds the task, initialised, under the root.
  void AddTask(TaskObject* pTask);
  // One logic step of the tree at the next game time.
  void Step();

  std::unique_ptr<CommonGameData> m_pData;
  ZymPtr<BaseManager> m_pRoot;
  WindRange m_Wind;
  std::unique_ptr<ScopedGameInterface<IPracticeRange>> m_pUseWind;
  int32_t m_nSavedPerformance = 1;
  uint32_t m_uTime = 0;
};

// The coordinates of a strip set, or an empty list.
std::vector<XCoord3f> Coords(XTriangleStripSet* pSet);
std::vector<XCoord2f> TexCoords(XTriangleStripSet* pSet);
// The edit counter of a strip set's coordinate array (it rises at every
// rebuild).
uint32_t CoordEdits(XTriangleStripSet* pSet);

}  // namespace backdroptest
