/*
 * Gives tests folders to work in, whole-file access in binary mode so that bytes pass unchanged,
 * and RGB pictures through libpng's simplified API. ReadFile yields an empty string for a file it
 * cannot open, just as for an empty one.
 */
#include "test_support.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace talemill::test {

namespace fs = std::filesystem;

std::string MakeTestDir(const std::string& name) {
  fs::path dir = fs::path(TALEMILL_TEST_OUTPUT_DIR) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool ReadPng(const std::string& path, RgbImage& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format is set between the two read calls: the first fills in the file's own format, and
  // PNG_IMAGE_SIZE and the conversion both follow this field. A 3x2 picture takes 3 * 2 * 3 = 18
  // bytes.
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

bool WritePng(const std::string& path, const RgbImage& img) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(img.width);
  image.height = static_cast<png_uint_32>(img.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, img.rgb.data(), 0, nullptr) != 0;
}

}  // namespace talemill::test
