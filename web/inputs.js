// Reading the fields and files: the editor, a data file opened or dropped,
// the two answers and the G-code's options, each wired to the run it starts.
// The last file of the page's script: it starts the page.

// zolt-gcode's options from its fields, or null while one is still empty.
function gcode_options()
{
    const units = $('gcode-units').value;
    const depth = $('gcode-depth').value;
    const feed = $('gcode-feed').value;
    if (units === '' || depth.trim() === '' || feed.trim() === '')
        return null;
    return ['--units', units, '--depth', depth, '--feed', feed];
}

// A data file from the chooser or a drop: zolt gets its bytes unchanged.
async function load_file(file)
{
    const bytes = new Uint8Array(await file.arrayBuffer());
    state.data = bytes;
    $('data').value = new TextDecoder().decode(bytes);
    $('data-source').textContent = 'From ' + file.name + ', byte for byte; editing it here runs the edited text.';
    await restart();
}

function start()
{
    const editor = $('data');
    state.data = new TextEncoder().encode(editor.value);
    editor.addEventListener('input', () => {
        state.data = new TextEncoder().encode(editor.value);
        $('data-source').textContent = 'The text in the editor.';
        restart_soon();
    });
    editor.addEventListener('dragover', (e) => {
        e.preventDefault();
        editor.classList.add('drop-target');
    });
    editor.addEventListener('dragleave', () => editor.classList.remove('drop-target'));
    editor.addEventListener('drop', (e) => {
        e.preventDefault();
        editor.classList.remove('drop-target');
        if (e.dataTransfer.files.length > 0)
            load_file(e.dataTransfer.files[0]);
    });
    $('data-file').addEventListener('change', (e) => {
        if (e.target.files.length > 0)
            load_file(e.target.files[0]);
    });
    $('spacing').addEventListener('input', restart_soon);
    $('spacing-form').addEventListener('submit', (e) => {
        e.preventDefault();
        restart_now();
    });
    $('diameter-form').addEventListener('submit', (e) => {
        e.preventDefault();
        answer_diameter();
    });
    for (const id of ['gcode-units', 'gcode-depth', 'gcode-feed'])
        $(id).addEventListener('input', refresh_soon);
    $('gcode-form').addEventListener('submit', (e) => e.preventDefault());
    refresh();
}

start();
