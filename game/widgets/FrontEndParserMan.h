// FrontEndParserMan: reads a screen's layout file (a text file of the packed
// text data) and builds what it describes: the Screen block sets the
// screen's own options, every other block creates a window under the target
// window, nested blocks create child windows. The task only carries the
// class-wide instance pointer; the parse itself is a set of class-wide
// functions over an array of at most 512 lines, sharing one window layer
// counter between parses.
//
// Keywords and keys are found as case-sensitive substrings anywhere in a
// line, in a fixed order per block, the first found taking the line; a line
// holding '}' closes the block before any key is tried.
#pragma once

#include <cstdint>
#include <string_view>

#include "XApp/XEntityClass.h"
#include "tasks/BaseManager.h"

class BaseScreen;
class BaseWindow;

ZYM_DECLARE_CLASS(FrontEndParserMan);

class FrontEndParserMan : public BaseManager {
  ZYM_CLASS_EX(FrontEndParserMan, XEntityClass);

 public:
  // The line array's size; a longer file is refused.
  static constexpr uint32_t kMaxLines = 512;
  // The screen's first scene layer is the Screen block's FirstLayer above
  // this one.
  static constexpr uint8_t kScreenBaseLayer = 22;
  // The scene layer of the static texts the parser creates.
  static constexpr uint8_t kStaticTextLayer = 22;
  // Created windows keep this identifier until their block names them.
  static constexpr const char* kNotSetId = "NOT_SET_ID";
  // A list background no block named.
  static constexpr const char* kNotSetBackground = "NOT_SET!";

  static FrontEndParserMan* c_pTheInstance;
  // The scene layer the next window is made on: 0 when a file's parse
  // starts, then the Screen block's FirstLayer, raised by each box block's
  // Layers (8-bit wrap).
  static uint8_t CurrentWindowLayer() { return c_uCurrentWindowLayer; }

  FrontEndParserMan();
  ~FrontEndParserMan() override;

  // ---- Task operations ---------------------------------------------------
  // 16.
  int32_t LogicUpdate(uint32_t time) override;
  // The base graphic update; 0.
  int32_t GraphicUpdate(uint32_t time) override;
  // Nothing.
  void Initialize() override;
  void CleanUp() override;

  // ---- Parsing -----------------------------------------------------------
  // Parses the layout file into the screen's root window, the screen taking
  // the Screen block. False, with a log line, when there is no screen or
  // root window, the file is not loaded, or it has more than kMaxLines
  // lines (then nothing of it is built).
  static bool ParseFile(int32_t file, BaseScreen* pScreen);
  // The same into any parent window; the screen (may be null) takes the
  // Screen block and is given to the boxes.
  static bool ParseFile(int32_t file, BaseWindow* pWindow, BaseScreen* pScreen);
  // Parses the bytes as a layout; pName names them in log lines. The same
  // results as ParseFile.
  static bool ParseBuffer(const char* pData, uint32_t size, BaseWindow* pWindow, BaseScreen* pScreen,
                          const char* pName);

  // Splits the bytes into lines: a line is the run before the next CR; the
  // CR and the one byte after it are dropped (a CR that is the last byte
  // ends the split); a last run without a CR is not a line. Fills at most
  // capacity entries of pLines and returns the number of lines in the bytes
  // (which may be more than capacity).
  static uint32_t SplitLines(const char* pData, uint32_t size, std::string_view* pLines, uint32_t capacity);

 private:
  // The counter CurrentWindowLayer() reads; only the parse changes it.
  static uint8_t c_uCurrentWindowLayer;

  // Each takes the lines that follow a keyword line and their count and
  // returns how many of them it consumed.
  static uint32_t ParseScreen(const std::string_view* pLines, uint32_t count, BaseScreen* pScreen);
  static uint32_t ParseStaticText(const std::string_view* pLines, uint32_t count, BaseWindow* pParent);
  static uint32_t ParseListBox(const std::string_view* pLines, uint32_t count, BaseWindow* pParent,
                               BaseScreen* pScreen);
  static uint32_t ParseGridBox(const std::string_view* pLines, uint32_t count, BaseWindow* pParent, BaseScreen* pScreen,
                               const char* pKind);
  static uint32_t ParseWindowBox(const std::string_view* pLines, uint32_t count, BaseWindow* pParent,
                                 BaseScreen* pScreen);
  static uint32_t ParseDualListBox(const std::string_view* pLines, uint32_t count, BaseWindow* pParent,
                                   BaseScreen* pScreen);
  static uint32_t ParseShopBox(const std::string_view* pLines, uint32_t count, BaseWindow* pParent,
                               BaseScreen* pScreen);
  // The location box: made when the block opens, then placed, sized,
  // made selectable and named on its closing line.
  static uint32_t ParseLocationBox(const std::string_view* pLines, uint32_t count, BaseWindow* pParent,
                                   BaseScreen* pScreen);
  // Takes the keyword line and what follows it; returns the lines consumed,
  // the keyword line included.
  static uint32_t ParseComponent(const std::string_view* pLines, uint32_t count, BaseWindow* pParent,
                                 BaseScreen* pScreen);
};
