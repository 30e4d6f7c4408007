// The page offline and installable: registers service_worker.js, which
// keeps the site's files in a cache named after their content's hash and
// serves them without the network. A new version is installed beside the
// old one; it takes over once this page has all its files (so that no page
// mixes the two), and serves the next visit.
//
// Defines `offlineSupport` (the page's script follows it).
const offlineSupport = Object.freeze({
  // `loaded` resolves once the page has fetched every file it needs: only
  // then is the worker registered, so that its downloads never delay the
  // page's first screen.
  start(loaded) {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    loaded.then(() => navigator.serviceWorker.register("service_worker.js"), () => new Promise(() => {})).then((registration) => {
      if (!registration) return;  // a browser that keeps workers out
      const takeOver = () => {
        const waiting = registration.waiting;
        if (waiting) waiting.postMessage("take over");
      };
      takeOver();
      registration.addEventListener("updatefound", () => {
        const installing = registration.installing;
        if (!installing) return;
        installing.addEventListener("statechange", () => installing.state === "installed" && takeOver());
      });
    }, (error) => console.warn("The page cannot be kept for offline use: " + error.message));
  },
});
