// MedalCabinetScreen: the medal cabinet of one profile or one network gamer:
// a medal box and a way back. With a valid gamer the box shows the medals of
// the gamer's public profile, otherwise those recorded in the given profile
// (or the current one). Shown from the front end or from inside a game.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class MedalBox;
class UserProfileData;

ZYM_DECLARE_CLASS(MedalCabinetScreen);

class MedalCabinetScreen : public BaseScreen {
  ZYM_CLASS_EX(MedalCabinetScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 61;
  static constexpr const char* kMedalsBundle = "bundles:/Medals.bdl";
  // The game flow's state while a game runs.
  static constexpr uint32_t kInGameState = 5;

  MedalCabinetScreen();
  ~MedalCabinetScreen() override;

  // Pushes the descriptor "MedalCabinet" holding the gamer and the profile
  // (borrowed; null for the current profile).
  static void ScreenStackPush(uint64_t gamer, UserProfileData* pProfile);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  void SetGamer(uint64_t gamer, UserProfileData* pProfile) {
    m_uGamer = gamer;
    m_pProfile = pProfile;
  }
  MedalBox* GetMedalBox() const { return m_pBox.Get(); }

 private:
  uint64_t m_uGamer = 0;
  UserProfileData* m_pProfile = nullptr;
  ZymPtr<MedalBox> m_pBox;
};
