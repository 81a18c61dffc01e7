// Library files are checked before the system loader maps them: a truncated or foreign file is
// refused as if it were absent, never left to end the process inside the loader.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "platform/dynlib.h"
#include "plugin/ogg_player_binding.h"
#include "shell/shell.h"
#include "test_support.h"
#include "../script/script_test_engine.h"

namespace talemill::test {
namespace {

namespace fs = std::filesystem;

// The bytes of a shared object this process has loaded (the PNG library).
std::string RealSharedObject() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&png_get_libpng_ver), &info) || !info.dli_fname) return std::string();
  return ReadFile(info.dli_fname);
}

TEST(SharedObjectCheck, CompleteObjectsPassAndDamagedOnesAreRefused) {
  const std::string so = RealSharedObject();
  ASSERT_GT(so.size(), 8192u);
  const std::string dir = MakeTestDir("shared_object_check");
  std::string why;
  WriteFile(dir + "/good.so", so);
  EXPECT_TRUE(platform::CheckSharedObject(dir + "/good.so", why)) << why;

  std::string foreign = so;
  foreign[offsetof(Elf64_Ehdr, e_machine)] = static_cast<char>(EM_AARCH64 == EM_X86_64 ? EM_386 : EM_AARCH64);
  std::string thirtyTwo = so;
  thirtyTwo[EI_CLASS] = ELFCLASS32;
  const std::pair<const char*, std::string> bad[] = {
      {"truncated to a page", so.substr(0, 4096)},
      {"truncated to half", so.substr(0, so.size() / 2)},
      {"the header alone", so.substr(0, sizeof(Elf64_Ehdr))},
      {"too short for a header", so.substr(0, 20)},
      {"empty", ""},
      {"not ELF", std::string(4096, 'M')},
      {"another machine", foreign},
      {"another class", thirtyTwo},
  };
  for (const auto& [what, bytes] : bad) {
    WriteFile(dir + "/bad.so", bytes);
    EXPECT_FALSE(platform::CheckSharedObject(dir + "/bad.so", why)) << what;
    std::string error;
    EXPECT_EQ(platform::OpenLibrary(dir + "/bad.so", error), nullptr) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
}

TEST(SharedObjectCheck, ATruncatedOggPlayerCountsAsAbsent) {
  const std::string so = RealSharedObject();
  ASSERT_FALSE(so.empty());
  const std::string dir = MakeTestDir("shared_object_check_game");
  WriteFile(dir + "/tmogg.dll", so.substr(0, so.size() / 3));  // the loader would die of SIGBUS on it
  auto st = MakeScriptEngine("end\n");
  st->shell.gameDir = dir;
  BindOggPlayer(*st);
  EXPECT_FALSE(st->plugin.oggPlayer.InUse());
}

}  // namespace
}  // namespace talemill::test
