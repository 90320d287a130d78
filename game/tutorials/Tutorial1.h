// Tutorial1: the first lesson of the artillery mode. It teaches walking to
// marked points, looking around and zooming, and then five weapons
// (bazooka, grenade, shotgun, dynamite, air strike) on practice targets:
// each weapon is first shown by the demonstration creature 1 from a replay
// and then used by the player's creature 0; the player picks the order of
// the weapon lessons on the weapons panel. The first completion pays 20
// credits.
#pragma once

#include "XMath/XVector3.h"
#include "tutorials/BaseTutorial.h"

ZYM_DECLARE_CLASS(Tutorial1);

class Tutorial1 : public BaseTutorial {
  ZYM_CLASS_EX(Tutorial1, XEntityClass);

 public:
  static constexpr const char* kReplayFile = "common:/Scripts/Tut1Replays.bin";
  static constexpr uint32_t kReplaySegments = 7;
  static constexpr uint32_t kCredits = 20;
  static constexpr uint32_t kAllLessons = 31;
  // The weapons of the lessons and their lesson bits.
  static constexpr int32_t kBazooka = 0, kGrenade = 2, kDynamite = 5, kAirStrike = 6, kShotgun = 7;

  Tutorial1();
  ~Tutorial1() override;

  uint32_t GetCreditsAwarded() override { return kCredits; }
  uint32_t GetLessonBits() const { return m_uLessonBits; }

  // ---- Walking, looking and zooming ----------------------------------------------
  void UpdateIntro1();
  void UpdateIntro2();
  void UpdateTask1_1();
  void UpdateTask1_2();
  void UpdateTask1_3();
  void UpdateTask1_4();
  void UpdateTask1_5();
  void UpdateTask1_6();
  void UpdateTask1_7();
  void UpdateTask1_8();
  void UpdateTask1_9();
  void UpdateTask2_1();
  void UpdateTask2_2();
  void UpdateTask2_3();
  void UpdateTask2_4();
  void UpdateTask2_5();
  void UpdateTask3_1();
  // ---- Choosing a lesson ----------------------------------------------------------
  void UpdateTask3_2();
  void UpdateTask3_3();
  // ---- Weapon lessons ---------------------------------------------------------------
  void UpdateTaskBazooka_1();
  void UpdateTaskBazooka_1_1();
  void UpdateTaskBazooka_2();
  void UpdateTaskBazooka_3();
  void UpdateTaskBazooka_4();
  void UpdateTaskBazooka_5();
  void UpdateTaskBazooka_6();
  void UpdateTaskBazooka_7();
  void UpdateTaskBazooka_8();
  void UpdateTaskBazooka_9();
  void UpdateTaskGrenade_1();
  void UpdateTaskGrenade_1_1();
  void UpdateTaskGrenade_2();
  void UpdateTaskGrenade_3();
  void UpdateTaskGrenade_4();
  void UpdateTaskGrenade_5();
  void UpdateTaskGrenade_6();
  void UpdateTaskShotgun_1();
  void UpdateTaskShotgun_2();
  void UpdateTaskShotgun_2_1();
  void UpdateTaskShotgun_3();
  void UpdateTaskShotgun_4();
  void UpdateTaskShotgun_5();
  void UpdateTaskShotgun_6();
  void UpdateTaskShotgun_7();
  void UpdateTaskShotgun_8();
  void UpdateTaskShotgun_9();
  void UpdateTaskDynamite_1();
  void UpdateTaskDynamite_1_1();
  void UpdateTaskDynamite_2();
  void UpdateTaskDynamite_3();
  void UpdateTaskDynamite_4();
  void UpdateTaskDynamite_5();
  void UpdateTaskDynamite_6();
  void UpdateTaskAirStrike_1();
  void UpdateTaskAirStrike_2();
  void UpdateTaskAirStrike_3();
  void UpdateTaskAirStrike_4();
  void UpdateTaskAirStrike_5();
  void UpdateTaskAirStrike_6();
  void UpdateTaskAirStrike_7();
  // ---- Ending ----------------------------------------------------------------------
  void UpdateOutro1();
  void UpdateOutro2();
  void UpdateOutro3();

 private:
  // The player's turn that ends each lesson: the hint after 3000 ms, and the
  // lesson's end once no practice target stands.
  void PlayerTurn(int32_t weapon, const char* pHint);
  // The swap back to creature 0 with the lesson's weapon at trigger 11.
  bool SwapBack(int32_t weapon);

  XVector3 m_vSavedLook = {0.0f, 0.0f, 0.0f};
  uint32_t m_uLessonBits = 0;
};
