// What the browser tests' server puts at the top of each page it serves to
// WebKit, whose driver tells of no error, no breach of the page's policy
// and no load: each kept in the tab's sessionStorage, which a reload keeps,
// for the test to read (test/web/support.mjs, test/web/webkit.mjs).
(() => {
  const key = 'sell-ladder-under-test';
  const keep = (kind, text) => {
    const kept = JSON.parse(sessionStorage.getItem(key) || '{"errors":[],"violations":[]}');
    kept[kind].push(text);
    sessionStorage.setItem(key, JSON.stringify(kept));
  };
  addEventListener('error', (event) => keep('errors', String(event.message)));
  addEventListener('unhandledrejection', (event) => keep('errors', String(event.reason)));
  // The documents loaded in the tab so far.
  addEventListener('load', () => {
    sessionStorage.setItem('sell-ladder-loads', String(Number(sessionStorage.getItem('sell-ladder-loads')) + 1));
  });
  document.addEventListener('securitypolicyviolation', (event) => {
    keep('violations', `${event.effectiveDirective} refused ${event.blockedURI || 'inline'}`);
  });
})();
