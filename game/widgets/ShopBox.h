// ShopBox: the older front end's shop panel. A framed box listing the items
// for sale in one of six categories (a ShopRow each), with the player's
// credits, six category tab meshes with their arrows and labels, a purchase
// confirmed through the alert "shop", and an introduction shown once per
// profile. A layout file's "ShopBox" block makes it; purchases take credits
// from the current profile and unlock the item there.
#pragma once

#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextInstance.h"
#include "widgets/WindowBox.h"

class BaseMesh;
class ScrolledMenu;
class StaticText;
class WizardBox;
namespace Shop {
struct ShopItem;
}

ZYM_DECLARE_CLASS(ShopBox);

class ShopBox : public WindowBox {
  ZYM_CLASS_EX(ShopBox, XEntityClass);

 public:
  static constexpr uint32_t kNumTabs = 6;
  static constexpr uint32_t kNoUnlock = 0xFFFFFFFFu;
  // The alert the purchase is confirmed through.
  static constexpr const char* kAlert = "shop";
  // Front-end sounds: refused, bought, tab changed.
  static constexpr uint32_t kRefusedSound = 9;
  static constexpr uint32_t kBoughtSound = 10;
  static constexpr uint32_t kTabSound = 8;
  // The hats' unlock ids: each hat bought unlocks the id above it too.
  static constexpr uint32_t kFirstHatUnlock = 10;
  static constexpr uint32_t kLastHatUnlock = 125;
  // Steps the tab arrows stay pressed.
  static constexpr int32_t kArrowSteps = 5;
  // Shop-box steps since start-up, counted while the introduction waits; it
  // starts once the count is above kIntroDelay.
  static uint32_t s_uDelayCount;
  static constexpr uint32_t kIntroDelay = 8;

  // One category: its tab text, its catalogue and how many of the
  // catalogue's entries it reads, and how many rows of icons it makes.
  struct Category {
    const char* pTabText;
    const Shop::ShopItem* pItems;
    uint32_t itemCount;
    uint32_t iconRows;
  };
  static const Category kCategories[kNumTabs];
  // The six tab meshes' places.
  static const XVector3 g_vShopMeshPos[kNumTabs];
  static constexpr XVector3 g_vTabLeftPos = {-140.0f, 55.0f, 0.0f};
  static constexpr XVector3 g_vTabRightPos = {140.0f, 55.0f, 0.0f};

  ShopBox();
  ~ShopBox() override;

  // A box made by class, placed, titled, named, sized, its screen recorded
  // and the screen's first layer its own, added to the parent (which
  // initialises it). Null, logged, when the class cannot make one.
  static ZymPtr<ShopBox> Create(const char* pIdentifier, const XVector3& position, const char* pTitleKey,
                                const XVector2f& size, BaseWindow* pParent, BaseScreen* pScreen);

  // ---- Task and window operations ----------------------------------------
  // The window box's update, the introduction's start, the alert's answer,
  // the credits' and list's places and the arrows' timer; 16.
  int32_t LogicUpdate(uint32_t time) override;
  // Tabs, arrows and labels, the list, the item icons, the credits, then
  // the first category's rows.
  void Initialize() override;
  void CleanUp() override;
  // The box queues none of these, and none switches the tab.
  void OnCursorOut() override {}
  void OnLeft() override {}
  void OnRight() override {}
  void OnLeftTrigger() override {}
  void OnRightTrigger() override {}
  void Deactivate() override;
  // The list's child window: the cursor goes into the list.
  BaseWindow* ChildWindow() const override;

  // ---- Added operations --------------------------------------------------
  // The current tab's mesh turns away, the tab changes, the list is filled
  // again, sound 8, the new tab's mesh turns to the front, the right arrow
  // pressed.
  virtual void SwitchToTab(unsigned int tab);

  // A row's Cross or left button: refused with sound 9 when the item is
  // owned or dearer than the credits, else kept pending and confirmed
  // through the alert.
  void PurchaseItem(uint32_t unlockId, uint32_t price);
  // Takes the pending price from the profile and, when paid, unlocks the
  // item (a hat the id above too), shows the new credits, sound 10, and
  // fills the list again.
  void PurchaseItemConfirmed();
  // Fills the list with the current tab's rows.
  void PopulateCategory();
  // The introduction: its first page, the next one, and closing it.
  void OnShopIntro();
  void OnShopIntroNext();
  void OnShopIntroClose();

  // ---- State -------------------------------------------------------------
  uint32_t GetCurrentTab() const { return m_uCurrentTab; }
  uint32_t GetPreviousTab() const { return m_uPreviousTab; }
  uint32_t GetCredits() const { return m_uCredits; }
  uint32_t GetPendingUnlock() const { return m_uPendingUnlock; }
  uint32_t GetPendingPrice() const { return m_uPendingPrice; }
  uint32_t GetRowCount() const { return m_uRowCount; }
  int32_t GetArrowTimer() const { return m_iArrowTimer; }
  ScrolledMenu* GetList() const { return m_pList.Get(); }
  BaseMesh* GetTabMesh(uint32_t tab) const { return tab < kNumTabs ? m_pTabMeshes[tab].Get() : nullptr; }
  XTextInstance* GetCreditsText() const { return m_pCreditsText.Get(); }
  XSpriteSetInstance* GetItemIcons() const { return m_pItemIcons.Get(); }
  XSpriteSetInstance* GetCreditsIcon() const { return m_pCreditsIcon.Get(); }
  XSpriteSetInstance* GetTabArrows() const { return m_pTabArrows.Get(); }
  WizardBox* GetIntroBox() const { return m_pIntroBox.Get(); }
  const XString& GetIntroText() const { return m_strIntroText; }

 private:
  void InitTab();
  void InitCredits();
  void UpdateReusables();
  void UpdateList();
  void UpdateTabArrows(bool bLeftPressed, bool bRightPressed);
  void UpdateCreditsText();
  // Plays the clip once from its start at speed 1 on the tab's mesh.
  void PlayTab(uint32_t tab, const char* pClip);
  // A sprite set of the name in the scene, hung on the box's graphic; null,
  // logged, when it cannot be made.
  ZymPtr<XSpriteSetInstance> MakeSprites(const char* pName, unsigned char scene);
  void HandleAlert();

  uint32_t m_uCurrentTab = 0;
  uint32_t m_uPreviousTab = kNumTabs;
  uint32_t m_uCredits = 0;
  ZymPtr<BaseMesh> m_pTabMeshes[kNumTabs];
  ZymPtr<XTextInstance> m_pCreditsText;
  ZymPtr<ScrolledMenu> m_pList;
  ZymPtr<XSpriteSetInstance> m_pItemIcons;
  ZymPtr<XSpriteSetInstance> m_pCreditsIcon;
  ZymPtr<XSpriteSetInstance> m_pTabArrows;
  StaticText* m_pTabLabels[2] = {nullptr, nullptr};
  uint32_t m_uPendingUnlock = kNoUnlock;
  uint32_t m_uPendingPrice = 0;
  uint32_t m_uRowCount = 0;
  XString m_strIntroText;
  ZymPtr<WizardBox> m_pIntroBox;
  int32_t m_iArrowTimer = -1;
  // The screen that was active when the box was set up.
  BaseScreen* m_pActiveScreen = nullptr;
};
