// Opening libraries by soname on first use, and telling which ones the process has loaded.
#include "engine/platform/SharedLibrary.h"

#include <gtest/gtest.h>

namespace vz::platform {
namespace {

TEST(SharedLibraryTest, OpensBySonameFindsSymbolsAndSaysWhyNot) {
  // libz is on every machine the game builds on (the build links it), and this test does not load it.
  SharedLibrary z("libz.so.1");
  std::string why;
  ASSERT_TRUE(z.Open(&why)) << why;
  EXPECT_TRUE(z.IsOpen());
  EXPECT_NE(z.Find("zlibVersion", &why), nullptr) << why;
  EXPECT_EQ(z.Find("vz_no_such_function", &why), nullptr);
  EXPECT_NE(why.find("vz_no_such_function"), std::string::npos) << why;
  EXPECT_TRUE(IsLibraryMapped("libz.so.1"));
  EXPECT_NE(MappedLibrary("libz.so.1").find("libz.so.1"), std::string::npos);

  SharedLibrary none("libvz-no-such-library.so.1");
  EXPECT_FALSE(none.IsOpen()) << "nothing is opened before it is asked for";
  EXPECT_FALSE(none.Open(&why));
  EXPECT_NE(why.find("libvz-no-such-library.so.1"), std::string::npos) << why;
  EXPECT_EQ(none.Error(), why) << "the reason is kept";
  EXPECT_EQ(none.Find("anything"), nullptr);
  EXPECT_FALSE(IsLibraryMapped("libvz-no-such-library.so.1"));

  // Renamed, it tries again with the new name.
  none.Rename("libz.so.1");
  EXPECT_TRUE(none.Open(&why)) << why;
  EXPECT_EQ(none.Error(), "");
}

TEST(SharedLibraryTest, OpenIfLoadedNeverLoads) {
  SharedLibrary c("libc.so.6");
  EXPECT_TRUE(c.OpenIfLoaded()) << "every program has the C library";
  EXPECT_NE(c.Find("strlen"), nullptr);
  // This test links no libcurl.
  SharedLibrary curl("libcurl.so.4");
  EXPECT_FALSE(curl.OpenIfLoaded());
  EXPECT_FALSE(IsLibraryMapped("libcurl.so.4"));
  EXPECT_FALSE(curl.IsOpen());
}

TEST(SharedLibraryTest, MappedLibrariesMatchWholeSonamesOnly) {
  EXPECT_TRUE(IsLibraryMapped("libc.so.6"));
  EXPECT_FALSE(IsLibraryMapped("c.so.6"));
  EXPECT_FALSE(IsLibraryMapped("libc.so"));
  EXPECT_FALSE(IsLibraryMapped(""));
  EXPECT_EQ(MappedLibrary("libvz-none.so.1"), "");
  const auto all = MappedLibraries();
  EXPECT_FALSE(all.empty());
  for (const std::string& path : all) EXPECT_FALSE(path.empty()) << "the program itself is left out";
}

}  // namespace
}  // namespace vz::platform
