// WarzoneRewardsScreen: the war-zone rewards on four pages of ten (page 0
// the versus-play rewards, pages 1 to 3 the weapon rewards), each with its
// name, a progress bar and a padlock or a tick, placed by the named nodes
// of the rewards mesh whose "Default" clip highlights the selected slot.
// Cross opens the selected reward's description in a paged pop-up.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class GridBox;
class IXResourceInstance;
class WizardBox;
class XMeshInstance;
class XTextInstance;

ZYM_DECLARE_CLASS(WarzoneRewardsScreen);

class WarzoneRewardsScreen : public BaseScreen {
  ZYM_CLASS_EX(WarzoneRewardsScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 88;
  static constexpr int32_t kNumPages = 4;
  static constexpr int32_t kSlotsPerPage = 10;
  static constexpr float kPopUpTextSize = 15.0f;

  WarzoneRewardsScreen();
  ~WarzoneRewardsScreen() override;

  // Pushes the descriptor "WarzoneRewardsScreen".
  static void ScreenStackPush();
  // The progress and the name key of the reward in the slot of the page.
  static float Progress(int32_t page, int32_t slot);
  static XString NameKey(int32_t page, int32_t slot);

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void PopulatePage();
  void OnCross();
  void OnL();
  void OnR();
  void OnLeft();
  void OnRight();
  void OnUp();
  void OnDown();
  void OnRewardNext();
  void OnRewardClose();

  int32_t GetPage() const { return m_iPage; }
  int32_t GetSelection() const { return m_iSelection; }
  XMeshInstance* GetMesh() const { return m_pMesh.Get(); }
  XMeshInstance* GetBar(int32_t slot) const { return Slot(slot) ? m_pBars[slot].Get() : nullptr; }
  IXResourceInstance* GetPadlock(int32_t slot) const { return Slot(slot) ? m_pPadlocks[slot].Get() : nullptr; }
  IXResourceInstance* GetTick(int32_t slot) const { return Slot(slot) ? m_pTicks[slot].Get() : nullptr; }
  XTextInstance* GetName(int32_t slot) const { return Slot(slot) ? m_pNames[slot].Get() : nullptr; }
  WizardBox* GetPopUp() const { return m_pPopUp.Get(); }
  const XString& GetPopUpTitle() const { return m_strPopUpTitle; }

 private:
  static bool Slot(int32_t slot) { return slot >= 0 && slot < kSlotsPerPage; }
  XVector3 NodePlace(const char* pFormat, int32_t number) const;

  ZymPtr<XMeshInstance> m_pMesh;
  ZymPtr<XTextInstance> m_pNames[kSlotsPerPage];
  ZymPtr<XMeshInstance> m_pBars[kSlotsPerPage];
  // The marks are whatever kind of resource carries their names.
  ZymPtr<IXResourceInstance> m_pPadlocks[kSlotsPerPage];
  ZymPtr<IXResourceInstance> m_pTicks[kSlotsPerPage];
  int32_t m_iPage = 0;
  int32_t m_iSelection = 0;
  XString m_strPopUpTitle;
  XString m_strPopUpText;
  ZymPtr<WizardBox> m_pPopUp;
  GridBox* m_pGrid = nullptr;
};
