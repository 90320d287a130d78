// NewLandscapeScreen: the screen on which the player who hosts a match (or
// the single local player) chooses the landscape before play: the theme, a
// new random landscape and its mask shape, one of six unlockable landscapes
// or of ten rope-race courses, a landscape file to load or save, the water
// level and the numbers of oil barrels, mines and placed objects. Start
// ends the choice. The preview task (LandscapeScreenWrapper) owns the
// preview, the seed, the mask and the theme and pushes this screen; the
// screen talks to it through its class-wide instance pointer, and to the
// landscape transfer through the transfer's class-wide data. While open it
// holds one count of the match lock.
#pragma once

#include <array>
#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class GridMenu;
class IXResourceInstance;
class LandRefData;
class ListBox;
class SchemeData;
class XSpriteSetInstance;
class XTextInstance;
class LandscapeScreenWrapper;
class FileSelectionWindow;
class FileSaveWindow;

ZYM_DECLARE_CLASS(NewLandscapeScreen);

class NewLandscapeScreen : public BaseScreen {
  ZYM_CLASS_EX(NewLandscapeScreen, XEntityClass);

 public:
  enum eButtons : uint32_t {
    kTheme = 0,
    kGenerate = 1,
    kMask = 2,
    kSelect = 3,
    kLoad = 4,
    kSave = 5,
    kStart = 6,
    kExit = 7,
    kNumButtons = 8,
  };
  enum eButtonsAux : uint32_t {
    kWaterUp = 0,
    kWaterDown = 1,
    kBarrels = 2,
    kMines = 3,
    kObjects = 4,
    kNumAuxButtons = 5,
  };
  static constexpr uint32_t kNumToolTips = uint32_t(kNumButtons) + uint32_t(kNumAuxButtons);
  static constexpr int32_t kLayoutFileIndex = 43;
  static constexpr uint32_t kNumThemes = 17;
  static constexpr uint32_t kNumRaces = 10;
  static constexpr uint32_t kNumUnlocks = 6;
  static constexpr uint32_t kFirstUnlockId = 203;
  static constexpr uint32_t kNever = 0xFFFFFFFFu;
  static constexpr float kMaxWater = 200.0f;
  static constexpr float kWaterStep = 5.0f;
  static constexpr float kStartWater = 25.0f;
  static constexpr uint8_t kStartMines = 5;
  static constexpr uint8_t kStartBarrels = 4;
  static constexpr uint8_t kStartObjects = 10;
  static constexpr uint32_t kMaskFrame = 12;
  static constexpr const char* kPopupWin = "Popdepopople";

  static const std::array<uint8_t, kNumThemes> kFrameNo;
  static const std::array<bool, kNumThemes> bThemeOk;
  static const std::array<uint8_t, kNumRaces> g_uRopeRaceFannyOrder;
  static const std::array<uint8_t, 4> kBarrelCycle;
  static const std::array<uint8_t, 4> kMineCycle;
  static const std::array<uint8_t, 4> kObjectCycle;
  static const std::array<const char*, kNumToolTips> kToolTipKeys;

  // The screen's working landscape reference (the current one while the
  // screen is open); null while closed.
  static ZymPtr<LandRefData> c_pLandRef;
  static bool c_bIsUsingCustomLandscape;
  static bool c_bChangingNumObjects;
  // When a networked host starts by itself (ZymGetSystemTime); never by
  // default.
  static uint32_t g_auto_complete;

  NewLandscapeScreen();
  ~NewLandscapeScreen() override;

  // Pushes "NewLandscape"; only the preview task calls it.
  static void ScreenStackPush();
  // Makes c_pLandRef the current landscape reference; c_pLandRef is then
  // the current record itself (the common data keeps a copy).
  static void MakeLandRefCurrent();

  // ---- Pure steps (the button cycles) ----------------------------------
  // The next theme the Theme button offers after this one.
  static uint8_t NextTheme(uint8_t theme);
  // The next mask: 0 after 5, and after 4 while theme 9 is current.
  static uint8_t NextMask(uint8_t mask, uint32_t currentTheme);
  static float RaiseWater(float level);
  static float LowerWater(float level);
  // One press of a count button: the counter steps and wraps after 3; the
  // value of the cycle.
  static uint8_t StepCount(uint32_t& counter, const std::array<uint8_t, 4>& cycle);

  // ---- Task operations -------------------------------------------------
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // ---- Buttons ---------------------------------------------------------
  void IncrementTheme();
  void GenerateLandscape();
  void SetMask();
  void FileSelect();
  void PopulateLoadLandscapes();
  void PopulateSaveLandscape();
  void StartGame();
  void Exit();
  void IncreaseWaterLevel();
  void DecreaseWaterLevel();
  void ToggleBarrels();
  void ToggleMines();
  void TogglePlacedObjects();
  void SelectedFile();
  void SetToolTipText(uint32_t button);
  void SetToolTipTextAux(uint32_t button);
  void RandomLandAuxButtons(bool bEnable);
  void PopulateUnlockedLandscapes();
  void LoadLandscape(const XString& name);

  // Writes the present landscape (with the water level set here) as the
  // landscape file of the name, "<name>.lds" in the user folder; false
  // (logged, nothing written) for a refused name or a landscape that has no
  // blob (a level file).
  bool SaveLandscape(const char* pName);

  // The file windows' answers: a chosen file is loaded, an accepted name
  // saved; every closing forgets both windows and takes the focus away.
  static void LandscapeSelectedCallback(BaseScreen* pScreen, const char* pName);
  static void LandscapeSavedCallback(BaseScreen* pScreen, const char* pName);
  static void LandscapeCancelledCallback(BaseScreen* pScreen);

  // ---- State -----------------------------------------------------------
  GridMenu* GetTools() const { return m_pTools; }
  GridMenu* GetAuxTools() const { return m_pAuxTools; }
  ListBox* GetFileList() const { return m_pFileList; }
  SchemeData* GetScheme() const { return m_pScheme.Get(); }
  float GetWaterLevel() const { return m_fWaterLevel; }
  bool IsSendingLandscape() const { return m_bSendingLandscape; }
  bool IsAutoStart() const { return m_bAutoStart; }
  bool IsFirstRound() const { return m_bFirstRound; }
  bool IsButtonEnabled(uint32_t button) const;
  bool IsAuxButtonEnabled(uint32_t button) const;
  uint32_t GetButtonFrame(uint32_t button) const;
  const char* GetToolTipKey(uint32_t i) const { return i < m_ToolTipKeys.size() ? m_ToolTipKeys[i] : nullptr; }
  bool IsFileDialogOpen() const { return m_pSelectWindow || m_pSaveWindow; }
  FileSelectionWindow* GetSelectWindow() const { return m_pSelectWindow; }
  FileSaveWindow* GetSaveWindow() const { return m_pSaveWindow; }

 private:
  void PopulateToolBar();
  void EnableButton(uint32_t button, bool bEnable);
  void EnableAuxButton(uint32_t button, bool bEnable);
  void SetButtonFrame(uint32_t button, uint32_t frame);
  void ShowCounts(bool bShow);
  void UpdateCounts();
  void ShowHighlight(bool bMain, bool bVisible);
  bool IsRopeRace() const;
  bool IsPracticeRange() const;
  bool IsRankedForced() const;
  // A text or sprite instance of the named resource in the scene; null
  // (logged) when missing.
  ZymPtr<IXResourceInstance> MakeInstance(const char* pName, uint8_t scene);

  std::array<const char*, kNumToolTips> m_ToolTipKeys{};
  ZymPtr<XSpriteSetInstance> m_pHighlight;
  ZymPtr<XSpriteSetInstance> m_pHighlightAux;
  ZymPtr<XSpriteSetInstance> m_pIcons;
  ZymPtr<XSpriteSetInstance> m_pIconsAux;
  ZymPtr<IXResourceInstance> m_pToolTipPanel;
  ZymPtr<IXResourceInstance> m_pToolTipText;
  std::array<ZymPtr<IXResourceInstance>, 3> m_pCountTexts;
  ListBox* m_pFileList = nullptr;
  GridMenu* m_pTools = nullptr;
  GridMenu* m_pAuxTools = nullptr;
  ZymPtr<SchemeData> m_pScheme;
  float m_fWaterLevel = 0.0f;
  bool m_bSendingLandscape = false;
  // The screen opens on a generated landscape, which a networked host may
  // start by itself; only a loaded landscape file (sent to the peers
  // first) clears it.
  bool m_bAutoStart = true;
  bool m_bFirstRound = false;
  FileSelectionWindow* m_pSelectWindow = nullptr;
  FileSaveWindow* m_pSaveWindow = nullptr;
  bool m_bLocked = false;
  uint32_t m_uMinesCounter = 2;
  uint32_t m_uBarrelsCounter = 2;
  uint32_t m_uObjectsCounter = 3;
};
