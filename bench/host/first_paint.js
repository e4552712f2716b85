// Shared by both measurements: resolves once the UI has mounted something into #app and a frame with it
// has been presented (two animation frames after the first child appears).
(function () {
  function painted(report) {
    const app = document.getElementById('app');
    if (app && app.children.length > 0) {
      requestAnimationFrame(() => requestAnimationFrame(report));
      return true;
    }
    return false;
  }
  window.__benchFirstPaint = new Promise((resolve) => {
    const report = () => resolve(performance.now());
    const watch = () => {
      if (painted(report)) return;
      const observer = new MutationObserver(() => { if (painted(report)) observer.disconnect(); });
      observer.observe(document.documentElement, { childList: true, subtree: true });
    };
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', watch); else watch();
  });
})();
