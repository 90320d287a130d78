// UserProfileGamerListScreen: the gamers the current profile has met in
// lobbies, in the profile's order, each opening the gamer actions under
// the name the local gamer's buddy or blocked entry spells it with. The
// list rebuilds when the local gamer's revision changes.
#pragma once

#include <cstdint>
#include <vector>

#include "social/UserProfileListScreen.h"

class GamerData;

ZYM_DECLARE_CLASS(UserProfileGamerListScreen);

class UserProfileGamerListScreen : public UserProfileListScreen {
  ZYM_CLASS_EX(UserProfileGamerListScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 29;
  static constexpr const char* kListId = "UserProfileGamerList";

  static bool front_end_hack_the_umpteenth;

  UserProfileGamerListScreen();
  ~UserProfileGamerListScreen() override;

  int32_t LogicUpdate(uint32_t time) override;
  void Populate() override;
  bool* LeavingFlag() override { return &front_end_hack_the_umpteenth; }

  void OnGamer(const char* pId);

  uint32_t GetCount() const { return m_uCount; }

 private:
  uint32_t m_uRevision = 0;
  uint32_t m_uCount = 0;
  // The profile store owns the records.
  std::vector<GamerData*> m_Entries;
};
