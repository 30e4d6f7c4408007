// The reader's page: runs the WebAssembly reader on an issue, draws the
// frames its host presents on the canvas, hands it the keys, keeps the
// settings file in the browser's storage and offers printouts as downloads.
// It asks for nothing but its own files. The build puts `issueFacts` (the
// settings file's name, the data folders, the title) before it and the two
// inline in index.html, so that it runs as soon as the parser reaches it.
"use strict";

(() => {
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
    let shownAspect = null;  // the 4:3 size of what the canvas shows, [width, height]
    const context = canvas.getContext("2d", { alpha: false });
    const status = document.getElementById("status");
    const problemList = document.getElementById("problems");
    const pageTitle = document.title;  // the built-in title, until a run names its issue's

    const halfDisplayFrameMs = 500 / 70.086;

    // A run that cannot start: said on the page and on the console.
    function failure(message) {
      hooks.failure = message;
      status.textContent = message;
      console.error(message);
    }
    // An issue the user opened cannot be read: why, on the page, and the
    // sample issue again in its place. (Only the run in progress; the
    // sample's own failure is final.)
    function issueFailed(failedRun, message) {
      if (failedRun !== run) return;
      if (failedRun.issueName === "sample") {
        failure("The issue could not be loaded: " + message);
        return;
      }
      startRun("sample", sampleIssue());
      hooks.failure = message;
      status.textContent = "The issue could not be opened: " + message;
    }

    // Named keys of the KeyboardEvent, as the reader's key table names them.
    const namedKeys = {
      Enter: "Enter", Escape: "Esc", Tab: "Tab", Backspace: "Backspace",
      ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right",
      Home: "Home", End: "End", PageUp: "PgUp", PageDown: "PgDn", Insert: "Ins", Delete: "Del",
      F1: "F1", F2: "F2", F3: "F3", F4: "F4", F5: "F5", F6: "F6", F7: "F7", F8: "F8",
      F9: "F9", F10: "F10", F11: "F11", F12: "F12", Cancel: "CtrlBreak",
    };

    // What tests and benchmarks may watch: the frames presented (a count,
    // and the last ones: their number, mode, a checksum of their pixels,
    // whether they are all black, the count of animation frames the display
    // waits had seen then), the moment the first picture that is not all
    // black was drawn (milliseconds since navigation), the mode, the run.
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
      failure: "",  // why the last issue opened could not be read
    };
    const keptFrames = 256;
    window.readerHooks = hooks;

    let run = null;  // the run in progress


    function toBase64(bytes) {
      let text = "";
      for (const byte of bytes) text += String.fromCharCode(byte);
      return btoa(text);
    }
    function fromBase64(text) {
      return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    }

    function layout(aspectWidth, aspectHeight) {
      const box = canvas.parentElement.getBoundingClientRect();
      const scale = Math.max(1, Math.floor(Math.min(box.width / aspectWidth, box.height / aspectHeight)));
      canvas.style.width = aspectWidth * scale + "px";
      canvas.style.height = aspectHeight * scale + "px";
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

    // One run of the reader on the files `loading` resolves with (relative DOS
    // path -> bytes) and the issue's stored `settings` (base64, or null). The
    // module starts while they load.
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
      // them out: a checksum of its pixels, and whether all is black).
      present(pixels, width, height, aspectWidth, aspectHeight, mode, sum, black) {
        if (canvas.width !== width || canvas.height !== height) {
          canvas.width = width;
          canvas.height = height;
        }
        // One ImageData per size, refilled for each frame.
        if (!this.image || this.image.width !== width || this.image.height !== height)
          this.image = new ImageData(width, height);
        if (!shownAspect || shownAspect[0] !== aspectWidth || shownAspect[1] !== aspectHeight) {
          shownAspect = [aspectWidth, aspectHeight];
          layout(aspectWidth, aspectHeight);
        }
        this.image.data.set(pixels);
        context.putImageData(this.image, 0, 0);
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
        status.textContent = "The issue's menu file has errors; open another issue.";
      }
      // The program ended (Ende, or Esc in the main menu).
      ended(exitCode) {
        hooks.ended = exitCode;
        status.textContent = "The reader has ended. Press a key to start it again.";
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
              status.textContent = "The settings could not be kept: " + error.message;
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
              .catch((error) => failure("The reader could not be loaded: " + error.message));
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

    // A new run on `files`, or what a promise of them resolves with; the old
    // run is left suspended and dropped. Keys typed meanwhile wait for it.
    async function startRun(issueName, files, settings = storedSettings(issueName), early = null) {
      hooks.waitingForKey = false;
      hooks.mode = -1;
      const loading = Promise.resolve(files).then(async (list) => {
        const loaded = [];
        for (const [path, content] of list)
          loaded.push([path, content instanceof Uint8Array ? content : new Uint8Array(await content.arrayBuffer())]);
        return loaded;
      });
      run = new Run(issueName, loading, settings, early);
      status.textContent = "";
      hooks.problems = "";
      problemList.hidden = true;
      problemList.textContent = "";
      canvas.hidden = false;
      await run.start();
      canvas.focus();
    }

    // The sample issue: one .zip of its files.
    async function sampleIssue() {
      return zipFiles(await sampleIssueBytes);
    }

    document.addEventListener("keydown", (event) => {
      if (event.altKey || event.metaKey || !run) return;
      let key = null;
      if (event.key === "Tab" && event.shiftKey) key = { input: 0, name: "ShiftTab" };
      else if (event.ctrlKey && (event.key === "Cancel" || event.key === "Pause")) key = { input: 0, name: "CtrlBreak" };
      else if (event.ctrlKey) return;
      else if (namedKeys[event.key]) key = { input: 0, name: namedKeys[event.key] };
      else if ([...event.key].length === 1) key = { input: event.key.codePointAt(0) };
      if (!key) return;
      event.preventDefault();
      if (hooks.ended !== null) {
        startRun(run.issueName, run.files);
        return;
      }
      run.key(key);
    });
    window.addEventListener("resize", () => shownAspect && layout(shownAspect[0], shownAspect[1]));

    document.getElementById("open-folder").addEventListener("change", (event) => {
      const files = folderFiles(event.target.files);
      const name = event.target.files.length ? event.target.files[0].webkitRelativePath.split("/")[0] : "folder";
      if (!files.length) return;
      // Checked before a byte is read.
      startRun("folder:" + name, Promise.resolve().then(() => {
        issueZip.checkFolder(files.map(([path, file]) => [path, file.size]));
        return files;
      }).catch((error) => {
        throw new Error(name + ": " + error.message);
      }));
    });
    document.getElementById("open-zip").addEventListener("change", (event) => {
      const [file] = event.target.files;
      if (!file) return;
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
