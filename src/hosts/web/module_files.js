// The module's files as the page sees them: the issue it puts in, the
// settings file and the printout it takes out. Linked into the module's
// script, whose minifier renames everything but quoted names, so the page
// calls these and never the file system's own methods.
Module["files"] = {
  "mkdir": (path) => FS.mkdir(path),
  "writeFile": (path, bytes) => FS.writeFile(path, bytes),
  "readFile": (path) => FS.readFile(path),
  "list": (folder) => FS.readdir(folder),
  // "file", "folder", "other" (a device), or null when nothing is at the path.
  "kind": (path) => {
    const found = FS.analyzePath(path);
    if (!found.exists) return null;
    return FS.isFile(found.object.mode) ? "file" : FS.isDir(found.object.mode) ? "folder" : "other";
  },
  // Bytes in the file at the path; 0 when there is none.
  "size": (path) => {
    const found = FS.analyzePath(path);
    return found.exists && FS.isFile(found.object.mode) ? found.object.usedBytes : 0;
  },
};
