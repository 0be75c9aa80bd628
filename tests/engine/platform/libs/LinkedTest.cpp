// A program that links SDL2 itself and the stand-ins as well (a test calling SDL_Init): the stand-ins
// answer with the loaded library, not with their "none".
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/SharedLibrary.h"

namespace {

TEST(OnDemandLinked, StandInsAnswerWithTheLibraryTheProgramLinks) {
  ASSERT_TRUE(vz::platform::IsLibraryMapped("libSDL2-2.0.so.0")) << "this program links SDL2";
  // SDL_Init has no stand-in: it is SDL's own.
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS), Uint32(SDL_INIT_EVENTS));
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u);
  SDL_Quit();
}

}  // namespace
