/*
 * Turns a text layout file into front-end windows. ParseFile fetches the loaded bytes, ParseBuffer
 * cuts them into line views, and ParseComponent picks a block parser by the keyword line. A block
 * parser collects key values in locals and applies them to its window or screen at the line with
 * '}'; it returns how many lines it used, and the callers step forward by that number. The static
 * text, window box and dual list box parsers hand lines they do not know back to ParseComponent,
 * which is how windows nest. The layer counter c_uCurrentWindowLayer is shared by the parsers and
 * starts at 0 for each buffer.
 */
#include "widgets/FrontEndParserMan.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "XBase/XLogContext.h"
#include "XBase/XString.h"
#include "XBase/ZymPtr.h"
#include "XMath/XVector2.h"
#include "XMath/XVector3.h"
#include "base/PlobsVAZUnit.h"
#include "core/ParserMan.h"
#include "core/TxtFilenames.h"
#include "frontend/BaseScreen.h"
#include "frontend/BaseWindow.h"
#include "frontend/StaticText.h"
#include "widgets/DualListBox.h"
#include "widgets/GridBox.h"
#include "widgets/GridMenu.h"
#include "widgets/ListBox.h"
#include "widgets/LocationBox.h"
#include "widgets/PreviewBox.h"
#include "widgets/ShopBox.h"
#include "widgets/WindowBox.h"

ZYM_DEFINE_CLASS_FULL(FrontEndParserMan, XEntityClass, BaseManager, PlobsVAZ, kCategory_Entity, 0, nullptr, 0x5A3C91E4,
                      0x7D20, 0x4B6F, 0x9C18, 0x2E47B0D5A613);
ZYM_INTERFACE_MAP(FrontEndParserMan, ZYM_INTERFACE(IXSerializable));

FrontEndParserMan* FrontEndParserMan::c_pTheInstance = nullptr;
// Set to 0 by ParseBuffer, then to FirstLayer when a Screen block closes, and raised by the Layers
// value of list, grid, window and dual list boxes as they close. The sums are cut to 8 bits, so
// they wrap past 255.
uint8_t FrontEndParserMan::c_uCurrentWindowLayer = 0;

namespace {

using Line = std::string_view;

// The name of the layout being parsed, for log lines.
const char* s_pCurrentName = "";

// A case-sensitive search of the whole line, value included, not an exact match of the key. A test
// for a short key also accepts a longer key that contains it, so the order of the tests matters.
bool Has(Line line, const char* pKey) { return line.find(pKey) != Line::npos; }

// Tested ahead of the keys by the block parsers, so a '}' ends the block wherever it stands in the
// line, even inside a value.
bool Closes(Line line) { return line.find('}') != Line::npos; }

// The text after the first '='; false when the line has none.
bool ValueOf(Line line, Line& value) {
  size_t eq = line.find('=');
  if (eq == Line::npos) return false;
  value = line.substr(eq + 1);
  return true;
}

// Text value: everything after the first '=', verbatim.
void ReadText(Line line, std::string& value) {
  // Nothing is trimmed: "Id= Main" gives " Main" with its space. A line without '=' keeps the
  // default.
  Line v;
  if (ValueOf(line, v)) value.assign(v.data(), v.size());
}

// Flag value: true exactly when the value holds "true".
void ReadFlag(Line line, bool& value) {
  Line v;
  // Case counts, so "True" reads as false. A line without '=' leaves the old value, while
  // "UseLand=" sets false.
  if (ValueOf(line, v)) value = v.find("true") != Line::npos;
}

// The decimal number at the start of the text (after white space): sign,
// digits, fraction and exponent; reading stops at the first character that
// does not belong. Only plain decimal forms are taken, so "nan", "inf" and
// hexadecimal texts read as 0; a value too large for a float keeps the old
// value.
void ReadReal(Line line, float& value) {
  Line v;
  if (!ValueOf(line, v)) return;
  size_t i = 0;
  while (i < v.size() && (v[i] == ' ' || v[i] == '\t')) ++i;
  // The number is rebuilt as a string because strtod needs a terminating null, which the view does
  // not have.
  std::string number;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) number.push_back(v[i++]);
  bool bDigits = false;
  while (i < v.size() && v[i] >= '0' && v[i] <= '9') number.push_back(v[i++]), bDigits = true;
  if (i < v.size() && v[i] == '.') {
    number.push_back(v[i++]);
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') number.push_back(v[i++]), bDigits = true;
  }
  if (bDigits && i < v.size() && (v[i] == 'e' || v[i] == 'E')) {
    // j looks ahead: the exponent is taken only when a digit follows, so "12e+" reads as 12 and
    // "12e+1" as 120.
    size_t j = i + 1;
    if (j < v.size() && (v[j] == '+' || v[j] == '-')) ++j;
    if (j < v.size() && v[j] >= '0' && v[j] <= '9') {
      number.append(v.data() + i, j - i);
      while (j < v.size() && v[j] >= '0' && v[j] <= '9') number.push_back(v[j++]);
    }
  }
  float read = bDigits ? float(std::strtod(number.c_str(), nullptr)) : 0.0f;
  if (std::isfinite(read)) value = read;
}

// Integer value (decimal, leading white space skipped).
void ReadInt(Line line, int32_t& value) {
  Line v;
  if (!ValueOf(line, v)) return;
  // The copy ends with a null; behind the view the buffer simply runs on into the line break and
  // the next line.
  std::string text(v.data(), v.size());
  value = ParserMan::ParseInt(text.c_str());
}

void ReadInt8(Line line, uint8_t& value) {
  // Starts from the old value so that a line without '=' changes nothing. The result is cut to 8
  // bits: 300 is stored as 44.
  int32_t read = value;
  ReadInt(line, read);
  value = uint8_t(read);
}

bool IsVectorSeparator(char c) { return c == ',' || c == ' ' || c == '\t' || c == '='; }

// Vector value "(x, y)" from the first '(' of the line. The line must hold
// the end of both numbers: the first ends at a comma, space, tab or '=', the
// second at ')' or one of those. A line without '(' or without the second
// number's end changes nothing, as does a number too large for a float.
void ReadVector(Line line, XVector2f& value) {
  size_t open = line.find('(');
  if (open == Line::npos) return;
  // In "Position=(12, 34)" this scan stops at the comma, and the one after the blanks stops at
  // ')'. In "(12)" it does not stop at ')' and runs off the line, so the line is rejected before
  // ReadVector2 sees it.
  size_t i = open + 1;
  while (i < line.size() && line[i] != '\0' && !IsVectorSeparator(line[i])) ++i;
  if (i >= line.size() || line[i] == '\0') return;
  ++i;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '=')) ++i;
  while (i < line.size() && line[i] != '\0' && line[i] != ')' && !IsVectorSeparator(line[i])) ++i;
  if (i >= line.size() || line[i] == '\0') return;
  // Read into a local, so a value that is not finite in one component leaves both old components
  // in place.
  XVector2f read = {0.0f, 0.0f};
  int32_t pos = int32_t(open);
  ParserMan::ReadVector2(line.data(), uint32_t(line.size()), pos, read);
  if (std::isfinite(read.x) && std::isfinite(read.y)) value = read;
}

// The line after a keyword line is skipped unread: the first key line.
constexpr uint32_t kFirstKeyLine = 1;

}  // namespace

FrontEndParserMan::FrontEndParserMan() { c_pTheInstance = this; }

FrontEndParserMan::~FrontEndParserMan() {
  if (c_pTheInstance == this) c_pTheInstance = nullptr;
}

int32_t FrontEndParserMan::LogicUpdate(uint32_t) { return 16; }

int32_t FrontEndParserMan::GraphicUpdate(uint32_t time) {
  BaseManager::GraphicUpdate(time);
  return 0;
}

void FrontEndParserMan::Initialize() {}

void FrontEndParserMan::CleanUp() {}

bool FrontEndParserMan::ParseFile(int32_t file, BaseScreen* pScreen) {
  if (!pScreen || !pScreen->GetRootWindow()) {
    g_Global_LogContext.Error().PrintF("Layout file %d: no screen or root window to build into\n", file);
    return false;
  }
  // The root window becomes the parent of the top-level boxes; the screen goes along for Screen
  // blocks and for the boxes' Create calls.
  return ParseFile(file, pScreen->GetRootWindow(), pScreen);
}

bool FrontEndParserMan::ParseFile(int32_t file, BaseWindow* pWindow, BaseScreen* pScreen) {
  ParserMan* pParser = ParserMan::c_pTheInstance;
  if (!pParser || !pParser->IsFileLoaded(file)) {
    g_Global_LogContext.Error().PrintF("Layout file %d is not loaded\n", file);
    return false;
  }
  // A loaded file may be empty (no buffer): a layout without blocks.
  const char* pData = pParser->GetFileBuffer(file);
  // A null buffer is given size 0, which ParseBuffer accepts; null with a size is refused there.
  const uint32_t size = pData ? pParser->GetFileBufferSize(file) : 0;
  const char* pName = (file >= 0 && uint32_t(file) < kNumTxtFiles && kTxtFilenames[file]) ? kTxtFilenames[file] : "";
  return ParseBuffer(pData, size, pWindow, pScreen, pName);
}

// Writes views into pData, not copies, so the buffer has to outlive them. A line counts when a CR
// ends it: "a\r\nb\r\n" gives "a" and "b", "a\r\nb" gives just "a", and text with LF alone gives
// none.
uint32_t FrontEndParserMan::SplitLines(const char* pData, uint32_t size, std::string_view* pLines, uint32_t capacity) {
  uint32_t lines = 0;
  uint32_t start = 0;
  for (uint32_t i = 0; i < size; ++i) {
    if (pData[i] != '\r') continue;
    // Lines beyond the capacity are counted but not stored, so the caller can tell from the result
    // that the array was too small.
    if (lines < capacity) pLines[lines] = std::string_view(pData + start, i - start);
    ++lines;
    // The CR and the byte after it (the LF of a CR LF pair) are dropped; a
    // CR at the very end has no byte after it.
    if (i + 1 >= size) break;
    // For "a\r\nb\r\n" the CR at 1 moves start to 3, where "b" begins; ++i together with the
    // loop's own step passes the LF.
    start = i + 2;
    ++i;
  }
  return lines;
}

bool FrontEndParserMan::ParseBuffer(const char* pData, uint32_t size, BaseWindow* pWindow, BaseScreen* pScreen,
                                    const char* pName) {
  if (!pName) pName = "";
  if (!pData && size) {
    g_Global_LogContext.Error().PrintF("Layout %s has no bytes\n", pName);
    return false;
  }
  c_uCurrentWindowLayer = 0;
  std::string_view lines[kMaxLines];
  uint32_t count = SplitLines(pData, size, lines, kMaxLines);
  // Checked before the first window is made, so a layout that is too long builds nothing rather
  // than a part. It also keeps the loop below inside the array.
  if (count > kMaxLines) {
    g_Global_LogContext.Error().PrintF("Layout %s has %u lines, more than %u: it is not read\n", pName, count,
                                       kMaxLines);
    return false;
  }
  const char* pOuterName = s_pCurrentName;
  s_pCurrentName = pName;
  uint32_t done = 0;
  while (done < count) done += ParseComponent(lines + done, count - done, pWindow, pScreen);
  s_pCurrentName = pOuterName;
  return true;
}

// Returns the lines used, keyword line included. For "StaticText", "{", "Text=Hi", "}" the block
// parser gets three lines, closes at index 2 and returns 3, and the result is 4. An unknown line
// counts 1 and is passed over.
uint32_t FrontEndParserMan::ParseComponent(const std::string_view* pLines, uint32_t count, BaseWindow* pParent,
                                           BaseScreen* pScreen) {
  if (count == 0) return 0;
  Line keyword = pLines[0];
  const std::string_view* pRest = pLines + 1;
  uint32_t rest = count - 1;
  // A null pScreen switches this keyword off; nested blocks are parsed that way, so a block inside
  // a window cannot change the screen's settings.
  if (pScreen && Has(keyword, "Screen")) return 1 + ParseScreen(pRest, rest, pScreen);
  if (Has(keyword, "StaticText")) return 1 + ParseStaticText(pRest, rest, pParent);
  if (Has(keyword, "GridBox")) return 1 + ParseGridBox(pRest, rest, pParent, pScreen, "GridBox");
  if (Has(keyword, "ShopBox")) return 1 + ParseShopBox(pRest, rest, pParent, pScreen);
  if (Has(keyword, "LocationBox")) return 1 + ParseLocationBox(pRest, rest, pParent, pScreen);
  if (Has(keyword, "WindowBox")) return 1 + ParseWindowBox(pRest, rest, pParent, pScreen);
  if (Has(keyword, "PreviewBox")) return 1 + ParseGridBox(pRest, rest, pParent, pScreen, "PreviewBox");
  // "DualListBox" contains "ListBox", so it has to be tested first or it would be built as a plain
  // list box.
  if (Has(keyword, "DualListBox")) return 1 + ParseDualListBox(pRest, rest, pParent, pScreen);
  if (Has(keyword, "ListBox")) return 1 + ParseListBox(pRest, rest, pParent, pScreen);
  return 1;
}

// The settings reach the screen only at the closing line. Component keywords are not looked for
// here, and the first '}' ends the block, so boxes follow the Screen block instead of standing
// inside it.
uint32_t FrontEndParserMan::ParseScreen(const std::string_view* pLines, uint32_t count, BaseScreen* pScreen) {
  uint8_t firstLayer = 0;
  bool bUseLand = false;
  bool bShowLogo = true;
  for (uint32_t i = kFirstKeyLine; i < count; ++i) {
    Line line = pLines[i];
    if (Closes(line)) {
      // With FirstLayer=3 the screen gets 3 + kScreenBaseLayer, while the counter for the boxes
      // gets 3 alone.
      pScreen->SetFirstLayer(uint8_t(firstLayer + kScreenBaseLayer));
      c_uCurrentWindowLayer = firstLayer;
      pScreen->SetUseLand(bUseLand);
      pScreen->ShowLogo(bShowLogo);
      return i + 1;
    }
    if (Has(line, "FirstLayer"))
      ReadInt8(line, firstLayer);
    else if (Has(line, "UseLand"))
      ReadFlag(line, bUseLand);
    else if (Has(line, "ShowLogo"))
      ReadFlag(line, bShowLogo);
  }
  return count;
}

uint32_t FrontEndParserMan::ParseStaticText(const std::string_view* pLines, uint32_t count, BaseWindow* pParent) {
  // Made before the keys are read, so that nested components have a parent to hang under.
  StaticText* pText = StaticText::Create(kNotSetId, "", XVector3{0.0f, 0.0f, 0.0f}, false, kTextJustification_Centre,
                                         10.0f, pParent, kStaticTextLayer);
  bool bSelectable = false;
  XVector2f position = {0.0f, 0.0f};
  float textSize = 10.0f;
  std::string textKey;
  std::string id = kNotSetId;
  // Without a Justify key this 0 is applied at the closing line, whatever justification Create was
  // given.
  int32_t justify = 0;
  uint32_t i = kFirstKeyLine;
  while (i < count) {
    Line line = pLines[i];
    if (Closes(line)) {
      if (pText) {
        pText->SetJustification(TextJustificationEnum(uint32_t(justify)));
        pText->SetRelativePosition(XVector3{position.x, position.y, 0.0f});
        pText->SetSelectable(bSelectable);
        pText->SetLabel(textKey.c_str());
        pText->SetIdentifier(id.c_str());
        pText->SetTextSize(textSize);
      }
      return i + 1;
    }
    // "TextSize" contains "Text" and so is tested before it; the other way round a size line would
    // overwrite the label.
    if (Has(line, "Selectable"))
      ReadFlag(line, bSelectable);
    else if (Has(line, "Position"))
      ReadVector(line, position);
    else if (Has(line, "TextSize"))
      ReadReal(line, textSize);
    else if (Has(line, "Text"))
      ReadText(line, textKey);
    else if (Has(line, "Id"))
      ReadText(line, id);
    else if (Has(line, "Justify"))
      ReadInt(line, justify);
    else if (Has(line, "Selected")) {
      if (pText) pText->WindowSelected();
    } else {
      // The call returns at least 1, so i moves on without the ++i below; adding that as well
      // would skip the line after the nested block.
      i += ParseComponent(pLines + i, count - i, pText, nullptr);
      continue;
    }
    ++i;
  }
  return count;
}

// Unlike the other box parsers this one makes its box at the closing line, because ListBox::Create
// takes the title, size, justification and scrolling read from the keys. A block that does not
// close therefore makes no box and leaves the layer counter alone.
uint32_t FrontEndParserMan::ParseListBox(const std::string_view* pLines, uint32_t count, BaseWindow* pParent,
                                         BaseScreen* pScreen) {
  XVector2f position = {0.0f, 0.0f};
  XVector2f size = {0.0f, 0.0f};
  std::string title;
  bool bSelectable = false;
  std::string id = kNotSetId;
  int32_t justify = 0;
  bool bScrollable = false;
  std::string background = kNotSetBackground;
  uint8_t layers = 0;
  bool bHighlight = false;
  for (uint32_t i = kFirstKeyLine; i < count; ++i) {
    Line line = pLines[i];
    if (Closes(line)) {
      XVector3 at = {position.x, position.y, 0.0f};
      ZymPtr<ListBox> pBox = ListBox::Create(id.c_str(), at, title.c_str(), size,
                                             TextJustificationEnum(uint32_t(justify)), bScrollable, pParent, pScreen);
      if (pBox) {
        pBox->SetRelativePosition(at, false);
        pBox->SetSelectable(bSelectable);
        pBox->SetIdentifier(id.c_str());
        pBox->SetBackground(background.c_str());
        pBox->SetHighlightWhenActive(bHighlight);
      }
      // Counted whether or not the box was made: with the counter at 2, a box with Layers=3 leaves
      // it at 5.
      c_uCurrentWindowLayer = uint8_t(c_uCurrentWindowLayer + layers);
      return i + 1;
    }
    // Recognised and ignored. Standing first, it also keeps a key word inside its value from being
    // taken: "Supports=Title" does not change the title.
    if (Has(line, "Supports")) {
    } else if (Has(line, "PositionX")) {
      ReadReal(line, position.x);
    } else if (Has(line, "PositionY")) {
      ReadReal(line, position.y);
    } else if (Has(line, "Position")) {
      ReadVector(line, position);
    } else if (Has(line, "Size")) {
      ReadVector(line, size);
    } else if (Has(line, "Title")) {
      ReadText(line, title);
    } else if (Has(line, "Selectable")) {
      ReadFlag(line, bSelectable);
    } else if (Has(line, "Id")) {
      ReadText(line, id);
    } else if (Has(line, "Justify")) {
      ReadInt(line, justify);
    } else if (Has(line, "Scrollable")) {
      ReadFlag(line, bScrollable);
    } else if (Has(line, "Background")) {
      ReadText(line, background);
    } else if (Has(line, "Layers")) {
      ReadInt8(line, layers);
    } else if (Has(line, "Highlight")) {
      ReadFlag(line, bHighlight);
    }
  }
  return count;
}

uint32_t FrontEndParserMan::ParseGridBox(const std::string_view* pLines, uint32_t count, BaseWindow* pParent,
                                         BaseScreen* pScreen, const char* pKind) {
  // The box is made when the block opens; the keys apply to it when the
  // block closes.
  ZymPtr<GridBox> pBox;
  // Compares the characters, not the pointers. Both classes go into one GridBox pointer, so the
  // keys below serve either.
  if (std::string_view(pKind) == "PreviewBox") {
    pBox = PreviewBox::Create(kNotSetId, nullptr, XVector3{0.0f, 0.0f, 0.0f}, "", XVector2f{0.0f, 0.0f},
                              XColor4ub{255, 255, 255, 255}, static_cast<TextJustificationEnum>(0), 0, 0, pParent,
                              pScreen);
  } else {
    pBox = GridBox::Create(kNotSetId, GridMenu::kDefaultPointer, XVector3{0.0f, 0.0f, 0.0f}, "", XVector2f{0.0f, 0.0f},
                           XColor4ub{255, 255, 255, 255}, kTextJustification_Centre, 0, 0, pParent, pScreen);
  }
  if (pBox) pBox->SetScreen(pScreen);
  XVector2f pad = {0.0f, 0.0f};
  // These defaults are applied at the closing line even when the block has no such key, so
  // "pointer" then takes the place of the resource given to Create.
  std::string pointer = "pointer";
  XVector2f position = {0.0f, 0.0f};
  XVector2f size = {0.0f, 0.0f};
  std::string title;
  bool bSelectable = false;
  std::string id = kNotSetId;
  uint8_t rows = 0;
  uint8_t columns = 0;
  XVector2f pointerScale = {1.0f, 1.0f};
  XVector2f pointerOffset = {0.0f, 0.0f};
  std::string loopAnim = "pointerloop";
  std::string background = kNotSetBackground;
  uint8_t layers = 0;
  bool bHighlight = false;
  for (uint32_t i = kFirstKeyLine; i < count; ++i) {
    Line line = pLines[i];
    if (Closes(line)) {
      if (pBox) {
        pBox->SetRelativePosition(XVector3{position.x, position.y, 0.0f}, false);
        // The box's text size (10) is fixed by its Create.
        pBox->SetMinSize(size);
        pBox->SetTitle(title.c_str());
        pBox->SetSelectable(bSelectable);
        pBox->SetIdentifier(id.c_str());
        pBox->SetBackground(background.c_str());
        pBox->SetColumns(columns);
        pBox->SetRows(rows);
        // The pointer and padding settings belong to the menu inside the box, so they are dropped
        // when it has none.
        if (GridMenu* pMenu = pBox->GetMenu()) {
          pMenu->SetPointerResource(pointer.c_str());
          pMenu->SetPointerScale(pointerScale);
          pMenu->SetPointerOffset(pointerOffset);
          pMenu->SetPointerLoopAnimName(loopAnim.c_str());
          pMenu->SetPadding(pad);
        }
        pBox->SetHighlightWhenActive(bHighlight);
      }
      c_uCurrentWindowLayer = uint8_t(c_uCurrentWindowLayer + layers);
      return i + 1;
    }
    // The keys with X or Y set one component and stand before their pair key, whose name they
    // contain: "PadX=4" changes pad.x and leaves pad.y.
    if (Has(line, "PadX")) {
      ReadReal(line, pad.x);
    } else if (Has(line, "PadY")) {
      ReadReal(line, pad.y);
    } else if (Has(line, "Pad")) {
      ReadVector(line, pad);
    } else if (Has(line, "PointerResource")) {
      ReadText(line, pointer);
    } else if (Has(line, "Supports")) {
    } else if (Has(line, "PositionX")) {
      ReadReal(line, position.x);
    } else if (Has(line, "PositionY")) {
      ReadReal(line, position.y);
    } else if (Has(line, "SizeX")) {
      ReadReal(line, size.x);
    } else if (Has(line, "SizeY")) {
      ReadReal(line, size.y);
    } else if (Has(line, "Position")) {
      ReadVector(line, position);
    } else if (Has(line, "Size")) {
      ReadVector(line, size);
    } else if (Has(line, "Title")) {
      ReadText(line, title);
    } else if (Has(line, "Selectable")) {
      ReadFlag(line, bSelectable);
    } else if (Has(line, "Id")) {
      ReadText(line, id);
    } else if (Has(line, "Justify")) {
    } else if (Has(line, "Rows")) {
      ReadInt8(line, rows);
    } else if (Has(line, "Columns")) {
      ReadInt8(line, columns);
    } else if (Has(line, "PointerScale")) {
      ReadVector(line, pointerScale);
    } else if (Has(line, "PointerOffset")) {
      ReadVector(line, pointerOffset);
    } else if (Has(line, "PointerLoopAnim")) {
      ReadText(line, loopAnim);
    } else if (Has(line, "Background")) {
      ReadText(line, background);
    } else if (Has(line, "Layers")) {
      ReadInt8(line, layers);
    } else if (Has(line, "Highlight")) {
      ReadFlag(line, bHighlight);
    }
  }
  // Without its closing line the box stays as created.
  return count;
}

// The box exists from the keyword line on, so nested blocks get it as their parent. They close
// before it does, so their Layers are added to the counter ahead of its own. Without a closing
// line the box keeps the position, size and title it was created with.
uint32_t FrontEndParserMan::ParseWindowBox(const std::string_view* pLines, uint32_t count, BaseWindow* pParent,
                                           BaseScreen* pScreen) {
  ZymPtr<WindowBox> pBox =
      WindowBox::Create(kNotSetId, XVector3{0.0f, 0.0f, 0.0f}, "", XVector2f{0.0f, 0.0f}, 10.0f, 0, pParent, pScreen);
  XVector2f position = {0.0f, 0.0f};
  XVector2f size = {0.0f, 0.0f};
  float textSize = 10.0f;
  std::string title;
  bool bSelectable = false;
  std::string id = kNotSetId;
  uint8_t layers = 0;
  bool bHighlight = false;
  uint32_t i = kFirstKeyLine;
  while (i < count) {
    Line line = pLines[i];
    if (Closes(line)) {
      if (pBox) {
        pBox->SetRelativePosition(XVector3{position.x, position.y, 0.0f}, false);
        // The box's text size is fixed by its Create; the key is read and
        // has no setter to go to.
        (void)textSize;
        pBox->SetMinSize(size);
        pBox->SetTitle(title.c_str());
        pBox->SetSelectable(bSelectable);
        pBox->SetIdentifier(id.c_str());
        pBox->SetHighlightWhenActive(bHighlight);
      }
      c_uCurrentWindowLayer = uint8_t(c_uCurrentWindowLayer + layers);
      return i + 1;
    }
    if (Has(line, "Supports")) {
    } else if (Has(line, "Position")) {
      ReadVector(line, position);
    } else if (Has(line, "Size")) {
      ReadVector(line, size);
    } else if (Has(line, "TextSize")) {
      ReadReal(line, textSize);
    } else if (Has(line, "Title")) {
      ReadText(line, title);
    } else if (Has(line, "Selectable")) {
      ReadFlag(line, bSelectable);
    } else if (Has(line, "Id")) {
      ReadText(line, id);
    } else if (Has(line, "Layers")) {
      ReadInt8(line, layers);
    } else if (Has(line, "Highlight")) {
      ReadFlag(line, bHighlight);
    } else if (Has(line, "Selected")) {
      if (pBox) pBox->WindowSelected();
    } else {
      // The null screen is handed on to a nested box's Create as well, and it turns off the Screen
      // keyword.
      i += ParseComponent(pLines + i, count - i, pBox.Get(), nullptr);
      continue;
    }
    ++i;
  }
  return count;
}

uint32_t FrontEndParserMan::ParseDualListBox(const std::string_view* pLines, uint32_t count, BaseWindow* pParent,
                                             BaseScreen* pScreen) {
  ZymPtr<DualListBox> pBox =
      DualListBox::Create(kNotSetId, XVector3{0.0f, 0.0f, 0.0f}, "", XVector2f{0.0f, 0.0f},
                          XColor4ub{255, 255, 255, 255}, kTextJustification_Centre, false, pParent, pScreen);
  XVector2f position = {0.0f, 0.0f};
  XVector2f size = {0.0f, 0.0f};
  std::string title;
  bool bSelectable = false;
  std::string id = kNotSetId;
  int32_t justify = 0;
  bool bScrollable = false;
  std::string background = kNotSetBackground;
  uint8_t layers = 0;
  uint32_t i = kFirstKeyLine;
  while (i < count) {
    Line line = pLines[i];
    if (Closes(line)) {
      if (pBox) {
        pBox->SetRelativePosition(XVector3{position.x, position.y, 0.0f}, false);
        pBox->SetSize(size);
        pBox->SetTitle(title.c_str());
        pBox->SetSelectable(bSelectable);
        pBox->SetIdentifier(id.c_str());
        pBox->SetJustify(TextJustificationEnum(uint32_t(justify)));
        // 0 and 1 pick the two lists; the block has one Scrollable and one Background value, and
        // both lists get it.
        pBox->SetScrollable(0, bScrollable);
        pBox->SetScrollable(1, bScrollable);
        pBox->SetBackground(0, background.c_str());
        pBox->SetBackground(1, background.c_str());
      }
      c_uCurrentWindowLayer = uint8_t(c_uCurrentWindowLayer + layers);
      return i + 1;
    }
    if (Has(line, "Supports")) {
    } else if (Has(line, "Position")) {
      ReadVector(line, position);
    } else if (Has(line, "Size")) {
      ReadVector(line, size);
    } else if (Has(line, "Title")) {
      ReadText(line, title);
    } else if (Has(line, "Selectable")) {
      ReadFlag(line, bSelectable);
    } else if (Has(line, "Id")) {
      ReadText(line, id);
    } else if (Has(line, "Justify")) {
      ReadInt(line, justify);
    } else if (Has(line, "Scrollable")) {
      ReadFlag(line, bScrollable);
    } else if (Has(line, "Selected")) {
      if (pBox) pBox->WindowSelected();
    } else if (Has(line, "Background")) {
      ReadText(line, background);
    } else if (Has(line, "Layers")) {
      ReadInt8(line, layers);
    } else {
      i += ParseComponent(pLines + i, count - i, pBox.Get(), nullptr);
      continue;
    }
    ++i;
  }
  return count;
}

namespace {

// The shop and location boxes' block keys, in their order: Supports
// (ignored), Position, Size, Selectable, Id; applied on the closing line to
// the box made when the block opened (none when it could not be made).
uint32_t ReadSimpleBoxKeys(const std::string_view* pLines, uint32_t count, WindowBox* pBox) {
  XVector2f position = {0.0f, 0.0f};
  XVector2f size = {0.0f, 0.0f};
  bool bSelectable = false;
  std::string id = FrontEndParserMan::kNotSetId;
  // There is no Layers key, so shop and location boxes leave the layer counter as it is. A line
  // that matches nothing is passed over, and nested components are not built.
  for (uint32_t i = kFirstKeyLine; i < count; ++i) {
    Line line = pLines[i];
    if (Closes(line)) {
      if (pBox) {
        pBox->SetRelativePosition(XVector3{position.x, position.y, 0.0f}, false);
        pBox->SetSize(size);
        pBox->SetSelectable(bSelectable);
        pBox->SetIdentifier(id.c_str());
      }
      return i + 1;
    }
    if (Has(line, "Supports")) {
    } else if (Has(line, "Position")) {
      ReadVector(line, position);
    } else if (Has(line, "Size")) {
      ReadVector(line, size);
    } else if (Has(line, "Selectable")) {
      ReadFlag(line, bSelectable);
    } else if (Has(line, "Id")) {
      ReadText(line, id);
    }
  }
  // Without its closing line the box stays as created.
  return count;
}

}  // namespace

// The box is made first, with an empty title and zero size, and filled in by the shared reader,
// which takes it as a WindowBox. The local pointer holds it until the keys are applied.
uint32_t FrontEndParserMan::ParseShopBox(const std::string_view* pLines, uint32_t count, BaseWindow* pParent,
                                         BaseScreen* pScreen) {
  ZymPtr<ShopBox> pBox =
      ShopBox::Create(kNotSetId, XVector3{0.0f, 0.0f, 0.0f}, "", XVector2f{0.0f, 0.0f}, pParent, pScreen);
  return ReadSimpleBoxKeys(pLines, count, pBox.Get());
}

uint32_t FrontEndParserMan::ParseLocationBox(const std::string_view* pLines, uint32_t count, BaseWindow* pParent,
                                             BaseScreen* pScreen) {
  // Create takes no size here; the reader sets it at the closing line, to 0 by 0 without a Size
  // key.
  ZymPtr<LocationBox> pBox = LocationBox::Create(kNotSetId, XVector3{0.0f, 0.0f, 0.0f}, "", pParent, pScreen);
  return ReadSimpleBoxKeys(pLines, count, pBox.Get());
}
