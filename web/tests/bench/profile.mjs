// The functions a DevTools CPU profile (Profiler.stop) found running most, by their own time.
import path from 'node:path';

export function topSelfTimes(profile, count) {
  const hits = profile.nodes.reduce((sum, node) => sum + (node.hitCount || 0), 0);
  const totalMs = (profile.endTime - profile.startTime) / 1000;
  const byName = new Map();
  for (const node of profile.nodes) {
    const { functionName, url } = node.callFrame;
    const name = `${functionName || '(anonymous)'}${url ? ` (${path.basename(url)})` : ''}`;
    byName.set(name, (byName.get(name) || 0) + (node.hitCount || 0));
  }
  const top = [...byName].sort((a, b) => b[1] - a[1]).slice(0, count);
  return {
    totalMs,
    top: top.map(([name, n]) => ({ name, ms: (n / hits) * totalMs, percent: (100 * n) / hits })),
  };
}
