// SchemeBox: the framed box in which the player views or edits one rules
// scheme of a profile: its name and the options of its pages (game,
// landscape, random objects, weapons). It edits the scheme it is given;
// only Accept stores it in the profile and saves, Delete removes it after a
// question, and leaving with changes asks first. Built-in schemes, and
// every scheme inside a lobby this player does not own, are read-only.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "widgets/WindowBox.h"

class BaseMesh;
class OptionMenuItem;
class SchemeData;
class ScrolledMenu;
class StaticText;
class SWKeyboard2;
class UserProfileData;

ZYM_DECLARE_CLASS(SchemeBox);

class SchemeBox : public WindowBox {
  ZYM_CLASS_EX(SchemeBox, XEntityClass);

 public:
  // The most schemes a profile holds.
  static constexpr uint32_t kMaxSchemes = 28;
  // Weapon ids run 0 to 49; the first 48 have names. Entry 50 of the
  // weapon array holds the two game-page tweaks.
  static constexpr uint32_t kNumWeaponIds = 50;
  static constexpr uint32_t kNumWeaponNames = 48;
  static constexpr uint32_t kTweakEntry = 50;
  static constexpr uint32_t kNumTabs = 4;

  // Stored value by option index.
  static const uint8_t uRounds[3];
  static const uint8_t uTurnTime[6];
  static const uint8_t uRoundTime[7];
  static const uint8_t uRetreatTime[3];
  static const uint8_t uPlobHealth[5];
  static const uint8_t uCrateDrops[4];
  static const uint8_t uHealthInCrates[4];
  static const uint8_t uAmmo[11];
  static const uint8_t uDelay[10];
  static const char* const kWeaponNames[kNumWeaponNames];
  static const char* const kPageTitles[kNumTabs];
  // The clips of a tab emblem coming to the front and going to the back.
  static const char* const kInAnimNames[kNumTabs];
  static const char* const kOutAnimNames[kNumTabs];

  // The selected index of every option.
  struct Options {
    uint32_t m_uRounds = 0, m_uTurnTime = 0, m_uRoundTime = 0, m_uRetreatTime = 0, m_uArtillery = 0;
    uint32_t m_uPlobHealth = 0, m_uFallDamage = 0, m_uShotgunAim = 0, m_uRopeSwings = 0, m_uPlobSelect = 0;
    uint32_t m_uSuddenDeath = 0;
    uint32_t m_uLandscapeType = 0, m_uIndestructible = 0, m_uWeaponCrates = 0, m_uUtilityCrates = 0;
    uint32_t m_uHealthCrates = 0, m_uHealthInCrates = 0;
    uint32_t m_uMagnets = 0, m_uSentryGuns = 0, m_uFires = 0, m_uMines = 0, m_uDudMines = 0, m_uOilDrums = 0;
    uint32_t m_uWeapon = 0, m_uAmmo = 0, m_uDelay = 0;
  };

  SchemeBox();
  ~SchemeBox() override;

  // A new box for the scheme of the profile, placed, titled, named and
  // added to the parent (which initialises it). Null, with a log line,
  // without a parent, a profile or a scheme.
  static ZymPtr<SchemeBox> Create(const char* pIdentifier, const XVector3& position, const char* pTitle,
                                  unsigned char layer, BaseWindow* pParent, BaseScreen* pScreen,
                                  UserProfileData* pProfile, SchemeData* pScheme);

  // Scheme to option indices, and option indices to scheme (the weapon
  // entries aside).
  static void ReadOptions(const SchemeData& scheme, Options& options);
  static void WriteOptions(const Options& options, SchemeData& scheme);

  // ---- Task and window operations ----------------------------------------
  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;
  void OnCursorOut() override {}
  // The triggers do nothing: the box stays on its page.
  void OnLeftTrigger() override {}
  void OnRightTrigger() override {}
  void Deactivate() override;
  BaseWindow* ChildWindow() const override;
  virtual void SwitchToTab(unsigned int tab);

  // ---- Callbacks ---------------------------------------------------------
  void Accept();
  void Cancel();
  void Discard();
  void Delete();
  void EditSchemeName();
  void EditCancelled();
  void SchemeNameEdited();
  void SchemeModified();
  void WeaponSelected();
  void LWeaponSelected();
  void RWeaponSelected();
  void WeaponModified();

  // Built-in schemes, and any inside a lobby of another player, are not.
  bool IsEditable() const;
  void RetrieveSchemeData();

  // ---- State -------------------------------------------------------------
  SchemeData* GetScheme() const { return m_pScheme.Get(); }
  UserProfileData* GetProfile() const { return m_pProfile.Get(); }
  ScrolledMenu* GetList() const { return m_pList.Get(); }
  const Options& GetOptions() const { return m_Options; }
  const XString& GetEditedName() const { return m_strName; }
  bool IsModified() const { return m_bModified; }
  bool IsNameFirst() const { return m_bNameFirst; }
  unsigned int GetTab() const { return m_uTab; }
  BaseMesh* GetTabMesh(unsigned int tab) const { return tab < kNumTabs ? m_pTabs[tab].Get() : nullptr; }
  SWKeyboard2* GetKeyboard() const { return m_pKeyboard.Get(); }

 private:
  void PopulateCategory();
  void PopulateGame();
  void PopulateLandscape();
  void PopulateRandom();
  void PopulateWeapon();
  void InitTab();
  void PlayTab(unsigned int tab, const char* pClip);
  void CloseKeyboard();
  void AskDiscard(bool bTranslateTitle);
  void PopScreen();
  // The shown name of a scheme: its title, translated when translatable.
  static XString ShownName(const SchemeData* pScheme);
  XString EditedNameText() const;

  ZymPtr<SchemeData> m_pScheme;
  ZymPtr<UserProfileData> m_pProfile;
  BaseScreen* m_pOwner = nullptr;
  BaseScreen* m_pKeyboardScreen = nullptr;
  XString m_strName;
  bool m_bModified = false;
  bool m_bNameFirst = false;
  unsigned int m_uTab = 0;
  ZymPtr<ScrolledMenu> m_pList;
  std::array<ZymPtr<BaseMesh>, kNumTabs> m_pTabs;
  ZymPtr<StaticText> m_pTabLeft, m_pTabRight;
  Options m_Options;
  OptionMenuItem* m_pAmmoItem = nullptr;
  OptionMenuItem* m_pDelayItem = nullptr;
  ZymPtr<SWKeyboard2> m_pKeyboard;
};
