// The plug-in host table refuses bad arguments, and the library cache never loads a name that
// could leave the game folder.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/engine_state.h"
#include "plugin/dll_cache.h"
#include "plugin/host_api.h"
#include "script/variables.h"
#include "test_support.h"

namespace talemill {
namespace {

TEST(PluginHost, VariableFunctionsCheckNumbersAndBuffers) {
  auto st = std::make_unique<EngineState>();
  const TalemillHost& h = HostTable(*st);
  EXPECT_EQ(h.version, TALEMILL_PLUGIN_API_VERSION);
  int value = 5;
  for (const int bad : {-1, 4096, 1 << 30}) {
    EXPECT_EQ(h.TmilGetNumVar(&h, bad, &value), 0) << bad;
    EXPECT_EQ(h.TmilSetNumVar(&h, bad, 1), 0) << bad;
    EXPECT_EQ(h.TmilSetStrVar(&h, bad, "x"), 0) << bad;
    char buf[4];
    EXPECT_EQ(h.TmilGetStrVar(&h, bad, buf, 4), -1) << bad;
  }
  EXPECT_EQ(value, 5);
  EXPECT_EQ(h.TmilGetNumVar(&h, 0, nullptr), 0);
  EXPECT_EQ(h.TmilGetNumVar(nullptr, 0, &value), 0);
  EXPECT_EQ(h.TmilSetStrVar(&h, 0, nullptr), 0);
  EXPECT_EQ(h.TmilSetNumVar(&h, 4095, 9), 1);
  EXPECT_EQ(GetNumVar(*st, 4095), 9);

  // A long value is cut to fit, on a character boundary, and terminated.
  SetStrVar(*st, 3, "ab\x82\xa0z");
  char buf[8];
  std::memset(buf, 'X', sizeof buf);
  EXPECT_EQ(h.TmilGetStrVar(&h, 3, buf, 4), 2);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(buf[3], 'X');  // nothing written past the size
  EXPECT_EQ(h.TmilGetStrVar(&h, 3, buf, 0), -1);
  EXPECT_EQ(h.TmilGetStrVar(&h, 3, nullptr, 4), -1);

  // An unterminated text is read no further than a variable holds.
  std::string big(5000, 'q');
  EXPECT_EQ(h.TmilSetStrVar(&h, 1, big.c_str()), 1);
  EXPECT_EQ(GetStrVar(*st, 1).size(), 2047u);
}

TEST(PluginCache, NamesLeavingTheGameFolderAreNeverLoaded) {
  auto st = std::make_unique<EngineState>();
  st->shell.gameDir = test::MakeTestDir("plugin_cache");
  test::WriteFile(st->shell.gameDir + "/notalib.dll", "not a shared object");
  test::WriteFile(st->shell.gameDir + "/folder.dll/inner", "a folder named as a library");
  const std::string names[] = {"..", ".", "", "..\\x.dll", "sub/x.dll", "c:x.dll", "missing.dll", "NOTALIB.DLL",
                               "folder.dll", "/etc/x.dll", "..\\..\\..\\usr\\lib\\x.so", std::string(300, 'a'),
                               std::string("x\0.dll", 6), "\\\\server\\x.dll"};
  for (const std::string& name : names) {
    EXPECT_EQ(DllFunction(*st, name, "TmilPlugInMain"), nullptr) << name;
  }
  const int used = static_cast<int>(std::size(names));
  EXPECT_EQ(st->plugin.dllCacheUsed, used);
  // A second lookup of a failed name finds its entry and loads nothing.
  EXPECT_EQ(DllFunction(*st, "missing.dll", "TmilPlugInMain"), nullptr);
  EXPECT_EQ(st->plugin.dllCacheUsed, used);
  // A full cache answers none for a new name.
  for (int i = used; i < kDllCacheEntries; ++i) DllFunction(*st, "n" + std::to_string(i) + ".dll", "f");
  EXPECT_EQ(st->plugin.dllCacheUsed, kDllCacheEntries);
  EXPECT_EQ(DllFunction(*st, "one_more.dll", "f"), nullptr);
  EXPECT_EQ(st->plugin.dllCacheUsed, kDllCacheEntries);
  ReleaseDllCache(*st);
  EXPECT_EQ(st->plugin.dllCacheUsed, 0);
}

}  // namespace
}  // namespace talemill
