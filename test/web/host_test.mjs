// The program's WebAssembly reading from a host in JavaScript, under node
// (console/system_web.cpp): an input larger than the program's read
// buffer (4,096 UTF-16 units of typed text, 65,536 bytes) is taken in
// parts, the host's remainder kept for the next read, a surrogate pair
// split between two parts included. Each run is held to the Linux program
// on the same input, byte for byte.
// Usage: SITE_FOLDER=... LINUX_PROGRAM=... node --test test/web/host_test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { example, linux, siteFolder } from './support.mjs';

const createSellLadder = createRequire(import.meta.url)(path.resolve(siteFolder, 'sell-ladder.js'));
const wasmBinary = readFileSync(path.join(siteFolder, 'sell-ladder.wasm'));

// Runs the program on a host whose reads answer `inputs` one by one, then
// the end of the input: its standard output, errors and status.
async function run(inputs) {
  const out = [];
  let errors = '';
  const queue = [...inputs];
  const host = {
    read: () => Promise.resolve(queue.length > 0 ? queue.shift() : null),
    write(stream, bytes) {
      if (stream === 1) {
        out.push(Buffer.from(bytes));
      } else {
        errors += Buffer.from(bytes).toString();
      }
      return 0;
    },
    room() {},
    isTerminal: () => false,
    endLeavesLineOpen: () => false,
  };
  const program = await createSellLadder({ wasmBinary, noInitialRun: true, sellLadderHost: host });
  const status = await program.ccall('main', 'number', [], [], { async: true });
  return { out: Buffer.concat(out), errors, status };
}

// The example's answers after a ticker of `ticker`, with the pause's line.
const answers = (ticker) => [ticker, ...example.slice(1), ''].join('\n') + '\n';

test('typed text past the 4,096 units of a read is taken in parts, a pair split between them', async () => {
  for (const ticker of ['a'.repeat(4095), 'a'.repeat(4096), 'a'.repeat(4097),
    // The emoji's two units: the last of one read and the first of the next.
    'a'.repeat(4095) + '😀' + 'b'.repeat(5000), 'a'.repeat(4094) + '😀' + 'b'.repeat(10000)]) {
    const text = answers(ticker);
    const expected = linux(Buffer.from(text, 'utf8'));
    const got = await run([text]);
    assert.equal(got.status, expected.status, `status, a ticker of ${ticker.length} units`);
    assert.equal(got.errors, expected.errors, `errors, a ticker of ${ticker.length} units`);
    assert.ok(got.out.equals(expected.out), `standard output, a ticker of ${ticker.length} units`);
  }
});

test('bytes past the 65,536 of a read are taken in parts', async () => {
  for (const size of [65535, 65536, 65537, 200000]) {
    const bytes = Buffer.from(answers('x'.repeat(size - answers('').length)), 'utf8');
    assert.equal(bytes.length, size, 'the input made');
    const expected = linux(bytes);
    const got = await run([new Uint8Array(bytes)]);
    assert.equal(got.status, expected.status, `status, ${size} bytes`);
    assert.ok(got.out.equals(expected.out), `standard output, ${size} bytes`);
  }
});
