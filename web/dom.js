// The page's own elements: finding them, making them, and changing what
// they show only when it changes, since a live region is read out again at
// each change of its text or of whether it is shown.

export const $ = (id) => document.getElementById(id);

// A new element: `props` its attributes, and its text as `text`; then its
// children.
export function element(tag, props, children)
{
    const e = document.createElement(tag);
    for (const [k, v] of Object.entries(props || {})) {
        if (k === 'text')
            e.textContent = v;
        else
            e.setAttribute(k, v);
    }
    for (const c of children || [])
        e.appendChild(c);
    return e;
}

// Sets a node's text, but only when it changes: a live region is read out
// again at each change of its text, so unchanged words are left alone.
export function say(node, text)
{
    if (node.textContent !== text)
        node.textContent = text;
}

// Shows or hides a node; setting `hidden` to what it is would still count
// as a change of a live region.
export function show_if(node, shown)
{
    if (node.hidden === shown)
        node.hidden = !shown;
}

// A list of lines as one node's children, each {text, className}, replaced
// at once and only when the text changes.
export function show_list(node, lines, tag)
{
    const key = lines.map((l) => l.text).join('\n');
    show_if(node, lines.length > 0);
    if (node.dataset.shown === key && node.childElementCount === lines.length)
        return;
    node.dataset.shown = key;
    node.replaceChildren(...lines.map((l) => {
        const e = document.createElement(tag);
        e.textContent = l.text;
        if (l.className)
            e.className = l.className;
        return e;
    }));
}
