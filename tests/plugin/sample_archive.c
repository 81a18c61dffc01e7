/* A sample archive reader plug-in for archives of a small format of its own: the bytes "PAK1",
 * then for each file its name (zero-terminated, '\' between folders), its size (4 bytes, low
 * byte first) and its bytes. Registered with `arc "data.pak|sample_archive.dll"`.
 * GetFileInfo finds a name (ASCII case folded) and reports where its bytes start; GetFile
 * writes the file found at that position into the folder it is given, under the last part of
 * its name. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "talemill/plugin.h"

typedef struct Entry {
  char name[200];
  long position, size;
} Entry;

/* Calls `visit` for each entry until it returns nonzero; returns that value, or 0. */
static int Walk(const char* archive, int (*visit)(const Entry*, const void*), const void* wanted, Entry* found) {
  FILE* f = fopen(archive, "rb");
  if (!f) return 0;
  char magic[4];
  int result = 0;
  if (fread(magic, 1, 4, f) == 4 && memcmp(magic, "PAK1", 4) == 0) {
    for (;;) {
      Entry e;
      size_t n = 0;
      int c;
      while ((c = fgetc(f)) > 0 && n + 1 < sizeof e.name) e.name[n++] = (char)c;
      if (c != 0) break;
      e.name[n] = '\0';
      unsigned char s[4];
      if (fread(s, 1, 4, f) != 4) break;
      e.size = (long)s[0] | (long)s[1] << 8 | (long)s[2] << 16 | (long)s[3] << 24;
      e.position = ftell(f);
      if (visit(&e, wanted)) {
        *found = e;
        result = 1;
        break;
      }
      if (fseek(f, e.size, SEEK_CUR) != 0) break;
    }
  }
  fclose(f);
  return result;
}

static int Lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

static int SameName(const Entry* e, const void* wanted) {
  const char* a = e->name;
  const char* b = wanted;
  for (; *a && *b; ++a, ++b) {
    if (Lower((unsigned char)*a) != Lower((unsigned char)*b)) return 0;
  }
  return *a == *b;
}

static int AtPosition(const Entry* e, const void* wanted) { return e->position == *(const long*)wanted; }

int GetFileInfo(const char* archive, int offset, const char* name, unsigned int flag, TalemillArchiveFileInfo* info) {
  (void)offset;
  (void)flag;
  Entry e;
  if (!Walk(archive, SameName, name, &e)) return 1;
  memset(info, 0, sizeof *info);
  memcpy(info->method, "PAK1", 4);
  info->position = (uint32_t)e.position;
  info->storedSize = info->size = (uint32_t)e.size;
  snprintf(info->name, sizeof info->name, "%s", e.name);
  return 0;
}

int GetFile(const char* archive, int position, const char* folder, unsigned int flag, void* progress, int data) {
  (void)flag;
  (void)progress;
  (void)data;
  const long wanted = position;
  Entry e;
  if (!Walk(archive, AtPosition, &wanted, &e)) return 1;
  const char* last = strrchr(e.name, '\\');
  char path[TALEMILL_PATH_BYTES];
  if (snprintf(path, sizeof path, "%s/%s", folder, last ? last + 1 : e.name) >= (int)sizeof path) return 1;
  FILE* in = fopen(archive, "rb");
  FILE* out = fopen(path, "wb");
  int ok = in && out && fseek(in, e.position, SEEK_SET) == 0;
  for (long left = e.size; ok && left > 0; --left) {
    const int c = fgetc(in);
    ok = c != EOF && fputc(c, out) != EOF;
  }
  if (in) fclose(in);
  if (out && fclose(out) != 0) ok = 0;
  return ok ? 0 : 1;
}
