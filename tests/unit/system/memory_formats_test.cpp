// The byte layouts of gloval.sav, envdata and the two name logs.
#include <gtest/gtest.h>

#include "system/memory_formats.h"

namespace talemill {
namespace {

TEST(GlobalsFile, EachVariableIsANumberThenAString) {
  GlobalValues v;
  v.numbers = {1, -2};
  v.strings = {"ab", ""};
  // Numbers are four bytes, lowest first, and strings end with a NUL: 4 + 2 + 1 bytes, then 4 + 0
  // + 1, make 12. The file holds no count, so DecodeGlobals has to be told how many variables to
  // fill.
  EXPECT_EQ(EncodeGlobals(v), std::string("\x01\0\0\0ab\0\xfe\xff\xff\xff\0", 12));
  const GlobalValues back = DecodeGlobals(EncodeGlobals(v), 2);
  EXPECT_EQ(back.numbers, v.numbers);
  EXPECT_EQ(back.strings, v.strings);
}

TEST(GlobalsFile, WhatAShortFileLacksIsZeroAndEmpty) {
  struct Case {
    std::string bytes;
    std::vector<int32_t> numbers;
    std::vector<std::string> strings;
  };
  const Case cases[] = {
      {"", {0, 0, 0}, {"", "", ""}},
      {std::string("\x05\0\0\0x\0", 6), {5, 0, 0}, {"x", "", ""}},
      {std::string("\x05\0\0\0xyz", 7), {5, 0, 0}, {"xyz", "", ""}},  // a string with no end byte
      {std::string("\x05\0", 2), {5, 0, 0}, {"", "", ""}},            // half a number
  };
  for (const Case& c : cases) {
    // The result has the three asked-for entries however short the input is. A number cut after
    // two bytes takes its missing high bytes as zero, so 05 00 still reads as 5.
    const GlobalValues v = DecodeGlobals(c.bytes, 3);
    EXPECT_EQ(v.numbers, c.numbers);
    EXPECT_EQ(v.strings, c.strings);
  }
}

TEST(NameLog, CountLineThenQuotedEntriesCombinedWithTheKey) {
  const std::string log = EncodeLog({"AB", "C"});
  // The count, the line feed and the quotes are written plain; only the bytes of an entry are
  // combined with the key. Nothing separates one entry's closing quote from the next one's opening
  // quote.
  std::string want = "2\n\"";
  want += static_cast<char>('A' ^ kLogKey);
  want += static_cast<char>('B' ^ kLogKey);
  want += "\"\"";
  want += static_cast<char>('C' ^ kLogKey);
  want += "\"";
  EXPECT_EQ(log, want);
  EXPECT_EQ(DecodeLog(log), (std::vector<std::string>{"AB", "C"}));
}

TEST(NameLog, NoEntryByteBecomesTheClosingQuote) {
  std::string every;
  // A plain XOR maps exactly one byte value to the quote mark, and an entry holding it would end
  // too soon. The entry has the values 1 to 255, so the round trip can only succeed if that one
  // value is 0, which a name does not contain.
  for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
  const std::string log = EncodeLog({every.substr(0, 255)});
  EXPECT_EQ(log.find('"', 5), log.size() - 1) << "the only quote after the first is the closing one";
  EXPECT_EQ(DecodeLog(log), (std::vector<std::string>{every.substr(0, 255)}));
}

TEST(NameLog, CountsAndLengthsReadAreBounded) {
  struct Case {
    std::string bytes;
    size_t entries;
  };
  const std::string entry = "\"" + std::string(3, 'a') + "\"";
  // The count is too large for 32 bits and there are more entries than the limit, so neither the
  // number nor the data may decide how much is read.
  std::string many = "999999999999\n";
  for (int i = 0; i < 10005; ++i) many += entry;
  const Case cases[] = {
      {"", 0},
      {"3", 0},                                             // no line feed
      {"3\n" + entry, 1},                                   // fewer entries than counted
      {"1\n" + entry + entry, 1},                           // more than counted
      {"1\n\"abc", 0},                                      // no closing quote
      {"2\n" + entry + "\"" + std::string(512, 'a') + "\"", 1},  // 512 bytes is one too many
      {"1\n\"" + std::string(511, 'a') + "\"", 1},
      {many, kLogMaxEntries},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeLog(c.bytes).size(), c.entries) << c.bytes.substr(0, 20);
}

TEST(NameLog, WritingCutsLongEntriesAndKeepsAtMostTheLimit) {
  std::vector<std::string> entries(kLogMaxEntries + 3, "x");
  // The long entry goes first because the three surplus ones are dropped from the end.
  entries[0] = std::string(600, 'a');
  const std::vector<std::string> back = DecodeLog(EncodeLog(entries));
  ASSERT_EQ(back.size(), kLogMaxEntries);
  EXPECT_EQ(back[0].size(), kLogMaxEntryBytes);
}

TEST(EnvironmentFile, FourteenItemsInOrder) {
  EnvSettings e;
  e.fullScreen = 1;
  e.textSpeed = 2;
  e.fontFace = "F";
  e.cdDrive = "D:\\";
  e.voiceAttenuation = 70;
  e.saveFolder = "save";
  // Zero is written as kEnvAutoModeZero, the bytes 9f 86 01 00 or 99999, because a zero in the
  // file means that the current wait stays.
  e.autoModeTime = 0;
  const std::string bytes = EncodeEnv(e);
  static const char kWant[] =
      "\1\0\0\0" "\1\0\0\0" "\2\0\0\0" "\0\0\0\0" "F\0" "\1\0\0\0" "D:\\\0" "\x46\0\0\0" "\0\0\0\0"
      "\0\0\0\0" "\1\0\0\0" "\0\0\0\0" "save\0" "\x9f\x86\x01\0";
  // The size is taken from the array because the text is full of NUL bytes; the 1 removes the one
  // the compiler adds at the end.
  const std::string want(kWant, sizeof kWant - 1);
  EXPECT_EQ(want.size(), 55u);
  EXPECT_EQ(bytes, want);
  const EnvSettings back = DecodeEnv(bytes);
  EXPECT_EQ(back.fullScreen, 1);
  EXPECT_EQ(back.textSpeed, 2);
  EXPECT_EQ(back.fontFace, "F");
  EXPECT_EQ(back.cdDrive, "D:\\");
  EXPECT_EQ(back.voiceAttenuation, 70);
  EXPECT_EQ(back.saveFolder, "save");
  EXPECT_EQ(back.autoModeTime, kEnvAutoModeZero);  // applying it sets the wait to 0
}

TEST(EnvironmentFile, ValuesAreBroughtIntoTheirRanges) {
  EnvSettings wild;
  wild.fullScreen = 7;
  // Flags are not clamped: any value other than zero becomes 1, so -1 reads as on. The other
  // numbers go to the nearest end of their range, such as 9 to 2 for the text speed and -5 to 0
  // for an attenuation.
  wild.soundOn = -1;
  wild.textSpeed = 9;
  wild.voiceAttenuation = -5;
  wild.seAttenuation = 1000;
  wild.musicAttenuation = 101;
  wild.autoModeTime = 2000000000;
  wild.fontFace = std::string(400, 'f');
  // The round trip shows what the pair yields together, not which of the two limits a value.
  const EnvSettings e = DecodeEnv(EncodeEnv(wild));
  EXPECT_EQ(e.fullScreen, 1);
  EXPECT_EQ(e.soundOn, 1);
  EXPECT_EQ(e.textSpeed, 2);
  EXPECT_EQ(e.voiceAttenuation, 0);
  EXPECT_EQ(e.seAttenuation, 100);
  EXPECT_EQ(e.musicAttenuation, 100);
  EXPECT_EQ(e.autoModeTime, 100000);
  EXPECT_EQ(e.fontFace.size(), kEnvMaxStringBytes);
}

TEST(EnvironmentFile, OnlyARelativeFolderInsideIsASaveFolder) {
  const struct {
    const char* folder;
    const char* kept;
  } cases[] = {
      {"save", "save"},       {"save\\slot", "save\\slot"}, {"..\\elsewhere", ""}, {"a/../../b", ""},
      {"/etc", ""},           {"\\root", ""},               {"C:\\games", ""},     {"..", ""},
  };
  for (const auto& c : cases) {
    EnvSettings e;
    e.saveFolder = c.folder;
    EXPECT_EQ(DecodeEnv(EncodeEnv(e)).saveFolder, c.kept) << c.folder;
    // The folder can also be read on its own, and both ways must give the same answer.
    EXPECT_EQ(DecodeEnvSaveFolder(EncodeEnv(e)), c.kept) << c.folder;
  }
}

TEST(EnvironmentFile, AShortFileReadsZeroForWhatIsMissing) {
  // The four bytes hold only the first item, so each later number reads as zero and each later
  // string as empty.
  const EnvSettings e = DecodeEnv(std::string("\1\0\0\0", 4));
  EXPECT_EQ(e.fullScreen, 1);
  EXPECT_EQ(e.soundOn, 0);
  EXPECT_EQ(e.readSkipOn, 0);
  EXPECT_EQ(e.autoModeTime, 0);  // 0: the current wait stays
  EXPECT_EQ(e.fontFace, "");
}

TEST(NameLog, FileNamesAreLoggedUpperCaseWithBackslashes) {
  EXPECT_EQ(LoggedFileName("bg/Title.bmp"), "BG\\TITLE.BMP");
  // The second byte of a two-byte character is kept as it is, even where it looks like a letter.
  EXPECT_EQ(LoggedFileName("\x83\x61" "a.bmp"), "\x83\x61" "A.BMP");
  // Labels go the other way, to lower case.
  EXPECT_EQ(LoggedLabel("Start"), "start");
  EXPECT_EQ(LoggedFileName(std::string(600, 'a')).size(), kLogMaxEntryBytes);
}

}  // namespace
}  // namespace talemill
