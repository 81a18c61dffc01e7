// A library file is checked before the system loader sees it: a file that is not a complete
// shared object for this machine (a truncated or damaged file, one built for another machine)
// is refused, so that the loader never maps past the end of a file (which ends the process with
// SIGBUS) or runs a half-written object.
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/dynlib.h"

namespace talemill::platform {

namespace {

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr int kMachine = EM_386;
#else
constexpr int kMachine = -1;  // any machine: the loader's own checks remain
#endif

#if UINTPTR_MAX > 0xFFFFFFFFu
using Ehdr = Elf64_Ehdr;
using Phdr = Elf64_Phdr;
using Shdr = Elf64_Shdr;
constexpr unsigned char kClass = ELFCLASS64;
#else
using Ehdr = Elf32_Ehdr;
using Phdr = Elf32_Phdr;
using Shdr = Elf32_Shdr;
constexpr unsigned char kClass = ELFCLASS32;
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kData = ELFDATA2LSB;
#else
constexpr unsigned char kData = ELFDATA2MSB;
#endif

bool ReadAt(int fd, uint64_t offset, void* out, size_t size) {
  auto* p = static_cast<char*>(out);
  while (size > 0) {
    const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
    if (n <= 0) return false;
    p += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

// [offset, offset + size) inside a file of `fileSize` bytes, without overflow.
bool Inside(uint64_t offset, uint64_t size, uint64_t fileSize) { return offset <= fileSize && size <= fileSize - offset; }

template <typename Entry>
bool ReadTable(int fd, uint64_t offset, unsigned count, unsigned entrySize, uint64_t fileSize, std::vector<Entry>& out) {
  if (entrySize != sizeof(Entry) || !Inside(offset, uint64_t{count} * entrySize, fileSize)) return false;
  out.resize(count);
  return count == 0 || ReadAt(fd, offset, out.data(), count * sizeof(Entry));
}

}  // namespace

bool CheckSharedObject(int fd, std::string& why) {
  struct stat sb;
  if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    why = "not a regular file";
    return false;
  }
  const uint64_t size = static_cast<uint64_t>(sb.st_size);
  Ehdr h;
  if (size < sizeof h || !ReadAt(fd, 0, &h, sizeof h) || std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0) {
    why = "not an ELF file";
    return false;
  }
  if (h.e_ident[EI_CLASS] != kClass || h.e_ident[EI_DATA] != kData || (kMachine >= 0 && h.e_machine != kMachine)) {
    why = "built for another machine";
    return false;
  }
  if (h.e_type != ET_DYN) {
    why = "not a shared object";
    return false;
  }
  std::vector<Phdr> segments;
  if (h.e_phnum == 0 || !ReadTable(fd, h.e_phoff, h.e_phnum, h.e_phentsize, size, segments)) {
    why = "program headers outside the file";
    return false;
  }
  for (const Phdr& p : segments) {
    if (p.p_type == PT_LOAD && (!Inside(p.p_offset, p.p_filesz, size) || p.p_filesz > p.p_memsz)) {
      why = "a segment outside the file";
      return false;
    }
  }
  std::vector<Shdr> sections;
  if (h.e_shnum != 0 && !ReadTable(fd, h.e_shoff, h.e_shnum, h.e_shentsize, size, sections)) {
    why = "section headers outside the file";
    return false;
  }
  for (const Shdr& s : sections) {
    if (s.sh_type != SHT_NOBITS && s.sh_type != SHT_NULL && !Inside(s.sh_offset, s.sh_size, size)) {
      why = "a section outside the file";
      return false;
    }
  }
  return true;
}

}  // namespace talemill::platform
