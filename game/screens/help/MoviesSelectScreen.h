// MoviesSelectScreen: the older front end's list of the game's movies,
// those the profile has not seen greyed out, then the credits entry.
#pragma once

#include <cstdint>

#include "XBase/ZymPtr.h"
#include "frontend/BaseScreen.h"

class ListBox;

ZYM_DECLARE_CLASS(MoviesSelectScreen);

class MoviesSelectScreen : public BaseScreen {
  ZYM_CLASS_EX(MoviesSelectScreen, XEntityClass);

 public:
  static constexpr int32_t kLayoutFileIndex = 108;
  static constexpr uint32_t kNumMovies = 8;
  // The movies' text keys; the index is the movie number the profile keeps.
  static const char* const MovieName[kNumMovies];

  MoviesSelectScreen();
  ~MoviesSelectScreen() override;

  void Initialize() override;
  int32_t LogicUpdate(uint32_t time) override;
  void CleanUp() override;

  // A movie entry: starts nothing.
  void OnMovie();
  // The credits entry: asks the game flow to run the credits.
  void OnCredits();

 private:
  ZymPtr<ListBox> m_pList;
};
