// The page: encodes the form's message as it is typed and shows the symbol; the address's query
// (?text=...&shape=...&size=...&encodation=...&eci=...&gs1=1, and symbolSizeMin, symbolSizeMax,
// encodationSchemes=c40,text, gs1Syntax, profile) fills the form, and the link below the symbol is the query
// of the form as it stands.
import { encode, sizes } from './datamatrix-pmp/index.mjs';

const form = document.getElementById('options');
const canvas = document.getElementById('symbol');
const status = document.getElementById('status');
const link = document.getElementById('link');
const downloadPng = document.getElementById('download-png');
const downloadSvg = document.getElementById('download-svg');
const FIELDS = ['text', 'shape', 'size', 'symbolSizeMin', 'symbolSizeMax', 'encodation', 'encodationSchemes',
  'eci', 'gs1', 'gs1Syntax', 'profile'];
// The fields whose value is the option's text as it is.
const TEXT_OPTIONS = ['shape', 'size', 'symbolSizeMin', 'symbolSizeMax', 'encodation', 'encodationSchemes',
  'gs1Syntax', 'profile'];
// The canvas shows each module at least this many screen pixels wide.
const SHOWN_MODULE = 8;

let current = null;
let pending = 0;

// The schemes' check boxes as one field whose value is the comma list of those ticked.
class SchemeBoxes {
  constructor(fieldset) {
    this.boxes = [...fieldset.querySelectorAll('input[type="checkbox"]')];
  }

  get value() {
    return this.boxes.filter((box) => box.checked).map((box) => box.value).join(',');
  }

  set value(list) {
    const ticked = new Set(list.split(','));
    this.boxes.forEach((box) => { box.checked = ticked.has(box.value); });
  }
}

const schemeBoxes = new SchemeBoxes(document.getElementById('encodationSchemes'));

function field(name) {
  return name === 'encodationSchemes' ? schemeBoxes : document.getElementById(name);
}

async function fillSizes() {
  const all = await sizes();
  for (const select of document.querySelectorAll('select[data-sizes]')) {
    for (const { rows, cols, shape } of all) {
      const option = document.createElement('option');
      option.value = `${rows}x${cols}`;
      option.textContent = `${rows} x ${cols}${shape === 'square' ? '' : shape === 'dmre' ? ' (DMRE)' : ' (rectangle)'}`;
      select.append(option);
    }
  }
}

function fillFromQuery(query) {
  for (const name of FIELDS) {
    if (!query.has(name)) {
      continue;
    }
    const value = query.get(name);
    if (name === 'gs1') {
      field(name).checked = value === '1' || value === 'true';
    } else {
      field(name).value = value;
    }
  }
}

function formQuery() {
  const query = new URLSearchParams();
  for (const name of FIELDS) {
    if (name === 'gs1') {
      if (field(name).checked) {
        query.set(name, '1');
      }
    } else if (field(name).value !== '') {
      query.set(name, field(name).value);
    }
  }
  return query;
}

function formOptions() {
  const options = { modulePx: 1 };
  for (const name of TEXT_OPTIONS) {
    if (field(name).value !== '') {
      options[name] = field(name).value;
    }
  }
  if (field('eci').value !== '') {
    options.eci = Number(field('eci').value);
  }
  options.gs1 = field('gs1').checked;
  return options;
}

function show(symbol) {
  canvas.width = symbol.width;
  canvas.height = symbol.height;
  canvas.getContext('2d').putImageData(new ImageData(symbol.toRGBA(), symbol.width, symbol.height), 0, 0);
  canvas.style.width = `${symbol.width * SHOWN_MODULE}px`;
  canvas.dataset.rows = symbol.rows;
  canvas.dataset.cols = symbol.cols;
  status.className = '';
  status.textContent = `${symbol.rows} x ${symbol.cols} modules`;
}

function showError(error) {
  status.className = 'error';
  status.textContent = `No symbol: ${error.message}`;
  delete canvas.dataset.rows;
  delete canvas.dataset.cols;
  canvas.dataset.error = error.codeName ?? 'TypeError';
}

// Encodes the form; a later edit wins over an encode still under way.
async function update() {
  const ticket = ++pending;
  const query = formQuery();
  link.href = `?${query}`;
  history.replaceState(null, '', `?${query}`);
  let symbol = null;
  let failure = null;
  try {
    symbol = await encode(field('text').value, formOptions());
  } catch (error) {
    failure = error;
  }
  if (ticket !== pending) {
    return;
  }
  current = symbol;
  downloadPng.disabled = downloadSvg.disabled = symbol === null;
  delete canvas.dataset.error;
  if (symbol) {
    show(symbol);
  } else {
    showError(failure);
  }
  canvas.dataset.query = query.toString();
}

function download(bytes, type, name) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const anchor = document.createElement('a');
  anchor.href = url;
  anchor.download = name;
  anchor.click();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// Downloads are drawn at 8 pixels a module, 300 a inch.
async function downloadFile(kind) {
  const symbol = await encode(field('text').value, { ...formOptions(), modulePx: 8 });
  if (kind === 'png') {
    download(symbol.toPNG(), 'image/png', 'datamatrix.png');
  } else {
    download(symbol.toSVG(), 'image/svg+xml', 'datamatrix.svg');
  }
}

await fillSizes();
fillFromQuery(new URLSearchParams(location.search));
form.addEventListener('input', update);
form.addEventListener('submit', (event) => event.preventDefault());
downloadPng.addEventListener('click', () => current && downloadFile('png'));
downloadSvg.addEventListener('click', () => current && downloadFile('svg'));
await update();
