// Scrolling: a panel whose lines are wider than it shows a cue that they
// go on to the right, a table that scrolls is reached by keyboard, and a
// control that takes the focus is brought wholly into view.

// Marks each scrolling panel whose lines are wider than it, so that its
// cue shows: the lines go on to the right. Measuring lays the page out, so
// it waits for the next frame, once however many runs were shown before it.
let cuesPending = false;

export function show_scroll_cues_soon()
{
    if (cuesPending)
        return;
    cuesPending = true;
    requestAnimationFrame(() => {
        cuesPending = false;
        show_scroll_cues();
    });
}

function show_scroll_cues()
{
    for (const frame of document.querySelectorAll('.scroll-frame')) {
        const panel = frame.firstElementChild;
        const wide = panel.scrollWidth > panel.clientWidth ? 'true' : 'false';
        if (frame.dataset.overflow !== wide)
            frame.dataset.overflow = wide;
        // a table that scrolls is reached by keyboard, one that fits is not
        if (panel.classList.contains('sheet-panel'))
            panel.tabIndex = wide === 'true' ? 0 : -1;
    }
}

// A control the focus moves to is scrolled wholly into view, as far as its
// view allows: the browser leaves one that it partly shows where it is,
// its caret or its last lines perhaps out of sight.
export function keep_focus_in_view()
{
    document.addEventListener('focusin', (e) => {
        if (e.target instanceof Element)
            e.target.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    });
}
