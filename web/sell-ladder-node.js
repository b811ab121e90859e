#!/usr/bin/env node
// sell-ladder @PROJECT_VERSION@ under node: runs the web page's own
// WebAssembly (site/sell-ladder.js and site/sell-ladder.wasm beside this
// file) with this process's standard input, output and error, and ends with
// the program's exit status. Made by CMake from web/sell-ladder-node.js.
'use strict';

const fs = require('fs');
const path = require('path');
const tty = require('tty');

// V8 first compiles WebAssembly with its baseline compiler and moves a
// function to optimized code only between calls: the ladder's loop, called
// once, would run baseline code to its end. Compile it optimized from the
// start (a few milliseconds for this .wasm).
require('v8').setFlagsFromString('--no-liftoff');

const site = path.join(__dirname, 'site');
const createSellLadder = require(path.join(site, 'sell-ladder.js'));

// A descriptor left non-blocking by whoever opened it says EAGAIN: wait a
// little and try again, as the program does on POSIX.
const sleeper = new Int32Array(new SharedArrayBuffer(4));
function retryable(error) {
  if (error.code !== 'EAGAIN') {
    return false;
  }
  Atomics.wait(sleeper, 0, 0, 2);
  return true;
}

// The host's error codes for the errors a stream can give.
const errorCodes = { EPIPE: 1, ENOSPC: 2, EBADF: 4 };
const errorCode = (error) => errorCodes[error.code] || 3;

const input = Buffer.alloc(1 << 16);
const host = {
  read() {
    for (;;) {
      try {
        const got = fs.readSync(0, input, 0, input.length, null);
        return got === 0 ? null : input.subarray(0, got);
      } catch (error) {
        if (error.code === 'EOF') {
          return null;
        }
        if (!retryable(error)) {
          return { error: errorCode(error) };
        }
      }
    }
  },
  write(stream, bytes) {
    let done = 0;
    while (done < bytes.length) {
      try {
        done += fs.writeSync(stream, bytes, done, bytes.length - done);
      } catch (error) {
        if (!retryable(error)) {
          return errorCode(error);
        }
      }
    }
    return 0;
  },
  room() {},
  isTerminal: (stream) => tty.isatty(stream),
  endLeavesLineOpen: () => tty.isatty(0) && tty.isatty(2),
};

createSellLadder({
  wasmBinary: fs.readFileSync(path.join(site, 'sell-ladder.wasm')),
  noInitialRun: true,
  sellLadderHost: host,
  // The program's own exit (out of memory) ends the process with its status.
  quit: (status) => process.exit(status),
})
  .then((program) => program.ccall('main', 'number', [], [], { async: true }))
  .then((status) => process.exit(status));
