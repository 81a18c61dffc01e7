/* A sample image reader plug-in for pictures of a small format of its own, ".tpx": the bytes
 * "TPX1", width and height (2 bytes each, low byte first), then red, green, blue for every
 * pixel, rows from the top. Registered with `spi "sample_image.dll|tpx"`; the engine calls
 * GetPicture with a file's path (flag 0) or an archive entry's bytes (flag 1).
 * Its answer is handed over as the engine asks: a 40-byte picture header and bottom-up BGR rows
 * padded to 4 bytes, both from malloc (the engine frees them). A ".tpx" claiming a width of 0 is
 * answered as it claims, for the engine to refuse. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "talemill/plugin.h"

/* The whole file, from malloc; null when it cannot be read. */
static unsigned char* ReadFile(const char* path, long* size) {
  FILE* f = fopen(path, "rb");
  if (!f) return NULL;
  unsigned char* bytes = NULL;
  if (fseek(f, 0, SEEK_END) == 0 && (*size = ftell(f)) >= 0 && fseek(f, 0, SEEK_SET) == 0) {
    bytes = malloc((size_t)*size + 1);
    if (bytes && fread(bytes, 1, (size_t)*size, f) != (size_t)*size) {
      free(bytes);
      bytes = NULL;
    }
  }
  fclose(f);
  return bytes;
}

static int Decode(const unsigned char* bytes, long size, TalemillPictureInfo** info, unsigned char** bits) {
  if (size < 8 || memcmp(bytes, "TPX1", 4) != 0) return 1;
  const int width = bytes[4] | bytes[5] << 8, height = bytes[6] | bytes[7] << 8;
  if (size < 8 + (long)width * height * 3) return 1;
  const int stride = TALEMILL_ROW_BYTES(width);
  TalemillPictureInfo* header = calloc(1, sizeof *header);
  unsigned char* pixels = calloc((size_t)(height > 0 ? height : 1), (size_t)(stride > 0 ? stride : 1));
  if (!header || !pixels) {
    free(header);
    free(pixels);
    return 1;
  }
  header->size = 40;
  header->width = width;
  header->height = height;
  header->planes = 1;
  header->bitCount = 24;
  for (int y = 0; y < height; ++y) {
    const unsigned char* from = bytes + 8 + (long)y * width * 3;
    unsigned char* to = pixels + (long)(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      to[x * 3] = from[x * 3 + 2];
      to[x * 3 + 1] = from[x * 3 + 1];
      to[x * 3 + 2] = from[x * 3];
    }
  }
  *info = header;
  *bits = pixels;
  return 0;
}

int GetPicture(const char* buffer, int length, unsigned int flag, TalemillPictureInfo** info, unsigned char** bits,
               void* progress, int data) {
  (void)progress;
  (void)data;
  if (flag == 1) return Decode((const unsigned char*)buffer, length, info, bits);
  long size = 0;
  unsigned char* bytes = ReadFile(buffer, &size);
  if (!bytes) return 1;
  const int result = Decode(bytes, size, info, bits);
  free(bytes);
  return result;
}
