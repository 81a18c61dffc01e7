/*
 * Translates SDL keycodes into the engine's Key values, by arithmetic for letters and digits and
 * by a table search for the rest. A key found in neither gives Key::None, which the event
 * translation drops.
 */
#include "platform/sdl_window.h"

namespace talemill::platform {

namespace {

struct KeyPair {
  SDL_Keycode sym;
  Key key;
};

// Return and keypad Enter share one Key, so the engine cannot tell them apart.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_RETURN, Key::Return},   {SDLK_KP_ENTER, Key::Return}, {SDLK_ESCAPE, Key::Escape},
    {SDLK_SPACE, Key::Space},     {SDLK_TAB, Key::Tab},         {SDLK_BACKSPACE, Key::BackSpace},
    {SDLK_UP, Key::Up},           {SDLK_DOWN, Key::Down},       {SDLK_LEFT, Key::Left},
    {SDLK_RIGHT, Key::Right},     {SDLK_PAGEUP, Key::PageUp},   {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_LCTRL, Key::LCtrl},     {SDLK_RCTRL, Key::RCtrl},     {SDLK_LSHIFT, Key::LShift},
    {SDLK_RSHIFT, Key::RShift},   {SDLK_LALT, Key::LAlt},       {SDLK_RALT, Key::RAlt},
    {SDLK_F1, Key::F1},           {SDLK_F2, Key::F2},           {SDLK_F3, Key::F3},
    {SDLK_F4, Key::F4},           {SDLK_F5, Key::F5},           {SDLK_F6, Key::F6},
    {SDLK_F7, Key::F7},           {SDLK_F8, Key::F8},           {SDLK_F9, Key::F9},
    {SDLK_F10, Key::F10},         {SDLK_F11, Key::F11},         {SDLK_F12, Key::F12},
    {SDLK_INSERT, Key::Insert},
};

}  // namespace

Key KeyFromSdl(SDL_Keycode sym) {
  // Works only while Key::A to Key::Z are consecutive, as SDL's codes are: SDLK_c is SDLK_a + 2
  // and becomes Key::A + 2. The digits from Key::Num0 need the same.
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (sym - SDLK_0));
  for (const KeyPair& p : kNamedKeys) {
    if (p.sym == sym) return p.key;
  }
  return Key::None;
}

}  // namespace talemill::platform
