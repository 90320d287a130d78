// TutorialWeaponsPanel: the weapons panel of the lessons. While the lesson's
// weapons-panel flag is set it lists, in the weapon panel's order, the
// weapons and utilities the lesson allows (those with ammunition in the
// scheme), moves its highlight with the move buttons of the pad the lesson
// routes to it and reports the chosen weapon id to the lesson
// (BaseTutorial::PanelSelectionMade) when the fire button is released. It
// shows one line: the highlighted weapon's name and its place in the list.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/ZymPtr.h"
#include "Xrm/IXResourceInstance.h"
#include "input/GamePad.h"
#include "tasks/BaseManager.h"

ZYM_DECLARE_CLASS(TutorialWeaponsPanel);

class TutorialWeaponsPanel : public BaseManager {
  ZYM_CLASS_EX(TutorialWeaponsPanel, XEntityClass);

 public:
  static constexpr uint32_t kMaxEntries = 50;
  static constexpr uint32_t kMoveUp = 0x08;
  static constexpr uint32_t kMoveRight = 0x10;
  static constexpr uint32_t kMoveDown = 0x20;
  static constexpr uint32_t kMoveLeft = 0x40;
  static constexpr uint32_t kShoot = 0x800;

  TutorialWeaponsPanel();
  ~TutorialWeaponsPanel() override;

  void Initialize() override;
  void CleanUp() override;
  // Follows the lesson's panel flag: the list is rebuilt when the panel
  // opens, the texts show while it is open.
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GetUpdateType() override { return 2; }

  // The pad the lesson routes to the panel while it shows.
  void TakeInput(const GamePad& pad);
  // The weapons listed now, in panel order.
  void Rebuild();
  uint32_t GetEntryCount() const { return m_uCount; }
  int32_t GetEntry(uint32_t i) const { return i < m_uCount ? m_aEntries[i] : -1; }
  uint32_t GetHighlight() const { return m_uHighlight; }
  bool IsOpen() const { return m_bOpen != 0; }

 private:
  void ShowTexts(bool bVisible);

  std::array<int32_t, kMaxEntries> m_aEntries{};
  uint32_t m_uCount = 0;
  uint32_t m_uHighlight = 0;
  uint8_t m_bOpen = 0;
  ZymPtr<IXResourceInstance> m_pChoice;
};
