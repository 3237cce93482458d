// The web page of build/wasm/site in a real browser: Debian's Chromium driven by playwright-core,
// the page served by a static file server started here on 127.0.0.1; what the screen shows is read
// back by libdmtx's dmtxread.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { after, before, test } from 'node:test';

import { chromium } from 'playwright-core';

const root = new URL('../../', import.meta.url).pathname;
const site = process.env.DMX_WASM_SITE ?? join(root, 'build/wasm/site');
const browserPath = process.env.CHROMIUM ?? '/usr/bin/chromium';
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.mjs': 'text/javascript', '.js': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.json': 'application/json',
};

const scratch = mkdtempSync(join(tmpdir(), 'dmx-page-'));
let server;
let browser;
let page;
let origin;

// Files of the site only: the path is normalised and must stay inside it.
function serve(request, response) {
  const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
  const file = join(site, path.endsWith('/') ? join(path, 'index.html') : path);
  if (!file.startsWith(site) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'content-type': TYPES[extname(file)] ?? 'application/octet-stream' });
  response.end(readFileSync(file));
}

before(async () => {
  server = createServer(serve);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: browserPath,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  page = await browser.newPage({ acceptDownloads: true, viewport: { width: 900, height: 1000 } });
  page.on('pageerror', (error) => assert.fail(`the page threw: ${error.message}`));
});

after(async () => {
  await browser?.close();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
  rmSync(scratch, { recursive: true, force: true });
});

function decode(png, name) {
  const file = join(scratch, name);
  writeFileSync(file, png);
  return execFileSync('dmtxread', ['--stop-after=1', file]).toString('utf8');
}

// Waits for the symbol of the form as it stands, then reads the canvas on the screen.
async function screenSymbol(name) {
  await page.waitForFunction(() => {
    const canvas = document.getElementById('symbol');
    return canvas.dataset.query === new URLSearchParams(location.search).toString() &&
      (canvas.dataset.rows || canvas.dataset.error);
  });
  const canvas = page.locator('#symbol');
  const rows = Number(await canvas.getAttribute('data-rows'));
  const cols = Number(await canvas.getAttribute('data-cols'));
  return { rows, cols, text: decode(await canvas.screenshot(), `${name}.png`) };
}

test('a link shows its symbol, and the symbol follows the form', async () => {
  await page.goto(`${origin}/?text=Hello%20from%20a%20link&shape=rectangle`);
  assert.equal(await page.inputValue('#text'), 'Hello from a link');
  assert.equal(await page.inputValue('#shape'), 'rectangle');
  const linked = await screenSymbol('linked');
  assert.equal(linked.text, 'Hello from a link');
  assert.ok(linked.rows < linked.cols, 'a rectangle');
  await page.screenshot({ path: join(root, 'build/wasm/page.png') });

  await page.fill('#text', '');
  await page.type('#text', 'Typed 4711');
  await page.selectOption('#shape', '');
  await page.selectOption('#size', '16x48');
  const typed = await screenSymbol('typed');
  assert.deepEqual([typed.text, typed.rows, typed.cols], ['Typed 4711', 16, 48]);
  assert.equal(new URL(page.url()).searchParams.get('size'), '16x48');
  assert.equal(new URL(page.url()).searchParams.get('text'), 'Typed 4711');

  await page.selectOption('#size', '');
  await page.selectOption('#symbolSizeMin', '20x20');
  await page.check('#encodationSchemes input[value="c40"]');
  const bounded = await screenSymbol('bounded');
  assert.deepEqual([bounded.text, bounded.rows, bounded.cols], ['Typed 4711', 20, 20]);
  assert.equal(new URL(page.url()).searchParams.get('encodationSchemes'), 'c40');
});

test('GS1 and ECI reach the plug-in, and a refusal is shown', async () => {
  await page.goto(`${origin}/?text=(01)09501101530004&gs1=1&gs1Syntax=dictionary`);
  await page.waitForFunction(() => document.getElementById('symbol').dataset.error === 'BAD_DATA');
  await page.selectOption('#gs1Syntax', '');
  assert.equal((await screenSymbol('gs1-legacy')).text, '0109501101530004');

  await page.goto(`${origin}/?text=(01)09501101530003(10)AB1&gs1=1&encodation=ascii`);
  assert.equal(await page.isChecked('#gs1'), true);
  assert.equal((await screenSymbol('gs1')).text, '010950110153000310AB1');
  await page.selectOption('#profile', 'eu-fmd');
  await page.waitForFunction(() => document.getElementById('symbol').dataset.error === 'BAD_DATA');
  await page.selectOption('#profile', '');

  await page.fill('#eci', '26');
  await page.waitForFunction(() => document.getElementById('symbol').dataset.error === 'BAD_ARGUMENT');
  assert.match(await page.textContent('#status'), /BAD_ARGUMENT/);
  assert.equal(await page.isDisabled('#download-png'), true);

  await page.uncheck('#gs1');
  await page.fill('#text', 'Grüße');
  assert.ok((await screenSymbol('eci')).text.endsWith('Grüße'));
});

test('PNG and SVG downloads hold the symbol', async () => {
  await page.goto(`${origin}/?text=Downloaded`);
  await screenSymbol('before-download');
  const [png] = await Promise.all([page.waitForEvent('download'), page.click('#download-png')]);
  assert.equal(png.suggestedFilename(), 'datamatrix.png');
  assert.equal(decode(readFileSync(await png.path()), 'downloaded.png'), 'Downloaded');
  const [svg] = await Promise.all([page.waitForEvent('download'), page.click('#download-svg')]);
  assert.equal(svg.suggestedFilename(), 'datamatrix.svg');
  assert.match(readFileSync(await svg.path(), 'utf8'), /^<\?xml[^]*<svg [^]*<path fill="#000" d="M/);
});
