/* A sample ogg player (`tmogg.dll`): it plays nothing, but writes each call the engine makes into
 * string variable 90 ("Open 1 se.wav 0 0;Volume 1 -1250;Play 1 0;" ...), so that a script can
 * show what the engine asked of it. The engine binds its seven entry points once at start-up,
 * through the same library cache as every plug-in, and hands it the host table there. */
#include <stdio.h>
#include <string.h>

#include "talemill/plugin.h"

static const TalemillHost* g_host;
static int g_playing[100];

void TmilPlugInInit(const TalemillHost* host) {
  if (host && host->version >= 1) g_host = host;
}

/* Appends one call to $90. */
static void Note(const char* text) {
  if (!g_host) return;
  char log[TALEMILL_RETURN_STRING_BYTES];
  if (g_host->TmilGetStrVar(g_host, 90, log, (int)sizeof log) < 0) return;
  const size_t used = strlen(log);
  snprintf(log + used, sizeof log - used, "%s;", text);
  g_host->TmilSetStrVar(g_host, 90, log);
}

static int ValidChannel(int channel) { return channel >= 0 && channel < 100; }

void Initialize(void* soundDevice) {
  (void)soundDevice;
  Note("Initialize");
}

void Finalize(void) { Note("Finalize"); }

int Open(int channel, const char* path, int offset, int length) {
  /* Only the file's own name: the folder differs from run to run. */
  const char* name = strrchr(path, '/');
  char text[300];
  snprintf(text, sizeof text, "Open %d %.200s %d %d", channel, name ? name + 1 : path, offset, length);
  Note(text);
  return ValidChannel(channel);
}

void Close(int channel) {
  char text[32];
  snprintf(text, sizeof text, "Close %d", channel);
  Note(text);
  if (ValidChannel(channel)) g_playing[channel] = 0;
}

void Play(int channel, int loop) {
  char text[32];
  snprintf(text, sizeof text, "Play %d %d", channel, loop & 0xFF);
  Note(text);
  if (ValidChannel(channel)) g_playing[channel] = 1;
}

int IsPlaying(int channel) { return ValidChannel(channel) ? g_playing[channel] : 0; }

void Volume(int channel, int level) {
  char text[48];
  snprintf(text, sizeof text, "Volume %d %d", channel, level);
  Note(text);
}
