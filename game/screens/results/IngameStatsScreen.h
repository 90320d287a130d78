// IngameStatsScreen: the teams of the match being played, strongest
// first: one row per team in its colour with its name, a small figure per
// creature (healthy, ill or dead) and its strength. Ill and dead figures
// loop their idle clip; every few seconds one figure plays it once.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class ListBox;
class TabularTextItem;
class XMeshInstance;

ZYM_DECLARE_CLASS(IngameStatsScreen);

class IngameStatsScreen : public BaseScreen {
  ZYM_CLASS_EX(IngameStatsScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 50;
  static constexpr uint32_t kMaxTeams = 4;
  static constexpr uint32_t kMaxFigures = 16;
  static constexpr uint32_t kNoAnim = 0xFFFFFFFFu;
  static constexpr float kFigureSize = 20.0f;

  static IngameStatsScreen* c_pTheInstance;

  // The rows' team order, strongest first; equal strengths keep their
  // index order.
  static void OrderTeams(const uint32_t* pStrengths, uint32_t count, uint8_t* pOrder);
  // The x offset of the k-th figure from its row's placement column.
  static float FigureOffsetX(uint32_t k);
  // The figure resource for a creature's health, and whether that figure
  // loops its idle clip (ill and dead ones do; healthy ones stand still).
  static const char* FigureFor(int32_t health);
  static bool FigureLoops(int32_t health);

  IngameStatsScreen();
  ~IngameStatsScreen() override;

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t time) override;
  void CleanUp() override;

  void Continue();
  void PopulateStats();
  void UpdateStats();

  // ---- Queries ------------------------------------------------------------
  uint32_t GetTeamCount() const { return m_uTeamCount; }
  uint8_t GetTeamOrder(uint32_t row) const { return row < kMaxTeams ? m_TeamOrder[row] : 0; }
  XMeshInstance* GetFigure(uint32_t i) const { return i < kMaxFigures ? m_pFigures[i].Get() : nullptr; }
  uint32_t GetFigureAnim(uint32_t i) const { return i < kMaxFigures ? m_uAnims[i] : kNoAnim; }
  const char* GetFigureResource(uint32_t i) const { return i < kMaxFigures ? m_pFigureNames[i] : nullptr; }
  TabularTextItem* GetRow(uint32_t row) const { return row < kMaxTeams ? m_pRows[row].Get() : nullptr; }
  static uint8_t GetPlacementColumn() { return s_uPlobPlacementColumn; }

 private:
  void ReleaseFigures();

  ZymPtr<XMeshInstance> m_pFigures[kMaxFigures];
  uint32_t m_uAnims[kMaxFigures];
  const char* m_pFigureNames[kMaxFigures] = {};
  uint32_t m_uAnimatedFigure = 0;
  uint8_t m_TeamOrder[kMaxTeams] = {};
  uint8_t m_uTeamCount = 0;
  ListBox* m_pListBox = nullptr;
  ZymPtr<TabularTextItem> m_pRows[kMaxTeams];
  static uint8_t s_uTeamNameColumn;
  static uint8_t s_uPlobPlacementColumn;
  static uint8_t s_uTeamStrengthColumn;
};
