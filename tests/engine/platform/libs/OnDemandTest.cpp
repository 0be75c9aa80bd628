// SDL2 and OpenAL stay unloaded until a call that may come first opens them; the calls that need
// something the library made answer "none" until then.
#include <AL/alc.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/libs/OnDemand.h"

namespace {

using vz::platform::IsLibraryMapped;

// Calls SDL and OpenAL functions in a program that links neither, and watches through
// IsLibraryMapped when each library arrives. Queries made before that answer zero, null or false
// and load nothing; a call that may come first opens the library, which then answers itself. The
// last test drives Resolve directly, whose third argument says whether the call may open the
// library. Each of the first two tests needs its library still unloaded when it starts.
TEST(OnDemand, SdlIsOpenedByTheFirstCallThatMayComeFirst) {
  ASSERT_FALSE(IsLibraryMapped("libSDL2-2.0.so.0")) << "this program must not link SDL2";
  SDL_Event e;
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  EXPECT_EQ(SDL_PollEvent(&e), 0);
  EXPECT_EQ(SDL_GetWindowFromID(1), nullptr);
  EXPECT_STREQ(SDL_GetError(), "");
  SDL_Quit();
  EXPECT_FALSE(IsLibraryMapped("libSDL2-2.0.so.0")) << "asking about nothing loads nothing";

  // A hint may be set before SDL_Init, so this call has to open the library instead of answering
  // "none".
  EXPECT_EQ(SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0"), SDL_TRUE);
  EXPECT_TRUE(IsLibraryMapped("libSDL2-2.0.so.0"));
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "now SDL's own answer";
}

TEST(OnDemand, OpenAlIsOpenedByTheDeviceQueries) {
  ASSERT_FALSE(IsLibraryMapped("libopenal.so.1")) << "this program must not link OpenAL";
  EXPECT_EQ(alcGetCurrentContext(), nullptr);
  EXPECT_EQ(alcMakeContextCurrent(nullptr), ALC_FALSE);
  EXPECT_FALSE(IsLibraryMapped("libopenal.so.1"));
  // The null device is allowed here: this question can come before any device is opened, so it
  // loads OpenAL.
  EXPECT_EQ(alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT"), ALC_TRUE);
  EXPECT_TRUE(IsLibraryMapped("libopenal.so.1"));
}

TEST(OnDemand, AMissingLibraryIsSaidOnceAndItsFunctionsAnswerNone) {
  vz::logsink::SetStderr(false);
  vz::logsink::ClearCapture();
  vz::platform::SharedLibrary missing("libvz-no-such-library.so.1");
  EXPECT_EQ(vz::platform::ondemand::Resolve(missing, "f", false), nullptr);
  EXPECT_FALSE(vz::logsink::Contains("could not be loaded")) << "a call that may not open it does not try";
  EXPECT_EQ(vz::platform::ondemand::Resolve(missing, "f", true), nullptr);
  EXPECT_EQ(vz::platform::ondemand::Resolve(missing, "g", true), nullptr);
  int said = 0;
  for (const auto& r : vz::logsink::Captured())
    said += r.text.find("libvz-no-such-library.so.1 could not be loaded") != std::string::npos;
  // Two functions, f and g, failed on the same library, but the failure is logged once.
  EXPECT_EQ(said, 1);

  vz::platform::SharedLibrary z("libz.so.1");
  EXPECT_EQ(vz::platform::ondemand::Resolve(z, "vz_no_such_function", true), nullptr);
  EXPECT_TRUE(vz::logsink::Contains("libz.so.1 has no vz_no_such_function"));
  // The false is enough now: the call for vz_no_such_function opened libz even though that symbol
  // was not found.
  EXPECT_NE(vz::platform::ondemand::Resolve(z, "zlibVersion", false), nullptr) << "open now";
}

}  // namespace
