/* A sample command plug-in: `exec_dll "sample.dll/N"` adds numeric variable 0 and the number N
 * into numeric variable 1, writes "<string variable 0>:<screen height>" into string variable 1,
 * and returns 7 and "done" to `getret`. Built from the kit's header alone. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "talemill/plugin.h"

static const TalemillHost* g_host;

void TmilPlugInInit(const TalemillHost* host) {
  if (host && host->version >= TALEMILL_PLUGIN_API_VERSION) g_host = host;
}

int TmilPlugInMain(void* instance, void* window, const char* parameters, int* returnNumber, char* returnString) {
  (void)instance;
  (void)window;
  if (!g_host) return 0;
  int value = 0;
  g_host->TmilGetNumVar(g_host, 0, &value);
  g_host->TmilSetNumVar(g_host, 1, value + atoi(parameters));
  char name[64];
  g_host->TmilGetStrVar(g_host, 0, name, (int)sizeof name);
  char line[128];
  snprintf(line, sizeof line, "%s:%d", name, g_host->TmilGetWindowSize(g_host, NULL, NULL));
  g_host->TmilSetStrVar(g_host, 1, line);
  /* Out-of-range numbers are refused, not stored. */
  *returnNumber = g_host->TmilSetNumVar(g_host, 4096, 1) == 0 && g_host->TmilGetNumVar(g_host, -1, &value) == 0 ? 7 : 0;
  strcpy(returnString, "done");
  return 0;
}
