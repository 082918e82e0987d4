// The worker that runs the master's search (the engine module, stippelveld-engine.js) off
// the page's thread. A message {id, cells, number, fresh} is answered with {id, move, ms}: the
// line as row * 256 + column (-1 on failure) and the search's time in milliseconds. The
// worker keeps one computer player for the match; `fresh` (the match's first search) starts
// a new one.
'use strict';

importScripts('stippelveld-engine.js');

const engine = StippelveldEngine();
let player = 0;  // the match's computer player in the engine, 0 before the first

onmessage = async (e) => {
  const { id, cells, number, fresh } = e.data;
  let move = -1;
  let ms = 0;
  try {
    const m = await engine;
    const bytes = m._stip_board_bytes();
    if (!(cells instanceof Int16Array) || cells.length * 2 !== bytes) throw new Error('field');
    if (fresh === true || player === 0) {
      if (player !== 0) m._stip_player_end(player);
      player = m._stip_player_new();
    }
    const at = m._malloc(bytes);
    try {
      m.HEAP16.set(cells, at >> 1);
      const start = performance.now();
      move = m._stip_think(player, at, Number(number));
      ms = performance.now() - start;
    } finally {
      m._free(at);
    }
  } catch (err) {
    move = -1;
  }
  postMessage({ id, move, ms });
};
