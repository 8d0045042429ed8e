// The fake compositor's seat: a keyboard with a US layout, given to the
// toplevel once it shows, never repeating a key by itself.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-server.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdlib>

#include "tests/window/FakeCompositorState.h"
#include "tests/window/FakeRequests.h"

using State = FakeCompositor::State;

namespace {

// Hands the layout over as a memory file, since the protocol passes keymaps by descriptor. The
// size includes the closing zero byte, and nothing is sent unless the whole text was written.
void SendKeymap(const State& state, wl_resource* keyboard) {
  const int fd = memfd_create("fake-keymap", MFD_CLOEXEC);
  if (fd < 0) return;
  const std::size_t size = state.keymap.size() + 1;
  if (write(fd, state.keymap.c_str(), size) == static_cast<ssize_t>(size))
    wl_keyboard_send_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
  // libwayland duplicates the descriptor for the queued event, so ours can be closed at once.
  close(fd);
}

// Needs a toplevel surface, which both callers make sure of through OfToplevel. The empty array
// says that no key is down yet, and the modifiers sent after it start from none.
void Enter(State& state, wl_resource* keyboard) {
  wl_array keys;
  wl_array_init(&keys);
  const std::uint32_t serial = wl_display_next_serial(state.display);
  wl_keyboard_send_enter(keyboard, serial, state.toplevelSurface->resource, &keys);
  wl_keyboard_send_modifiers(keyboard, serial, 0, 0, 0, 0);
  wl_array_release(&keys);
  std::lock_guard lock(state.mutex);
  state.seen.keyboardFocus = true;
}

// Keys go only to the client that owns the shown window; before its first frame this is false for
// every keyboard.
bool OfToplevel(const State& state, wl_resource* keyboard) {
  return state.mapped && state.toplevelSurface &&
         wl_resource_get_client(keyboard) == wl_resource_get_client(state.toplevelSurface->resource);
}

const struct wl_keyboard_interface kKeyboard = {.release = Destroy};

void KeyboardGone(wl_resource* keyboard) { std::erase(StateOf(keyboard).keyboards, keyboard); }

void GetKeyboard(wl_client* client, wl_resource* seat, std::uint32_t id) {
  State& state = StateOf(seat);
  wl_resource* keyboard = Create(client, seat, &wl_keyboard_interface, id, &kKeyboard);
  wl_resource_set_destructor(keyboard, KeyboardGone);
  state.keyboards.push_back(keyboard);
  SendKeymap(state, keyboard);
  // A rate of 0 turns off the client's own key repeat, so a key held during a slow test still
  // counts once.
  if (wl_resource_get_version(keyboard) >= WL_KEYBOARD_REPEAT_INFO_SINCE_VERSION)
    wl_keyboard_send_repeat_info(keyboard, 0, 0);
  // A keyboard asked for after the window shows gets the focus here; an earlier one gets it from
  // FocusKeyboards at the first frame. Either order works.
  if (OfToplevel(state, keyboard)) Enter(state, keyboard);
}

const struct wl_seat_interface kSeat = {
    .get_pointer = Ignore, .get_keyboard = GetKeyboard, .get_touch = Ignore, .release = Destroy};

void BindSeat(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
  wl_resource* seat = wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
  wl_resource_set_implementation(seat, &kSeat, data, nullptr);
  wl_seat_send_capabilities(seat, WL_SEAT_CAPABILITY_KEYBOARD);
  if (version >= WL_SEAT_NAME_SINCE_VERSION) wl_seat_send_name(seat, "seat0");
}

void SendKey(State& state, std::uint32_t key, bool down) {
  const bool control = key == KEY_LEFTCTRL || key == KEY_RIGHTCTRL;
  // Counts both Control keys together: with left and right down the count is 2, and letting one go
  // leaves 1, so the modifier stays on until the other is up.
  if (control) state.controlsDown += down ? 1 : -1;
  for (wl_resource* keyboard : state.keyboards) {
    if (!OfToplevel(state, keyboard)) continue;
    const std::uint32_t serial = wl_display_next_serial(state.display);
    wl_keyboard_send_key(keyboard, serial, NowMilliseconds(), key,
                         down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    // The client does not work out modifiers from key events, so each Control press or release is
    // followed by the new mask.
    if (control) wl_keyboard_send_modifiers(keyboard, serial, state.controlsDown > 0 ? state.controlMask : 0, 0, 0, 0);
  }
}

}  // namespace

void AddSeat(State& state) {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
  xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
  // Without a keymap the text stays empty and controlMask 0, while the seat is still offered.
  if (keymap) {
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    state.keymap = text;
    std::free(text);
    // The modifier's index becomes a bit: index 2 gives a mask of 4.
    state.controlMask = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
  }
  // Both unref calls accept null, so no check is needed when a step above failed.
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  wl_global_create(state.display, &wl_seat_interface, 5, &state, BindSeat);
}

// Commit calls this once it has set `mapped`, without which OfToplevel would turn every keyboard
// away.
void FocusKeyboards(State& state) {
  for (wl_resource* keyboard : state.keyboards)
    if (OfToplevel(state, keyboard)) Enter(state, keyboard);
}

void TapKeys(State& state, const std::vector<std::uint32_t>& keys) {
  for (std::uint32_t key : keys) SendKey(state, key, true);
  // Reverse order keeps Control down around the other key: Control and C give Control down, C
  // down, C up, Control up.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) SendKey(state, *key, false);
}
