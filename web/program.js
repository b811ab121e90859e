// The program's .wasm, compiled once for every run of the page. The page
// loads this module on its own, early and without waiting (async), so that
// the .wasm compiles while the terminal's scripts load and run.

let compiled = null;  // the compiled .wasm, shared by every run

// The compiled program, fetched once for every run. A response that is
// not OK is an error of its own; one with the wrong type is compiled from
// its bytes (streaming needs application/wasm). A load that failed is
// tried again at the next call.
export function compile() {
  if (!compiled) {
    compiled = fetch('sell-ladder.wasm', { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) {
        const answer = [response.status, response.statusText].filter(Boolean).join(' ');
        throw new Error(`the server answered ${answer} for sell-ladder.wasm`);
      }
      const copy = response.clone();
      return WebAssembly.compileStreaming(response)
        .catch(() => copy.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)))
        .catch((error) => {
          throw new Error(`sell-ladder.wasm is not a WebAssembly program (${error.message})`);
        });
    }, (error) => {
      throw new Error(`sell-ladder.wasm could not be fetched (${error.message})`);
    });
    compiled.catch(() => { compiled = null; });
  }
  return compiled;
}

compile();
