// Game controllers in the page, through the Gamepad API, mapped as on the
// desktop: the d-pad and the left stick are the arrows, South (A) is Space,
// Start is Enter and Back is F11. The browser sends no events for them, so
// the page reads them when the program asks for its keys, once a pump.
var RaycasterPads = (function() {
  const kDeadZone = 8000 / 32767;  // the desktop's, on the browser's scale of -1 to 1
  // The standard layout's buttons: those that stand for a key, and the d-pad's by arrow.
  const kPresses = [[0, ' '], [9, 'Enter'], [8, 'F11']];
  const kDpad = {ArrowLeft: 14, ArrowUp: 12, ArrowRight: 15, ArrowDown: 13};
  let read = [];  // the pads as last read
  let wasDown = new Map();  // by pad index, which of kPresses were down then

  const down = (pad, button) => !!(pad.buttons[button] && pad.buttons[button].pressed);
  function stickHolds(pad, arrow) {
    const x = pad.axes[0] || 0, y = pad.axes[1] || 0;
    switch (arrow) {
      case 'ArrowLeft': return x < -kDeadZone;
      case 'ArrowUp': return y < -kDeadZone;
      case 'ArrowRight': return x > kDeadZone;
      default: return y > kDeadZone;
    }
  }

  return {
    // Reads the pads; press gets what each button pressed since the last read
    // stands for (' ', 'Enter' or 'F11'). Unusable, the pads count as let go.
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
    // For the arrows by name, 'ArrowLeft' to 'ArrowDown'.
    holds(arrow) {
      return kDpad[arrow] !== undefined && read.some(pad => down(pad, kDpad[arrow]) || stickHolds(pad, arrow));
    },
    // Until the next read, as when the page loses the focus.
    letGo() { read = []; },
  };
})();
