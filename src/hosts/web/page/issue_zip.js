// The page's reader of an issue packed as a .zip, by the rules of the native
// one (src/issue_zip): stored and deflated entries; the issue at the top of
// the archive or in its one folder (unless that folder is a data folder);
// an entry whose name leads out, has an empty part, a control character or
// a drive's colon, is a symbolic link or packed another way, is left out.
//
// The archive may come from anywhere, so it is read within bounds: the
// archive, each file, all files together and the number of entries have a
// largest size, and the settings file may be no larger than the program
// reads. A file that inflates past its stated size or fails its CRC, a
// damaged or truncated archive, entries whose data overlap, the same name
// twice and a name that is both a file and a folder are refused with an
// Error saying why. Names must be UTF-8 (what today's tools write).
//
// Defines `issueZip` (the page's script follows it); needs `issueFacts`.
const issueZip = (() => {
  const limits = Object.freeze({
    largestArchive: 256 * 1024 * 1024,
    largestFile: 64 * 1024 * 1024,
    largestTotal: 256 * 1024 * 1024,
    mostEntries: 10000,
  });
  const mib = (bytes) => bytes / (1024 * 1024);

  // An issue's path of an entry's name: backslashes as slashes, each part a
  // plain name; null for a name that is left out.
  function issuePath(name) {
    const parts = name.replace(/\\/g, "/").split("/");
    if (parts.some((part) => part === "" || part === "." || part === ".." || /[\x00-\x1f\x7f:]/.test(part))) return null;
    return parts.join("/");
  }

  let crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Int32Array(256);
      for (let n = 0; n < 256; n++) {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c;
      }
    }
    let crc = -1;
    for (let i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ -1) >>> 0;
  }

  // The `size` bytes a raw deflate stream inflates to; an error when it
  // inflates to more (it is cut off there) or fewer, or is damaged.
  async function inflate(packed, size, path) {
    const reader = new Blob([packed]).stream().pipeThrough(new DecompressionStream("deflate-raw")).getReader();
    const bytes = new Uint8Array(size);
    let done = 0;
    try {
      for (;;) {
        const { value, done: ended } = await reader.read();
        if (ended) break;
        if (done + value.length > size) {
          reader.cancel().catch(() => {});
          throw new Error(path + ": it inflates to more than the size the archive gives it");
        }
        bytes.set(value, done);
        done += value.length;
      }
    } catch (error) {
      if (error instanceof TypeError) throw new Error(path + ": its packed data are damaged");
      throw error;
    }
    if (done !== size) throw new Error(path + ": its data do not match the size the archive gives it");
    return bytes;
  }

  const utf8 = new TextDecoder("utf-8", { fatal: true });
  // Code page 437 from 0x80, as libzip reads names not marked UTF-8.
  const cp437High = "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";
  const cp437Low = "\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
  // An entry's name as the native reader (libzip) sees it: marked UTF-8
  // (flag bit 11), or unmarked and plain ASCII or shaped as UTF-8, as it is;
  // else in code page 437, control codes as their glyphs. A name with a NUL
  // or a mark it does not match is refused.
  function entryName(bytes, flags) {
    let shape = "ascii";
    for (let i = 0; i < bytes.length; i++) {
      const byte = bytes[i];
      if ((byte > 31 && byte < 128) || byte === 13 || byte === 10 || byte === 9) continue;
      const more = (byte & 0xe0) === 0xc0 ? 1 : (byte & 0xf0) === 0xe0 ? 2 : (byte & 0xf8) === 0xf0 ? 3 : -1;
      if (more < 0 || i + more >= bytes.length || bytes.subarray(i + 1, i + 1 + more).some((next) => (next & 0xc0) !== 0x80)) {
        shape = "cp437";
        break;
      }
      shape = "utf8";
      i += more;
    }
    if (bytes.includes(0)) throw new Error("an entry's name holds a NUL");
    if (shape !== "cp437") {
      try {
        return utf8.decode(bytes);
      } catch {
        throw new Error("an entry's name is not UTF-8");
      }
    }
    if (flags & 0x800) throw new Error("an entry's name is not the UTF-8 it is marked as");
    return Array.from(bytes, (byte) => byte >= 0x80 ? cp437High[byte - 0x80] : byte < 0x20 ? cp437Low[byte] : byte === 0x7f ? "⌂" : String.fromCharCode(byte)).join("");
  }

  // The entries of the central directory that the issue takes, checked
  // against each other and the bounds; no data read yet.
  function directory(data) {
    if (data.length > limits.largestArchive)
      throw new Error("the archive is larger than " + mib(limits.largestArchive) + " MiB");
    const view = new DataView(data.buffer, data.byteOffset, data.byteLength);
    const damaged = () => new Error("not a .zip archive that can be read: it is damaged or cut short");
    const u16 = (at) => {
      if (at < 0 || at + 2 > data.length) throw damaged();
      return view.getUint16(at, true);
    };
    const u32 = (at) => {
      if (at < 0 || at + 4 > data.length) throw damaged();
      return view.getUint32(at, true);
    };
    // The end record: the last whose comment reaches the archive's end.
    let end = data.length - 22;
    const earliest = Math.max(0, end - 0xffff);
    while (end >= earliest && !(view.getUint32(end, true) === 0x06054b50 && end + 22 + u16(end + 20) === data.length)) end--;
    if (end < earliest) throw new Error("not a .zip archive that can be read: it has no end record");
    const count = u16(end + 10);
    const size = u32(end + 12);
    const start = u32(end + 16);
    if (count === 0xffff || size === 0xffffffff || start === 0xffffffff)
      throw new Error("the archive is a ZIP64 archive, which an issue never needs");
    if (u16(end + 4) !== 0 || u16(end + 6) !== 0 || u16(end + 8) !== count)
      throw new Error("the archive spans several disks");
    if (count > limits.mostEntries) throw new Error("the archive has more than " + limits.mostEntries + " entries");
    // The central directory ends where the end record begins.
    if (start + size !== end) throw damaged();
    const entries = [];
    const records = [];
    const seen = new Set();
    let total = 0;
    let at = start;
    for (let i = 0; i < count; i++) {
      if (u32(at) !== 0x02014b50) throw damaged();
      const record = at;
      const flags = u16(at + 8);
      const method = u16(at + 10);
      const crc = u32(at + 16);
      const packed = u32(at + 20);
      const unpacked = u32(at + 24);
      const nameLength = u16(at + 28);
      const extraLength = u16(at + 30);
      const commentLength = u16(at + 32);
      const system = u16(at + 4) >> 8;
      const attributes = u32(at + 38);
      const local = u32(at + 42);
      const nameBytes = data.subarray(at + 46, at + 46 + nameLength);
      if (at + 46 + nameLength + extraLength + commentLength > start + size) throw damaged();
      at += 46 + nameLength + extraLength + commentLength;
      if (packed === 0xffffffff || unpacked === 0xffffffff || local === 0xffffffff)
        throw new Error("the archive is a ZIP64 archive, which an issue never needs");
      records.push({ local, central: record, nameBytes });
      const name = entryName(nameBytes, flags);
      if (name === "" || name.endsWith("/") || name.endsWith("\\")) continue;  // a folder of its own
      const path = issuePath(name);
      const link = system === 3 && ((attributes >>> 16) & 0o170000) === 0o120000;
      if (!path || link || (method !== 0 && method !== 8)) continue;
      if (flags & 1) throw new Error(path + ": it is encrypted");
      const dataStart = local + 30 + u16(local + 26) + u16(local + 28);
      if (dataStart + packed > start) throw damaged();
      if (method === 0 && packed !== unpacked) throw new Error(path + ": its data do not match the size the archive gives it");
      if (unpacked > limits.largestFile || total + unpacked > limits.largestTotal)
        throw new Error(path + ": larger than an issue's file may be (" + mib(limits.largestFile) + " MiB each, " +
                        mib(limits.largestTotal) + " MiB together)");
      total += unpacked;
      if (seen.has(path)) throw new Error("the archive holds " + path + " twice");
      seen.add(path);
      entries.push({ path, method, crc, packed, unpacked, local, dataStart });
    }
    if (at !== start + size) throw damaged();
    // Each entry's header and data apart from every other's: data shared
    // would let a small archive hold far more.
    const spans = [...entries].sort((a, b) => a.local - b.local);
    for (let i = 1; i < spans.length; i++)
      if (spans[i].local < spans[i - 1].dataStart + spans[i - 1].packed) throw new Error("the archive's entries overlap");
    // Each local header as its central record, also of the entries left
    // out: the same version, flags, method, time, CRC and sizes (but those a
    // data descriptor gives after the data) and name.
    for (const { local, central, nameBytes } of records) {
      if (u32(local) !== 0x04034b50) throw damaged();
      const same = (data[local + 6] & 8) ? 10 : 22;
      for (let k = 0; k < same; k++) if (data[local + 4 + k] !== data[central + 6 + k]) throw damaged();
      const localName = data.subarray(local + 30, local + 30 + u16(local + 26));
      if (localName.length !== nameBytes.length || localName.some((byte, k) => byte !== nameBytes[k])) throw damaged();
    }
    return takeTheOneFolder(entries);
  }

  // "top/DAT/X" -> "DAT/X" for every entry when all lie in one folder that
  // is not a data folder of the issue.
  function takeTheOneFolder(entries) {
    if (entries.length === 0 || !entries[0].path.includes("/")) return entries;
    const top = entries[0].path.slice(0, entries[0].path.indexOf("/") + 1);
    if (!entries.every((entry) => entry.path.startsWith(top))) return entries;
    if (issueFacts.dataFolders.includes(top.slice(0, -1).toUpperCase())) return entries;
    return entries.map((entry) => ({ ...entry, path: entry.path.slice(top.length) }));
  }

  // Checks what the page will put in the issue folder: no name both a file
  // and a folder, and a settings file no larger than the program reads.
  // `files` are [path, size] pairs.
  function checkTree(files) {
    const paths = new Set(files.map(([path]) => path));
    for (const [path, size] of files) {
      for (let slash = path.indexOf("/"); slash >= 0; slash = path.indexOf("/", slash + 1))
        if (paths.has(path.slice(0, slash)))
          throw new Error("the archive holds " + path.slice(0, slash) + " both as a file and as a folder");
      if (path.toUpperCase() === issueFacts.settingsFile && size > issueFacts.settingsFileSize)
        throw new Error(path + ": " + size + " bytes, larger than a settings file (" + issueFacts.settingsFileSize + " bytes)");
    }
  }

  // The issue's files in a .zip's bytes (a Uint8Array): [path, bytes] pairs.
  async function read(data) {
    const entries = directory(data);
    checkTree(entries.map((entry) => [entry.path, entry.unpacked]));
    const files = [];
    for (const entry of entries) {
      const packed = data.subarray(entry.dataStart, entry.dataStart + entry.packed);
      const bytes = entry.method === 0 ? packed : await inflate(packed, entry.unpacked, entry.path);
      if (crc32(bytes) !== entry.crc) throw new Error(entry.path + ": its data fail their CRC check");
      files.push([entry.path, bytes]);
    }
    return files;
  }

  // The same bounds for an issue picked as a folder: `files` are [path, size].
  function checkFolder(files) {
    if (files.length > limits.mostEntries) throw new Error("the folder has more than " + limits.mostEntries + " files");
    let total = 0;
    for (const [path, size] of files) {
      total += size;
      if (size > limits.largestFile || total > limits.largestTotal)
        throw new Error(path + ": larger than an issue's file may be (" + mib(limits.largestFile) + " MiB each, " +
                        mib(limits.largestTotal) + " MiB together)");
    }
    checkTree(files);
  }

  // The stored or deflated entries that lie whole at the start of `data`,
  // a .zip's first bytes as they arrive, read through their local headers:
  // [path, bytes] pairs, bounded as `read` bounds them. What they hold is
  // taken as final only once `read` has checked the whole archive.
  async function leadingFiles(data) {
    const files = [];
    const view = new DataView(data.buffer, data.byteOffset, data.byteLength);
    let at = 0;
    while (at + 30 <= data.length && view.getUint32(at, true) === 0x04034b50 && files.length < 16) {
      const flags = view.getUint16(at + 6, true);
      const method = view.getUint16(at + 8, true);
      const crc = view.getUint32(at + 14, true);
      const packed = view.getUint32(at + 18, true);
      const unpacked = view.getUint32(at + 22, true);
      const start = at + 30 + view.getUint16(at + 26, true) + view.getUint16(at + 28, true);
      if (flags & 9 || (method !== 0 && method !== 8) || unpacked > limits.largestFile || start + packed > data.length) break;
      let path;
      try {
        path = issuePath(utf8.decode(data.subarray(at + 30, at + 30 + view.getUint16(at + 26, true))));
      } catch {
        break;
      }
      if (!path) break;
      const raw = data.subarray(start, start + packed);
      let bytes = raw;
      try {
        if (method !== 0) bytes = await inflate(raw, unpacked, path);
      } catch {
        break;
      }
      if (bytes.length !== unpacked || crc32(bytes) !== crc) break;
      files.push([path, bytes]);
      at = start + packed;
    }
    return files;
  }

  // Where the entry named `name` (any case, slashes) ends in a .zip whose
  // first bytes are `data`, when it is among the first 16 and every entry
  // before it is a plain one (sizes in its local header): -1 while its header
  // has not arrived, 0 when the archive does not begin so.
  function leadingEnd(data, name) {
    const view = new DataView(data.buffer, data.byteOffset, data.byteLength);
    let at = 0;
    for (let i = 0; i < 16; i++) {
      if (at + 30 > data.length) return -1;
      if (view.getUint32(at, true) !== 0x04034b50 || view.getUint16(at + 6, true) & 9) return 0;
      const nameLength = view.getUint16(at + 26, true);
      const start = at + 30 + nameLength + view.getUint16(at + 28, true);
      if (start > data.length) return -1;
      const end = start + view.getUint32(at + 18, true);
      let entry;
      try {
        entry = utf8.decode(data.subarray(at + 30, at + 30 + nameLength));
      } catch {
        return 0;
      }
      if (entry.replace(/\\/g, "/").toUpperCase() === name) return end;
      at = end;
    }
    return 0;
  }

  return Object.freeze({ limits, read, checkFolder, leadingFiles, leadingEnd });
})();
