/*
 * Binds the script command names of the graphics subsystem to their handlers. A row holds a name
 * and a handler, and may add a flag and a number; a row that leaves these out takes the defaults
 * of CommandDef. Related commands share one handler, which tells them apart by the number in the
 * row. GraphicsCommands hands the whole table out as one span.
 */
#include "graphics/commands.h"

#include "graphics/command_handlers.h"

namespace talemill {

namespace {
// The last number picks the variant when several names share a handler: lsp and lsph pass 0 and 1
// to CmdLsp, while quake, quakex and quakey pass 0, 1 and 2 to CmdQuake. For the text sprites it
// joins two choices: strsp, logsp and logsp2 have 0, 1 and 2, and their h forms add 8, giving 8, 9
// and 10. Pairs such as ofscopy and ofscpy, or flushout and yugami, have equal rows and are two
// names for one command, so change both rows together.
const CommandDef kCommands[] = {
    // Background and characters.
    {"bg", CmdBg},
    {"ld", CmdLd},
    {"cl", CmdCl},
    {"tal", CmdTal},
    {"humanz", CmdHumanz, true},
    {"humanpos", CmdHumanpos, true},
    {"humanorder", CmdHumanorder},
    {"bgalia", CmdBgalia, true},
    {"underline", CmdUnderline, true},
    {"noteraseman", CmdNoteraseman, true},
    {"mode_saya", CmdModeSaya, true},
    // Sprite slots.
    {"lsp", CmdLsp, false, 0},
    {"lsph", CmdLsp, false, 1},
    {"csp", CmdCsp},
    {"msp", CmdMsp, false, 0},
    {"amsp", CmdMsp, false, 1},
    {"vsp", CmdVsp},
    {"cell", CmdCell},
    {"sphide", CmdSphide},
    {"spresume", CmdSpresume},
    {"allsphide", CmdAllsphide, false, 1},
    {"allspresume", CmdAllsphide, false, 0},
    {"getspsize", CmdGetspsize},
    {"getspmode", CmdGetspmode},
    {"getwindowsize", CmdGetwindowsize},
    {"spreload", CmdSpreload},
    // Extended sprites.
    {"lsp2", CmdLsp2, false, 0},
    {"lsph2", CmdLsp2, false, 1},
    {"lsp2add", CmdLsp2, false, 2},
    {"lsph2add", CmdLsp2, false, 3},
    {"csp2", CmdCsp2},
    {"msp2", CmdMsp2, false, 0},
    {"amsp2", CmdMsp2, false, 1},
    {"vsp2", CmdVsp2},
    {"allsp2hide", CmdAllsp2hide, false, 1},
    {"allsp2resume", CmdAllsp2hide, false, 0},
    // Bars and numbers.
    {"bar", CmdBar},
    {"barclear", CmdOverlayClear, false, 0},
    {"prnum", CmdPrnum},
    {"prnumclear", CmdOverlayClear, false, 1},
    // Drawing straight onto the screen, and screenshots.
    {"drawclear", CmdDrawclear},
    {"drawfill", CmdDrawfill},
    {"drawbg", CmdDrawbg},
    {"drawbg2", CmdDrawbg2},
    {"drawsp", CmdDrawsp},
    {"drawsp2", CmdDrawsp2},
    {"drawsp3", CmdDrawsp3},
    {"drawtext", CmdDrawtext},
    {"draw", CmdDraw},
    {"ofscopy", CmdOfscopy},
    {"ofscpy", CmdOfscopy},
    {"bgcopy", CmdBgcopy},
    {"bgcpy", CmdBgcopy},
    {"getscreenshot", CmdGetscreenshot},
    {"savescreenshot", CmdSavescreenshot, false, 0},
    {"savescreenshot2", CmdSavescreenshot, false, 1},
    {"deletescreenshot", CmdDeletescreenshot},
    // Picture tools.
    {"bw2a", CmdBw2a, false, 0},
    {"bw2a2", CmdBw2a, false, 1},
    {"bw2a3", CmdBw2a3},
    {"bmpcut", CmdBmpcut},
    {"chainbmp", CmdChainbmp},
    {"font2bmp", CmdFont2bmp},
    {"grptest", CmdGrptest},
    {"sp_rgb_gradation", CmdSpRgbGradation},
    {"panoramatest", CmdPanoramatest},
    {"convgif", CmdConvgif},
    {"createdummy", CmdCreatedummy, true},
    // Text sprites.
    {"strsp", CmdTextSprite, false, 0},
    {"strsph", CmdTextSprite, false, 8},
    {"logsp", CmdTextSprite, false, 1},
    {"logsph", CmdTextSprite, false, 9},
    {"logsp2", CmdTextSprite, false, 2},
    {"logsph2", CmdTextSprite, false, 10},
    // Effects.
    {"print", CmdPrint},
    {"effect", CmdEffect, true},
    {"windoweffect", CmdWindoweffect},
    {"effectblank", CmdEffectblank, true},
    {"effectcut", CmdEffectcut, true},
    {"seteffectspeed", CmdSeteffectspeed},
    {"geteffectspeed", CmdGeteffectspeed},
    {"repaint", CmdRepaint},
    {"quake", CmdQuake, false, 0},
    {"quakex", CmdQuake, false, 1},
    {"quakey", CmdQuake, false, 2},
    {"flushout", CmdFlushout},
    {"yugami", CmdFlushout},
    // Loading and filters.
    {"transmode", CmdTransmode, true},
    {"jpegmode", CmdJpegmode, true},
    {"monocro", CmdMonocro},
    {"nega", CmdNega},
};
}  // namespace

// The table has static storage, so the span stays usable after this call returns. Its length comes
// from the array itself, and a new row needs no count changed here.
CommandSpan GraphicsCommands() { return CommandSpan(kCommands); }

}  // namespace talemill
