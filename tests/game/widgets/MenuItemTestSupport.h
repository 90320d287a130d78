// Shared by the menu-item tests: the window fixture with room for bitmaps,
// a "Font" text resource (every character one unit wide at scale 1, with
// shadows so that the back colour can be read), sprite-set resources over blank
// pictures of a chosen size, a menu window 200 x 100 under the root, and
// helpers that read a text's colours and place the pointer.
#pragma once

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "XApp/InputService.h"
#include "XApp/TaskDeathMessage.h"
#include "XS/XBlendModeGL.h"
#include "XS/XGroup.h"
#include "XS/XImage.h"
#include "XS/XOglTextureMap.h"
#include "XS/XShape.h"
#include "XS/XSpriteSet.h"
#include "XS/XTexFont.h"
#include "Xrm/GRM.h"
#include "Xrm/XSpriteSetDescriptor.h"
#include "Xrm/XSpriteSetInstance.h"
#include "Xrm/XTextDescriptor.h"
#include "frontend/LimitedSizeText.h"
#include "game/frontend/TextTestSupport.h"
#include "game/frontend/WindowTestSupport.h"
#include "input/RawInputTranslator.h"
#include "widgets/BaseMenuItem.h"
#include "widgets/ListBox.h"
#include "widgets/ScrolledMenu.h"

namespace itemtest {

// Vectors written out for comparison, to nine digits.
inline std::string V(const XVector2f& v) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.9g, %.9g)", v.x, v.y);
  return text;
}
inline std::string V(const XVector3& v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.9g, %.9g, %.9g)", v.x, v.y, v.z);
  return text;
}

// The sound files a log names (the engine logs each file it plays).
inline std::string SoundsIn(const std::string& log) {
  std::string files;
  for (size_t at = log.find("Audio/"); at != std::string::npos; at = log.find("Audio/", at + 1)) {
    const size_t end = log.find('\n', at);
    files += log.substr(at, end == std::string::npos ? std::string::npos : end - at) + ";";
  }
  return files;
}

// The room a list box leaves above its first row and below its last, in
// the box's units, after two steps in which the box fits itself to its rows
// and the rows are laid out as they are drawn.
struct RowsRoom {
  float above = 0.0f;
  float below = 0.0f;
  float boxHeight = 0.0f;
};
inline RowsRoom RoomAroundRows(ListBox* pList) {
  RowsRoom room;
  ScrolledMenu* pMenu = pList ? pList->pMenu() : nullptr;
  if (!pMenu || pMenu->CountItems() == 0) {
    ADD_FAILURE() << "no list box with rows";
    return room;
  }
  for (uint32_t step = 1; step <= 2; ++step) {
    pList->LogicUpdate(16 * step);
    pMenu->GraphicUpdate(16 * step);
  }
  const float half = pList->GetSize().y / 2.0f;
  const float menuY = pMenu->RelativePosition().y;
  const BaseMenuItem* pFirst = pMenu->GetItem(0);
  const BaseMenuItem* pLast = pMenu->GetItem(pMenu->CountItems() - 1);
  room.above = half - (menuY + pFirst->RelativePosition().y + pFirst->GetItemSize() / 2.0f);
  room.below = (menuY + pLast->RelativePosition().y - pLast->GetItemSize() / 2.0f) + half;
  room.boxHeight = 2.0f * half;
  return room;
}

// A sprite-set resource of the name over a blank picture of the size.
inline ZymPtr<XSpriteSetDescriptor> Sheet(const std::string& name, uint16_t width, uint16_t height) {
  return vistest::SpriteSheet(name, 22, width, height, true);
}

class ItemFixture : public wintest::WindowFixture {
 protected:
  void SetUp() override {
    if (!m_pPoolSettings) m_pPoolSettings = kItemPools;
    wintest::WindowFixture::SetUp();
    if (HasFatalFailure()) return;
    ZymPtr<XTextDescriptor> pFont = texttest::MonospacedFont();
    pFont->SetFlags(XTextDescriptor::kFlag_Shadowing);
    LoadBundle("bundles:/Font.bdl", {{"Font", pFont.Get()}});
    m_pMenu = MakeTop("Menu");
    m_pMenu->SetSize(XVector2f{200.0f, 100.0f});
  }
  void TearDown() override {
    StopPointer();
    wintest::WindowFixture::TearDown();
  }

  // Loads the arrows' sheet "WindowBox" (64 x 256 texels).
  void LoadArrows() {
    ZymPtr<XSpriteSetDescriptor> pSheet = Sheet("WindowBox", 64, 256);
    LoadBundle("bundles:/WindowBox.bdl", {{"WindowBox", pSheet.Get()}});
  }
  // A sprite-set instance of a sheet of the size, loaded under the name.
  ZymPtr<XSpriteSetInstance> SheetInstance(const char* pName, uint16_t width, uint16_t height) {
    ZymPtr<XSpriteSetDescriptor> pSheet = Sheet(pName, width, height);
    LoadBundle((std::string("bundles:/") + pName + ".bdl").c_str(), {{pName, pSheet.Get()}});
    ZymPtr<IXResourceInstance> pInstance;
    EXPECT_EQ(ZYM_OK, GRM::CreateInstance(pName, pInstance, 22, false));
    if (!pInstance || pInstance->GetResourceType() != kResourceDescriptorType_SpriteSet) return nullptr;
    return ZymPtr<XSpriteSetInstance>(static_cast<XSpriteSetInstance*>(pInstance.Get()));
  }
  // The width of the text at scale 1.
  static float Width(const char* pText) {
    IXBaseResourceDescriptor* p = GRM::GetResourceDescriptor("Font");
    return p ? static_cast<XTextDescriptor*>(p)->GetUTF8Width(pText) : 0.0f;
  }

  // The first character's colour and back colour of the text shown.
  static XColor4ub Colour(LimitedSizeText* pText) { return Colours(pText).first; }
  static XColor4ub BackColour(LimitedSizeText* pText) { return Colours(pText).second; }
  static std::pair<XColor4ub, XColor4ub> Colours(LimitedSizeText* pText) {
    XTextInstance* pInstance = pText ? pText->GetTextInstance() : nullptr;
    if (!pInstance) return {};
    uint32_t count = 0;
    XColor4ub* pFront = pInstance->EditColors(count);
    if (!pFront || count == 0) return {};
    // With shadows the back colours come first.
    return {pFront[0], *(pFront - count)};
  }

  // A pointer service and translator whose pointer rests at the middle of
  // the window: (250, 160) in front-end units.
  void StartPointer() {
    m_pInput = ZymCreate<InputService>();
    m_pTranslator = ZymCreate<RawInputTranslator>();
    m_pTranslator->CheckForPrimaryMouseChange();
    m_pTranslator->LogicUpdate(0);
  }
  void StopPointer() {
    if (m_pTranslator) {
      TaskDeathMessage death;
      m_pTranslator->HandleMessage(&death);
    }
    m_pTranslator = nullptr;
    m_pInput = nullptr;
  }
  static constexpr ZymConfigVar kItemPools[] = {{"GRM.MaxMeshes", "8"},  {"GRM.MaxSpriteSets", "12"},
                                                {"GRM.MaxText", "16"},   {"GRM.MaxNulls", "700"},
                                                {"GRM.MaxBitmaps", "8"}, {nullptr, nullptr}};
  static constexpr float kPointerX = 250.0f;
  static constexpr float kPointerY = 160.0f;

  BaseWindow* m_pMenu = nullptr;
  ZymPtr<InputService> m_pInput;
  ZymPtr<RawInputTranslator> m_pTranslator;
};

}  // namespace itemtest
