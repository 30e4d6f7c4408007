// The reader's page: runs the WebAssembly reader on an issue, draws the
// frames its host presents on the canvas, hands it the keys (from the
// keyboard, the on-screen key bar and touches), keeps the settings file in
// the browser's storage, offers printouts as downloads, and mirrors the text
// screen for screen readers. It knows keys only, never the program's screens.
// It asks for nothing but its own files. The build puts `issueFacts` (the
// settings file's name, the data folders, the title) before it and the two
// inline in index.html, so that it runs as soon as the parser reaches it.
"use strict";

(() => {
  // What the page cannot do without: said in words on the page, in the
  // reader's language and in the other one.
  const english = !/^hu\b/i.test((navigator.languages && navigator.languages[0]) || navigator.language || "");
  function notice(hungarian, inEnglish) {
    const show = () => {
      const box = document.getElementById("notice");
      box.replaceChildren();
      for (const [lang, html] of english ? [["en", inEnglish], ["hu", hungarian]] : [["hu", hungarian], ["en", inEnglish]]) {
        const line = document.createElement("p");
        line.lang = lang;
        line.innerHTML = html;
        box.appendChild(line);
      }
      box.hidden = false;
      document.getElementById("main").hidden = true;
    };
    if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", show);
    else show();
  }
  if (location.protocol === "file:") {
    notice("Ezt az oldalt webkiszolgálónak kell átadnia, fájlként nem nyitható meg: indítsa a <code>scripts/web --serve</code> " +
           "paranccsal, vagy adja át a mappáját bármilyen statikus webkiszolgálóval (például <code>python3 -m http.server</code>).",
           "This page must come from a web server; it cannot be opened as a file: start it with <code>scripts/web --serve</code>, " +
           "or serve its folder with any static web server (for example <code>python3 -m http.server</code>).");
    return;
  }
  if (typeof WebAssembly !== "object" || typeof WebAssembly.compile !== "function") {
    notice("Ez a böngésző nem futtat WebAssemblyt, amire az olvasónak szüksége van: kapcsolja be, vagy nyissa meg az oldalt " +
           "egy mai böngészőben (Chromium, Firefox, Safari).",
           "This browser does not run WebAssembly, which the reader needs: turn it on, or open the page in a current browser " +
           "(Chromium, Firefox, Safari).");
    return;
  }

  // One of the page's files, fetched and read by `read`; tried again after a
  // failure of the connection (a busy server may drop one), while an HTTP
  // error is final.
  async function fetchFile(name, read) {
    for (let attempt = 1; ; attempt++) {
      let response;
      try {
        response = await fetch(name);
      } catch (error) {
        if (attempt === 4) throw new Error(name + ": " + error.message);
        await new Promise((resolve) => setTimeout(resolve, 100 * attempt));
        continue;
      }
      if (!response.ok) throw new Error(name + ": " + response.status + " " + response.statusText);
      try {
        return await read(response);
      } catch (error) {
        if (!(error instanceof TypeError) || attempt === 4) throw error;
        await new Promise((resolve) => setTimeout(resolve, 100 * attempt));
      }
    }
  }

  // The WebAssembly module and the sample issue are fetched as soon as this
  // script runs (it runs before the page is parsed to its end); the module is
  // compiled while the rest loads. Servers that do not know the type of .wasm
  // files get the slower way.
  const compiling = fetchFile("reader_web.wasm", (response) =>
    (response.headers.get("Content-Type") || "").startsWith("application/wasm")
      ? WebAssembly.compileStreaming(response)
      : response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
  // Read straight into memory (a Blob would be kept by the browser process
  // and read back from it), as it arrives: the archive begins with the files
  // the program reads before its first key (the menu file, the logo), which
  // `sampleEarlyFiles` resolves with as soon as they are in (null when the
  // archive does not begin so), for the run to start on while the rest
  // arrives and is read.
  let offerEarly;
  const sampleEarlyFiles = new Promise((resolve) => {
    let done = false;
    offerEarly = (prefix, whole) => {
      if (done) return;
      const end = issueZip.leadingEnd(prefix, issueFacts.logoPicture);
      if (end === -1 && !whole) return;
      done = true;
      if (end <= 0 || end > prefix.length) resolve(null);
      else issueZip.leadingFiles(prefix.subarray(0, end)).then(resolve, () => resolve(null));
    };
  });
  const sampleIssueBytes = fetchFile("issue.zip", async (response) => {
    const stated = Number(response.headers.get("Content-Length")) || 0;
    if (stated > issueZip.limits.largestArchive) throw new Error("the sample issue is too large");
    const reader = response.body.getReader();
    let data = new Uint8Array(stated || 1 << 16);
    let length = 0;
    for (;;) {
      const { value, done } = await reader.read();
      if (done) break;
      if (length + value.length > data.length) {
        if (length + value.length > issueZip.limits.largestArchive) throw new Error("the sample issue is too large");
        const larger = new Uint8Array(Math.max(data.length * 2, length + value.length));
        larger.set(data.subarray(0, length));
        data = larger;
      }
      data.set(value, length);
      length += value.length;
      offerEarly(data.subarray(0, length), false);
    }
    offerEarly(data.subarray(0, length), true);
    return data.subarray(0, length);
  });
  // Their failures are reported where they are awaited, not as unhandled.
  compiling.catch(() => {});
  sampleIssueBytes.catch(() => {});
  // The service worker once the logo waits for its key: its downloads come
  // after the page's own.
  let firstKeyWait;
  const waitingForFirstKey = new Promise((resolve) => (firstKeyWait = resolve));
  offlineSupport.start(Promise.all([compiling, sampleIssueBytes, waitingForFirstKey]));

  // An issue's settings file is kept in the storage under this name.
  const settingsKey = (issueName) => "reader:" + issueName + ":" + issueFacts.settingsFile;
  // A storage that cannot be read (turned off) keeps nothing.
  function storedSettings(issueName) {
    try {
      return localStorage.getItem(settingsKey(issueName));
    } catch {
      return null;
    }
  }
  // The first run's, of the sample issue, read as soon as this script runs,
  // while the module's script still compiles: the storage's first use waits
  // for the browser to open it.
  const firstSettings = storedSettings("sample");

  // The rest once the page is parsed and the module's script has run.
  function startPage() {
    const canvas = document.getElementById("display");
    const context = canvas.getContext("2d", { alpha: false });
    const screenBox = document.getElementById("screen");
    const status = document.getElementById("status");
    const problemList = document.getElementById("problems");
    const overlay = document.getElementById("overlay");
    const hint = document.getElementById("hint");
    const guide = document.getElementById("guide");
    const keyBar = document.getElementById("keys");
    const screenText = document.getElementById("screen-text");
    const pageTitle = document.title;  // the built-in title, until a run names its issue's

    const halfDisplayFrameMs = 500 / 70.086;

    // The page's words, in Hungarian and English; the reader's language
    // first (the browser's), switched by a button.
    const words = {
      hu: {
        folder: "Saját szám mappából…", zip: "Saját szám .zip fájlból…", keys: "Billentyűsor", guide: "Súgó",
        other: "In English", screen: "Az olvasó képernyője", keyBar: "Billentyűk", picture: "(kép)",
        hint: "Nyomjon meg egy billentyűt, vagy koppintson a képernyőre",
        ended: "Az olvasó véget ért — nyomjon meg egy billentyűt, vagy koppintson az újrakezdéshez",
        problems: "A szám menüfájlja hibás; nyisson meg egy másikat, vagy nyomjon meg egy billentyűt a mintaszámhoz.",
        notOpened: "A szám nem nyitható meg, a mintaszám indul újra:",
        unloadable: "Az olvasó nem tölthető be:", noIssue: "A mintaszám nem tölthető be:",
        notKept: "A beállítások nem menthetők:",
        printout: "Nyomtatás:", printCwi2: "CWI-2, ahogy a nyomtató kapta (LPT1.PRN)", printUtf8: "UTF-8 szöveg (LPT1.TXT)",
        guideTitle: "Billentyűk",
        guideRows: [
          ["Le, Fel (↓ ↑)", "választás a menüben; a cikkben soronként"],
          ["PgDn, PgUp", "lapozás a cikkben"],
          ["Home, End", "a menü első és utolsó sora; a cikk eleje és vége"],
          ["Enter", "a kiválasztott menüpont; a logó után tovább"],
          ["Esc", "vissza; a főmenüben kilépés"],
          ["Szóköz (Space)", "a cikk képe, ahol van; + és − görgeti"],
          ["P", "a cikk nyomtatása (letöltésként)"],
          ["S, M", "színes vagy monokróm képernyő, ha az olvasó kérdezi"],
          ["Bal, Jobb (← →)", "a színek szerkesztésében"],
          ["Érintés", "koppintás: Enter; rövid húzás fel vagy le: Le vagy Fel; hosszú húzás: PgDn vagy PgUp"],
          ["Tab, Shift+Tab", "ki a képernyőből az oldal gombjaihoz (az olvasó nem kapja meg)"],
          ["F5, F11, F12", "a böngészőé marad"],
        ],
      },
      en: {
        folder: "Open an issue folder…", zip: "Open an issue .zip…", keys: "Key bar", guide: "Help",
        other: "Magyarul", screen: "The reader's screen", keyBar: "Keys", picture: "(picture)",
        hint: "Press any key, or tap the screen",
        ended: "The reader has ended — press a key or tap to start again",
        problems: "The issue's menu file has errors; open another issue, or press a key for the sample issue.",
        notOpened: "The issue could not be opened; the sample issue starts again:",
        unloadable: "The reader could not be loaded:", noIssue: "The sample issue could not be loaded:",
        notKept: "The settings could not be kept:",
        printout: "Printout:", printCwi2: "CWI-2, as the printer got it (LPT1.PRN)", printUtf8: "UTF-8 text (LPT1.TXT)",
        guideTitle: "Keys (the reader itself speaks Hungarian)",
        guideRows: [
          ["Down, Up (↓ ↑)", "choose in a menu; in an article, line by line"],
          ["PgDn, PgUp", "page through an article"],
          ["Home, End", "a menu's first and last row; an article's start and end"],
          ["Enter", "open the chosen row; go on from the logo"],
          ["Esc", "back; in the main menu, leave the reader"],
          ["Space", "an article's picture, where it has one; + and − scroll it"],
          ["P", "print the article (as a download)"],
          ["S, M", "colour or monochrome screen, when the reader asks"],
          ["Left, Right (← →)", "in the colour editor"],
          ["Touch", "tap: Enter; a short swipe up or down: Down or Up; a long one: PgDn or PgUp"],
          ["Tab, Shift+Tab", "leave the screen for the page's buttons (not passed to the reader)"],
          ["F5, F11, F12", "kept by the browser"],
        ],
      },
    };
    let language = english ? "en" : "hu";
    const say = (word) => words[language][word];

    // The key bar: the keys the program reads, named as key scripts name
    // them (the accessible name), some with a symbol for the eye.
    const barKeys = [
      ["Esc", "Esc"], ["Enter", "Enter ⏎"], ["Up", "↑"], ["Down", "↓"], ["PgUp", "PgUp"], ["PgDn", "PgDn"],
      ["Home", "Home"], ["End", "End"], ["Left", "←"], ["Right", "→"], ["Space", "Space"],
      ["+", "+"], ["-", "−"], ["P", "P"], ["S", "S"], ["M", "M"],
    ];
    const typedKeys = { Space: 32, "+": 43, "-": 45, P: 80, S: 83, M: 77 };
    const keyOfName = (name) => (name in typedKeys ? { input: typedKeys[name] } : { input: 0, name });
    for (const [name, face] of barKeys) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = face;
      if (face !== name) button.setAttribute("aria-label", name);
      button.dataset.key = name;
      keyBar.appendChild(button);
    }
    const touchDevice = navigator.maxTouchPoints > 0 || matchMedia("(any-pointer: coarse)").matches;
    const keysButton = document.getElementById("toggle-keys");
    const guideButton = document.getElementById("toggle-guide");
    function showKeyBar(shown) {
      keyBar.hidden = !shown;
      keysButton.setAttribute("aria-pressed", String(shown));
    }
    showKeyBar(touchDevice);

    // Every text of the page in the language chosen.
    function applyLanguage() {
      document.documentElement.lang = language;
      document.getElementById("pick-folder").textContent = say("folder");
      document.getElementById("pick-zip").textContent = say("zip");
      keysButton.textContent = say("keys");
      document.getElementById("printout-label").textContent = say("printout");
      const encodings = document.getElementById("printout-encoding").options;
      encodings[0].textContent = say("printCwi2");
      encodings[1].textContent = say("printUtf8");
      guideButton.textContent = say("guide");
      const other = document.getElementById("toggle-language");
      other.textContent = say("other");
      other.lang = language === "hu" ? "en" : "hu";
      canvas.setAttribute("aria-label", say("screen"));
      keyBar.setAttribute("aria-label", say("keyBar"));
      hint.textContent = say("hint");
      const title = document.createElement("h2");
      title.id = "guide-title";
      title.textContent = say("guideTitle");
      const table = document.createElement("table");
      for (const [keys, meaning] of say("guideRows")) {
        const row = table.insertRow();
        const head = document.createElement("th");
        head.scope = "row";
        head.textContent = keys;
        row.appendChild(head);
        row.insertCell().textContent = meaning;
      }
      guide.replaceChildren(title, table);
      if (!overlay.hidden) showEnded();
    }

    // The state the page is in, said over the screen: the run has ended.
    function showEnded() {
      overlay.replaceChildren();
      for (const lang of language === "hu" ? ["hu", "en"] : ["en", "hu"]) {
        const line = document.createElement("p");
        line.lang = lang;
        line.textContent = words[lang].ended;
        overlay.appendChild(line);
      }
      overlay.hidden = false;
    }

    // What went wrong, on the page; a run that cannot start also on the
    // console.
    function tell(message) {
      status.textContent = message;
      status.classList.add("alert");
    }
    function failure(message) {
      hooks.failure = message;
      tell(message);
      console.error(message);
    }
    // An issue the user opened cannot be read: why, on the page, and the
    // sample issue again in its place. (Only the run in progress; the
    // sample's own failure is final.)
    function issueFailed(failedRun, message) {
      if (failedRun !== run) return;
      if (failedRun.issueName === "sample") {
        failure(say("noIssue") + " " + message);
        return;
      }
      startRun("sample", sampleIssue());
      hooks.failure = message;
      tell(say("notOpened") + " " + message);
    }

    // Named keys of the KeyboardEvent, as the reader's key table names them.
    // Tab and Shift+Tab move the browser's focus, and the browser keeps F5,
    // F11 and F12; no host passes those to the program.
    const namedKeys = {
      Enter: "Enter", Escape: "Esc", Backspace: "Backspace",
      ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right",
      Home: "Home", End: "End", PageUp: "PgUp", PageDown: "PgDn", Insert: "Ins", Delete: "Del",
      F1: "F1", F2: "F2", F3: "F3", F4: "F4", F6: "F6", F7: "F7", F8: "F8",
      F9: "F9", F10: "F10", Cancel: "CtrlBreak",
    };

    // What tests and benchmarks may watch: the frames presented (a count,
    // and the last ones: their number, mode, a checksum of their pixels,
    // whether they are all black, the count of animation frames the display
    // waits had seen then), the moment the first picture that is not all
    // black was drawn (milliseconds since navigation), the mode, the run,
    // the count of keys sent to the program,
    // and the screen's own pixels as presented (`frame`, a canvas).
    const hooks = {
      presents: 0,
      frames: [],
      animationFrames: 0,
      firstScreenMs: null,
      mode: -1,
      waitingForKey: false,
      runs: 0,
      stage: "",
      ended: null,
      problems: "",
      keys: 0,
      failure: "",  // why the last issue opened could not be read
    };
    const keptFrames = 256;
    window.readerHooks = hooks;

    let run = null;  // the run in progress
    let restart = null;  // what a key does instead of reaching the program: start a run again
    let keyPressed = false;  // the first key of the page's first run hides the hint


    function toBase64(bytes) {
      let text = "";
      for (const byte of bytes) text += String.fromCharCode(byte);
      return btoa(text);
    }
    function fromBase64(text) {
      return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    }

    // The screen's pixels as presented (hooks.frame), and what the canvas
    // shows of them: every mode fills one 4:3 picture area, the largest
    // that fits the screen's box, the canvas sized in device pixels. Each
    // screen pixel is first repeated by the largest whole factor that fits
    // on each axis (nearest neighbour, exact), and only what is left of the
    // stretch, less than twice, goes through the browser's bilinear filter:
    // strokes come out all of one width, soft at the edges where the area
    // is no whole multiple, instead of 2 and 3 device pixels by turns. A
    // screen larger than the area is shrunk by the browser's smooth filter.
    const frame = document.createElement("canvas");
    const frameContext = frame.getContext("2d", { alpha: false });
    const repeated = document.createElement("canvas");
    const repeatedContext = repeated.getContext("2d", { alpha: false });
    Object.defineProperty(hooks, "frame", { value: frame, enumerable: false });
    let framed = false;
    // The browser lays out in 64ths of a CSS pixel: a size or offset in
    // device pixels is kept only when it is a whole number of those.
    const laidOut = (devicePixels, ratio) => {
      const units = devicePixels * 64 / ratio;
      return Math.abs(units - Math.round(units)) < 1e-6;
    };
    function layout() {
      const ratio = window.devicePixelRatio || 1;
      const box = screenBox.getBoundingClientRect();
      let steps = Math.max(1, Math.min(Math.floor(box.width * ratio / 4), Math.floor(box.height * ratio / 3)));
      while (steps > 1 && !(laidOut(steps * 4, ratio) && laidOut(steps * 3, ratio))) steps--;
      const width = steps * 4, height = steps * 3;
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      canvas.style.width = width / ratio + "px";
      canvas.style.height = height / ratio + "px";
      // Whole device pixels from the box's corner, which is the page's.
      const offset = (room) => {
        let at = Math.max(0, Math.floor(room / 2));
        while (at > 0 && !laidOut(at, ratio)) at--;
        return at / ratio + "px";
      };
      canvas.style.left = offset(box.width * ratio - width);
      canvas.style.top = offset(box.height * ratio - height);
      draw();
    }
    function draw() {
      if (!framed) return;
      const across = Math.max(1, Math.floor(canvas.width / frame.width));
      const down = Math.max(1, Math.floor(canvas.height / frame.height));
      let source = frame;
      if (across > 1 || down > 1) {
        if (repeated.width !== frame.width * across || repeated.height !== frame.height * down) {
          repeated.width = frame.width * across;
          repeated.height = frame.height * down;
        }
        repeatedContext.imageSmoothingEnabled = false;
        repeatedContext.drawImage(frame, 0, 0, repeated.width, repeated.height);
        source = repeated;
      }
      const exact = source.width === canvas.width && source.height === canvas.height;
      context.imageSmoothingEnabled = !exact;
      context.imageSmoothingQuality = source.width > canvas.width || source.height > canvas.height ? "high" : "low";
      context.drawImage(source, 0, 0, canvas.width, canvas.height);
    }

    // The printer's files: path, download name, type.
    const printouts = [["/printer/LPT1.PRN", "LPT1.PRN", "application/octet-stream"],
                       ["/printer/LPT1.TXT", "LPT1.TXT", "text/plain;charset=utf-8"]];
    // The printout's encoding, as --printer-encoding chooses it, kept.
    const printoutChoice = document.getElementById("printout-encoding");
    try {
      printoutChoice.value = localStorage.getItem("reader:printer-encoding") || "cwi2";
    } catch {
      // no storage: the default
    }
    printoutChoice.addEventListener("change", () => {
      try {
        localStorage.setItem("reader:printer-encoding", printoutChoice.value);
      } catch {
        // kept for this visit only
      }
    });

    function download(bytes, name, type) {
      const url = URL.createObjectURL(new Blob([bytes], { type }));
      const link = document.createElement("a");
      link.href = url;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 1000);
    }

    // The text screen for screen readers, row by row, in an off-screen live
    // region: the rows that are news are put in afresh, so that a screen
    // reader reads them (a whole new page, or the row a bar moved to);
    // the others stay as they are, for reading at leisure.
    const textRows = [];
    function mirrorText(rows, news) {
      if (rows === "") {
        const line = document.createElement("p");
        line.textContent = say("picture");
        screenText.replaceChildren(line);
        textRows.length = 0;
        return;
      }
      const lines = rows.split("\n");
      if (textRows.length === 0) screenText.replaceChildren();
      for (let row = 0; row < 25; row++) {
        const text = lines[row] || "";
        const old = textRows[row];
        if (old && old.textContent === text && !(news & (1 << row))) continue;
        const line = document.createElement("p");
        line.textContent = text;
        line.hidden = text === "";
        if (old) old.replaceWith(line);
        else screenText.appendChild(line);
        textRows[row] = line;
      }
    }
    class Run {
      // `early`, when given, resolves with the files the program reads
      // before its first key (or null): the run starts on them, and takes
      // its first key once `loading` has put in the rest.
      constructor(issueName, loading, settings, early = null) {
        this.issueName = issueName;
        this.files = null;
        this.loading = loading.then((files) => (this.files = files));
        this.early = early;
        this.complete = null;  // while the rest is put in: resolves once it is
        this.keys = [];
        this.waiter = null;
        this.timer = 0;
        this.printed = [0, 0];  // bytes of each printout offered
        this.image = null;  // the ImageData the frames are drawn through
        this.settings = settings;
      }

      // The host's side, called from the WebAssembly module.
      // `sum` and `black` survey the frame for the hooks (the host works
      // them out: a checksum of its pixels, and whether all is black). The
      // mode's own aspect is not needed: every mode fills the 4:3 area.
      present(pixels, width, height, aspectWidth, aspectHeight, mode, sum, black) {
        if (frame.width !== width || frame.height !== height) {
          frame.width = width;
          frame.height = height;
        }
        // One ImageData per size, refilled for each frame.
        if (!this.image || this.image.width !== width || this.image.height !== height)
          this.image = new ImageData(width, height);
        this.image.data.set(pixels);
        frameContext.putImageData(this.image, 0, 0);
        framed = true;
        draw();
        if (mode !== 0x13 && hooks.mode === 0x13 && hooks.runs === 1) hint.hidden = true;
        hooks.presents++;
        hooks.mode = mode;
        black = !!black;
        if (hooks.firstScreenMs === null && !black) hooks.firstScreenMs = performance.now();
        // The first frames also with their moment and mean brightness (0-255,
        // of every 16th pixel), for the benchmark's first visible frame.
        let brightness = null;
        if (hooks.presents <= keptFrames) {
          let total = 0;
          for (let i = 0; i < pixels.length; i += 64) total += pixels[i] + pixels[i + 1] + pixels[i + 2];
          brightness = total / 3 / Math.ceil(pixels.length / 64);
        }
        hooks.frames.push({
          number: hooks.presents, mode: hooks.mode, sum: sum >>> 0, black,
          animationFrame: hooks.animationFrames, ms: performance.now(), brightness,
        });
        if (hooks.frames.length > keptFrames) hooks.frames.shift();
      }
      bell() {}
      // The text screen's rows, for the screen readers' copy.
      text(rows, news) {
        mirrorText(rows, news);
      }
      // The issue's title, from its menu file or the built-in one.
      title(text) {
        document.title = text;
      }
      // The issue's menu file cannot be read: its problems, one a line, on
      // the page in place of the screen; the run does not start.
      problems(text) {
        hooks.problems = text;
        document.title = pageTitle;
        problemList.textContent = text;
        problemList.hidden = false;
        canvas.hidden = true;
        hint.hidden = true;
        tell(say("problems"));
        restart = () => startRun("sample", sampleIssue());
      }
      // The program ended (Ende, or Esc in the main menu).
      ended(exitCode) {
        hooks.ended = exitCode;
        showEnded();
        restart = () => startRun(this.issueName, this.files);
      }
      clockMs() { return performance.now(); }
      // Resolves at the animation frame nearest to `untilMs`: the first whose
      // time is at most half a display frame before it. A callback that runs
      // late (the page was busy) counts at the time it runs, not at its
      // frame's earlier timestamp: what it presents is shown in the next
      // frame either way. One wait takes at least one animation frame, so
      // every frame presented is shown.
      frameAt(untilMs) {
        return new Promise((resolve) => {
          const step = (timestamp) => {
            hooks.animationFrames++;
            if (Math.max(timestamp, performance.now()) >= untilMs - halfDisplayFrameMs) resolve();
            else requestAnimationFrame(step);
          };
          requestAnimationFrame(step);
        });
      }
      nextKey(untilMs) {
        if (this.complete) return this.complete.then(() => this.nextKey(untilMs));
        firstKeyWait();
        if (this.keys.length > 0) return Promise.resolve(this.keys.shift());
        hooks.waitingForKey = true;
        return new Promise((resolve) => {
          this.waiter = resolve;
          if (untilMs >= 0) {
            // The blink: wake for the frame at which it changes.
            this.timer = setTimeout(() => requestAnimationFrame(() => this.wake({ input: -1 })),
                                    Math.max(0, untilMs - performance.now()));
          }
        });
      }
      wake(key) {
        const resolve = this.waiter;
        if (!resolve) return false;
        clearTimeout(this.timer);
        this.waiter = null;
        hooks.waitingForKey = false;
        resolve(key);
        return true;
      }
      key(key) {
        if (!this.wake(key)) this.keys.push(key);
      }
      // The program waits for a key: keep what it saved, offer what it printed.
      idle() {
        const files = this.module.files;
        // Only a settings file the program can have written: no larger than
        // the program's own.
        const saved = this.readFile("/issue", issueFacts.settingsFile, issueFacts.settingsFileSize);
        if (saved) {
          const text = toBase64(saved);
          if (text !== this.settings) {
            try {
              localStorage.setItem(settingsKey(this.issueName), text);
              this.settings = text;
            } catch (error) {
              failure(say("notKept") + " " + error.message);
            }
          }
        }
        // What was printed since, in the encoding chosen on the page: the
        // CWI-2 bytes as LPT1 got them, or the host's UTF-8 text of them.
        const chosen = printoutChoice.value === "utf8" ? 1 : 0;
        printouts.forEach(([path, name, type], i) => {
          const size = files.size(path);
          if (size <= this.printed[i]) return;
          if (i === chosen) download(files.readFile(path).slice(this.printed[i]), name, type);
          this.printed[i] = size;
        });
      }

      // A file of a folder under any case of its name, as DOS finds it, of
      // at most `largest` bytes.
      readFile(folder, name, largest) {
        const files = this.module.files;
        const found = files.list(folder).find((entry) => entry.toUpperCase() === name);
        if (!found) return null;
        const path = folder + "/" + found;
        return files.kind(path) === "file" && files.size(path) <= largest ? files.readFile(path) : null;
      }

      async start() {
        hooks.runs++;
        hooks.ended = null;
        hooks.stage = "starting";
        const module = {
          arguments: ["S"],
          page: this,
          // The module compiled once, while the issue loaded.
          instantiateWasm: (imports, receive) => {
            hooks.stage = "compiling";
            compiling
              .then((compiled) => {
                hooks.stage = "instantiating";
                return WebAssembly.instantiate(compiled, imports).then((instance) => {
                  hooks.stage = "instantiated";
                  receive(instance, compiled);
                });
              })
              .catch((error) => failure(say("unloadable") + " " + error.message));
            return {};
          },
          print: (text) => console.log(text),
          printErr: (text) => console.warn(text),
          // The program starts once the issue's files are in place: at once
          // when they have loaded already (the file system can take them only
          // once the module is instantiated).
          preRun: [() => {
            if (this.files) {
              this.install(module.files, this.files);
              hooks.stage = "running";
              return;
            }
            hooks.stage = "loading the issue";
            module.addRunDependency("issue");
            const all = this.loading.then(() => "all");
            const first = this.early ? Promise.race([all, this.early.then((files) => files || all)]) : all;
            first.then((files) => {
              if (files === "all") {
                this.install(module.files, this.files);
              } else {
                // The first files now; the rest before the first key.
                this.install(module.files, files);
                this.complete = this.loading.then(() => {
                  this.install(module.files, this.files.filter(([path]) => !files.some(([early]) => early === path)), false);
                  this.complete = null;
                });
                this.complete.catch((error) => issueFailed(this, error.message));
              }
              hooks.stage = "running";
              module.removeRunDependency("issue");
            }, (error) => issueFailed(this, error.message));
          }],
        };
        // The module's object is the one given.
        this.module = module;
        await createReader(module);
      }
      // Puts `issueFiles` in the issue folder, and at first the stored
      // settings.
      install(files, issueFiles, first = true) {
        if (first) {
          files.mkdir("/issue");
          files.mkdir("/printer");
        }
        for (const [path, bytes] of issueFiles) {
          const parts = path.split("/");
          let folder = "/issue";
          for (const part of parts.slice(0, -1)) {
            folder += "/" + part;
            if (!files.kind(folder)) files.mkdir(folder);
          }
          files.writeFile(folder + "/" + parts[parts.length - 1], bytes);
        }
        if (first && this.settings) files.writeFile("/issue/" + issueFacts.settingsFile, fromBase64(this.settings));
      }
    }

    // Paths of an issue's files, relative to its folder: each part a plain
    // name, nothing that leads out of the folder. Returns null for others.
    function issuePath(path) {
      const parts = path.replace(/\\/g, "/").split("/");
      if (parts.some((part) => part === "" || part === "." || part === ".." || /[\x00-\x1f:]/.test(part))) return null;
      return parts.join("/");
    }

    // Files of a picked folder: their paths lose the folder's own name.
    function folderFiles(fileList) {
      const files = [];
      for (const file of fileList) {
        const relative = file.webkitRelativePath || file.name;
        const path = issuePath(relative.split("/").slice(1).join("/"));
        if (path) files.push([path, file]);
      }
      return files;
    }

    // The issue in a .zip file (its bytes, or a Blob of them), read within
    // the bounds of issue_zip.js; a Blob too large is refused unread.
    async function zipFiles(source) {
      if (source instanceof Blob && source.size > issueZip.limits.largestArchive)
        throw new Error("the archive is larger than " + issueZip.limits.largestArchive / (1024 * 1024) + " MiB");
      return issueZip.read(new Uint8Array(source instanceof Blob ? await source.arrayBuffer() : source));
    }

    // The files of an issue (path, then bytes or a Blob), each read.
    async function readFiles(list) {
      const loaded = [];
      for (const [path, content] of list)
        loaded.push([path, content instanceof Uint8Array ? content : new Uint8Array(await content.arrayBuffer())]);
      return loaded;
    }

    // A new run on `files`, or what a promise of them resolves with; the old
    // run is left suspended and dropped. Keys typed meanwhile wait for it.
    async function startRun(issueName, files, settings = storedSettings(issueName), early = null) {
      hooks.waitingForKey = false;
      hooks.mode = -1;
      restart = null;
      const loading = Promise.resolve(files).then(readFiles);
      run = new Run(issueName, loading, settings, early);
      status.textContent = "";
      status.classList.remove("alert");
      hooks.problems = "";
      problemList.hidden = true;
      problemList.textContent = "";
      overlay.hidden = true;
      canvas.hidden = false;
      textRows.length = 0;
      await run.start();
      if (!document.activeElement || document.activeElement === document.body) canvas.focus({ preventScroll: true });
    }

    // The sample issue: one .zip of its files.
    async function sampleIssue() {
      return zipFiles(await sampleIssueBytes);
    }

    // A key for the program, from any of its sources; after the end of a
    // run (or an issue that could not start) it starts one again instead.
    // Keys that come while an issue is read are dropped.
    function sendKey(key) {
      if (!run) return;
      if (!keyPressed) {
        keyPressed = true;
        hint.hidden = true;
      }
      if (restart) {
        restart();
        return;
      }
      hooks.keys++;
      run.key(key);
    }

    // The keyboard, wherever the focus is but on the page's own controls
    // (which take their keys as usual).
    document.addEventListener("keydown", (event) => {
      if (event.altKey || event.metaKey || !run) return;
      if (event.target.closest && event.target.closest("button, input, #guide")) return;
      let key = null;
      if (event.ctrlKey && (event.key === "Cancel" || event.key === "Pause")) key = { input: 0, name: "CtrlBreak" };
      else if (event.ctrlKey) return;
      else if (namedKeys[event.key]) key = { input: 0, name: namedKeys[event.key] };
      else if ([...event.key].length === 1) key = { input: event.key.codePointAt(0) };
      if (!key) return;
      event.preventDefault();
      sendKey(key);
    });
    // The key bar's buttons, by touch, mouse or the keyboard; the focus
    // goes back to the screen after a touch or a click. A touch counts when
    // the finger lifts: the browser may make no click of a tap that comes
    // soon after a swipe.
    let touchedKeyAt = -Infinity;
    keyBar.addEventListener("pointerup", (event) => {
      const button = event.target.closest("button");
      if (!button || event.pointerType === "mouse") return;
      touchedKeyAt = event.timeStamp;
      sendKey(keyOfName(button.dataset.key));
      canvas.focus({ preventScroll: true });
    });
    keyBar.addEventListener("click", (event) => {
      const button = event.target.closest("button");
      if (!button || (event.detail > 0 && event.timeStamp - touchedKeyAt < 1000)) return;
      sendKey(keyOfName(button.dataset.key));
      if (event.detail > 0) canvas.focus({ preventScroll: true });
    });
    // Touches on the screen: a tap is Enter; a swipe up or down is Down or
    // Up when short, PgDn or PgUp when longer than a quarter of the
    // screen's height (the text moves with the finger). A mouse's click
    // only takes the focus, but for starting again.
    let touchStart = null;
    screenBox.addEventListener("pointerdown", (event) => {
      if (event.target.closest("#guide")) return;
      touchStart = { x: event.clientX, y: event.clientY, type: event.pointerType };
    });
    screenBox.addEventListener("pointerup", (event) => {
      const start = touchStart;
      touchStart = null;
      if (!start || event.target.closest("#guide")) return;
      const dx = event.clientX - start.x, dy = event.clientY - start.y;
      const reach = Math.max(24, canvas.getBoundingClientRect().height / 4);
      if (start.type === "mouse") {
        canvas.focus({ preventScroll: true });
        if (restart && Math.abs(dx) < 10 && Math.abs(dy) < 10) sendKey({ input: 0, name: "Enter" });
        return;
      }
      if (Math.abs(dy) >= 24 && Math.abs(dy) > Math.abs(dx))
        sendKey(keyOfName(dy < 0 ? (-dy >= reach ? "PgDn" : "Down") : (dy >= reach ? "PgUp" : "Up")));
      else if (Math.abs(dx) < 16 && Math.abs(dy) < 16) sendKey(keyOfName("Enter"));
    });
    screenBox.addEventListener("pointercancel", () => (touchStart = null));

    // The canvas follows its box's size (the window's, the key bar shown or
    // not) and the device pixel ratio (zoom, another screen).
    new ResizeObserver(layout).observe(screenBox);
    window.addEventListener("resize", layout);
    layout();

    // The bar: the pickers as buttons, the key bar, the guide, the language.
    const folderInput = document.getElementById("open-folder");
    const zipInput = document.getElementById("open-zip");
    document.getElementById("pick-folder").addEventListener("click", () => folderInput.click());
    document.getElementById("pick-zip").addEventListener("click", () => zipInput.click());
    keysButton.addEventListener("click", () => showKeyBar(keyBar.hidden));
    guideButton.addEventListener("click", () => {
      guide.hidden = !guide.hidden;
      guideButton.setAttribute("aria-expanded", String(!guide.hidden));
    });
    document.getElementById("toggle-language").addEventListener("click", () => {
      language = language === "hu" ? "en" : "hu";
      applyLanguage();
    });
    applyLanguage();
    hint.hidden = false;

    folderInput.addEventListener("change", (event) => {
      const files = folderFiles(event.target.files);
      const name = event.target.files.length ? event.target.files[0].webkitRelativePath.split("/")[0] : "folder";
      event.target.value = "";
      if (!files.length) return;
      // Checked before a byte is read.
      startRun("folder:" + name, Promise.resolve().then(() => {
        issueZip.checkFolder(files.map(([path, file]) => [path, file.size]));
        return files;
      }).catch((error) => {
        throw new Error(name + ": " + error.message);
      }));
    });
    zipInput.addEventListener("change", (event) => {
      const [file] = event.target.files;
      if (!file) return;
      event.target.value = "";
      startRun("zip:" + file.name, zipFiles(file).catch((error) => {
        throw new Error(file.name + ": " + error.message);
      }));
    });

    startRun("sample", sampleIssue(), firstSettings, sampleEarlyFiles);
  }
  // The rest starts once the page is parsed and the module's script has run,
  // whichever comes last (the module's script loads while the page is
  // parsed, without waiting for it).
  let started = false;
  function startWhenReady() {
    if (started || typeof createReader !== "function" || document.readyState === "loading") return;
    started = true;
    startPage();
  }
  document.addEventListener("DOMContentLoaded", startWhenReady);
  const moduleScript = document.querySelector('script[src="reader_web.js"]');
  moduleScript.addEventListener("load", startWhenReady);
  moduleScript.addEventListener("error", () => console.error("The reader could not be loaded: reader_web.js"));
  startWhenReady();
})();
