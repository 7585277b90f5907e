// Bad input gets a clear answer and loses nothing: packages that fail, the game's server silent
// or without the headers that let this page read it, a browser that refuses its database, and
// a damaged save file.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import https from 'node:https';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {
  site, SAVE_FILE, LOAD_MS, shareSite, openGame, inPage, waitShown, waitGone,
  shoot, tapUntil, reachStart, reachWorldMap, startGameFrom, readFile, plantFile, savesStored, logged,
  waitLogged,
} from './site.mjs';

// The game's server as the build names it; the browser is sent to a stand-in on this machine.
const SERVER = (() => {
  const cache = path.join(site, '../CMakeCache.txt');
  const line = fs.existsSync(cache) && fs.readFileSync(cache, 'utf8').match(/^SERVER_BASE_URL:STRING=(.*)$/m);
  return line ? new URL(line[1]) : null;
})();

const gateway = { mode: 'silent', requests: [] };
let gatewayServer;

// Answers the gateway script as the game's server would, or never, or without the header that
// lets a page of another origin read the answer. Remembers when each request came and went.
function startGateway() {
  const handle = (request, response) => {
    const seen = { at: Date.now(), closedAt: 0, body: '' };
    gateway.requests.push(seen);
    response.on('close', () => { seen.closedAt = Date.now(); });
    request.on('data', (chunk) => { seen.body += chunk; });
    request.on('end', () => {
      if (gateway.mode === 'silent') return;
      const headers = { 'Content-Type': 'text/plain; charset=utf-8' };
      if (gateway.mode === 'cors') headers['Access-Control-Allow-Origin'] = '*';
      response.writeHead(200, headers);
      response.end('error=0&usuario_id=77');
    });
  };
  let made;
  if (SERVER.protocol === 'https:') {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'gateway-'));
    const [key, cert] = [path.join(folder, 'key.pem'), path.join(folder, 'cert.pem')];
    execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-subj', `/CN=${SERVER.hostname}`,
      '-days', '2', '-keyout', key, '-out', cert], { stdio: 'ignore' });
    made = https.createServer({ key: fs.readFileSync(key), cert: fs.readFileSync(cert) }, handle);
    fs.rmSync(folder, { recursive: true });
  } else {
    made = http.createServer(handle);
  }
  return new Promise((resolve) => made.listen(0, '127.0.0.1', () => resolve(made)));
}

const shared = shareSite(async () => {
  if (!SERVER) return [];
  gatewayServer = await startGateway();
  return [`--host-resolver-rules=MAP ${SERVER.hostname} 127.0.0.1:${gatewayServer.address().port}`];
});

after(() => {
  gatewayServer?.closeAllConnections();
  gatewayServer?.close();
});

async function until(check, what, timeout = LOAD_MS) {
  const start = Date.now();
  while (!(await check())) {
    if (Date.now() - start > timeout) throw new Error(`${what} within ${timeout} ms`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// ---- packages ----

const whole = (name) => fs.readFileSync(path.join(site, name));
const PACKAGE_FAULTS = [
  { what: 'no answer', fail: (route) => route.abort('failed') },
  { what: 'missing (404)', fail: (route) => route.fulfill({ status: 404, body: 'not found' }) },
  { what: 'damaged bytes', fail: (route) => route.fulfill({ status: 200, body: Buffer.from('no package here') }) },
  { what: 'cut short', fail: (route, name) => route.fulfill({ status: 200, body: whole(name).subarray(0, 100000) }) },
];

// A package that fails for the given reason until `mend` is called. Requests the service
// worker answers are out of the test's reach, so it is kept out.
async function openWithFailing(name, fault) {
  const state = { failing: true };
  const game = await openGame(shared.browser, shared.server.url, 'tablet', {
    name: `package_${name}_${fault.what.split(' ')[0]}`,
    options: { serviceWorkers: 'block' },
    prepare: (page) => page.route(`**/${name}`, (route) => (state.failing ? fault.fail(route, name) : route.continue())),
  });
  return { ...game, mend: () => { state.failing = false; } };
}

test('the application package failing in any way shows the notice; a tap once the server is right starts the game', async (t) => {
  for (const fault of PACKAGE_FAULTS) await t.test(fault.what, async () => {
    const { page, log, close, mend } = await openWithFailing('app_assets.pkg', fault);
    try {
      await waitShown(page, 'aviso_mc', LOAD_MS);
      await shoot(page, `tablet_40_package_${fault.what.split(' ')[0]}`);
      assert.equal(logged(log, 'initial assets error'), 1, `${fault.what}: the failure is logged once`);
      mend();
      await page.touchscreen.tap(640, 400);
      await reachStart(page);
      assert.equal(logged(log, 'start-up tried again'), 1, `${fault.what}: one more try`);
    } finally {
      await close();
    }
  });
});

test('a topic\'s package failing behind the curtain brings the child back to the map; once it loads, the topic opens', async () => {
  const { page, log, close, mend } = await openWithFailing('macro1_assets.pkg', PACKAGE_FAULTS[2]);
  try {
    await reachWorldMap(page);
    await tapUntil(page, 'btn1_mc', 'section_transition_mc');
    await waitLogged(page, log, 'screen macro1 could not be loaded, back to mundo', LOAD_MS);
    await waitGone(page, 'section_transition_mc');
    await waitShown(page, 'btn1_mc');
    await shoot(page, 'tablet_41_topic_package_failed');
    mend();
    await tapUntil(page, 'btn1_mc', 'btnJuego_mc');
  } finally {
    await close();
  }
});

// ---- the game's server ----

const UNSENT_PLAYER = { uuid: '5_1767225600000', user: { nombre: 'Ana', escuela: 'Escuela 5', departamento: '10', ano: '3' } };

async function savedPlayer(page) {
  return JSON.parse(await readFile(page)).user;
}

test('the game\'s server: silent, the request times out as on the desktop and is tried again 30 s later; without CORS headers it fails at once; the player is kept for the next try', { skip: !SERVER && 'the build names no server' }, async () => {
  const { page, log, close } = await openGame(shared.browser, shared.server.url, 'tablet', { name: 'gateway', options: { ignoreHTTPSErrors: true } });
  try {
    await reachStart(page);
    // A player who registered and was never sent: the start sends the record.
    await plantFile(page, JSON.stringify(UNSENT_PLAYER));

    gateway.mode = 'silent';
    log.length = 0;
    await page.reload();
    await until(() => gateway.requests.length === 1, 'the record was not sent');
    const [silent] = gateway.requests;
    await reachWorldMap(page);
    assert.equal(logged(log, 'error saving user'), 0, 'the game played on while the server said nothing');
    const failedAt = await waitLogged(page, log, 'error saving user', 40000);
    assert.ok(failedAt - silent.at > 19000 && failedAt - silent.at < 30000,
      `the request gave up after its 20 s (${failedAt - silent.at} ms)`);
    assert.equal(logged(log, 'Error inesperado'), 1);
    await until(() => silent.closedAt, 'the browser kept the request open', 5000);
    assert.equal((await savedPlayer(page)).id, undefined);

    // The next try comes 30 s after the failure, and meets a server whose answer the page may not read.
    gateway.mode = 'no-cors';
    await until(() => gateway.requests.length === 2, 'the record was not sent again', 45000);
    const retry = gateway.requests[1];
    assert.ok(retry.at - failedAt > 28000 && retry.at - failedAt < 40000,
      `tried again after its 30 s (${retry.at - failedAt} ms)`);
    await until(() => logged(log, 'error saving user') === 2, 'the second try was not reported', 10000);
    assert.equal(logged(log, 'Error inesperado'), 2, 'an answer without CORS headers is reported as any failed send');
    assert.deepEqual(await savedPlayer(page), UNSENT_PLAYER.user, 'the player is kept, unsent');

    gateway.mode = 'cors';
    log.length = 0;
    await page.reload();
    await waitLogged(page, log, 'usuario saved', LOAD_MS);
    await until(async () => (await savedPlayer(page)).id === '77', 'the identifier was not saved', 5000);
  } finally {
    await close();
  }
});

// ---- the browser's database ----

const REFUSALS = [
  {
    what: 'opening throws, as in a private window',
    refuse: () => {
      IDBFactory.prototype.open = () => { throw new DOMException('The operation is insecure.', 'SecurityError'); };
    },
  },
  {
    what: 'opening fails',
    refuse: () => {
      IDBFactory.prototype.open = () => {
        const request = { error: new DOMException('The user denied permission.', 'UnknownError') };
        setTimeout(() => request.onerror?.({ preventDefault() {} }));
        return request;
      };
    },
  },
  { what: 'no database at all', refuse: () => Object.defineProperty(window, 'indexedDB', { value: undefined }) },
  { what: 'opening never answers', refuse: () => { IDBFactory.prototype.open = () => ({}); } },
];

const storageLines = (log) => log.filter((line) => line.startsWith('storage:'));

// Up to the feeding game, which saves that its instructions were shown, and a tongue.
async function playOn(page) {
  await reachWorldMap(page);
  await startGameFrom(page, 'btn1_mc');
  await page.touchscreen.tap(640, 200);
  await waitShown(page, 'lengua_mc', 2000);
}

test('a browser that refuses its database: the game plays on without saving and says so once', async (t) => {
  for (const { what, refuse } of REFUSALS) await t.test(what, async () => {
    const { page, log, close } = await openGame(shared.browser, shared.server.url, 'tablet', {
      name: `storage_refused_${REFUSALS.findIndex((r) => r.what === what)}`, prepare: (p) => p.addInitScript(refuse),
    });
    try {
      await reachWorldMap(page);
      assert.equal(storageLines(log).length, 1, `${what}: ${storageLines(log).join(' / ')}`);
      assert.match(storageLines(log)[0], /refused its database/, what);
      assert.deepEqual(log.filter((line) => line.startsWith('page error')), [], what);
    } finally {
      await close();
    }
  });
});

// A full disk: the browser takes the writes and then aborts their transaction.
function fillTheDisk() {
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode) {
    const made = transaction.call(this, stores, mode);
    if (mode === 'readwrite') {
      Object.defineProperty(made, 'error', { value: new DOMException('The disk is full.', 'QuotaExceededError') });
      queueMicrotask(() => made.abort());
    }
    return made;
  };
}

test('a database that is full: the saves that do not fit are said once, and the game plays on', async () => {
  const { page, log, close } = await openGame(shared.browser, shared.server.url, 'tablet', {
    name: 'storage_full', prepare: (p) => p.addInitScript(fillTheDisk),
  });
  try {
    await playOn(page);
    await savesStored(page);
    assert.equal(storageLines(log).length, 1, storageLines(log).join(' / '));
    assert.match(storageLines(log)[0], /^storage: a save did not reach the database \(QuotaExceededError/);
  } finally {
    await close();
  }
});

test('a damaged save file is kept aside, in the database too, and the game starts afresh', async () => {
  const { page, close } = await openGame(shared.browser, shared.server.url, 'tablet', { name: 'storage_damaged' });
  const aside = `${SAVE_FILE}.damaged`;
  const damaged = '{"uuid":"5_1767225600000","scoreSapo":120,"vidasExtraSapo":';
  try {
    await reachStart(page);
    await plantFile(page, damaged);
    await page.reload();
    await reachStart(page);
    assert.equal(await readFile(page, aside), damaged);
    assert.equal(JSON.parse(await readFile(page)).scoreSapo, 0);

    await savesStored(page);
    await page.reload();
    await reachStart(page);
    assert.equal(await readFile(page, aside), damaged, 'kept across a reload');
    const stored = await inPage(page, () => new Promise((resolve, reject) => {
      const opened = indexedDB.open('/libsdl');
      opened.onerror = () => reject(opened.error);
      opened.onsuccess = () => {
        const keys = opened.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => resolve(keys.result);
      };
    }));
    assert.ok(stored.includes(aside) && stored.includes(SAVE_FILE), stored.join(', '));
    assert.deepEqual(stored.filter((key) => key.includes('.tmp-')), [], 'no write half done reached the database');
  } finally {
    await close();
  }
});
