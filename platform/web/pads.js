// Game controllers in the page, through the Gamepad API, mapped as on the
// desktop: the d-pad and the left stick are the arrows, South (A) is Space,
// Start is Enter and Back is F11. The browser sends no events for them, so
// the page reads them when the program asks for its keys, once a pump.
var RaycasterPads = (function() {
  const kDeadZone = 8000 / 32767;  // the desktop's, on the browser's scale of -1 to 1
  // The standard layout's buttons: those that stand for a key, and the d-pad's by arrow.
  const kPresses = [[0, 32], [9, 13], [8, 'F11']];
  const kDpad = {37: 14, 38: 12, 39: 15, 40: 13};
  let read = [];  // the pads as last read
  let wasDown = new Map();  // by pad index, which of kPresses were down then

  const down = (pad, button) => !!(pad.buttons[button] && pad.buttons[button].pressed);
  function stickHolds(pad, virtualKey) {
    const x = pad.axes[0] || 0, y = pad.axes[1] || 0;
    switch (virtualKey) {
      case 37: return x < -kDeadZone;
      case 38: return y < -kDeadZone;
      case 39: return x > kDeadZone;
      default: return y > kDeadZone;
    }
  }

  return {
    // Reads the pads; press gets what each button pressed since the last read
    // stands for (32, 13 or 'F11'). Unusable, the pads count as let go.
    poll(usable, press) {
      read = [];
      if (!usable || !navigator.getGamepads) return;
      read = [...navigator.getGamepads()].filter(pad => pad && pad.connected && pad.mapping === 'standard');
      const now = new Map();
      for (const pad of read) {
        const before = wasDown.get(pad.index) || [];
        now.set(pad.index, kPresses.map(([button, stands], i) => {
          const isDown = down(pad, button);
          if (isDown && !before[i]) press(stands);
          return isDown;
        }));
      }
      wasDown = now;
    },
    // For 37 to 40, the arrows' virtual keys.
    holds(virtualKey) {
      return kDpad[virtualKey] !== undefined && read.some(pad => down(pad, kDpad[virtualKey]) || stickHolds(pad, virtualKey));
    },
    // Until the next read, as when the page loses the focus.
    letGo() { read = []; },
  };
})();
