// The game's tones through Web Audio: square waves queued one after another, as the PC's
// speaker played them. Browsers allow sound only after a gesture (the first key, click or
// tap); until then, and while muted, tones are logged but not played.
(function () {
  'use strict';

  // Most sound waiting in the tone queue; a tone beyond it is dropped, as in the terminal.
  const MAX_QUEUED_SECONDS = 3;
  const played = [];
  const sounding = new Set();
  let audio = null;
  let output = null;
  let nextStart = 0;
  let muted = false;
  let touched = false;  // whether the player has done anything on the page yet

  // Called on every key, click and tap: the first one makes the audio output.
  function start() {
    touched = true;
    if (audio) {
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    output = audio.createGain();
    output.gain.value = 0.08;
    output.connect(audio.destination);
  }

  // Queues a square wave of `hz` for `seconds` behind the tones already waiting.
  function tone(hz, seconds) {
    if (muted || !audio) return;
    const now = audio.currentTime;
    if (nextStart < now) nextStart = now;
    if (nextStart - now > MAX_QUEUED_SECONDS) return;
    // A tone beyond what the output can sample is silence of its length.
    if (hz < audio.sampleRate / 2) {
      const osc = audio.createOscillator();
      osc.type = 'square';
      osc.frequency.value = hz;
      osc.connect(output);
      osc.start(nextStart);
      osc.stop(nextStart + seconds);
      sounding.add(osc);
      osc.onended = () => sounding.delete(osc);
    }
    nextStart += seconds;
    played.push({ hz, seconds });
  }

  // Mutes (stopping what sounds) or unmutes.
  function setMuted(on) {
    muted = on;
    if (!muted) return;
    for (const osc of sounding) {
      try {
        osc.stop();
      } catch (err) {
        // Already stopped.
      }
    }
    sounding.clear();
    nextStart = 0;
  }

  document.addEventListener('pointerdown', start, true);

  globalThis.stippelveldSound = {
    start, tone, setMuted,
    touched: () => touched,
    tones: () => played.map((t) => ({ hz: t.hz, seconds: t.seconds })),
  };
})();
