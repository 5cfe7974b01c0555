// Runs in the page's own world before its scripts: counts the requests its scripts have open, so
// the page counts as settled only when they have been answered.
(function () {
    'use strict';
    let pending = 0;
    function mark(change) {
        pending = Math.max(0, pending + change);
        const root = document.documentElement;
        if (root)
            root.setAttribute('data-tavrin-pending', String(pending));
    }
    const send = XMLHttpRequest.prototype.send;
    XMLHttpRequest.prototype.send = function (...args) {
        mark(1);
        this.addEventListener('loadend', () => mark(-1), { once: true });
        return send.apply(this, args);
    };
    const fetchFunction = window.fetch;
    if (fetchFunction) {
        window.fetch = function (...args) {
            mark(1);
            return fetchFunction.apply(this, args).finally(() => mark(-1));
        };
    }
})();
