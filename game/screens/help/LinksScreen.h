// LinksScreen: the older front end's links to the maker's web pages; the
// chosen page opens in the Steam overlay's web browser.
#pragma once

#include <cstdint>

#include "frontend/BaseScreen.h"

ZYM_DECLARE_CLASS(LinksScreen);

class LinksScreen : public BaseScreen {
  ZYM_CLASS_EX(LinksScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 119;
  static constexpr uint32_t kNumLinks = 3;
  // A page of the list: its entry's identifier, text key and address.
  struct Link {
    const char* m_pIdentifier;
    const char* m_pTextKey;
    const char* m_pAddress;
  };
  static const Link kLinks[kNumLinks];

  LinksScreen();

  // Pushes the descriptor "Links".
  static void ScreenStackPush();

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  int32_t GraphicUpdate(uint32_t) override { return 0; }
  void CleanUp() override;

  // Opens the page of the entry; nothing for an index past the table.
  void OnLink(uint32_t index);
};
