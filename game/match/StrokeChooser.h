// StrokeChooser: the match driver's own golfer. Given what the game shows of
// the golfer whose turn this peer leads (where it and the flag stand, the
// way it faces, the club the game handed it, its power bar), it picks the
// pad buttons of each logic step so that the ball goes to the hole: it turns
// the golfer to face the flag, steps the aim of a long club down to a flat
// flight under the wind (the putter and the wedge keep theirs), then holds
// fire until the bar reaches the power the distance asks for and lets go.
// A golfer whose power bar is already up cannot turn: it aims behind
// itself instead (180 degrees less the aim), which sends the ball back.
//
// The power comes from a model of each club, distance = reach x power^2,
// whose reach starts from a guess and is learnt from the club's previous
// stroke (where the golfer stands at its next turn is where the ball came
// to rest), so that strokes that fall short or run long are corrected. A
// ball that comes back to where it was struck (a hazard put it back, or a
// slope rolled it back) teaches nothing; the next strokes from there take
// less power, more, then a lofted aim, in turn.
//
// It only reads what it is shown and answers buttons: it draws nothing from
// the logic random stream and changes no game state, so in a networked
// match its choice reaches the other peers only as relayed pad input.
#pragma once

#include <cstdint>

class StrokeChooser {
 public:
  // What the game shows at one logic step.
  struct View {
    // The turn waits for this golfer's stroke, and the golfer stands on
    // the ground taking aim (idle, or its power bar up but not yet rising;
    // not turning, walking or swinging).
    bool m_bInTurn = false;
    bool m_bIdle = false;
    // The golfer's power bar is rising, at this level (0 to 1).
    bool m_bCharging = false;
    float m_fBar = 0.0f;
    // The bar has been let go (the swing and the shot follow) at this level.
    bool m_bReleased = false;
    float m_fStruck = 0.0f;
    float m_fGolferX = 0.0f;
    float m_fFlagX = 0.0f;
    bool m_bFacingRight = true;
    // The aim above the horizontal, in degrees.
    float m_fAim = 0.0f;
    uint32_t m_uClub = 0;
  };

  // The pad buttons used (those of the pad status).
  static constexpr uint32_t kButtonUp = 0x8;
  static constexpr uint32_t kButtonDown = 0x20;
  static constexpr uint32_t kButtonRight = 0x10;
  static constexpr uint32_t kButtonLeft = 0x40;
  static constexpr uint32_t kButtonFire = 0x800;

  // Clubs with a model of their own; others share the last one.
  static constexpr uint32_t kNumModels = 5;
  // The club that putts.
  static constexpr uint32_t kPutter = 3;
  // The power asked for stays within these: the top of the bar is the
  // club meter's overdrive, which fluffs the shot (and a bar at 1 lets go
  // by itself).
  static constexpr float kMinPower = 0.03f;
  static constexpr float kMaxPower = 0.9f;
  // Reaches learnt stay within these.
  static constexpr float kMinReach = 1.0f;
  static constexpr float kMaxReach = 5000.0f;
  // A turn press is held one step, then left up this many.
  static constexpr uint32_t kTurnPause = 4;
  // An aim press (one aim step) is held one step, then left up this many;
  // the aim is close enough within this many degrees.
  static constexpr uint32_t kAimPause = 2;
  static constexpr float kAimTolerance = 0.8f;
  // The aim a club is stepped to before its stroke; below -90: kept.
  static float AimFor(uint32_t club);
  // Fire held this many steps without the bar rising is let go and tried
  // again (the press came before the golfer took input).
  static constexpr uint32_t kFireGiveUp = 60;
  // A golfer idle in its turn this many steps after a let-go that struck
  // nothing is aimed again.
  static constexpr uint32_t kStrikeGiveUp = 90;

  StrokeChooser();

  // A new turn of the golfer begins: the next view that takes input plans
  // its stroke (and learns from the previous one).
  void NewTurn();
  // The buttons to hold at this step.
  uint32_t Step(const View& view);

  // The power the model gives for a distance with a club.
  float PowerFor(uint32_t club, float distance) const;
  // The club's reach learnt from a stroke of that power that carried the
  // ball that far towards the flag; a stroke that carried nothing forward
  // teaches nothing.
  void Learn(uint32_t club, float power, float carried);
  float GetReach(uint32_t club) const { return m_fReach[Model(club)]; }
  float GetTarget() const { return m_fTarget; }
  // Strokes planned so far, and where the last one was planned from.
  uint32_t GetPlans() const { return m_uPlans; }
  float GetPlannedX() const { return m_fStrokeX; }
  uint32_t GetPlannedClub() const { return m_uStrokeClub; }

 private:
  enum ePhase : uint8_t { kPhase_Wait, kPhase_Face, kPhase_Aim, kPhase_Fire, kPhase_Struck };

  static uint32_t Model(uint32_t club) { return club < kNumModels ? club : kNumModels - 1; }
  void Plan(const View& view);

  ePhase m_ePhase = kPhase_Wait;
  uint32_t m_uPlans = 0;
  uint32_t m_uCount = 0;
  float m_fTarget = 0.0f;
  float m_fLastBar = 0.0f;
  // The aim at the plan, and whether the stroke aims behind the golfer.
  float m_fPlanAim = 0.0f;
  bool m_bMirror = false;
  // The stroke played, to learn from at the next plan.
  bool m_bPending = false;
  uint32_t m_uStrokeClub = 0;
  float m_fStrokeX = 0.0f;
  float m_fStrokeDir = 1.0f;
  float m_fStrokePower = 0.0f;
  // Strokes in a row whose ball came back to where it was struck, and
  // whether this stroke lofts its aim to get over what put it back.
  uint32_t m_uReturns = 0;
  bool m_bLofted = false;
  float m_fReach[kNumModels];
  bool m_bLearnt[kNumModels];
};
