// The master's search in a worker of its own (think-worker.js), so that the page goes on
// drawing while the master thinks. The game asks with start() and looks for the answer with
// result() between short sleeps. Where the page can have no worker, start() says so and the
// game searches on the page's own thread.
'use strict';

const stippelveldThink = (() => {
  let worker = null;
  let failed = false;
  let nextId = 1;
  const answers = new Map();  // job id -> row * 256 + column, -1 pending, -2 failed
  const jobs = [];            // every job's time in the worker, for tests and tools

  function failAll() {
    failed = true;
    for (const [id, answer] of answers) if (answer === -1) answers.set(id, -2);
  }

  function theWorker() {
    if (worker || failed) return worker;
    try {
      worker = new Worker('think-worker.js');
    } catch (err) {
      failed = true;
      return null;
    }
    worker.onmessage = (e) => {
      const { id, move, ms } = e.data;
      if (!answers.has(id)) return;
      answers.set(id, typeof move === 'number' && move >= 0 ? move : -2);
      jobs.push({ ms });
    };
    worker.onerror = failAll;
    worker.onmessageerror = failAll;
    return worker;
  }

  return {
    // Posts the board grid `cells` (an Int16Array), the move's number and whether it is the
    // match's first search (`fresh`: the worker starts a new computer player); the job's id,
    // or 0 when there is no worker to think.
    start(cells, number, fresh) {
      if (typeof Worker === 'undefined' || !theWorker()) return 0;
      const id = nextId++;
      answers.set(id, -1);
      worker.postMessage({ id, cells, number, fresh: fresh === true });
      return id;
    },
    // The answer to job `id` (forgotten once given), -1 while it is pending, -2 on failure.
    result(id) {
      const answer = answers.has(id) ? answers.get(id) : -2;
      if (answer !== -1) answers.delete(id);
      return answer;
    },
    // The jobs the worker has answered, each with its time there in milliseconds.
    jobs() {
      return jobs.slice();
    },
  };
})();
