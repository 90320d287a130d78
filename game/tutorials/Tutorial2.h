// Tutorial2: the second lesson of the artillery mode. It shows damage, a
// mine and a shot at it, lets the player collect health and utility crates,
// and then teaches the rope, the parachute, the jet pack and the teleport:
// each shown by the demonstration creature 1 from a replay and then
// practised by creature 0 by fetching a crate. The rope's tweaks are off
// for its demonstration and back on however the lesson ends. The first
// completion pays 20 credits.
#pragma once

#include "tutorials/BaseTutorial.h"

ZYM_DECLARE_CLASS(Tutorial2);

class Tutorial2 : public BaseTutorial {
  ZYM_CLASS_EX(Tutorial2, XEntityClass);

 public:
  static constexpr const char* kReplayFile = "common:/Scripts/Tut2Replays.bin";
  static constexpr uint32_t kReplaySegments = 6;
  static constexpr uint32_t kCredits = 20;
  static constexpr int32_t kBazooka = 0, kProd = 11, kRope = 38, kJetPack = 40, kTeleport = 41, kParachute = 45;

  Tutorial2();
  ~Tutorial2() override;

  uint32_t GetCreditsAwarded() override { return kCredits; }
  bool IsRopePromptShown() const { return m_bRopePrompt != 0; }
  // The lesson's utility gets 255 rounds, the other four of the lesson none.
  static void AmmunitionFor(int32_t weapon);

  // ---- Damage, mines and crates ----------------------------------------------------
  void UpdateIntro1();
  void UpdateIntro3();
  void UpdateTask1_1();
  void UpdateTask1_2();
  void UpdateTask1_3();
  void UpdateTask1_4();
  void UpdateTask1_5();
  void UpdateTask2_1();
  void UpdateTask2_11();
  void UpdateTask2_2();
  void UpdateTask2_3();
  void UpdateTask2_4();
  void UpdateTask2_5();
  void UpdateTask2_6();
  void UpdateTask3_1();
  void UpdateTask3_2();
  void UpdateTask3_3();
  // ---- Rope ---------------------------------------------------------------------------
  void UpdateTask3_4();
  void UpdateTask3_5();
  void UpdateTask3_51();
  void UpdateTask3_6();
  void UpdateTask3_7();
  void UpdateTask4_1();
  void UpdateTask4_2();
  void UpdateTask4_3();
  void UpdateTask4_4();
  void UpdateTask4_5();
  // ---- Parachute ----------------------------------------------------------------------
  void UpdateTask5_1();
  void UpdateTask5_2();
  void UpdateTask5_3();
  void UpdateTask5_4();
  void UpdateTask5_5();
  void UpdateTask5_6();
  void UpdateTask5_7();
  void UpdateTask5_8();
  void UpdateTask5_9();
  // ---- Jet pack -----------------------------------------------------------------------
  void UpdateTask6_1();
  void UpdateTask6_2();
  void UpdateTask6_3();
  void UpdateTask6_4();
  void UpdateTask6_5();
  void UpdateTask6_6();
  void UpdateTask6_7();
  void UpdateTask6_8();
  // ---- Teleport and ending ------------------------------------------------------------
  void UpdateTask7_1();
  void UpdateTask7_2();
  void UpdateTask7_3();
  void UpdateTask7_4();
  void UpdateTask7_5();
  void UpdateTask7_6();
  void UpdateTask7_7();
  void UpdateTask7_8();
  void UpdateTask7_9();
  void UpdateTask7_10();
  void UpdateOutro1();
  void UpdateOutro2();
  void UpdateOutro3();

 private:
  // A creature that switched to another weapon by itself loses it.
  void DropAlternate(uint32_t plob);
  // A wrong panel choice is undone and the panel opened again.
  void ReopenPanel();

  uint8_t m_bRopePrompt = 0;
};
