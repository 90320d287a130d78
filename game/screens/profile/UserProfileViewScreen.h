// UserProfileViewScreen: another gamer's public profile in the older front
// end: the gamer's flag as a small preview beside the menu, the gamer's
// icons and name as the title, and items that open the gamer's medals,
// location, shared landscapes and schemes, board snapshots and statistics
// summary. With an invalid gamer it shows the local profile's name.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "frontend/BaseScreen.h"

class FlagData;
class ListBox;
class XSpriteSetInstance;

ZYM_DECLARE_CLASS(UserProfileViewScreen);

class UserProfileViewScreen : public BaseScreen {
  ZYM_CLASS_EX(UserProfileViewScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 42;
  static constexpr const char* kAlert = "upvs";
  static constexpr const char* kPreviewName = "flag_preview";
  static constexpr uint8_t kPreviewScene = 39;
  static constexpr float kPreviewSize = 14.0f;
  // The game flow's state in the front end.
  static constexpr uint32_t kFrontEndState = 3;

  // Set when the screen is left through a push or back: it stops the
  // screen's step and the preview's placement.
  static bool c_bLeaving;

  UserProfileViewScreen();
  ~UserProfileViewScreen() override;

  // Pushes the descriptor "View Profile" holding the gamer and the flag
  // (null when none was fetched).
  static void ScreenStackPush(uint64_t gamer, FlagData* pFlag);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void SetGamer(uint64_t gamer, FlagData* pFlag);

  void OnCancel();
  void OnMedalCabinet();
  void OnLocation();
  void OnLandscapeView();
  void OnSchemeView();
  void OnSnapshotView();
  void OnSummaryView();

  bool IsIdle() const { return m_pStep == nullptr; }
  XSpriteSetInstance* GetPreview() const { return m_pPreview.Get(); }
  const XString& GetShownTitle() const { return m_Title; }
  uint64_t GetGamer() const { return m_uGamer; }
  FlagData* GetFlag() const { return m_pFlag.Get(); }

 private:
  void Populate();
  void PlacePreview();
  void Leave();
  void Update_Okay_Snapshots();
  void Update_Wait_Snapshots();
  void Update_Okay_Summary();
  void Update_Wait_Notice();
  void ShowAlert(const char* pKey);

  void (UserProfileViewScreen::*m_pStep)() = nullptr;
  ListBox* m_pListBox = nullptr;
  uint64_t m_uGamer = 0;
  ZymPtr<FlagData> m_pFlag;
  XColor4ub m_Colours[256] = {};
  ZymPtr<XSpriteSetInstance> m_pPreview;
  XString m_Title;
};
