// WiFiMatchDetailsScreen: the small pop-up list that shows the published
// details of one found match (its host). It opens over a screen, inside that
// screen's window tree, and closes itself when the player backs out.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "net/hMatch.h"
#include "widgets/PopUpListBox.h"

class BaseScreen;

ZYM_DECLARE_CLASS(WiFiMatchDetailsScreen);

class WiFiMatchDetailsScreen : public PopUpListBox {
  ZYM_CLASS_EX(WiFiMatchDetailsScreen, XEntityClass);

 public:
  static constexpr float kRowWidth = 300.0f;

  // Set while a details pop-up exists: the event screen hides itself
  // meanwhile, so that the pop-up opened from it is not covered.
  static uint8_t g_yet_another_bloody_fe_workaround;

  WiFiMatchDetailsScreen();
  ~WiFiMatchDetailsScreen() override;

  // Opens the pop-up over the screen with a copy of the match handle. The
  // caller keeps no pointer: the pop-up closes itself.
  static void Create(BaseScreen* pScreen, const net::hMatch& match);

  void Initialize() override;
  void CleanUp() override;

  void Populate();
  void OnCancel();

 private:
  net::hMatch m_match;
};
