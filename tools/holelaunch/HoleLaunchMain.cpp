// The development launcher: starts the game straight into one hole.
//   plobshole --hole <course> <hole> [--quit-at-first-stroke]
// Course and hole count from 1. The game runs as the game's own program
// does (same data beside the program, same user folder and options); the
// launcher only sets the golf game up once the front end is up and, with
// --quit-at-first-stroke, quits once the hole's first stroke is up.
#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HoleLaunchApp.h"
#include "HoleLaunchTask.h"
#include "data/CommonGameData.h"
#include "data/RuvaCourseCatalogue.h"
#include "platform/PlatformGLContext.h"
#include "shell/PlobsVAZMain.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: plobshole --hole <course 1-%u> <hole 1-%u> [--quit-at-first-stroke]\n",
               RuvaCourseCatalogue::kNumCourses, CommonGameData::kNumHoleSlots);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  uint32_t course = 0, hole = 0;
  bool bQuit = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--hole") == 0 && i + 2 < argc) {
      course = HoleLaunchTask::ParseNumber(argv[i + 1], RuvaCourseCatalogue::kNumCourses);
      hole = HoleLaunchTask::ParseNumber(argv[i + 2], CommonGameData::kNumHoleSlots);
      if (!course || !hole) return Usage();
      i += 2;
    } else if (std::strcmp(argv[i], "--quit-at-first-stroke") == 0) {
      bQuit = true;
    } else {
      return Usage();
    }
  }
  if (!course) return Usage();
  HoleLaunchTask::Configure(course, hole, bQuit);

  PlatformGLContext::DrawSoftwareOnCallingThread();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
    std::fprintf(stderr, "no video: %s\n", SDL_GetError());
    return 1;
  }
  int status = PlobsVAZProcessMain(&HoleLaunchApp::Make);
  SDL_Quit();
  return status;
}
