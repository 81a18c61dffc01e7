/* Talemill plug-in kit: what a plug-in library sees of the engine.
 *
 * A plug-in is a shared library in the game folder, named as the script names it
 * (`exec_dll "sample.dll/params"` loads the game folder's sample.dll, whatever its case).
 * Build one from this header alone (docs/plugins.md):
 *   gcc -std=c99 -shared -fPIC -Wall -Wextra -o sample.dll sample.c -I<talemill>/include
 *
 * At load the engine calls the plug-in's optional `TmilPlugInInit` with its host table; the
 * table stays valid while the engine runs. Every host function takes the table as its first
 * argument: the table is how a host function finds the engine, so the engine keeps no global
 * pointer and a plug-in needs nothing but the table it was given. Every host function checks
 * its other arguments (sprite numbers, cells and strengths clamped, rectangles clipped, buffers
 * of fixed sizes always terminated) and fails softly (result 0 or -1) on a bad one. Strings are
 * Shift-JIS bytes, terminated by a zero byte.
 *
 * Pictures are the engine's own surfaces, as they are: 3 bytes a pixel in the order blue,
 * green, red; each row padded to a multiple of 4 bytes (TALEMILL_ROW_BYTES); rows stored
 * bottom-up, so row y (0 at the top) starts at pixels + (height - 1 - y) * TALEMILL_ROW_BYTES(width).
 *
 * Host functions run only on the engine's thread, from inside a call the engine makes into the
 * plug-in (or from TmilPlugInInit). An error box a host function raises (AllocDIB of a picture
 * that is missing without `noloaderror`) ends the run without returning to the plug-in: build
 * with the compiler's unwind tables (gcc's default), and hold nothing that must be released. */
#ifndef TALEMILL_PLUGIN_H
#define TALEMILL_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The table's layout version; a plug-in should refuse a table whose version is lower than the
 * one it was built against. Later versions only add functions at the end: version 1 ends with
 * TmilSetStrVar, version 2 adds the drawing and resource functions after it. */
#define TALEMILL_PLUGIN_API_VERSION 2
/* Numeric and string variables are numbered 0 ... 4095. */
#define TALEMILL_VARIABLE_COUNT 4096
/* The return string buffer handed to TmilPlugInMain holds this many bytes, the zero included. */
#define TALEMILL_RETURN_STRING_BYTES 2048
/* Sprites are numbered 0 ... 999. */
#define TALEMILL_SPRITE_COUNT 1000
/* The face buffer of TmilGetFontType holds this many bytes, the zero included. */
#define TALEMILL_FONT_FACE_BYTES 256
/* The archive path buffer of TMAGetFile holds this many bytes, the zero included. */
#define TALEMILL_PATH_BYTES 4096
/* Bytes of one row of a 24-bit picture `width` pixels wide. */
#define TALEMILL_ROW_BYTES(width) ((((width) * 3) + 3) / 4 * 4)

/* A copy of a picture, filled by AllocDIB: width and height in pixels; paletteCount 0 for a
 * 24-bit picture (rows of TALEMILL_ROW_BYTES(width)), 256 for an 8-bit one (rows of
 * (width + 3) / 4 * 4 bytes of palette indexes); pixels bottom-up as above. The copy is the
 * plug-in's until it hands the record to FreeDIB. All four are 0 when nothing loaded. */
typedef struct PluginDib {
  int width;
  int height;
  int paletteCount;
  unsigned char* pixels;
} PluginDib;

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

  /* ---- Version 2 ----
   *
   * Drawing contexts. A context is a handle naming one of the engine's pictures; only the
   * values these three return (and the ones an effect plug-in is handed) are accepted, any other
   * pointer is refused. Drawing on the window context draws on the screen picture and shows it. */
  void* (*TmilGetWindow)(const TalemillHost* host);  /* the window */
  void* (*TmilGetDestDC)(const TalemillHost* host);  /* the screen picture (what the window shows) */
  void* (*TmilGetSrcDC)(const TalemillHost* host);   /* the composition picture (where pictures are built) */
  /* Shows the whole screen picture in the window at once; returns 1. */
  int (*TmilRefreshWindow)(const TalemillHost* host);
  /* One turn of the engine's message pump: sleeps 2 ms, then handles at most one window event.
   * Returns 1 when the engine is shutting down (the player closed the window): return from the
   * plug-in then; the run ends when the call returns. Otherwise 0. */
  int (*TmilDoEvents)(const TalemillHost* host);
  /* Copies the font face of the next page into face (TALEMILL_FONT_FACE_BYTES bytes, always
   * terminated, cut on a character boundary; nothing when face is null) and, when that name is
   * one of the installed faces the engine's font menu lists, stores its position (from 0) in
   * *index; otherwise *index is left as it was. */
  void (*TmilGetFontType)(const TalemillHost* host, char* face, int* index);
  /* Stores the sprite's visible cell width (picture width / cells, halved for an Alpha picture),
   * height and cell count (null pointers are skipped); returns the cell count. A sprite number
   * outside 0 ... 999 stores zeros and returns 0; a free slot gives width and height 0. */
  int (*GetSpriteData)(const TalemillHost* host, int sprite, int* cellWidth, int* height, int* cellCount);
  /* Copies the sprite's whole picture (every cell, no transparency) onto the context at (0, 0),
   * cut to the context's picture. 1 on success, 0 for a bad context or sprite, or no picture. */
  int (*BltSpriteTo)(const TalemillHost* host, void* context, int sprite);
  /* Copies the background picture onto the context at (0, 0): 1, or 0 for a bad context. */
  int (*BltBGTo)(const TalemillHost* host, void* context);
  /* Copies the background picture onto the screen picture: 1. */
  int (*DrawBG)(const TalemillHost* host);
  /* Sets the background to one opaque cell (this stays) and draws it onto the screen picture
   * turned and scaled as `lsp2` places a picture: centre (centreX, centreY), scaleX and scaleY
   * percent, rotation degrees counter-clockwise. 1 when drawn. */
  int (*DrawBG2)(const TalemillHost* host, int centreX, int centreY, int scaleX, int scaleY, int rotation);
  /* Sets the sprite's cell (clamped to its cells) and strength (clamped to 0 ... 255) - both
   * stay set - and draws it onto the screen picture with its top-left corner at (x, y). 1 when
   * drawn, 0 for a bad sprite number or a slot without a picture. */
  int (*DrawSP)(const TalemillHost* host, int sprite, int cell, int alpha, int x, int y);
  /* The same clamps, then the sprite drawn onto the screen picture placed as by DrawBG2. */
  int (*DrawSP2)(const TalemillHost* host, int sprite, int cell, int alpha, int centreX, int centreY, int scaleX,
                 int scaleY, int rotation);
  /* The same clamps, then the sprite drawn onto the composition picture at (x, y). */
  int (*RenderSprite)(const TalemillHost* host, int sprite, int cell, int x, int y, int alpha);
  /* Fills the screen picture with black: 1. */
  int (*DrawClear)(const TalemillHost* host);
  /* Fills the screen picture with the colour (each component taken as its low 8 bits): 1. */
  int (*DrawFill)(const TalemillHost* host, int red, int green, int blue);
  /* Loads the image tag (as `lsp` would, archives included; at most 2047 bytes are read) and
   * fills *out with a copy of its picture (see PluginDib); all four fields 0 when it did not
   * load. A picture missing without `noloaderror` is the loader's error box. */
  void (*AllocDIB)(const TalemillHost* host, PluginDib* out, const char* tag);
  /* Frees a copy AllocDIB made and sets the record to zeros; a record AllocDIB did not fill
   * (or already freed) is left alone. */
  void (*FreeDIB)(const TalemillHost* host, PluginDib* dib);
  /* Looks the resource name up in the game's archives: the archive file's path (into
   * archivePath, TALEMILL_PATH_BYTES bytes), where the resource's bytes start in it and how
   * many there are after expansion. 1 when found (and the path fits), else 0 with nothing
   * written. */
  int (*TMAGetFile)(const TalemillHost* host, const char* name, char* archivePath, int* offset, int* length);
};

/* Entry points a plug-in exports (plain C names).
 *
 * Optional, called once when the library is loaded:
 *   void TmilPlugInInit(const TalemillHost* host);
 *
 * A command plug-in (`exec_dll "name.dll/parameters"`) exports
 *   int TmilPlugInMain(void* instance, void* window, const char* parameters,
 *                      int* returnNumber, char* returnString);
 * `instance` is null on this platform; `window` is the window context (TmilGetWindow). `parameters` is the text after the first
 * '/' (empty without one). What it leaves in *returnNumber and returnString
 * (TALEMILL_RETURN_STRING_BYTES bytes) the script reads with `getret`. A result of 1 asks the
 * engine to repaint the whole window. A library without TmilPlugInMain is refused with an
 * error box and never called. */
typedef void (*TalemillPlugInInitFn)(const TalemillHost* host);
typedef int (*TalemillPlugInMainFn)(void* instance, void* window, const char* parameters, int* returnNumber,
                                    char* returnString);

/* ---- Pixels, for layer and effect plug-ins ----
 *
 * The screen and composition pictures are the screen's size (TmilGetWindowSize), in the layout
 * at the top of this header. Rectangles are in screen coordinates, (0, 0) at the top left. */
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
 *     once when the game ends (`end`, the system menu's end, the window closed, an error
 *     box), layers in order;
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
 * A layer number outside 0 ... 31 (in setlayer or layermessage) is the error box
 * "レイヤ番号が不正です"; `layermessage` to a layer without Message is the error box
 * "そのレイヤにはメッセージ関数がありません。". A "*n" tag whose n is not 0 ... 31 draws nothing.
 * The calls come from the engine's thread; a close the player confirms inside one of them
 * (in TmilDoEvents) ends the run when the call has returned. */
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
 * TmilRefreshWindow; pace the steps with TmilDoEvents, which sleeps 2 ms and lets the window's
 * events through (a plug-in that counts its calls rather than reading a clock of its own plays
 * the same in every headless run). When TmilDoEvents returns 1 the engine is shutting down:
 * return at once. When Effect returns, the engine shows the whole new picture within the
 * rectangle. The duration is already shortened for the fast effect speed and for skipping;
 * at the instant effect speed, and while skipping cuts effects, Effect is not called at all.
 * The three contexts are the engine's handles for the window, the screen picture and the
 * composition picture (TmilGetWindow, TmilGetDestDC, TmilGetSrcDC), for the host functions
 * that take one. A library without Effect is the error box "エフェクトに指定したDLLが不正です". */
typedef void (*TalemillEffectFn)(void* windowContext, void* screenContext, void* compositionContext,
                                 unsigned char* screenPixels, unsigned char* compositionPixels, TalemillRect* rect,
                                 const char* parameters, int duration);

/* ---- Image reader plug-ins ----
 *
 * `spi "name.dll|xyz"` (in the define block) has name.dll read the pictures whose file name ends
 * in ".xyz": from the game folder (or a file the engine took out of an archive) and from an
 * archive entry's bytes. The library exports
 *
 *   int GetPicture(const char* buffer, int length, unsigned int flag, TalemillPictureInfo** info,
 *                  unsigned char** bits, void* progress, int data);
 *
 * flag 0: buffer is the path of the file to read and length is 0; flag 1: buffer holds `length`
 * bytes of the file. progress is null and data 0. On success it returns 0 and leaves in *info a
 * header it allocated with malloc (the 40-byte header of a BMP file, then colorsUsed palette
 * entries; size 40, planes 1, bitCount 24 or 8, compression 0, width and height 1 ... 16384 with
 * the rows stored bottom-up) and in *bits the pixels, also from malloc, in the layout at the top
 * of this header (8-bit rows of (width + 3) / 4 * 4 bytes). The engine copies both and frees them
 * with free. Any other result, or a header the engine refuses, leaves the picture unloaded. A
 * library without GetPicture is never called. */
typedef struct TalemillPictureInfo {
  uint32_t size;  /* 40 */
  int32_t width;
  int32_t height;
  uint16_t planes;
  uint16_t bitCount;
  uint32_t compression;
  uint32_t sizeImage;
  int32_t xPelsPerMeter;
  int32_t yPelsPerMeter;
  uint32_t colorsUsed; /* palette entries that follow; 0 for an 8-bit picture means 256 */
  uint32_t colorsImportant;
  uint32_t palette[256]; /* 0x00RRGGBB: blue in the first byte */
} TalemillPictureInfo;
typedef int (*TalemillGetPictureFn)(const char* buffer, int length, unsigned int flag, TalemillPictureInfo** info,
                                    unsigned char** bits, void* progress, int data);

/* ---- Archive reader plug-ins ----
 *
 * `arc "data.pak|name.dll"` (in the define block) lets name.dll supply resources out of the game
 * folder's data.pak when neither the folder nor the engine's own archives hold them. The
 * library exports both of
 *
 *   int GetFileInfo(const char* archive, int offset, const char* name, unsigned int flag,
 *                   TalemillArchiveFileInfo* info);
 *   int GetFile(const char* archive, int position, const char* folder, unsigned int flag,
 *               void* progress, int data);
 *
 * archive is the archive file's path, name the resource name as the script wrote it (with '\'
 * as separator), offset 0 and flag 0x80. GetFileInfo returns 0 and fills info, with a position
 * other than 0, when the archive holds the name. GetFile is then called with that position and
 * writes the resource as a file named by the last component of its name into the folder (flag
 * 0, progress null, data 0); it returns 0 on success. A library lacking either is never called. */
typedef struct TalemillArchiveFileInfo {
  unsigned char method[8];
  uint32_t position;    /* where the entry lies in the archive; 0 = not there */
  uint32_t storedSize;  /* what the plug-in likes: the engine reads only position */
  uint32_t size;
  char name[200];
} TalemillArchiveFileInfo;
typedef int (*TalemillGetFileInfoFn)(const char* archive, int offset, const char* name, unsigned int flag,
                                     TalemillArchiveFileInfo* info);
typedef int (*TalemillGetFileFn)(const char* archive, int position, const char* folder, unsigned int flag,
                                 void* progress, int data);

/* ---- Sound expansion plug-ins ----
 *
 * `soundpressplgin "name.dll|xyz"` (in the define block) has name.dll turn every sound file whose
 * name ends in ".xyz" into a wave file before the engine plays it. The library exports
 *
 *   int expand(const char* source, const char* source2, const char* output);
 *
 * source (source2 is the same path) is the file in the game folder, or a copy the engine took
 * out of its archives; the plug-in writes a RIFF wave file (or, for music, a MIDI file) to
 * output: "Tmiltmp.wav" in the engine's temporary folder, or "Tmiltmp.mid" for the MIDI player
 * (`play`, `playonce`). The engine reads what it wrote and removes it; the result is not looked at. A library
 * without expand, or one that writes nothing, is as a file that is not there. */
typedef int (*TalemillExpandFn)(const char* source, const char* source2, const char* output);

/* ---- The ogg player ----
 *
 * A game folder's `tmogg.dll`, when it exports all seven of these, plays every sound and music
 * file instead of the engine's own players (it is loaded at start-up, through the same cache,
 * and gets the host table too). A library lacking any of them is never called.
 *   void Initialize(void* soundDevice);   (null on this platform)
 *   void Finalize(void);
 *   int Open(int channel, const char* path, int offset, int length);
 *     a file (offset and length 0) or an archive entry (path the archive, as TMAGetFile gives);
 *     a low byte other than 0 on success
 *   void Play(int channel, int loop);
 *   void Volume(int channel, int hundredthsOfDecibel);   (-10000 silence ... 0)
 *   void Close(int channel);
 *   int IsPlaying(int channel);   (a low byte other than 0 while it plays)
 * Channels: 0 voice, 1 ... 49 sound effects, 50 and 51 the two-part music, 99 the music. */

#ifdef __cplusplus
}
#endif

#endif /* TALEMILL_PLUGIN_H */
