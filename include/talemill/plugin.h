/* Talemill plug-in kit: what a plug-in library sees of the engine.
 *
 * A plug-in is a shared library in the game folder, named as the script names it
 * (`exec_dll "sample.dll/params"` loads the game folder's sample.dll, whatever its case).
 * Build one with:  gcc -shared -fPIC -o sample.dll sample.c -I<talemill>/include
 *
 * At load the engine calls the plug-in's optional `TmilPlugInInit` with its host table; the
 * table stays valid while the engine runs. Every host function takes the table first, checks
 * its other arguments and fails softly (result 0 or -1) on a bad one. Strings are Shift-JIS
 * bytes, terminated by a zero byte. */
#ifndef TALEMILL_PLUGIN_H
#define TALEMILL_PLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

/* The table's layout version; a plug-in should refuse a table whose version is lower than the
 * one it was built against. Later versions only add functions at the end. */
#define TALEMILL_PLUGIN_API_VERSION 1
/* Numeric and string variables are numbered 0 ... 4095. */
#define TALEMILL_VARIABLE_COUNT 4096
/* The return string buffer handed to TmilPlugInMain holds this many bytes, the zero included. */
#define TALEMILL_RETURN_STRING_BYTES 2048

typedef struct TalemillHost TalemillHost;
struct TalemillHost {
  int version;   /* TALEMILL_PLUGIN_API_VERSION of the engine */
  int size;      /* sizeof(TalemillHost) in the engine */
  void* engine;  /* the engine's own; do not touch */

  /* Stores the screen's width and height (either pointer may be null); returns the height. */
  int (*TmilGetWindowSize)(const TalemillHost* host, int* width, int* height);
  /* Stores numeric variable n in *value: 1, or 0 for a bad n or a null pointer. */
  int (*TmilGetNumVar)(const TalemillHost* host, int n, int* value);
  /* Sets numeric variable n (the script's `intlimit` limits apply): 1, or 0 for a bad n. */
  int (*TmilSetNumVar)(const TalemillHost* host, int n, int value);
  /* Copies string variable n into buffer (size bytes, always terminated, cut on a character
   * boundary): the bytes copied without the zero, or -1 for a bad n, buffer or size. */
  int (*TmilGetStrVar)(const TalemillHost* host, int n, char* buffer, int size);
  /* Sets string variable n from text (read up to 2047 bytes): 1, or 0 for a bad n or text. */
  int (*TmilSetStrVar)(const TalemillHost* host, int n, const char* text);
};

/* Entry points a plug-in exports (plain C names).
 *
 * Optional, called once when the library is loaded:
 *   void TmilPlugInInit(const TalemillHost* host);
 *
 * A command plug-in (`exec_dll "name.dll/parameters"`) exports
 *   int TmilPlugInMain(void* instance, void* window, const char* parameters,
 *                      int* returnNumber, char* returnString);
 * `instance` and `window` are null on this platform. `parameters` is the text after the first
 * '/' (empty without one). What it leaves in *returnNumber and returnString
 * (TALEMILL_RETURN_STRING_BYTES bytes) the script reads with `getret`. A result of 1 asks the
 * engine to repaint the whole window. A library without TmilPlugInMain is refused with an
 * error box and never called. */
typedef void (*TalemillPlugInInitFn)(const TalemillHost* host);
typedef int (*TalemillPlugInMainFn)(void* instance, void* window, const char* parameters, int* returnNumber,
                                    char* returnString);

#ifdef __cplusplus
}
#endif

#endif /* TALEMILL_PLUGIN_H */
