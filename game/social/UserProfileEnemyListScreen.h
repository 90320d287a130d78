// UserProfileEnemyListScreen: the players the local gamer has blocked, one
// row per blocked name, each opening the gamer actions for that name. Its
// last item asks for a name and blocks it (in the front end only). The
// list rebuilds when the blocked list's revision changes.
#pragma once

#include <cstdint>
#include <vector>

#include "net/hEnemy.h"
#include "social/UserProfileListScreen.h"

ZYM_DECLARE_CLASS(UserProfileEnemyListScreen);

class UserProfileEnemyListScreen : public UserProfileListScreen {
  ZYM_CLASS_EX(UserProfileEnemyListScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 31;
  static constexpr const char* kListId = "UserProfileEnemyList";
  static constexpr uint8_t kMaxNameLength = 15;

  static bool front_end_hack_the_umpteenth;

  UserProfileEnemyListScreen();
  ~UserProfileEnemyListScreen() override;

  int32_t LogicUpdate(uint32_t time) override;
  void Populate() override;
  bool* LeavingFlag() override { return &front_end_hack_the_umpteenth; }

  void OnEnemy(const char* pId);
  void OnNewEnemy();

  bool IsIdle() const { return m_pStep == nullptr; }
  uint32_t GetCount() const { return m_uCount; }
  const std::vector<net::hEnemy>& GetEntries() const { return m_Entries; }

 private:
  void Update_NewEnemy_1();
  void Update_NewEnemy_2();
  static uint32_t ListRevision();

  void (UserProfileEnemyListScreen::*m_pStep)() = nullptr;
  uint32_t m_uRevision = 0;
  uint32_t m_uCount = 0;
  std::vector<net::hEnemy> m_Entries;
};
