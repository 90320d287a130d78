// PostTutorialScreen: a placeholder screen for the end of a tutorial: a
// layout with one list holding a single row, whose select and back run the
// continue callback (empty unless someone gives one). It is made by class
// only; tutorials end on the single-player summary.
#pragma once

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"
#include "frontend/FrontEndCallback.h"

ZYM_DECLARE_CLASS(PostTutorialScreen);

class PostTutorialScreen : public BaseScreen {
  ZYM_CLASS_EX(PostTutorialScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 68;

  PostTutorialScreen();
  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  void SetContinue(const ZymPtr<FrontEndCallback>& p) { m_pContinue = p; }
  const ZymPtr<FrontEndCallback>& GetContinue() const { return m_pContinue; }

 private:
  ZymPtr<FrontEndCallback> m_pContinue;
};
