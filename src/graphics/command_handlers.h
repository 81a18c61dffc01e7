#pragma once
// The handlers of the graphics command table, one file per group.
#include "script/command_table.h"

namespace talemill {

// Background and characters (cmd_layers.cpp).
void CmdBg(EngineState& st, const CommandDef& cmd);
void CmdLd(EngineState& st, const CommandDef& cmd);
void CmdCl(EngineState& st, const CommandDef& cmd);
void CmdTal(EngineState& st, const CommandDef& cmd);
void CmdHumanz(EngineState& st, const CommandDef& cmd);
void CmdHumanpos(EngineState& st, const CommandDef& cmd);
void CmdHumanorder(EngineState& st, const CommandDef& cmd);
void CmdBgalia(EngineState& st, const CommandDef& cmd);

// Sprite slots (cmd_sprites.cpp). `arg` 1 = the invisible variant.
void CmdLsp(EngineState& st, const CommandDef& cmd);
void CmdCsp(EngineState& st, const CommandDef& cmd);
void CmdMsp(EngineState& st, const CommandDef& cmd);  // `arg` 1 = amsp (absolute)
void CmdVsp(EngineState& st, const CommandDef& cmd);
void CmdCell(EngineState& st, const CommandDef& cmd);
void CmdSphide(EngineState& st, const CommandDef& cmd);
void CmdSpresume(EngineState& st, const CommandDef& cmd);
void CmdAllsphide(EngineState& st, const CommandDef& cmd);  // `arg` 1 = hide, 0 = resume
void CmdGetspsize(EngineState& st, const CommandDef& cmd);
void CmdGetspmode(EngineState& st, const CommandDef& cmd);
void CmdGetwindowsize(EngineState& st, const CommandDef& cmd);
void CmdSpreload(EngineState& st, const CommandDef& cmd);

// Extended sprites (cmd_sprites2.cpp). `arg` bit 1 = invisible, bit 2 = additive.
void CmdLsp2(EngineState& st, const CommandDef& cmd);
void CmdCsp2(EngineState& st, const CommandDef& cmd);
void CmdMsp2(EngineState& st, const CommandDef& cmd);        // `arg` 1 = amsp2 (absolute)
void CmdVsp2(EngineState& st, const CommandDef& cmd);
void CmdAllsp2hide(EngineState& st, const CommandDef& cmd);  // `arg` 1 = hide, 0 = resume

// Bars, numbers and the define-block layer switches (cmd_overlays.cpp).
void CmdBar(EngineState& st, const CommandDef& cmd);
void CmdPrnum(EngineState& st, const CommandDef& cmd);
void CmdOverlayClear(EngineState& st, const CommandDef& cmd);  // `arg` 0 barclear, 1 prnumclear
void CmdUnderline(EngineState& st, const CommandDef& cmd);
void CmdNoteraseman(EngineState& st, const CommandDef& cmd);
void CmdModeSaya(EngineState& st, const CommandDef& cmd);

// Direct drawing and screenshots (cmd_drawing.cpp).
void CmdDrawclear(EngineState& st, const CommandDef& cmd);
void CmdDrawfill(EngineState& st, const CommandDef& cmd);
void CmdDrawbg(EngineState& st, const CommandDef& cmd);
void CmdDrawbg2(EngineState& st, const CommandDef& cmd);
void CmdDrawsp(EngineState& st, const CommandDef& cmd);
void CmdDrawsp2(EngineState& st, const CommandDef& cmd);
void CmdDrawsp3(EngineState& st, const CommandDef& cmd);
void CmdDrawtext(EngineState& st, const CommandDef& cmd);
void CmdDraw(EngineState& st, const CommandDef& cmd);
void CmdOfscopy(EngineState& st, const CommandDef& cmd);
void CmdBgcopy(EngineState& st, const CommandDef& cmd);
void CmdGetscreenshot(EngineState& st, const CommandDef& cmd);
void CmdSavescreenshot(EngineState& st, const CommandDef& cmd);  // `arg` 1 = keep the picture
void CmdDeletescreenshot(EngineState& st, const CommandDef& cmd);

// Picture tools (cmd_bitmap_tools.cpp, cmd_picture_tools.cpp).
void CmdBw2a(EngineState& st, const CommandDef& cmd);  // `arg` 1 = bw2a2 (over pure white)
void CmdBw2a3(EngineState& st, const CommandDef& cmd);
void CmdBmpcut(EngineState& st, const CommandDef& cmd);
void CmdChainbmp(EngineState& st, const CommandDef& cmd);
void CmdFont2bmp(EngineState& st, const CommandDef& cmd);
void CmdGrptest(EngineState& st, const CommandDef& cmd);
void CmdSpRgbGradation(EngineState& st, const CommandDef& cmd);
void CmdPanoramatest(EngineState& st, const CommandDef& cmd);
void CmdConvgif(EngineState& st, const CommandDef& cmd);
void CmdCreatedummy(EngineState& st, const CommandDef& cmd);

// Text sprites (cmd_text_sprites.cpp): `arg` 0 strsp, 1 logsp, 2 logsp2; plus 8 = invisible.
void CmdTextSprite(EngineState& st, const CommandDef& cmd);

// Effects and shaking (cmd_effects.cpp).
void CmdPrint(EngineState& st, const CommandDef& cmd);
void CmdEffect(EngineState& st, const CommandDef& cmd);
void CmdWindoweffect(EngineState& st, const CommandDef& cmd);
void CmdEffectblank(EngineState& st, const CommandDef& cmd);
void CmdEffectcut(EngineState& st, const CommandDef& cmd);
void CmdSeteffectspeed(EngineState& st, const CommandDef& cmd);
void CmdGeteffectspeed(EngineState& st, const CommandDef& cmd);
void CmdRepaint(EngineState& st, const CommandDef& cmd);
void CmdQuake(EngineState& st, const CommandDef& cmd);  // `arg` 0 quake, 1 quakex, 2 quakey
void CmdFlushout(EngineState& st, const CommandDef& cmd);

// Loading and filters (cmd_effects.cpp).
void CmdTransmode(EngineState& st, const CommandDef& cmd);
void CmdJpegmode(EngineState& st, const CommandDef& cmd);
void CmdMonocro(EngineState& st, const CommandDef& cmd);
void CmdNega(EngineState& st, const CommandDef& cmd);

}  // namespace talemill
