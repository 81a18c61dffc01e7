/* An ogg player library lacking five of its seven entry points: the engine never calls it and
 * plays the sounds itself. Open would leave a mark in string variable 90. */
#include "talemill/plugin.h"

static const TalemillHost* g_host;

void TmilPlugInInit(const TalemillHost* host) { g_host = host; }

void Initialize(void* soundDevice) {
  (void)soundDevice;
  if (g_host) g_host->TmilSetStrVar(g_host, 90, "called");
}

int Open(int channel, const char* path, int offset, int length) {
  (void)channel, (void)path, (void)offset, (void)length;
  if (g_host) g_host->TmilSetStrVar(g_host, 90, "called");
  return 1;
}
