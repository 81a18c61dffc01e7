/* A sample sound expansion plug-in for sounds of a small format of its own, ".xwv": a wave file
 * with every byte turned over by XOR 0x5A. Registered with `soundpressplgin "sample_expand.dll|xwv"`;
 * the engine calls expand with the file and the path of the wave file to write. */
#include <stdio.h>

int expand(const char* source, const char* source2, const char* output) {
  (void)source2;
  FILE* in = fopen(source, "rb");
  if (!in) return 1;
  FILE* out = fopen(output, "wb");
  int ok = out != NULL;
  for (int c; ok && (c = fgetc(in)) != EOF;) ok = fputc(c ^ 0x5A, out) != EOF;
  fclose(in);
  if (out && fclose(out) != 0) ok = 0;
  return ok ? 0 : 1;
}
