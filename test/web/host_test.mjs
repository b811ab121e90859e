// The program's WebAssembly reading from a host in JavaScript, under node
// (console/system_web.cpp): an input larger than a read of the program
// takes (the UTF-16 units of typed text and the bytes that it tells the
// host's read it has room for) is taken in parts, the host's remainder kept
// for the next read, a surrogate pair split between two parts included.
// Each run is held to the Linux program on the same input, byte for byte.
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
// the end of the input: its standard output, errors and status, and the
// room its first read had (bytes, units).
async function run(inputs) {
  const out = [];
  let errors = '';
  let room = null;
  const queue = [...inputs];
  const host = {
    read(bytes, units) {
      room ??= { bytes, units };
      return Promise.resolve(queue.length > 0 ? queue.shift() : null);
    },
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
  return { out: Buffer.concat(out), errors, status, room };
}

// The room of the program's reads, as it tells its host.
const { room } = await run([]);

// The example's answers after a ticker of `ticker`, with the pause's line.
const answers = (ticker) => [ticker, ...example.slice(1), ''].join('\n') + '\n';

test('typed text past the units of a read is taken in parts, a pair split between them', async () => {
  const units = room.units;
  assert.ok(units > 2, `reads of ${units} units`);
  for (const ticker of ['a'.repeat(units - 1), 'a'.repeat(units), 'a'.repeat(units + 1),
    // The emoji's two units: the last of one read and the first of the next.
    'a'.repeat(units - 1) + '😀' + 'b'.repeat(units + 1), 'a'.repeat(units - 2) + '😀' + 'b'.repeat(2 * units)]) {
    const text = answers(ticker);
    const expected = linux(Buffer.from(text, 'utf8'));
    const got = await run([text]);
    assert.equal(got.status, expected.status, `status, a ticker of ${ticker.length} units`);
    assert.equal(got.errors, expected.errors, `errors, a ticker of ${ticker.length} units`);
    assert.ok(got.out.equals(expected.out), `standard output, a ticker of ${ticker.length} units`);
  }
});

test('bytes past those of a read are taken in parts', async () => {
  assert.ok(room.bytes > answers('').length, `reads of ${room.bytes} bytes`);
  for (const size of [room.bytes - 1, room.bytes, room.bytes + 1, 3 * room.bytes + 5]) {
    const input = Buffer.from(answers('x'.repeat(size - answers('').length)), 'utf8');
    assert.equal(input.length, size, 'the input made');
    const expected = linux(input);
    const got = await run([new Uint8Array(input)]);
    assert.equal(got.status, expected.status, `status, ${size} bytes`);
    assert.ok(got.out.equals(expected.out), `standard output, ${size} bytes`);
  }
});
