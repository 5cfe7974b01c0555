// Runs in the program's own script world: the page's scripts can neither see nor change it, while
// the document is the one the page built.
var tavrin = (function () {
    'use strict';

    // Texts of a control that leads to the next page.
    const nextWords = ['下一页', '下一頁', '下页', '下頁', '下一张', '下一張', '下一篇', 'next', 'next page',
                       '›', '»', '>', '>>', '→'];
    // A picture smaller than this either way is an icon or a spacer, never a comic page.
    const smallestPicture = 100;
    // Blocks at least this large may show a comic page as their background.
    const largestBlockEdge = 200;

    function isNextText(text) {
        const words = (text || '').replace(/\s+/g, ' ').trim().toLowerCase();
        return words.length > 0 && words.length <= 12 && nextWords.includes(words);
    }

    function isWebAddress(address) {
        return /^https?:/i.test(address || '');
    }

    function absolute(address) {
        try {
            return new URL(address, document.baseURI).href;
        } catch (e) {
            return '';
        }
    }

    function scroller() {
        return document.scrollingElement || document.documentElement;
    }

    // What tells whether the page has settled.
    function state() {
        const root = document.documentElement;
        const images = Array.from(document.images);
        return {
            ready: document.readyState,
            pending: Number(root ? root.getAttribute('data-tavrin-pending') || 0 : 0),
            loadingImages: images.filter((image) => !image.complete && image.getBoundingClientRect().top < innerHeight * 2).length,
            height: root ? scroller().scrollHeight : 0,
            images: images.length,
        };
    }

    // One step down the page, so pictures that load only when seen load. Each step waits until the
    // browser has drawn the last one (a second at most): a page's observers only see what was drawn.
    // Done once the step that reached the end has been drawn, or at once when nothing moves. The
    // first step goes to the top when the page is not there: a page loaded again opens where it was.
    function scrollStep(first) {
        if (window.tavrinDrawn === false && Date.now() - window.tavrinStepAt < 1000)
            return { waiting: true };
        if (window.tavrinAtEnd)
            return { done: true };
        const element = scroller();
        const before = element.scrollTop;
        if (first && before > 0)
            window.scrollTo(0, 0);
        else
            window.scrollBy(0, Math.max(200, Math.floor(innerHeight * 0.8)));
        const atEnd = element.scrollTop + innerHeight >= element.scrollHeight - 2;
        if (atEnd && element.scrollTop === before)
            return { done: true };
        window.tavrinAtEnd = atEnd;
        window.tavrinDrawn = false;
        window.tavrinStepAt = Date.now();
        requestAnimationFrame(() => requestAnimationFrame(() => { window.tavrinDrawn = true; }));
        return { done: false };
    }

    function isSmall(image) {
        return image.complete && image.naturalWidth > 0 &&
               (image.naturalWidth < smallestPicture || image.naturalHeight < smallestPicture);
    }

    function renderImage(live, copy) {
        const source = live.currentSrc || live.src;
        if (!isWebAddress(source) || isSmall(live)) {
            copy.remove();
            return;
        }
        for (const name of Array.from(copy.getAttributeNames())) {
            if (name !== 'class' && name !== 'id' && name !== 'alt' && name !== 'title')
                copy.removeAttribute(name);
        }
        copy.setAttribute('src', source);
        if (live.naturalWidth > 0) {
            copy.setAttribute('width', String(live.naturalWidth));
            copy.setAttribute('height', String(live.naturalHeight));
        }
    }

    function backgroundOf(element) {
        const match = /url\(\s*["']?([^"')]+)["']?\s*\)/.exec(getComputedStyle(element).backgroundImage || '');
        if (!match)
            return '';
        const box = element.getBoundingClientRect();
        if (box.width < largestBlockEdge || box.height < largestBlockEdge)
            return '';
        const address = absolute(match[1]);
        return isWebAddress(address) ? address : '';
    }

    // The document as the browser shows it: each picture at the address the browser chose, links
    // absolute, large blocks' background pictures written inline, and no script, style or frame left
    // to be read again.
    function snapshot() {
        const live = document.documentElement;
        const copy = live.cloneNode(true);
        const liveElements = live.querySelectorAll('*');
        const copyElements = copy.querySelectorAll('*');
        const limit = Math.min(liveElements.length, copyElements.length, 50000);
        for (let i = 0; i < limit; ++i) {
            const element = liveElements[i];
            const twin = copyElements[i];
            const tag = element.tagName;
            if (tag === 'IMG') {
                renderImage(element, twin);
            } else if (tag === 'A' || tag === 'AREA' || tag === 'LINK') {
                if (element.hasAttribute('href') && isWebAddress(element.href))
                    twin.setAttribute('href', element.href);
            } else {
                const background = backgroundOf(element);
                if (background)
                    twin.setAttribute('style', 'background-image: url("' + background + '")');
            }
        }
        const dropped = 'script, noscript, template, style, iframe, frame, object, embed, source, base, link[rel~="stylesheet"]';
        copy.querySelectorAll(dropped).forEach((element) => element.remove());
        copy.removeAttribute('data-tavrin-pending');
        return '<!DOCTYPE html>\n' + copy.outerHTML;
    }

    function leadsOn(link) {
        if (!isWebAddress(link.href))
            return false;
        if (/(^|\s)next(\s|$)/i.test(link.rel || '') || isNextText(link.textContent))
            return true;
        return Array.from(link.querySelectorAll('img')).some((image) => !isSmall(image));
    }

    // Whether the page names its next page by an address a reading can find.
    function hasNextAddress() {
        if (document.querySelector('link[rel~="next"][href]'))
            return true;
        return Array.from(document.querySelectorAll('a[href], area[href]')).some(leadsOn);
    }

    function isScriptControl(element) {
        if (element.tagName === 'A')
            return !isWebAddress(element.href) || element.getAttribute('href') === '#';
        return true;
    }

    function controlText(element) {
        return element.getAttribute('aria-label') || element.getAttribute('title') || element.textContent;
    }

    // Clicks the next-page control that only a script makes work; false when there is none.
    function clickNext() {
        if (hasNextAddress())
            return false;
        const controls = document.querySelectorAll('button, a, [onclick], [role="button"], input[type="button"], span, div, li');
        for (const element of controls) {
            const text = element.tagName === 'INPUT' ? element.value : controlText(element);
            if (!isNextText(text) || !isScriptControl(element) || element.disabled)
                continue;
            element.click();
            return true;
        }
        return false;
    }

    return { state, scrollStep, snapshot, clickNext };
})();
