// ControllerScreen: a picture of the game controller with its button labels
// in the player's language, in the grid box of its layout; Back leaves. The
// language's bundle is loaded for as long as the screen exists.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "Xrm/XMeshInstance.h"
#include "frontend/BaseScreen.h"

ZYM_DECLARE_CLASS(ControllerScreen);

class ControllerScreen : public BaseScreen {
  ZYM_CLASS_EX(ControllerScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 85;
  static constexpr uint32_t kNumLanguageBundles = 11;
  // The picture's bundle of each language, in the text service's order.
  static const char* const kLanguageBundle[kNumLanguageBundles];
  // Where the picture sits in its item: raised above the item's foot.
  static constexpr XVector3 kvPictureOffset{0.0f, 120.0f, 0.0f};

  ControllerScreen();
  ~ControllerScreen() override;

  // The bundle of the language; English for a language without one.
  static const char* BundleFor(uint32_t language);

  int32_t LogicUpdate(uint32_t time) override;
  void Initialize() override;
  void CleanUp() override;

  XMeshInstance* GetPicture() const { return m_pPicture.Get(); }
  const char* GetBundle() const { return m_pBundle; }

 private:
  ZymPtr<XMeshInstance> m_pPicture;
  const char* m_pBundle = nullptr;
};
