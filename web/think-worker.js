// The worker that runs the master's search (the engine module, stippelveld-engine.js) off
// the page's thread. A message {id, cells, number} is answered with {id, move, ms}: the line
// as row * 256 + column (-1 on failure) and the search's time in milliseconds.
'use strict';

importScripts('stippelveld-engine.js');

const engine = StippelveldEngine();

onmessage = async (e) => {
  const { id, cells, number } = e.data;
  let move = -1;
  let ms = 0;
  try {
    const m = await engine;
    const bytes = m._stip_board_bytes();
    if (!(cells instanceof Int16Array) || cells.length * 2 !== bytes) throw new Error('field');
    const at = m._malloc(bytes);
    try {
      m.HEAP16.set(cells, at >> 1);
      const start = performance.now();
      move = m._stip_think(at, Number(number));
      ms = performance.now() - start;
    } finally {
      m._free(at);
    }
  } catch (err) {
    move = -1;
  }
  postMessage({ id, move, ms });
};
