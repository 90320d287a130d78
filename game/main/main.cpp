// The game's process entry. The window system and its OpenGL driver are
// brought up here and stay up for the whole run (display changes close and
// reopen the window); everything else happens on the game thread. The
// process's arguments are not used: the options come from "local.cfg".
#include <SDL2/SDL.h>
#include <cstdio>

#include "platform/PlatformGLContext.h"
#include "shell/PlobsVAZMain.h"

int main(int, char**) {
  PlatformGLContext::DrawSoftwareOnCallingThread();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
    std::fprintf(stderr, "no video: %s\n", SDL_GetError());
    return 1;
  }
  int status = PlobsVAZProcessMain();
  SDL_Quit();
  return status;
}
