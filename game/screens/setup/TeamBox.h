// TeamBox: the framed window in which the player edits one team of a
// profile, on three tabs: set-up (speech bank, human or computer control
// with its personality, fort), appearance (hat, skin, gravestone, victory
// dance, flag, title, HUD, particle) and names (the team and its four
// creatures). Options built from the shop catalogues offer only what the
// team may use. The box edits copies of the team and the profile; only
// Accept (insert and save) and a confirmed delete reach the profile store.
// Leaving asks first. The appearance tab shows the creature dressed and
// dancing, or the team's gravestone. The tab's rows scroll in one list;
// "Delete" and "Save and exit" stand in a list of their own at the box's
// foot, always in sight. The tab arrows above the rows take the cursor too
// (Up from the first row), and Return on one switches the tab.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "profile/Shop.h"
#include "widgets/WindowBox.h"

class BaseMenuItem;
class IXResourceInstance;
class BaseMesh;
class ScrolledMenu;
class SpriteGeneric;
class StaticText;
class SWKeyboard2;
class TeamData;
class UserProfileData;
class XTextInstance;

ZYM_DECLARE_CLASS(TeamBox);

class TeamBox : public WindowBox {
  ZYM_CLASS_EX(TeamBox, XEntityClass);

 public:
  // The value table: one index per option.
  enum Value : uint32_t {
    kValue_Speech,
    kValue_Control,
    kValue_Personality,
    kValue_Fort,
    kValue_Hat,
    kValue_Skin,
    kValue_Gravestone,
    kValue_Dance,
    kValue_Title,
    kValue_Hud,
    kValue_Particle,
    kNumValues
  };
  // The rows kept to be enabled or disabled.
  enum Item : uint32_t {
    kItem_Speech,
    kItem_Control,
    kItem_Personality,
    kItem_Fort,
    kItem_Hat,
    kItem_Skin,
    kItem_Gravestone,
    kItem_Dance,
    kItem_Flag,
    kItem_Title,
    kItem_Hud,
    kItem_Particle,
    kNumItems
  };
  enum Tab : uint32_t { kTab_Setup = 0, kTab_Appearance = 1, kTab_Names = 2, kNumTabs = 3 };
  // The tab value that lets the team choose the opening tab.
  static constexpr uint8_t kTeamDecides = 4;
  static constexpr uint32_t kNumPlobs = 4;
  static constexpr uint32_t kNumPersonalities = 7;
  static constexpr uint32_t kTitleIdBase = 296;
  static constexpr uint32_t kNumTitles = 40;
  // Unlocking it makes every stored team a grand master's.
  static constexpr uint32_t kGrandMasterUnlock = 85;
  static constexpr float kTeamNameWidth = 175.0f;
  static constexpr float kPlobNameWidth = 150.0f;
  // Shown dance and gravestone while nothing is shown.
  static constexpr uint8_t kNoDance = 254;
  static constexpr uint8_t kNoGravestone = 255;
  static constexpr uint8_t kRandomDance = 255;
  static const XVector3 kShopListOffset;
  static const XVector3 kSetupListOffset;
  static const XVector3 kAppearanceListOffset;
  static const XVector3 kCommonListOffset;
  static const XVector3 kPlobPreviewOffset;
  static const XVector3 kFortThumbOffset;
  static const char* const kToolTipKeys[kNumTabs];
  static const char* const kBackClips[kNumTabs];
  static const char* const kFrontClips[kNumTabs];

  // The live box, or null.
  static TeamBox* c_pTheInstance;
  // The tab the next box opens on; kTeamDecides lets the team choose.
  static uint8_t c_uInitialCat;
  // Set by the constructor, cleared by the first update.
  static uint8_t bFirstLogicUpdate;
  // The item added last by CreateTextOptionFromShop.
  static BaseMenuItem* pItem;
  // The random dance's single option is bound here.
  static uint32_t uDefaultTeamsVictoryDanceIndexShouldAlwaysBeZero;

  TeamBox();
  ~TeamBox() override;

  // A new box for the team of the profile, placed, titled, named and added
  // to the parent (which initialises it). Null, with a log line, without a
  // parent, a profile or a team.
  static ZymPtr<TeamBox> Create(const char* pIdentifier, const XVector3& position, const char* pTitle,
                                unsigned char layer, BaseWindow* pParent, BaseScreen* pScreen,
                                UserProfileData* pProfile, TeamData* pTeam);
  // Removes leading and trailing blanks (0x20 only) in place.
  static void Trim(XString& text);
  // Whether the catalogue entry is offered to the team at the time.
  static bool IsOffered(const Shop::ShopItem& item, uint32_t time, const TeamData* pTeam);

  // ---- Task and window operations ----------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  void OnCursorOut() override {}
  void OnLeftTrigger() override;
  void OnRightTrigger() override;
  void Deactivate() override;
  BaseWindow* ChildWindow() const override;
  virtual void SwitchToTab(unsigned int tab);

  // ---- Callbacks ---------------------------------------------------------
  void SetToolTipText(unsigned int tab);
  void Accept();
  void Discard();
  void Delete();
  void OnEditFlag();
  void TeamModified();
  void EditTeamName();
  void EditPlobName(unsigned int row);
  void TeamNameEdited();
  void PlobNameEdited();
  void EditCancelled();
  void RandomizePlobName(unsigned int row);
  // True when the name may be used; a duplicate shows "dtn".
  bool CheckTeamName(XString name);
  void PreviewPlob();
  void PreviewGravestone();
  void UpdatePreview();

  // ---- Building ----------------------------------------------------------
  BaseMenuItem* CreateTextOptionFromShop(uint32_t& value, const char* pLabel, uint32_t category,
                                         const Shop::ShopItem* pItems, uint32_t count);
  void PopulateCategory();

  // ---- State -------------------------------------------------------------
  TeamData* GetTeam() const { return m_pTeam.Get(); }
  UserProfileData* GetProfile() const { return m_pProfile.Get(); }
  ScrolledMenu* GetList() const { return m_pList.Get(); }
  // "Delete" and "Save and exit".
  ScrolledMenu* GetCommonList() const { return m_pCommonList.Get(); }
  StaticText* GetTabArrow(bool bRight) const { return bRight ? m_pTabRight : m_pTabLeft; }
  uint32_t GetValue(Value v) const { return m_aValues[v]; }
  BaseMenuItem* GetItem(Item i) const { return m_aItems[i]; }
  unsigned int GetTab() const { return m_uTab; }
  bool IsModified() const { return m_bModified; }
  bool IsEditNameOnStart() const { return m_bEditNameOnStart; }
  SWKeyboard2* GetKeyboard() const { return m_pKeyboard.Get(); }
  uint8_t GetShownDance() const { return m_nShownDance; }
  uint8_t GetShownGravestone() const { return m_nShownGravestone; }
  uint8_t GetPreviewMode() const { return m_nPreviewMode; }
  BaseMesh* GetPreviewPlob() const { return m_pPreviewPlob.Get(); }
  BaseMesh* GetPreviewGravestone() const { return m_pPreviewGravestone.Get(); }
  // The shop items' graphic, hung on the box's own from Initialize to
  // CleanUp.
  IXResourceInstance* GetShopItems() const { return m_pShopItems.Get(); }
  const XString& GetToolTip() const { return m_strToolTip; }
  // The team's name as shown: the title, translated when translatable.
  static XString DisplayName(const TeamData* pTeam);

 private:
  void PopulateSetup();
  void PopulateAppearance();
  void PopulateNames();
  void InitTab();
  // The "ShopItems" instance in the box's layer, appended to the box's
  // graphic.
  void InitReusables();
  void InitPreview();
  void CleanupTab();
  void CleanupPreview();
  void CloseKeyboard();
  void OpenKeyboard(const char* pTitleKey, void (TeamBox::*pAccept)(), float width, const char* pText);
  void PopScreen();
  // Gives the menu the cursor on its first row from its cursor on that is
  // enabled and navigable; false, and nothing changes, when no row is.
  bool GiveCursorTo(ScrolledMenu* pMenu);
  void CursorToList();
  void CursorToCommonList();
  void CursorUpFromCommonList();
  // The tab arrows by keys: the cursor onto one, and its Return, which
  // switches the tab and leaves the cursor on the arrow.
  void CursorToTabArrow(bool bRight);
  void SwitchByArrow(bool bRight);
  // Lights the box of the names' row that holds the cursor, and only its.
  void LightCursorRow();
  // Makes a mesh in the box's layer, attached to the box's graphic and
  // animated as the box's child task; null when it cannot be made.
  ZymPtr<BaseMesh> MakeMesh(const char* pName);
  void FreeMesh(ZymPtr<BaseMesh>& pMesh);
  void PlayOnce(BaseMesh* pMesh, const char* pClip, bool bLoop);
  bool IsWizardRunning() const;

  uint8_t m_bEditNameOnStart = 0;
  uint8_t m_nShownDance = kNoDance;
  uint8_t m_nShownGravestone = kNoGravestone;
  uint8_t m_nPreviewMode = 0;
  ZymPtr<TeamData> m_pTeam;
  ZymPtr<UserProfileData> m_pProfile;
  ZymPtr<SpriteGeneric> m_pPreviewFrame;
  ZymPtr<SpriteGeneric> m_pFortThumb;
  XString m_strToolTip;
  ZymPtr<XTextInstance> m_pToolTip;
  std::array<uint32_t, kNumValues> m_aValues{};
  std::array<BaseMenuItem*, kNumItems> m_aItems{};
  ZymPtr<SWKeyboard2> m_pKeyboard;
  BaseScreen* m_pKeyboardScreen = nullptr;
  BaseScreen* m_pOwner = nullptr;
  bool m_bModified = false;
  unsigned int m_uTab = 0;
  std::array<ZymPtr<BaseMesh>, kNumTabs> m_pTabMeshes;
  ZymPtr<ScrolledMenu> m_pList;
  ZymPtr<ScrolledMenu> m_pCommonList;
  ZymPtr<BaseMesh> m_pPreviewPlob;
  ZymPtr<BaseMesh> m_pPreviewGravestone;
  ZymPtr<IXResourceInstance> m_pShopItems;
  unsigned int m_uEditedPlob = 0;
  StaticText* m_pTabLeft = nullptr;
  StaticText* m_pTabRight = nullptr;
  float m_fListWidth = 0.0f;
  XVector3 m_vListOffset{0.0f, 0.0f, 0.0f};
};
