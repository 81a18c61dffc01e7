/*
 * Runs short scripts through the interpreter and checks what they leave behind: variables, an
 * error's title and text, or the frames still on the call stack. Most tests are tables of scripts,
 * each played in an engine of its own by PlayScript with a define section and a game body. The
 * last test also builds an engine by hand, because it must set a hook before the script runs.
 */
#include <gtest/gtest.h>

#include "script/call_stack.h"
#include "script/execute.h"
#include "script/labels.h"
#include "script_test_engine.h"

namespace talemill::test {
namespace {

// A game body, and what variables 0 ... 3 hold after it ends.
struct VarCase {
  std::string define, game;
  // A case that leaves out the last two values still checks them, against 0.
  int v0, v1, v2 = 0, v3 = 0;
};

// The ASSERT leaves only this helper, so one failing script does not stop the other cases in the
// table. Variables are compared only after a run that ended without an error.
void ExpectVariables(const VarCase& c) {
  Played p = PlayScript(c.define, c.game);
  ASSERT_EQ(p.result.code, 0) << c.game << "\n" << p.result.message;
  const auto& v = p.st->script.numVars;
  EXPECT_EQ(v[0], c.v0) << c.game;
  EXPECT_EQ(v[1], c.v1) << c.game;
  EXPECT_EQ(v[2], c.v2) << c.game;
  EXPECT_EQ(v[3], c.v3) << c.game;
}

TEST(ControlFlow, Loops) {
  // The counter ends one step past the last pass: 1 to 10 step 4 runs with 1, 5 and 9 and leaves
  // 13. A loop whose start is already past its end skips the body and keeps the start value, and
  // break leaves the counter as it is. In the last case intlimit holds %0 at 5, so the loop cannot
  // reach 100 and ends only by break, when %1 becomes 21.
  const VarCase cases[] = {
      {"", "for %0=1 to 3\nadd %1,1\nnext", 4, 3},
      {"", "for %0=5 to 1\nadd %1,1\nnext\nmov %2,7", 5, 0, 7},
      {"", "for %0=3 to 1 step -1\nadd %1,%0\nnext", 0, 6},
      {"", "for %0=1 to 10 step 4 : add %1,1 : next", 13, 3},
      {"", "for %0=1 to 3\nfor %2=1 to 2\nadd %1,1\nnext\nnext", 4, 6, 3},
      {"", "for %0=1 to 5\nif %0==3 break\nadd %1,1\nnext\nmov %3,9", 3, 2, 0, 9},
      {"", "for %0=1 to 5\nif %0==2 break *out\nnext\n*out\nmov %3,1", 2, 0, 0, 1},
      // break without a label stops at the first next that follows: the inner loop's.
      {"", "for %0=1 to 2\nfor %2=1 to 3\nbreak\nnext\nadd %1,1\nnext", 3, 2, 1},
      {"", "for %0=2147483646 to 2147483647\nadd %1,1\nnext", 2147483647, 2},  // no wrap-around
      {"", "mov %3,2\nfor %0=%3*2 to %3*3\nadd %1,%0\nnext", 7, 15, 0, 2},
      {"intlimit 0,0,5", "for %0=1 to 100\nadd %1,1\nif %1>20 break\nnext", 5, 21},
  };
  for (const VarCase& c : cases) ExpectVariables(c);
}

TEST(ControlFlow, SubroutinesAndJumps) {
  // Skip counts lines from its own: skip 2 passes over one line, skip -1 goes back to the line
  // above, and skip 0 carries on with the rest of the same line. Tablegoto counts its labels from
  // 0, so 2 picks *c. A false if drops the whole rest of its line, not just the first statement. A
  // return with a label goes there instead of back behind the gosub.
  const VarCase cases[] = {
      {"", "gosub *sub\nadd %0,10\nend\n*sub\nmov %0,1\nreturn", 11, 0},
      {"", "gosub *sub : add %0,10\nend\n*sub\nmov %0,1 : return", 11, 0},
      {"", "gosub *sub\nend\n*sub\nmov %0,1\nreturn *back\n*back\nmov %1,2", 1, 2},
      {"", "gosub *sub\nend\n*sub\nnoreturn\ngoto *x\n*x\nmov %1,3", 0, 3},
      {"", "mov %0,2\ntablegoto %0,*a,*b,*c\n*a\nmov %1,1 : end\n*b\nmov %1,2 : end\n*c\nmov %1,3", 2, 3},
      {"", "tablegoto -1,*a,*b\n*a\nmov %1,1 : end\n*b\nmov %1,2", 0, 1},
      {"", "jumpf\nmov %0,1\n~mov %1,2", 0, 2},
      {"", "mov %0,1 : ~ : inc %1 : if %1<3 jumpb\nmov %2,5", 1, 3, 5},
      {"", "skip 2\nmov %0,1\nmov %1,1", 0, 1},
      {"", "skip 1\nmov %0,1", 1, 0},
      {"", "mov %2,1\ninc %0 : if %0<3 skip -1\nmov %1,%0", 3, 3, 1},
      {"", "skip 0 : mov %0,4", 4, 0},
      {"", "if %0==0 && %1==0 mov %0,1 : mov %1,1\nmov %2,1", 1, 1, 1},
      {"", "if %0==1 mov %0,5 : mov %1,5\nmov %2,1", 0, 0, 1},
      {"", "notif %0==1 && %1==1 mov %2,1\nnotif %0==0 mov %3,1", 0, 0, 1, 0},
      {"", "mov %0,1\nif %0 == 1 if %1 == 0 mov %2,2", 1, 0, 2},
  };
  for (const VarCase& c : cases) ExpectVariables(c);
}

TEST(ControlFlow, UserCommands) {
  // The subroutine fetches its arguments from the calling line with getparam, and return then goes
  // on behind them, as the mov after "pair 3, 4" shows. With i and s getparam stores the number of
  // the variable passed, not its value: %2 and $3 give 2 and 3. A label argument arrives in lower
  // case.
  const VarCase cases[] = {
      {"defsub twice", "twice 21\nend\n*twice\ngetparam %0\nmul %0,2\nreturn", 42, 0},
      {"defsub pair", "pair 3, 4 : mov %2,1\nend\n*pair\ngetparam %0,%1\nreturn", 3, 4, 1},
      {"defsub refs", "refs %2,$3\nend\n*refs\ngetparam i%0,s%1\nreturn", 2, 3},
      {"defsub lbl", "lbl *Place\nif $0==\"*place\" mov %0,1\nend\n*lbl\ngetparam $0\nreturn", 1, 0},
      // Without getparam, return resumes at the arguments, which then run as statements.
      {"defsub noargs", "noargs mov %0,7\nend\n*noargs\nadd %1,1\nreturn", 7, 1},
      // "_goto" is the built-in even when a user command is called goto.
      {"defsub goto", "_goto *real\n*goto\nmov %0,9\nend\n*real\nmov %1,8", 0, 8},
      {"defsub goto", "goto *real\nend\n*goto\nmov %0,9\nreturn\n*real\nmov %1,8", 9, 0},
  };
  for (const VarCase& c : cases) ExpectVariables(c);
}

TEST(ControlFlow, Errors) {
  // The define text is kept apart because some errors arise there, and defsub is itself an error
  // in the game body.
  struct Case {
    std::string define, game, title, message;
  };
  const std::string stack = "スタックエラー";
  // Return, noreturn, next and break each need the right kind of frame on top of the stack. Return
  // tells an empty stack from an open for loop by its message, while next gives the same text for
  // an empty stack and for a subroutine on top. The three overflow cases never close what they
  // open, so they run until the stack is full. Getparam inside a plain gosub is refused, as it
  // needs a user command's arguments.
  const Case cases[] = {
      {"", "return", stack, "returnとgosub文が正しく対応していません。"},
      {"", "gosub *s\nend\n*s\nfor %0=1 to 2\nreturn", stack,
       "おそらくfor文中からreturnしています。for文中からreturnでループの外に出ないようにしてください。"},
      {"", "gosub *s\nend\n*s\nfor %0=1 to 2\nreturn *x\n*x", stack,
       "おそらくfor文中からreturnしています。for文中からreturnでループの外に出ないようにしてください。"},
      {"", "noreturn", stack, "noreturnとgosub文が正しく対応していません。"},
      {"", "for %0=1 to 2\nnoreturn", stack, "noreturnとgosub文が正しく対応していません。"},
      {"", "next", stack, "next文とfor文が正しく対応していません。"},
      {"", "gosub *s\n*s\nnext", stack, "next文とfor文が正しく対応していません。"},
      {"", "break", stack, "break文とfor文が正しく対応していません。"},
      {"", "*s\ngosub *s", stack, "gosub文のせいでスタックが溢れました。"},
      {"", "*s\nfor %0=1 to 2\ngoto *s", stack, "for文のせいでスタックが溢れました。"},
      {"defsub again", "again\n*again\nagain", stack, "defsub文のせいでスタックが溢れました。"},
      {"", "for 0=1 to 2", "構文エラー", "for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。"},
      {"", "for %0 1 to 2", "構文エラー", "for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。"},
      {"", "for %0=1 upto 2", "構文エラー", "for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。"},
      {"", "for %0=1 to 2 stap 1", "構文エラー", "for文の書式が違います。for %変数番号=数字 to 数字 (step 数字)です。"},
      {"", "jumpf", "エラー", "jumpf命令が~を見つけられませんでした。"},
      {"", "jumpb", "エラー", "jumpb命令が~を見つけられませんでした。"},
      {"", "skip 100", "構文エラー", "SKIPがスクリプトの範囲を飛び出しました。"},
      {"", "skip -6", "構文エラー", "SKIPがスクリプトの範囲を飛び出しました。"},
      {"", "getparam %0", "エラー", "getparam指定が間違っています。"},
      {"", "gosub *s\nend\n*s\ngetparam %0", "エラー", "getparam指定が間違っています。"},
      {"defsub u", "u 1\nend\n*u\ngetparam x", "エラー", "getparam指定が間違っています。"},
      {"defsub u", "u 1\nend\n*u\ngetparam i0", "エラー", "getparam指定が間違っています。"},
      {"defsub u", "u 1\nend\n*u\ngetparam i%0", "エラー", "数字変数があるべきところで数字変数がありません"},
      {"defsub u", "u 1\nend\n*u\ngetparam s%0", "エラー", "文字変数があるべきところで数字変数がありません"},
      {"defsub u", "u 1\nend\n*u\ngetparam %0,%1", "構文エラー", "コンマが必要なところにコンマが有りません。"},
      {"defsub _u", "", "エラー", "defsubサブルーチンの一文字目に_は使えません。"},
      {"", "defsub late", "構文エラー", "不正な命令\"defsub\"です。"},
      {"", "tablegoto 2,*a,*b", "構文エラー", "コンマが必要なところにコンマが有りません。"},
  };
  for (const Case& c : cases) {
    Played p = PlayScript(c.define, c.game);
    EXPECT_EQ(p.result.code, 1) << c.game;
    // Title and message are both compared whole, so changing any wording in the engine breaks its
    // case here.
    EXPECT_EQ(p.result.title, c.title) << c.game;
    EXPECT_EQ(p.result.message, c.message) << c.game;
  }
}

TEST(ControlFlow, FramesAreTagged) {
  Played p = PlayScript("defsub u", "u 1\n*u\nfor %0=1 to 3\ngosub *s\n*s\nmov %1,1\nreset");
  // reset ends this engine's run only through its hook; here it empties the stack and goes on.
  EXPECT_TRUE(p.st->script.frames.empty());
  p = PlayScript("", "for %0=1 to 3\ngosub *s\nend\n*s\nend");
  // The end inside *s leaves the stack as it was, oldest frame first: the loop, then the gosub
  // made within it. The callDepth of 5 shows that it is not a count of frames.
  ASSERT_EQ(p.st->script.frames.size(), 2u);
  EXPECT_EQ(p.st->script.frames[0].kind, FrameKind::ForLoop);
  EXPECT_EQ(p.st->script.frames[1].kind, FrameKind::Subroutine);
  EXPECT_EQ(p.st->script.callDepth, 5);
}

TEST(ControlFlow, ResetAndRestart) {
  Played p = PlayScript("", "definereset");
  EXPECT_FALSE(p.result.exited);  // the game-mode loop returns for the restart
  EXPECT_TRUE(p.st->shell.RestartRequested);
}

TEST(ControlFlow, VoiceShortcutsResolveTheirFiles) {
  // This half asks only that the shortcuts do not stop the script, which the mov after them
  // proves.
  Played p = PlayScript("", "vHello\ndvx1\nmvtheme\nmov %0,1");
  EXPECT_EQ(p.result.code, 0);
  EXPECT_EQ(p.st->script.numVars[0], 1);
  auto st = MakeScriptEngine("*define\ngame\n*start\nvHello : dvx1 : mvtheme\nend\n");
  // Each call adds its kind and file to one string, so a single comparison checks the order, the
  // number of calls and their arguments.
  st->script.calls.voiceShortcut = [](EngineState& e, char kind, std::string_view file) {
    e.script.strVars[0] += std::string(1, kind) + ":" + std::string(file) + ";";
  };
  RunCatchingExit(*st, [&] {
    // The define section has to run before the jump to *start and the game part, the order a game
    // goes through.
    ExecuteScript(*st, ExecMode::Define);
    GotoLabel(*st, "start");
    ExecuteScript(*st, ExecMode::Game);
  });
  // The letters after the prefix become the file name, in lower case, inside the voice folder:
  // vHello gives voice\hello.wav. The mv form is passed as kind m and takes .mp3 instead of .wav.
  EXPECT_EQ(st->script.strVars[0], "v:voice\\hello.wav;d:voice\\x1.wav;m:voice\\theme.mp3;");
}

}  // namespace
}  // namespace talemill::test
