#pragma once
// Helpers shared by the unit tests and the end-to-end runner.
#include <cstdint>
#include <string>
#include <vector>

namespace talemill::test {

// A fresh, empty folder under the build's test-output folder, named after the running test.
std::string MakeTestDir(const std::string& name);
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// 8-bit RGB pixels of a PNG file, top row first.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
bool ReadPng(const std::string& path, RgbImage& out);
bool WritePng(const std::string& path, const RgbImage& img);

}  // namespace talemill::test
