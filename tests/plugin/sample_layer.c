/* A sample layer plug-in: a square that slides across the screen.
 *
 *   setlayer 0,100,"layer.dll/RRGGBB"    the square's colour (hex; default ffffff)
 *   setlayer 0,100,"layer.dll/RRGGBB,N"  also counts Initialize in %N and Finalize in %N+1
 *   lsp 20,"*0"                           shows the layer where sprite 20 is drawn
 *
 * Every timer call moves the square `step` pixels to the right (8 to begin with), wrapping at
 * the screen's right edge, and asks for the screen to be drawn again.
 * `layermessage 0,"step N"` sets the step and `layermessage 0,"where"` changes nothing; both
 * return the square's left edge to `getret %n` and "x=<left> step=<step>" to `getret $n`.
 * Built from the kit's header alone. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "talemill/plugin.h"

enum { kSide = 40, kTop = 60 };

static const TalemillHost* g_host;
static int g_left, g_step = 8;
static unsigned char g_blue = 255, g_green = 255, g_red = 255;
static int g_counter = -1; /* the variable counting Initialize (the next one Finalize); -1: none */

void TmilPlugInInit(const TalemillHost* host) {
  if (host && host->version >= TALEMILL_PLUGIN_API_VERSION) g_host = host;
}

static int ScreenWidth(int* height) {
  int width = 0;
  *height = 0;
  if (g_host) g_host->TmilGetWindowSize(g_host, &width, height);
  return width;
}

static void Count(int n) {
  int value = 0;
  if (!g_host || n < 0) return;
  g_host->TmilGetNumVar(g_host, n, &value);
  g_host->TmilSetNumVar(g_host, n, value + 1);
}

void Initialize(const char* parameters) {
  if (parameters && strlen(parameters) >= 6) {
    char colour[7];
    memcpy(colour, parameters, 6);
    colour[6] = '\0';
    const unsigned long rgb = strtoul(colour, NULL, 16);
    g_red = (unsigned char)(rgb >> 16), g_green = (unsigned char)(rgb >> 8), g_blue = (unsigned char)rgb;
    if (parameters[6] == ',') g_counter = atoi(parameters + 7);
  }
  g_left = 0;
  Count(g_counter);
}

void Finalize(void) {
  g_left = 0;
  if (g_counter >= 0) Count(g_counter + 1);
}

int Timer(int interval) {
  (void)interval;
  int height;
  const int width = ScreenWidth(&height);
  if (width <= 0) return 0;
  g_left = (g_left + g_step) % width;
  return 1;
}

/* The square, cut to the part of the screen being drawn (right and bottom one past the end). */
void Draw(unsigned char* pixels, TalemillRect* rect) {
  int height;
  const int width = ScreenWidth(&height);
  if (!pixels || !rect || width <= 0) return;
  const int left = rect->left > g_left ? rect->left : g_left;
  const int right = rect->right < g_left + kSide ? rect->right : g_left + kSide;
  const int top = rect->top > kTop ? rect->top : kTop;
  const int bottom = rect->bottom < kTop + kSide ? rect->bottom : kTop + kSide;
  for (int y = top; y < bottom && y < height; ++y) {
    unsigned char* row = pixels + (size_t)(height - 1 - y) * TALEMILL_ROW_BYTES(width);
    for (int x = left; x < right && x < width; ++x) {
      row[x * 3] = g_blue, row[x * 3 + 1] = g_green, row[x * 3 + 2] = g_red;
    }
  }
}

int Message(const char* text, int* returnNumber, char* returnString) {
  int changed = 0;
  if (strncmp(text, "step ", 5) == 0) {
    g_step = atoi(text + 5);
    changed = 1;
  }
  *returnNumber = g_left;
  snprintf(returnString, TALEMILL_RETURN_STRING_BYTES, "x=%d step=%d", g_left, g_step);
  return changed;
}
