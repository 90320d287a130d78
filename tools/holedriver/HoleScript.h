// HoleScript: the strokes a headless hole run plays, read from a small text
// file. One stroke a line, starting with "stroke", then its actions in order:
//   left | right      one press of the facing key
//   face              one press of the facing key towards the flag when the
//                     golfer faces away from it (as a player turns to the
//                     flag), none when it faces the flag
//   club              one press of the club key: it opens the golf bag (a
//                     second press closes it). While the bag is open the
//                     turn hands the pads to the bag alone, whose choice
//                     picks the club; the game otherwise hands the golfer
//                     the tee club, then the default club of its lie.
//   up N | down N     N aim steps (one press each)
//   fire N            the fire key held for N logic steps, then let go
//   power N           the fire key held until the power bar stands at N
//                     hundredths of its height or more (1 to 100), then let
//                     go, as a player lets go at a mark on the bar; the bar
//                     rises once more in the step that reads the let-go
//   wait N            N logic steps with nothing pressed
//   click             a left mouse click
//   help              waits until the hole's intro shows a help text, then
//                     clicks it away
//   helpreturn        waits until the hole's intro shows a help text, then
//                     closes it with the Return key (the accept key)
//   replay            one press of the replay key: the stroke is replayed
//                     once it has been played (a second press takes the
//                     request back)
//   held              waits until a course object (a cannon, a cable car)
//                     holds the ball
//   object N          waits until a course object holds the ball, then
//                     holds the fire key for N logic steps and lets go:
//                     the object's action button
//   return            one press of the Return key (the front end's select;
//                     in play it is the club key)
//   lookleft N | lookright N
//                     the look-left or look-right key (keypad 4, keypad 6)
//                     held for N logic steps, then let go: the view
//                     scrolls while the golfer aims
// One "intro" line may list actions played from the start of the game
// until the first turn (the intro fly-over and its help texts). One
// "after" line may list actions played once the hole has ended and its
// score is printed: the scorecard and the front end the game goes back to. "limit N"
// sets the most strokes played; "#" starts a comment. The last stroke is
// played again until the hole ends or the limit is reached.
// The text is treated as hostile: a bad line fails with its number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class HoleScript {
 public:
  enum Kind : uint8_t {
    kLeft,
    kRight,
    kClub,
    kUp,
    kDown,
    kFire,
    kWait,
    kClick,
    kHelp,
    kReplay,
    kHeld,
    kObject,
    kReturn,
    kHelpReturn,
    kLookLeft,
    kLookRight,
    kPower,
    kFace,
    kLastKind = kFace
  };
  struct Action {
    Kind m_eKind;
    uint32_t m_uCount;
  };
  using Stroke = std::vector<Action>;

  // Bounds of a script: strokes, actions per stroke, steps of one count.
  static constexpr uint32_t kMaxStrokes = 256;
  static constexpr uint32_t kMaxActions = 64;
  static constexpr uint32_t kMaxCount = 100000;
  // The highest power mark: the top of the bar.
  static constexpr uint32_t kMaxPower = 100;
  static constexpr uint32_t kDefaultLimit = 20;

  // Reads the text; false with a message naming the line when it is bad.
  bool Parse(const std::string& text, std::string& error);
  // Reads a file; false with a message when it cannot be read or is bad.
  bool Load(const char* pPath, std::string& error);

  uint32_t GetNumStrokes() const { return uint32_t(m_Strokes.size()); }
  // The stroke played as stroke n (from 0): the last one repeats.
  const Stroke& GetStroke(uint32_t n) const;
  // The actions played before the first turn; empty without an intro line.
  const Stroke& GetIntro() const { return m_Intro; }
  // The actions played after the hole has ended; empty without an after
  // line.
  const Stroke& GetAfter() const { return m_After; }
  uint32_t GetLimit() const { return m_uLimit; }
  static const char* KindName(Kind kind);

 private:
  std::vector<Stroke> m_Strokes;
  Stroke m_Intro;
  Stroke m_After;
  uint32_t m_uLimit = kDefaultLimit;
};
