/* A sample effect plug-in: the new picture comes in from the left in eight bands.
 *
 *   print 99,400,"effect.dll/NAME"
 *
 * Each band is copied from the composition picture onto the screen picture and shown, then the
 * effect waits its share of the duration, counted in turns of the engine's message pump (2 ms
 * each), so a headless run shows the same steps at the same times. It also leaves what it was
 * given in the script's variables: %90 ... %93 the rectangle, %94 the duration, $90 the
 * parameters.
 * Built from the kit's header alone. */
#include "talemill/plugin.h"

enum { kBands = 8 };

static const TalemillHost* g_host;

/* Version 2 of the table brings the drawing functions this plug-in uses. */
void TmilPlugInInit(const TalemillHost* host) {
  if (host && host->version >= 2) g_host = host;
}

void Effect(void* windowContext, void* screenContext, void* compositionContext, unsigned char* screenPixels,
            unsigned char* compositionPixels, TalemillRect* rect, const char* parameters, int duration) {
  (void)windowContext, (void)screenContext, (void)compositionContext;
  if (!g_host || !rect) return;
  g_host->TmilSetNumVar(g_host, 90, rect->left);
  g_host->TmilSetNumVar(g_host, 91, rect->top);
  g_host->TmilSetNumVar(g_host, 92, rect->right);
  g_host->TmilSetNumVar(g_host, 93, rect->bottom);
  g_host->TmilSetNumVar(g_host, 94, duration);
  g_host->TmilSetStrVar(g_host, 90, parameters);
  int width = 0, height = 0;
  g_host->TmilGetWindowSize(g_host, &width, &height);
  const int rowBytes = TALEMILL_ROW_BYTES(width);
  const int span = rect->right - rect->left + 1;
  for (int band = 0; band < kBands; ++band) {
    /* Columns left + span * band / 8 ... left + span * (band + 1) / 8 - 1, inclusive rectangle. */
    const int from = rect->left + span * band / kBands, to = rect->left + span * (band + 1) / kBands;
    for (int y = rect->top; y <= rect->bottom && y < height; ++y) {
      const int offset = (height - 1 - y) * rowBytes;
      for (int x = from; x < to && x < width; ++x) {
        for (int c = 0; c < 3; ++c) screenPixels[offset + x * 3 + c] = compositionPixels[offset + x * 3 + c];
      }
    }
    g_host->TmilRefreshWindow(g_host);
    for (int waited = 0; waited < duration / kBands; waited += 2) {
      if (g_host->TmilDoEvents(g_host)) return; /* the engine is shutting down */
    }
  }
}
