// The exported issue's pages: keys for the pager links, the 80-column
// switch, and the search across the issue. Works from file:// as well as
// from a web server: the search index and the pages' lines are scripts
// added on first use (search-index.js, then the SEARCH-N.js that hold the
// lines of the pages that may hold a hit), never fetched.
(() => {
  'use strict';
  const form = document.querySelector('form.search');
  const input = form && form.querySelector('input[type=search]');
  const results = document.getElementById('results');
  const top = form ? form.dataset.top : '';
  const indexFiles = ((form && form.dataset.indexes) || 'search-index.js').split(' ');

  // What the loaded scripts call.
  const search = window.issueSearch = {
    indexes: [],
    fragments: new Map(),
    index(data) {
      for (const page of data.pages) page.bits = atob(page.bits);
      this.indexes.push(data);
    },
    // A page's lines, one string with a line feed between them.
    lines(key, text) { this.fragments.set(key, { text, folded: null }); },
  };

  const loading = new Map();
  function loadScript(src) {
    if (!loading.has(src)) {
      loading.set(src, new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = src;
        script.onload = resolve;
        script.onerror = () => reject(new Error(`cannot load ${src}`));
        document.head.appendChild(script);
      }));
    }
    return loading.get(src);
  }
  // The indexes; as they come in, the font the results are shown in is
  // asked for, so that it loads beside the pages' lines.
  const loadIndexes = () => Promise.all(indexFiles.map((file) => loadScript(top + file))).then(() => {
    if (document.fonts) document.fonts.load('1em "Issue VGA"').catch(() => {});
  });
  // Once the box is used: the indexes, then in the background the pages'
  // lines.
  const prepare = () => loadIndexes().then(() => {
    const files = new Set();
    for (const index of search.indexes) for (const page of index.pages) files.add(top + index.base + page.lines);
    return Promise.all([...files].map(loadScript));
  });

  // The folding of issue-tool grep: each character to one character, by a
  // pattern of the characters that fold (made once per index).
  const fold = (index, text) => {
    index.pattern ??= new RegExp(`[${Object.keys(index.folding).join('').replace(/[\\\]^-]/g, '\\$&')}]`, 'gu');
    return text.replace(index.pattern, (character) => index.folding[character]);
  };

  // Whether a page may hold every character of the folded query `codes`
  // and every pair of them (see export_search.cpp for the bits).
  function mayHold(index, page, codes) {
    const size = index.alphabet.length;
    const has = (bit) => (page.bits.charCodeAt(bit >> 3) & (1 << (bit & 7))) !== 0;
    if (!codes.every(has)) return false;
    for (let i = 0; i + 1 < codes.length; ++i) {
      const pair = codes[i] * size + codes[i + 1];
      if (!has(size + (Math.imul(pair, 0x9E3779B1) >>> (32 - page.shift)))) return false;
    }
    return true;
  }

  async function find(query) {
    await loadIndexes();
    const hits = [];
    // In the order of the page's list, however the scripts came in.
    const ordered = indexFiles.map((file) => search.indexes.find((index) => index.file === file)).filter(Boolean);
    for (const index of ordered) {
      const folded = fold(index, query);
      if (folded.length === 0) continue;
      const codes = [...folded].map((character) => index.alphabet.indexOf(character));
      if (codes.includes(-1)) continue;
      const pages = index.pages.filter((page) => mayHold(index, page, codes));
      await Promise.all(pages.map((page) => loadScript(top + index.base + page.lines)));
      for (const page of pages) {
        const fragment = search.fragments.get(index.base + page.url);
        // Folding keeps each character one UTF-16 unit, so places in the
        // folded text are places in the text.
        fragment.folded ??= fold(index, fragment.text);
        const text = fragment.text;
        let hit = null;
        let lineStart = 0;
        let number = 1;
        for (let at = fragment.folded.indexOf(folded); at >= 0; at = fragment.folded.indexOf(folded, at + folded.length)) {
          if (hit === null || at >= hit.end) {
            // The line the match is in, counted on from the last one.
            for (let feed = text.indexOf('\n', lineStart); feed >= 0 && feed < at; feed = text.indexOf('\n', lineStart)) {
              lineStart = feed + 1;
              ++number;
            }
            let end = text.indexOf('\n', lineStart);
            if (end < 0) end = text.length;
            if (at + folded.length > end) continue;  // across a line break
            hit = { index, page, number, text: text.slice(lineStart, end), starts: [], length: folded.length, end, lineStart };
            hits.push(hit);
          }
          if (at + folded.length > hit.end) continue;
          hit.starts.push(at - hit.lineStart);
        }
      }
    }
    return hits;
  }
  search.find = find;
  search.loadIndexes = loadIndexes;
  search.prepare = prepare;

  const kShown = 50;
  function element(name, attributes = {}, ...children) {
    const node = document.createElement(name);
    for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
    node.append(...children);
    return node;
  }
  function marked(hit) {
    const span = element('span', { class: 'found' });
    let at = 0;
    for (const start of hit.starts) {
      span.append(hit.text.slice(at, start), element('mark', {}, hit.text.slice(start, start + hit.length)));
      at = start + hit.length;
    }
    span.append(hit.text.slice(at));
    return span;
  }
  function show(query, hits) {
    results.replaceChildren();
    results.hidden = false;
    const heading = hits.length === 0 ? `Nincs találat: „${query}”` : `${hits.length} találat: „${query}”`;
    results.append(element('h2', { id: 'results-heading', tabindex: '-1' }, heading));
    if (hits.length === 0) return;
    const list = element('ol');
    for (const hit of hits.slice(0, kShown)) {
      const where = element('span', { class: 'where' }, `${hit.page.path}, ${hit.number}. sor`);
      const link = element('a', { href: `${top}${hit.index.base}${hit.page.url}#L${hit.number}` }, where, marked(hit));
      list.append(element('li', {}, link));
    }
    results.append(list);
    if (hits.length > kShown) results.append(element('p', {}, `Az első ${kShown} találat látszik.`));
  }
  search.show = show;

  let latest = 0;
  async function run(query) {
    const ticket = ++latest;
    if (query.trim() === '') {
      results.hidden = true;
      results.replaceChildren();
      return;
    }
    try {
      const hits = await find(query);
      if (ticket === latest) show(query, hits);
    } catch (error) {
      results.hidden = false;
      results.replaceChildren(element('p', {}, `A keresés nem sikerült: ${error.message}`));
    }
  }

  if (form) {
    let timer = 0;
    input.addEventListener('focus', () => prepare().catch(() => {}), { once: true });
    input.addEventListener('input', () => {
      clearTimeout(timer);
      timer = setTimeout(() => run(input.value), 150);
    });
    input.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') {
        input.value = '';
        run('');
        input.blur();
        event.stopPropagation();
      }
    });
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      clearTimeout(timer);
      run(input.value).then(() => document.getElementById('results-heading')?.focus());
    });
    const asked = new URLSearchParams(location.search).get('q');
    if (asked) {
      input.value = asked;
      run(asked);
    }
  }

  // The 80 columns on a narrow screen, kept from page to page.
  const toggle = document.querySelector('.columns-toggle');
  const remembered = () => { try { return localStorage.getItem('issue-columns') === '1'; } catch { return false; } };
  const setColumns = (on) => {
    document.documentElement.classList.toggle('columns', on);
    if (toggle) toggle.setAttribute('aria-pressed', String(on));
    try { localStorage.setItem('issue-columns', on ? '1' : '0'); } catch { /* storage may be off */ }
  };
  if (remembered()) setColumns(true);
  if (toggle) toggle.addEventListener('click', () => setColumns(!document.documentElement.classList.contains('columns')));

  // A link to a line: in sight again once the web font has changed the
  // lines' height.
  const target = location.hash.length > 1 ? document.getElementById(location.hash.slice(1)) : null;
  if (target && document.fonts) {
    document.fonts.load('1em "Issue VGA"').then(() => requestAnimationFrame(() => target.scrollIntoView({ block: 'center' })));
  }

  // The pager's keys: left and right for the previous and next page, Esc
  // up to the menu, / to the search box; the others (Home, End, PgUp,
  // PgDn, Up, Down) are the browser's own.
  document.addEventListener('keydown', (event) => {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || event.defaultPrevented) return;
    const target = event.target;
    if (target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target.isContentEditable) return;
    const follow = (selector) => {
      const link = document.querySelector(selector);
      if (!link) return;
      event.preventDefault();
      location.href = link.href;
    };
    if (event.key === 'ArrowLeft') follow('link[rel=prev]');
    else if (event.key === 'ArrowRight') follow('link[rel=next]');
    else if (event.key === 'Escape') follow('.trail li:nth-last-child(2) a');
    else if (event.key === '/' && input) {
      event.preventDefault();
      input.focus();
    }
  });
})();
