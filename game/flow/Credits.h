// Credits: the full credits roll of the game flow's credits state. Twenty-
// five lines of the credits text scroll upwards without end over a black
// background, one unit per logic step through a band 450 units high, while
// the pictures of the credits bundle appear one after another at random
// places and grow to full size, to the credits music. Any leave button of
// the first physical pad asks the game flow to return to the front end.
//
// The credits text separates its lines by the two characters backslash and
// "n"; after its last line it starts again from the top.
#pragma once

#include <cstdint>
#include <string>

#include "XBase/ZymPtr.h"
#include "XMath/XColor4ub.h"
#include "XMath/XVector3.h"
#include "Xrm/IXResourceInstance.h"
#include "input/GamePad.h"
#include "tasks/BaseEntity.h"

namespace CreditsDefs {
inline constexpr const char* kCreditsBundle = "bundles:/Credits.bdl";
// The picture names in showing order, ending in an empty entry.
inline constexpr uint32_t kNumImages = 51;
extern const char* const kImageResourceId[kNumImages + 1];
inline constexpr XColor4ub kText_colour = {255, 255, 255, 255};
}  // namespace CreditsDefs

ZYM_DECLARE_CLASS(Credits);

class Credits : public BaseEntity {
  ZYM_CLASS_EX(Credits, XEntityClass);

 public:
  static constexpr uint32_t kNumLines = 25;
  static constexpr uint32_t kMaxLineChars = 80;
  // The band the lines scroll through.
  static constexpr float kTopY = 280.0f;
  static constexpr float kBottomY = -170.0f;
  static constexpr float kLineSpacing = 18.0f;
  // Time between pictures, and the pictures' growth per step and full size.
  static constexpr uint32_t kImageInterval = 3000;
  static constexpr float kImageGrowth = 8.0f;
  static constexpr float kImageFullScale = 70.0f;
  // The scenes of the text and of the pictures.
  static constexpr uint8_t kTextScene = 23;
  static constexpr uint8_t kImageScene = 22;
  // The physical input player read, and the buttons that leave the roll.
  static constexpr uint32_t kPhysicalPlayerID = 0;
  static constexpr uint32_t kLeaveButtons = 0x200 | 0x400 | 0x800 | 0x1000 | 0x8000 | 0x10000;
  // The game flow's request to return to the front end.
  static constexpr uint32_t kRequestFrontEnd = 1;

  static Credits* c_pTheInstance;

  Credits();
  ~Credits() override;

  // Scrolls the lines, shows the next picture when it is due and grows the
  // picture; returns 16.
  int32_t LogicUpdate(uint32_t time) override;
  void ProcessInput(uint32_t time, uint32_t mode, uint32_t id) override;
  // Black background, the bundle, the text and its 25 lines, the music.
  void Initialize() override;
  // Releases the picture and the text, unloads the bundle and restores the
  // background colour.
  void CleanUp() override;
  // Shows the next picture at a random place, at scale 0.
  void DisplayNextImage();

  struct Line {
    ZymPtr<IXResourceInstance> m_pText;
    XVector3 m_Position;
    // The line of the credits text it shows.
    char m_szText[kMaxLineChars + 1];
  };

  const Line& GetLine(uint32_t i) const { return m_Lines[i]; }
  IXResourceInstance* GetPicture() const { return m_pPicture; }
  uint32_t GetImageIndex() const { return m_uImageIndex; }
  uint32_t GetNextImageTime() const { return m_uNextImageTime; }
  float GetImageScale() const { return m_fImageScale; }
  const std::string& GetText() const { return m_Text; }
  uint32_t GetCursor() const { return m_uCursor; }

 private:
  // Gives the line the next line of the text, in the text colour.
  void SetNextLine(Line& line);
  void PlaceLine(Line& line);

  GamePad m_Pad;
  std::string m_Text;
  uint32_t m_uCursor = 0;
  Line m_Lines[kNumLines];
  ZymPtr<IXResourceInstance> m_pPicture;
  uint32_t m_uImageIndex = 0;
  uint32_t m_uNextImageTime = 0;
  float m_fImageScale = 0.0f;
};
