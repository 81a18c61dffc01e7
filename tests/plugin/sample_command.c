/* A sample command plug-in, built from the kit's header alone:
 *   gcc -std=c99 -shared -fPIC -Wall -Wextra -o sample.dll sample_command.c -I<talemill>/include
 *
 * The text after the '/' of `exec_dll "sample.dll/..."` picks what it does:
 *   N (a number)  adds %0 and N into %1, writes "<$0>:<screen height>" into $1; returns 7 and
 *                 "done" to `getret` when the host refused a bad variable number, as it must.
 *   draw          fills the screen picture with the colour %15 (0xRRGGBB), draws sprite %10
 *                 (cell %11, strength %12) at (%13, %14), then again turned and scaled twice over
 *                 around (%16, %17), and shows the picture; %18 ... %20 get the sprite's cell
 *                 width, height and cell count.
 *   dib           copies the picture of the image tag $10 (AllocDIB): %18 and %19 get its size,
 *                 %20 the blue byte of its top-left pixel; the copy is freed again.
 *   font          $11 gets the next page's font face, %21 its place in the font menu (or -1).
 *   tma           looks $12 up in the archives: %21 and %22 get where its bytes start and how
 *                 many there are, $13 the archive file's name (the path after its last '/'),
 *                 %24 its first byte read through that path (-1 when it cannot be read) and
 *                 %25 1 when the path is a whole one (from '/'); the return number 1 when found.
 *   show N        fills the screen picture with the colour %15 and draws sprite %10 at
 *                 (%13, %14), without showing it: returns N, so 1 asks the engine to show it.
 *   events        turns the engine's message pump until the engine says it is shutting down,
 *                 then fills the screen picture green and returns.
 * Any other text: returns -1 and "unknown". */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "talemill/plugin.h"

static const TalemillHost* g_host;

void TmilPlugInInit(const TalemillHost* host) {
  /* A table older than the one this plug-in was built against lacks functions it calls. */
  if (host && host->version >= TALEMILL_PLUGIN_API_VERSION) g_host = host;
}

static int Num(int n) {
  int value = 0;
  g_host->TmilGetNumVar(g_host, n, &value);
  return value;
}

static void Variables(const char* parameters, int* returnNumber, char* returnString) {
  g_host->TmilSetNumVar(g_host, 1, Num(0) + atoi(parameters));
  char name[64];
  g_host->TmilGetStrVar(g_host, 0, name, (int)sizeof name);
  char line[128];
  snprintf(line, sizeof line, "%s:%d", name, g_host->TmilGetWindowSize(g_host, NULL, NULL));
  g_host->TmilSetStrVar(g_host, 1, line);
  /* Out-of-range numbers are refused, not stored. */
  int value = 0;
  *returnNumber = g_host->TmilSetNumVar(g_host, TALEMILL_VARIABLE_COUNT, 1) == 0 &&
                          g_host->TmilGetNumVar(g_host, -1, &value) == 0
                      ? 7
                      : 0;
  strcpy(returnString, "done");
}

static void Draw(void) {
  const int colour = Num(15);
  g_host->DrawFill(g_host, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
  const int sprite = Num(10);
  g_host->DrawSP(g_host, sprite, Num(11), Num(12), Num(13), Num(14));
  g_host->DrawSP2(g_host, sprite, Num(11), Num(12), Num(16), Num(17), 200, 200, 45);
  int cellWidth = 0, height = 0, cells = 0;
  g_host->GetSpriteData(g_host, sprite, &cellWidth, &height, &cells);
  g_host->TmilSetNumVar(g_host, 18, cellWidth);
  g_host->TmilSetNumVar(g_host, 19, height);
  g_host->TmilSetNumVar(g_host, 20, cells);
  g_host->TmilRefreshWindow(g_host);
}

static void Dib(void) {
  char tag[TALEMILL_RETURN_STRING_BYTES];
  g_host->TmilGetStrVar(g_host, 10, tag, (int)sizeof tag);
  PluginDib dib;
  g_host->AllocDIB(g_host, &dib, tag);
  g_host->TmilSetNumVar(g_host, 18, dib.width);
  g_host->TmilSetNumVar(g_host, 19, dib.height);
  /* Rows are bottom-up: the top row is the last one in memory. */
  const int topRow = dib.paletteCount == 0 ? (dib.height - 1) * TALEMILL_ROW_BYTES(dib.width) : 0;
  g_host->TmilSetNumVar(g_host, 20, dib.pixels ? dib.pixels[topRow] : -1);
  g_host->FreeDIB(g_host, &dib);
}

static void Font(void) {
  char face[TALEMILL_FONT_FACE_BYTES];
  int index = -1;
  g_host->TmilGetFontType(g_host, face, &index);
  g_host->TmilSetStrVar(g_host, 11, face);
  g_host->TmilSetNumVar(g_host, 21, index);
}

static int Tma(void) {
  char name[TALEMILL_RETURN_STRING_BYTES];
  g_host->TmilGetStrVar(g_host, 12, name, (int)sizeof name);
  char path[TALEMILL_PATH_BYTES];
  int offset = 0, length = 0;
  const int found = g_host->TMAGetFile(g_host, name, path, &offset, &length);
  g_host->TmilSetNumVar(g_host, 21, offset);
  g_host->TmilSetNumVar(g_host, 22, length);
  if (!found) return 0;
  const char* slash = strrchr(path, '/');
  g_host->TmilSetStrVar(g_host, 13, slash ? slash + 1 : path);
  g_host->TmilSetNumVar(g_host, 25, path[0] == '/');
  int first = -1;
  FILE* archive = fopen(path, "rb");
  if (archive) {
    if (fseek(archive, offset, SEEK_SET) == 0) first = fgetc(archive);
    fclose(archive);
  }
  g_host->TmilSetNumVar(g_host, 24, first);
  return found;
}

static int Show(const char* request) {
  const int colour = Num(15);
  g_host->DrawFill(g_host, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
  g_host->DrawSP(g_host, Num(10), 0, 255, Num(13), Num(14));
  return atoi(request);
}

static void Events(void) {
  while (!g_host->TmilDoEvents(g_host)) {
  }
  g_host->DrawFill(g_host, 0, 255, 0);
}

int TmilPlugInMain(void* instance, void* window, const char* parameters, int* returnNumber, char* returnString) {
  (void)instance;
  (void)window;
  if (!g_host) return 0;
  if (parameters[0] >= '0' && parameters[0] <= '9') {
    Variables(parameters, returnNumber, returnString);
  } else if (strcmp(parameters, "draw") == 0) {
    Draw();
  } else if (strcmp(parameters, "dib") == 0) {
    Dib();
  } else if (strcmp(parameters, "font") == 0) {
    Font();
  } else if (strcmp(parameters, "tma") == 0) {
    *returnNumber = Tma();
  } else if (strcmp(parameters, "events") == 0) {
    Events();
  } else if (strncmp(parameters, "show ", 5) == 0) {
    return Show(parameters + 5);
  } else {
    *returnNumber = -1;
    strcpy(returnString, "unknown");
  }
  return 0;
}
