// GameshareScreen: a self-running sequence of three information pages about
// sharing the game with other players. Each page shows a background
// picture, up to three word-wrapped paragraphs with bullet sprites, and
// stays for 455 logic updates; after the third page the game flow is asked
// to return to the front end. It takes no input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "XBase/ZymPtr.h"
#include "input/GamePad.h"
#include "tasks/BaseEntity.h"

class IXResourceInstance;
class XSpriteSetInstance;

ZYM_DECLARE_CLASS(GameshareScreen);

class GameshareScreen : public BaseEntity {
  ZYM_CLASS_EX(GameshareScreen, XEntityClass);

 public:
  static constexpr uint32_t kMaxTexts = 16;
  static constexpr uint32_t kPageUpdates = 455;
  static constexpr uint8_t kTextScene = 22;
  static constexpr uint8_t kSpriteScene = 23;
  static constexpr float kLineHeight = 16.0f;
  static constexpr float kParagraphGap = 40.0f;

  static GameshareScreen* c_pTheInstance;

  GameshareScreen();
  ~GameshareScreen() override;

  int32_t LogicUpdate(uint32_t time) override;
  void ProcessInput(uint32_t time, uint32_t a, uint32_t b) override;
  void Initialize() override;
  void CleanUp() override;

  // Builds the page (1 to 3); any other number only releases the texts.
  void DisplayScreen(uint32_t page);
  // Lays out one paragraph at the left edge x from the height y (lowered by
  // a line for each wrapped line) within the width.
  void CreateText(const char* pText, float x, float& y, float width);

  // The lines a paragraph wraps into: at the last blank before which the
  // text is narrower than the width; a text without such a blank stays on
  // one line.
  static std::vector<std::string> Wrap(const std::string& text, float width,
                                       const std::function<float(const std::string&)>& measure);

  uint32_t GetPage() const { return m_page; }
  uint32_t GetTimer() const { return m_timer; }
  uint32_t GetTextCount() const { return m_textCount; }
  // The current page's picture and the sprite sheet, null when they did not
  // load.
  IXResourceInstance* GetBackground() const { return m_pBackground; }
  XSpriteSetInstance* GetSpriteSet() const { return m_pSprites; }
  // The lines laid out on the page, with their heights.
  const std::vector<std::pair<std::string, float>>& GetLines() const { return m_lines; }

 private:
  float Measure(const std::string& text) const;

  GamePad m_pad;
  ZymPtr<IXResourceInstance> m_pBackground;
  ZymPtr<XSpriteSetInstance> m_pSprites;
  uint32_t m_page = 1;
  ZymPtr<IXResourceInstance> m_texts[kMaxTexts];
  uint32_t m_textCount = 0;
  uint32_t m_timer = 0;
  std::vector<std::pair<std::string, float>> m_lines;
};
