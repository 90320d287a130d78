// WiFiGameTypeSelectScreen: the small pop-up list that asks which game type
// an online match is to have (deathmatch, fort or rope race). It opens over
// a screen, inside that screen's window tree; its owner polls the answer
// every logic step and closes it. The first answer wins.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "widgets/PopUpListBox.h"

class BaseScreen;

ZYM_DECLARE_CLASS(WiFiGameTypeSelectScreen);

class WiFiGameTypeSelectScreen : public PopUpListBox {
  ZYM_CLASS_EX(WiFiGameTypeSelectScreen, XEntityClass);

 public:
  enum eResult : int32_t {
    kResult_None = -1,
    kResult_Cancel = 0,
    kResult_Deathmatch = 1,
    kResult_Fort = 2,
    kResult_RopeRace = 3,
  };

  WiFiGameTypeSelectScreen();
  ~WiFiGameTypeSelectScreen() override;

  // Opens the pop-up over the screen, whose root window is deactivated; the
  // screen's window tree holds it. Null, with a log line, without the
  // screen's root window.
  static WiFiGameTypeSelectScreen* Create(BaseScreen* pScreen);

  void Initialize() override;

  // -1 while unanswered; then 0 cancelled, or the game type plus 1.
  int32_t GetResult() const { return m_iResult; }
  void Populate();

  void OnDeathmatch();
  void OnFort();
  void OnRopeRace();
  void OnCancel();

 private:
  int32_t m_iResult = kResult_None;
};
