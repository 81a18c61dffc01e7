// Libraries open at the same time are each their own: the second is never taken for the first
// (the loader knows a library by the name it was opened under).
#include <gtest/gtest.h>

#include <string>

#include "platform/dynlib.h"

namespace talemill::test {
namespace {

const std::string kPlugins = TALEMILL_SAMPLE_PLUGIN_DIR;

TEST(OpenLibraries, EachOpenLibraryFindsItsOwnFunctions) {
  std::string error;
  void* layer = platform::OpenLibrary(kPlugins + "/sample_layer.so", error);
  ASSERT_NE(layer, nullptr) << error;
  void* effect = platform::OpenLibrary(kPlugins + "/sample_effect.so", error);
  ASSERT_NE(effect, nullptr) << error;
  EXPECT_NE(platform::LibrarySymbol(layer, "Draw"), nullptr);
  EXPECT_EQ(platform::LibrarySymbol(layer, "Effect"), nullptr);
  EXPECT_NE(platform::LibrarySymbol(effect, "Effect"), nullptr);
  EXPECT_EQ(platform::LibrarySymbol(effect, "Draw"), nullptr);
  EXPECT_NE(platform::LibrarySymbol(layer, "TmilPlugInInit"), platform::LibrarySymbol(effect, "TmilPlugInInit"));

  // Closed and opened again, in the other order.
  platform::CloseLibrary(layer);
  platform::CloseLibrary(effect);
  effect = platform::OpenLibrary(kPlugins + "/sample_effect.so", error);
  layer = platform::OpenLibrary(kPlugins + "/sample_layer.so", error);
  ASSERT_NE(effect, nullptr);
  ASSERT_NE(layer, nullptr);
  EXPECT_NE(platform::LibrarySymbol(layer, "Draw"), nullptr);
  EXPECT_NE(platform::LibrarySymbol(effect, "Effect"), nullptr);
  platform::CloseLibrary(layer);
  platform::CloseLibrary(effect);
}

}  // namespace
}  // namespace talemill::test
