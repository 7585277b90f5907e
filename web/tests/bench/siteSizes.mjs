// What files of the site weigh, as served and gzip-compressed as a web server would send them.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

export function siteSizes(site, names) {
  let served = 0;
  let compressed = 0;
  for (const name of names) {
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!fs.existsSync(file) || !fs.statSync(file).isFile()) continue;
    const bytes = fs.readFileSync(file);
    served += bytes.length;
    compressed += zlib.gzipSync(bytes, { level: 6 }).length;
  }
  return { count: names.length, served, compressed };
}
