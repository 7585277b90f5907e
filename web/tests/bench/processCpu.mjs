// The CPU time the browser's processes have used, by kind of process: every process this script
// started and its descendants, but the ones named (the local servers). From each thread's run time
// as the scheduler counts it, to the nanosecond, so that a stretch of a few ticks still measures.
import fs from 'node:fs';

export const PROCESS_KINDS = ['renderer', 'gpu', 'browser', 'other'];

const kinds = new Map();

function kindOf(pid) {
  if (!kinds.has(pid)) {
    // The browser rewrites its children's command lines as one string.
    const args = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
    const type = args.find((arg) => arg.startsWith('--type='))?.slice('--type='.length);
    kinds.set(pid, type === 'renderer' ? 'renderer' : type === 'gpu-process' ? 'gpu' : type ? 'other' : 'browser');
  }
  return kinds.get(pid);
}

// Of every thread: the browser starts some of its processes from threads of its own.
function childrenOf(pid) {
  return fs.readdirSync(`/proc/${pid}/task`).flatMap((task) => {
    try {
      const children = fs.readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim();
      return children ? children.split(' ').map(Number) : [];
    } catch {
      return [];  // the thread ended meanwhile
    }
  });
}

function runMs(pid) {
  let ns = 0;
  for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
    try {
      ns += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
    } catch {
      // the thread ended meanwhile
    }
  }
  return ns / 1e6;
}

// Milliseconds of CPU so far, by kind.
export function cpuByProcessKind(excluded) {
  const total = Object.fromEntries(PROCESS_KINDS.map((kind) => [kind, 0]));
  const pending = childrenOf(process.pid).filter((pid) => !excluded.includes(pid));
  while (pending.length) {
    const pid = pending.pop();
    try {
      const ms = runMs(pid);
      total[kindOf(pid)] += ms;
      pending.push(...childrenOf(pid));
    } catch {
      // the process ended meanwhile
    }
  }
  return total;
}
