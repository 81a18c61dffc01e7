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

/* ---- Pixels, for layer and effect plug-ins ----
 *
 * The engine's pictures are the screen's size (TmilGetWindowSize): 3 bytes a pixel in the order
 * blue, green, red; each row padded to a multiple of 4 bytes (TALEMILL_ROW_BYTES); rows stored
 * bottom-up, so the screen's row y starts at pixels + (height - 1 - y) * TALEMILL_ROW_BYTES(width).
 * Rectangles are in screen coordinates, (0, 0) at the top left. */
#define TALEMILL_ROW_BYTES(width) ((((width) * 3) + 3) / 4 * 4)
typedef struct TalemillRect {
  int left, top, right, bottom;
} TalemillRect;

/* ---- Layer plug-ins ----
 *
 * `setlayer n, interval, "name.dll/parameters"` (in the define block; n is 0 ... 31) binds
 * layer n to the library. A sprite slot whose image tag is "*n" (`lsp 10,"*3"`, no position)
 * then shows layer n in the slot's place of the drawing order, and every change to such a
 * slot redraws the whole screen. A layer library exports any of these five (plain C names);
 * what it lacks is never called:
 *
 *   void Initialize(const char* parameters);
 *     once when `game` ends the define block, for layers 0 ... 31 in order;
 *   void Finalize(void);
 *     once when the game ends (`end`, the system menu's end, the window closed), layers in order;
 *   int Timer(int interval);
 *     while a "*n" slot of the layer is shown and interval is not 0: from the engine's waits,
 *     once more than `interval` ms have passed since the last call. Non-zero: the layer changed,
 *     the whole screen is drawn again (Draw follows) and shown;
 *   void Draw(unsigned char* pixels, TalemillRect* rect);
 *     each time the engine draws the slot: draw the layer into `pixels` (the picture being
 *     built, layout above) within `rect`, the part being drawn, where right and bottom are one
 *     past the last column and row. Draw only what lies inside it;
 *   int Message(const char* text, int* returnNumber, char* returnString);
 *     by `layermessage n, "text"`; what it leaves in the two returns (returnString holds
 *     TALEMILL_RETURN_STRING_BYTES bytes) the script reads with `getret`. Non-zero: the whole
 *     screen is drawn again at the next display command.
 *
 * A layer number outside 0 ... 31 is the error box "レイヤ番号が不正です"; `layermessage` to a
 * layer without Message is the error box "そのレイヤにはメッセージ関数がありません。". A "*n"
 * tag whose n is not 0 ... 31 draws nothing. */
typedef void (*TalemillLayerInitializeFn)(const char* parameters);
typedef void (*TalemillLayerFinalizeFn)(void);
typedef int (*TalemillLayerTimerFn)(int interval);
typedef void (*TalemillLayerDrawFn)(unsigned char* pixels, TalemillRect* rect);
typedef int (*TalemillLayerMessageFn)(const char* text, int* returnNumber, char* returnString);

/* ---- Effect plug-ins ----
 *
 * Effect 99, given with its plug-in (`print 99,500,"name.dll/parameters"`), calls
 *
 *   void Effect(void* windowContext, void* screenContext, void* compositionContext,
 *               unsigned char* screenPixels, unsigned char* compositionPixels,
 *               TalemillRect* rect, const char* parameters, int duration);
 *
 * The screen picture (screenPixels, what the window shows) holds the old picture and the
 * composition picture (compositionPixels) the new one, both in the layout above. Carry the new
 * picture onto the screen within `rect` (inclusive: right and bottom are the last column and
 * row) over about `duration` ms, writing screenPixels and showing each step with
 * TmilRefreshWindow; pace the steps with TmilDoEvents, which also lets the window's events
 * through (the engine's clock moves 2 ms a call, in a window and headless alike, so a run is
 * repeatable). When Effect returns, the engine shows the whole new picture within the
 * rectangle. The duration is already shortened for the fast effect speed and for skipping;
 * at the instant effect speed, and while skipping cuts effects, Effect is not called at all.
 * The three contexts are the engine's handles for the window, the screen picture and the
 * composition picture, for the host functions that take one. A library without Effect is the
 * error box "エフェクトに指定したDLLが不正です". */
typedef void (*TalemillEffectFn)(void* windowContext, void* screenContext, void* compositionContext,
                                 unsigned char* screenPixels, unsigned char* compositionPixels, TalemillRect* rect,
                                 const char* parameters, int duration);

#ifdef __cplusplus
}
#endif

#endif /* TALEMILL_PLUGIN_H */
