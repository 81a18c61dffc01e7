#include "graphics/picture_source.h"

#include "archive/archive.h"
#include "archive/codecs.h"
#include "core/engine_state.h"
#include "script/work_cost.h"
#include "core/fatal.h"
#include "core/sjis.h"
#include "graphics/bmp.h"
#include "graphics/jpeg.h"
#include "platform/files.h"

namespace talemill {

namespace {

bool Quiet(const EngineState& st) {
  return st.graphics.jpegMode || st.graphics.quietLoad || st.script.options.noLoadError;
}

// A kind of picture neither the engine nor an image plug-in (`spi`) reads.
PictureResult NoDecoder(EngineState& st, const std::string& name) {
  // Either the script's option or one of the two graphics flags turns the fatal error into Silent.
  if (Quiet(st)) return PictureResult::Silent;
  FatalErrorF(st, "ロードエラー", "ファイル%sを開けません。", name.c_str());
}

bool IsOwnKind(const std::string& ext) { return ext == "bmp" || ext == "spb" || ext == "jpg" || ext == "jpeg"; }

// The image plug-in `dll` reads the picture from a file or from bytes. When it cannot, the
// picture stays unloaded: `out` empty, so that the loader's "no picture after loading" applies.
bool ThroughImagePlugin(EngineState& st, const std::string& dll, std::string_view source, bool fromMemory,
                        Surface& out) {
  out = Surface{};
  return st.graphics.imagePluginRead && st.graphics.imagePluginRead(st, dll, source, fromMemory, out);
}

enum class PictureKind { Bmp, Jpeg, Spb };

// The size the file declares, when its header can be read.
bool DeclaredSize(PictureKind kind, const std::string& bytes, int& w, int& h) {
  switch (kind) {
    case PictureKind::Bmp: return BmpDeclaredSize(bytes, w, h);
    case PictureKind::Jpeg: return JpegDeclaredSize(bytes, w, h);
    case PictureKind::Spb:
      // The SPB header is two big-endian 16-bit numbers, width then height: 02 80 01 E0 reads as
      // 640 by 480.
      if (bytes.size() < 4) return false;
      w = (static_cast<uint8_t>(bytes[0]) << 8) | static_cast<uint8_t>(bytes[1]);
      h = (static_cast<uint8_t>(bytes[2]) << 8) | static_cast<uint8_t>(bytes[3]);
      return true;
  }
  return false;
}

// False when decoding the picture would take the decoded pictures past their budget; the
// decoding is charged to the run's time.
bool FitsBudget(EngineState& st, PictureKind kind, const std::string& bytes) {
  int w = 0, h = 0;
  if (!DeclaredSize(kind, bytes, w, h) || w <= 0 || h <= 0) return true;  // the decoder refuses it
  const int64_t pixels = int64_t{w} * h;
  // Counted at three bytes a pixel, so 640 by 480 needs 921600 bytes left. The charge comes after
  // this test, so a refused picture costs no decoding time.
  if (pixels * 3 > st.graphics.pictureBudget->Left()) return false;
  ChargeDecodedPixels(st, pixels);
  return true;
}

PictureResult DecodeBytes(EngineState& st, const std::string& name, const std::string& bytes, Surface& out) {
  const std::string ext = PictureExtension(name);
  // An unknown extension also lands on Jpeg here, but the condition below names the extensions it
  // covers, so such a file skips the budget and reaches NoDecoder.
  const PictureKind kind = ext == "bmp" ? PictureKind::Bmp : ext == "spb" ? PictureKind::Spb : PictureKind::Jpeg;
  if ((ext == "bmp" || ext == "spb" || ext == "jpg" || ext == "jpeg") && !FitsBudget(st, kind, bytes)) {
    return PictureResult::Missing;
  }
  if (ext == "jpg" || ext == "jpeg") {
    // A JPEG that fails to decode ends the run even in the quiet modes, while a damaged BMP or SPB
    // is reported as Missing.
    if (!DecodeJpeg(bytes, out)) FatalError(st, "エラー", "JPEGがロード出来ません。OLEが使えません");
    return PictureResult::Decoded;
  }
  if (ext == "bmp") return DecodeBmp(bytes, out) ? PictureResult::Decoded : PictureResult::Missing;
  if (ext == "spb") {
    const bool ok = DecodeSpb(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
    return ok ? PictureResult::Decoded : PictureResult::Missing;
  }
  return NoDecoder(st, name);
}

// A file on disk, by the name's extension: the engine's own decoders, else the image plug-in
// registered for it, reading the file itself.
PictureResult DecodeFile(EngineState& st, const std::string& name, const std::string& hostPath, Surface& out) {
  const std::string ext = PictureExtension(name);
  if (!IsOwnKind(ext)) {
    const std::string dll = ImagePluginFor(st, ext);
    if (dll.empty()) return NoDecoder(st, name);
    ThroughImagePlugin(st, dll, hostPath, false, out);
    return PictureResult::Decoded;
  }
  std::string bytes;
  if (!platform::ReadWholeFile(hostPath, bytes)) return PictureResult::Missing;
  return DecodeBytes(st, name, bytes, out);
}

// The get-file route: extracted into the temporary folder, decoded, deleted.
PictureResult ThroughTemporaryFile(EngineState& st, const std::string& name, Surface& out) {
  std::string path;
  if (!ExtractResource(st, name, path)) return PictureResult::Missing;
  const PictureResult result = DecodeFile(st, name, path, out);
  platform::RemoveFile(path);
  return result;
}

// A jpg or bmp name that the archives do not hold.
PictureResult ArchiveMiss(EngineState& st, const std::string& name) {
  // blankOnMissing counts here but not in NoDecoder: it excuses an absent picture, not an unknown
  // format.
  if (Quiet(st) || st.graphics.blankOnMissing) return PictureResult::Missing;
  FatalErrorF(st, "エラー", "TMAアーカイブからファイル%sがみつかりません", name.c_str());
}

PictureResult FromArchives(EngineState& st, const std::string& name, Surface& out) {
  const std::string ext = PictureExtension(name);
  ArchiveHit hit;
  const bool found = LookupArchive(st, name, hit);
  if (ext == "jpg" || ext == "jpeg") {
    if (!found) return ArchiveMiss(st, name);
    std::string bytes;
    const bool read = ReadEntryStored(st, hit, bytes);
    if (read && !FitsBudget(st, PictureKind::Jpeg, bytes)) return PictureResult::Missing;
    if (!read || !DecodeJpeg(bytes, out)) {
      FatalError(st, "エラー", "JPEGがロード出来ません。OLEが使えません");
    }
    return PictureResult::Decoded;
  }
  if (ext == "bmp") {
    if (!found) return ArchiveMiss(st, name);
    switch (hit.entry.type) {
      case kEntrySpb: {
        std::string packed;
        if (!ReadEntryStored(st, hit, packed) || !FitsBudget(st, PictureKind::Spb, packed)) return PictureResult::Missing;
        const bool ok = DecodeSpb(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), out);
        return ok ? PictureResult::Decoded : PictureResult::Missing;
      }
      case kEntryLzss: {
        std::string bytes;
        if (!ReadEntryExpanded(st, hit, bytes) || !FitsBudget(st, PictureKind::Bmp, bytes)) return PictureResult::Missing;
        return DecodeBmp(bytes, out) ? PictureResult::Decoded : PictureResult::Missing;
      }
      default: FatalError(st, "エラー", "BMPが圧縮されていません");
    }
  }
  if (!found) return ThroughTemporaryFile(st, name, out);
  // Another kind in the archives: the entry's stored bytes to its image plug-in; when that
  // fails, the get-file route.
  const std::string dll = ImagePluginFor(st, ext);
  if (dll.empty()) return NoDecoder(st, name);
  std::string bytes;
  if (ReadEntryStored(st, hit, bytes) && ThroughImagePlugin(st, dll, bytes, true, out)) return PictureResult::Decoded;
  return ThroughTemporaryFile(st, name, out);
}

}  // namespace

PictureResult ReadPicture(EngineState& st, const std::string& name, Surface& out) {
  if (name.empty()) return PictureResult::Missing;
  ChargeFileOpen(st);
  const auto path = platform::FindFile(st.shell.gameDir, name);
  if (path && platform::IsRegularFile(*path)) return DecodeFile(st, name, *path, out);
  if (!ArchivesOn(st)) return ThroughTemporaryFile(st, name, out);
  return FromArchives(st, name, out);
}

void RegisterImagePluginReader(EngineState& st, ImagePluginReadFn read) { st.graphics.imagePluginRead = read; }

std::string PictureExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  // "bg.day.JPG" gives "jpg"; a name without a dot, or ending in one, gives an empty string.
  return dot == std::string_view::npos ? std::string() : AsciiLower(name.substr(dot + 1));
}

}  // namespace talemill
