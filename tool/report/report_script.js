// The report page: panels drawn on canvases from the page's data, a cursor snapped to the
// computed points with a readout, probe and step toggles, drag-zoom, the measures marked on the
// curves, tolerance bands and histograms. Nothing is fetched and nothing is stored.
(function () {
  'use strict';

  const data = JSON.parse(document.getElementById('data').textContent);
  const freqs = data.frequencies_Hz;
  const count = freqs.length;
  const logScale = data.scale === 'log';
  const root = document.documentElement;
  const multiRun = data.runs.length > 1;

  const PANEL_HEIGHT = 210;
  const MARGIN = {left: 72, right: 34, top: 10, bottom: 26};
  const DASHES = [[], [8, 4], [3, 3], [10, 3, 3, 3]];
  const NONE = '\u2014';

  // ---- Numbers as the readout shows them -----------------------------------------------------

  const PREFIXES = [[1e12, 'T'], [1e9, 'G'], [1e6, 'M'], [1e3, 'k'], [1, ''], [1e-3, 'm'],
                    [1e-6, '\u00b5'], [1e-9, 'n'], [1e-12, 'p'], [1e-15, 'f']];

  function has_value(v) { return v !== null && v !== undefined && Number.isFinite(v); }

  // A rounded zero reads without a sign.
  function unsigned_zero(text) { return /^-0(\.0*)?$/.test(text) ? text.slice(1) : text; }

  function prefix_of(size) {
    const k = PREFIXES.findIndex(p => size >= p[0]);
    return k < 0 ? PREFIXES.length - 1 : k;
  }

  // digits significant digits before an SI letter: "1.0000 kHz", "111.52 µs".
  function si(v, unit, digits) {
    if (!has_value(v)) return NONE;
    if (v === 0) return (0).toPrecision(digits) + ' ' + unit;
    let k = prefix_of(Math.abs(v));
    let text = (v / PREFIXES[k][0]).toPrecision(digits);
    // Rounding can carry 999.996 up to the next letter's 1000.0.
    if (Math.abs(Number(text)) >= 1000 && k > 0) {
      k -= 1;
      text = (v / PREFIXES[k][0]).toPrecision(digits);
    }
    return text + ' ' + PREFIXES[k][1] + unit;
  }

  function fixed(v, decimals, unit) {
    return has_value(v) ? unsigned_zero(v.toFixed(decimals)) + unit : NONE;
  }

  // An axis label: at most three decimals, with an SI letter where the unit takes one.
  function tick_text(v, unit, withPrefix) {
    const trim = x => unsigned_zero(String(Number(x.toFixed(3))));
    if (!withPrefix) return trim(v) + unit;
    if (v === 0) return '0 ' + unit;
    const k = prefix_of(Math.abs(v) * (1 + 1e-9));
    return trim(v / PREFIXES[k][0]) + ' ' + PREFIXES[k][1] + unit;
  }

  // ---- Series, panels and what is shown ------------------------------------------------------

  const series = [];
  data.runs.forEach((run, r) => {
    data.probes.forEach((probe, p) => {
      series.push({
        probe: probe.name, impedance: probe.kind === 'impedance', run: r, step: run.label,
        values: run.values[p] || {},
        // One colour a probe, or a step when there are steps; the later probes dashed, so that
        // a curve drawn over an equal one leaves the one beneath in sight.
        colour: multiRun ? r : p, dash: p % DASHES.length,
      });
    });
  });
  const hiddenProbes = new Set();
  const hiddenRuns = new Set();
  function shown(s) { return !hiddenProbes.has(s.probe) && !hiddenRuns.has(s.run); }

  const PANELS = [
    {id: 'level', title: 'Level', unit: ' dB', key: 'level_db', impedance: false, prefix: false,
     band: ['min_db', 'max_db', 'low_db', 'high_db'], least: 0.1},
    {id: 'phase', title: 'Phase', unit: '\u00b0', key: 'phase_deg', impedance: false, prefix: false,
     band: ['min_deg', 'max_deg', 'low_deg', 'high_deg'], least: 1, degrees: true},
    {id: 'delay', title: 'Group delay', unit: 's', key: 'delay_s', impedance: false, prefix: true},
    {id: 'impedance', title: 'Impedance', unit: '\u03a9', key: 'magnitude_ohm', impedance: true,
     prefix: true, logY: true},
    {id: 'impedance-phase', title: 'Impedance phase', unit: '\u00b0', key: 'phase_deg',
     impedance: true, prefix: false, least: 1, degrees: true},
  ];

  const full = full_range();
  const view = {x0: full[0], x1: full[1]};
  let cursor = null;  // the index of the computed point under the cursor
  let drag = null;

  function full_range() {
    let lo = freqs[0], hi = freqs[count - 1];
    if (hi > lo) return [lo, hi];
    // One frequency: an axis around it.
    if (logScale) return [lo / 2, lo * 2];
    return lo === 0 ? [-1, 1] : [lo - Math.abs(lo) / 2, lo + Math.abs(lo) / 2];
  }

  function css(name) { return getComputedStyle(root).getPropertyValue(name).trim(); }
  function colour(k) { return css('--c' + (k % 8)); }

  // ---- The frequency axis --------------------------------------------------------------------

  function xs(f) { return logScale ? Math.log10(f) : f; }
  function x_place(f, width) { return (xs(f) - xs(view.x0)) / (xs(view.x1) - xs(view.x0)) * width; }
  function x_value(px, width) {
    const t = xs(view.x0) + px / width * (xs(view.x1) - xs(view.x0));
    return logScale ? Math.pow(10, t) : t;
  }

  // The first index whose frequency is at or above f.
  function lower_bound(f) {
    let lo = 0, hi = count;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (freqs[mid] < f) lo = mid + 1; else hi = mid;
    }
    return lo;
  }

  // The first index whose frequency is above f.
  function upper_bound(f) {
    let lo = 0, hi = count;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (freqs[mid] <= f) lo = mid + 1; else hi = mid;
    }
    return lo;
  }

  function nearest_index(f) {
    const k = lower_bound(f);
    if (k <= 0) return 0;
    if (k >= count) return count - 1;
    return Math.abs(xs(freqs[k]) - xs(f)) < Math.abs(xs(f) - xs(freqs[k - 1])) ? k : k - 1;
  }

  // The indexes drawn: those in view and one beyond either side, so that curves reach the edges.
  function index_range() {
    return [Math.max(0, lower_bound(view.x0) - 1), Math.min(count - 1, lower_bound(view.x1))];
  }

  function nice_step(span, lines) {
    const raw = span / lines;
    const power = Math.pow(10, Math.floor(Math.log10(raw)));
    for (const m of [1, 2, 5, 10]) if (m * power >= raw) return m * power;
    return 10 * power;
  }

  function linear_ticks(lo, hi, lines, degrees) {
    let step = nice_step(hi - lo, lines);
    if (degrees && hi - lo > 30) {
      step = [15, 30, 45, 90, 180, 360, 720, 1440].find(s => s >= (hi - lo) / lines) || step;
    }
    const ticks = [];
    for (let v = Math.ceil(lo / step - 1e-9) * step; v <= hi + step * 1e-9; v += step) {
      ticks.push({value: Math.abs(v) < step * 1e-9 ? 0 : v, major: true, label: true});
    }
    return ticks;
  }

  function frequency_ticks() {
    if (!logScale || xs(view.x1) - xs(view.x0) < 1) {
      return linear_ticks(view.x0, view.x1, 6, false);
    }
    const ticks = [];
    const decades = xs(view.x1) - xs(view.x0);
    for (let d = Math.floor(xs(view.x0)); d <= Math.ceil(xs(view.x1)); ++d) {
      for (let m = 1; m < 10; ++m) {
        const f = m * Math.pow(10, d);
        if (f < view.x0 * (1 - 1e-9) || f > view.x1 * (1 + 1e-9)) continue;
        const label = m === 1 || (decades <= 3 && (m === 2 || m === 5));
        ticks.push({value: f, major: m === 1, label});
      }
    }
    return ticks;
  }

  function log_ticks(lo, hi) {
    const ticks = [];
    for (let d = Math.floor(Math.log10(lo)); d <= Math.ceil(Math.log10(hi)); ++d) {
      for (const m of [1, 2, 5]) {
        const v = m * Math.pow(10, d);
        if (v < lo * (1 - 1e-9) || v > hi * (1 + 1e-9)) continue;
        ticks.push({value: v, major: m === 1, label: true});
      }
    }
    return ticks;
  }

  // ---- Building the page ---------------------------------------------------------------------

  const plots = document.getElementById('plots');
  const readout = document.getElementById('readout');
  const panels = [];

  function panel_series(form) {
    return series.filter(s => s.impedance === form.impedance && Array.isArray(s.values[form.key]));
  }

  function make(tag, className, parent) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (parent) parent.appendChild(e);
    return e;
  }

  function build_panels() {
    const groups = {};
    for (const form of PANELS) {
      const own = panel_series(form);
      if (own.length === 0) continue;
      const groupName = form.impedance ? 'impedance' : 'response';
      if (!groups[groupName]) {
        const g = make('section', 'group panels', plots);
        g.setAttribute('aria-label', form.impedance ? 'Impedance' : 'Frequency response');
        groups[groupName] = g;
      }
      const box = make('figure', 'panel', groups[groupName]);
      const caption = make('figcaption', '', box);
      caption.textContent = form.title;
      const frame = make('div', 'frame', box);
      const canvas = make('canvas', '', frame);
      canvas.setAttribute('aria-hidden', 'true');
      const area = make('div', 'area', frame);
      area.id = form.id;
      area.tabIndex = 0;
      area.setAttribute('role', 'slider');
      area.setAttribute('aria-label', form.title + ' against frequency: cursor');
      area.setAttribute('aria-valuemin', '0');
      area.setAttribute('aria-valuemax', String(count - 1));
      area.dataset.scale = logScale ? 'log' : 'lin';
      const line = make('div', 'cursor', area);
      line.hidden = true;
      const selection = make('div', 'selection', area);
      selection.hidden = true;
      const panel = {form, series: own, frame, canvas, area, line, selection, dots: [], markers: [],
                     y: null, width: 1, height: 1};
      for (const s of own) {
        const dot = make('div', 'dot', area);
        dot.hidden = true;
        panel.dots.push({series: s, element: dot});
      }
      attach_events(panel);
      panels.push(panel);
    }
  }

  function legend_entry(parent, text, swatchColour, dash, onToggle) {
    const b = make('button', '', parent);
    b.type = 'button';
    b.setAttribute('aria-pressed', 'true');
    const swatch = make('span', 'swatch', b);
    swatch.dataset.colour = String(swatchColour);
    swatch.dataset.dash = String(dash);
    b.appendChild(document.createTextNode(text));
    b.addEventListener('click', () => {
      const pressed = b.getAttribute('aria-pressed') !== 'true';
      b.setAttribute('aria-pressed', pressed ? 'true' : 'false');
      onToggle(pressed);
      redraw();
    });
    return b;
  }

  function build_legend() {
    const legend = document.getElementById('legend');
    data.probes.forEach((probe, p) => {
      const toggle = on => (on ? hiddenProbes.delete(probe.name) : hiddenProbes.add(probe.name));
      const b = legend_entry(legend, probe.name, multiRun ? -1 : p, p % DASHES.length, toggle);
      b.dataset.probe = probe.name;
    });
    if (!multiRun) return;
    data.runs.forEach((run, r) => {
      const toggle = on => (on ? hiddenRuns.delete(r) : hiddenRuns.add(r));
      const b = legend_entry(legend, run.label, r, 0, toggle);
      b.dataset.step = run.label;
    });
  }

  function paint_swatches() {
    for (const s of document.querySelectorAll('#legend .swatch')) {
      const k = Number(s.dataset.colour);
      s.style.borderTopColor = k < 0 ? css('--text') : colour(k);
      s.style.borderTopStyle = s.dataset.dash === '0' ? 'solid' : 'dashed';
    }
  }

  // ---- Drawing -------------------------------------------------------------------------------

  function value_range(panel, lo, hi) {
    const form = panel.form;
    let min = Infinity, max = -Infinity;
    const take = v => {
      if (!has_value(v) || (form.logY && v <= 0)) return;
      if (v < min) min = v;
      if (v > max) max = v;
    };
    for (const s of panel.series) {
      if (!shown(s)) continue;
      const values = s.values[form.key];
      for (let i = lo; i <= hi; ++i) if (!logScale || freqs[i] > 0) take(values[i]);
    }
    for (const band of bands_of(panel)) {
      for (const key of form.band) for (let i = lo; i <= hi; ++i) take(band[key][i]);
    }
    return [min, max];
  }

  function bands_of(panel) {
    if (!panel.form.band || hiddenRuns.has(0)) return [];
    const key = panel.form.band[0];
    return data.bands.filter(b => !hiddenProbes.has(b.probe) && b[key] && b[key].length === count &&
                                  panel.series.some(s => s.probe === b.probe));
  }

  function y_axis(panel, lo, hi) {
    const form = panel.form;
    let [min, max] = value_range(panel, lo, hi);
    const empty = !(min <= max);
    if (empty) [min, max] = form.logY ? [1, 10] : [0, 1];
    let log = form.logY && max / min > 10;
    if (log) {
      min = Math.pow(10, Math.floor(Math.log10(min) * 4) / 4);
      max = Math.pow(10, Math.ceil(Math.log10(max) * 4) / 4);
    } else {
      const largest = Math.max(Math.abs(min), Math.abs(max));
      const least = Math.max(form.least || 0, 1e-3 * largest, 1e-300);
      if (max - min < least) {
        const middle = (min + max) / 2;
        min = middle - least / 2;
        max = middle + least / 2;
      }
      const pad = (max - min) * 0.06;
      min -= pad;
      max += pad;
    }
    const ticks = log ? log_ticks(min, max) : linear_ticks(min, max, 5, form.degrees);
    return {min, max, log, ticks, empty};
  }

  function y_place(y, v, height) {
    const t = y.log ? (Math.log10(v) - Math.log10(y.min)) / (Math.log10(y.max) - Math.log10(y.min))
                    : (v - y.min) / (y.max - y.min);
    return height - t * height;
  }

  function drawable(panel, v, i) {
    return has_value(v) && (!logScale || freqs[i] > 0) && (!panel.y.log || v > 0);
  }

  function draw_panel(panel) {
    const {canvas, form} = panel;
    const ratio = window.devicePixelRatio || 1;
    const cssWidth = Math.max(200, panel.frame.clientWidth);
    const w = cssWidth - MARGIN.left - MARGIN.right;
    const h = PANEL_HEIGHT - MARGIN.top - MARGIN.bottom;
    panel.width = w;
    panel.height = h;
    canvas.width = Math.round(cssWidth * ratio);
    canvas.height = Math.round(PANEL_HEIGHT * ratio);
    canvas.style.height = PANEL_HEIGHT + 'px';
    Object.assign(panel.area.style, {left: MARGIN.left + 'px', top: MARGIN.top + 'px',
                                     width: w + 'px', height: h + 'px'});
    const ctx = canvas.getContext('2d');
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    ctx.clearRect(0, 0, cssWidth, PANEL_HEIGHT);
    const [lo, hi] = index_range();
    const y = y_axis(panel, lo, hi);
    panel.y = y;
    const font = getComputedStyle(panel.frame).fontFamily;
    ctx.font = '11px ' + font;
    ctx.lineWidth = 1;

    // The grid and its labels.
    const X = f => MARGIN.left + x_place(f, w);
    const Y = v => MARGIN.top + y_place(y, v, h);
    ctx.textAlign = 'center';
    ctx.textBaseline = 'top';
    for (const t of frequency_ticks()) {
      const x = Math.round(X(t.value)) + 0.5;
      ctx.strokeStyle = css(t.major ? '--grid' : '--minor');
      ctx.beginPath();
      ctx.moveTo(x, MARGIN.top);
      ctx.lineTo(x, MARGIN.top + h);
      ctx.stroke();
      if (t.label) {
        ctx.fillStyle = css('--text');
        ctx.fillText(tick_text(t.value, 'Hz', true), x, MARGIN.top + h + 5);
      }
    }
    ctx.textAlign = 'right';
    ctx.textBaseline = 'middle';
    for (const t of y.ticks) {
      const yy = Math.round(Y(t.value)) + 0.5;
      ctx.strokeStyle = css('--grid');
      ctx.beginPath();
      ctx.moveTo(MARGIN.left, yy);
      ctx.lineTo(MARGIN.left + w, yy);
      ctx.stroke();
      ctx.fillStyle = css('--text');
      ctx.fillText(tick_text(t.value, form.unit, form.prefix), MARGIN.left - 6, yy);
    }
    ctx.strokeStyle = css('--axis');
    ctx.strokeRect(MARGIN.left + 0.5, MARGIN.top + 0.5, w, h);
    if (y.empty) {
      ctx.textAlign = 'center';
      ctx.fillStyle = css('--text');
      ctx.fillText('No values in this range', MARGIN.left + w / 2, MARGIN.top + h / 2);
    }

    ctx.save();
    ctx.beginPath();
    ctx.rect(MARGIN.left, MARGIN.top, w, h);
    ctx.clip();
    for (const band of bands_of(panel)) {
      const k = series.find(s => s.probe === band.probe).colour;
      const [minKey, maxKey, lowKey, highKey] = form.band;
      fill_band(ctx, panel, band[minKey], band[maxKey], colour(k), 0.14, lo, hi, X, Y);
      fill_band(ctx, panel, band[lowKey], band[highKey], colour(k), 0.26, lo, hi, X, Y);
    }
    ctx.lineWidth = 1.6;
    ctx.lineJoin = 'round';
    for (const s of panel.series) {
      if (!shown(s)) continue;
      const values = s.values[form.key];
      ctx.strokeStyle = colour(s.colour);
      ctx.fillStyle = colour(s.colour);
      ctx.setLineDash(DASHES[s.dash]);
      ctx.beginPath();
      let stretch = 0, last = null;
      const close = () => { if (stretch === 1) ctx.rect(last[0] - 1.5, last[1] - 1.5, 3, 3); };
      for (let i = lo; i <= hi; ++i) {
        const v = values[i];
        if (!drawable(panel, v, i)) {
          close();
          stretch = 0;
          continue;
        }
        const point = [X(freqs[i]), Y(v)];
        if (stretch === 0) ctx.moveTo(point[0], point[1]); else ctx.lineTo(point[0], point[1]);
        stretch += 1;
        last = point;
      }
      close();
      ctx.stroke();
      if (multiRun && form.id === 'level' && last) {
        ctx.setLineDash([]);
        ctx.textAlign = 'right';
        ctx.textBaseline = 'bottom';
        ctx.fillText(s.step, Math.min(last[0], MARGIN.left + w) - 4, last[1] - 3);
      }
    }
    ctx.restore();
  }

  function fill_band(ctx, panel, low, high, fill, alpha, lo, hi, X, Y) {
    ctx.fillStyle = fill;
    ctx.globalAlpha = alpha;
    let start = -1;
    const flush = end => {
      if (start < 0) return;
      ctx.beginPath();
      for (let i = start; i < end; ++i) ctx.lineTo(X(freqs[i]), Y(high[i]));
      for (let i = end - 1; i >= start; --i) ctx.lineTo(X(freqs[i]), Y(low[i]));
      ctx.closePath();
      ctx.fill();
      start = -1;
    };
    for (let i = lo; i <= hi; ++i) {
      const ok = drawable(panel, low[i], i) && drawable(panel, high[i], i);
      if (ok && start < 0) start = i;
      if (!ok) flush(i);
    }
    flush(hi + 1);
    ctx.globalAlpha = 1;
  }

  // ---- Markers -------------------------------------------------------------------------------

  function marker_panel(m) {
    const probe = data.probes.find(p => p.name === m.probe);
    if (!probe) return null;
    const impedance = probe.kind === 'impedance';
    let id = impedance ? 'impedance' : 'level';
    if (m.unit === 's') id = 'delay';
    if (m.unit === 'deg') id = impedance ? 'impedance-phase' : 'phase';
    return panels.find(p => p.form.id === id) || null;
  }

  function build_markers() {
    for (const m of data.measures) {
      if (!has_value(m.frequency_Hz)) continue;
      const panel = marker_panel(m);
      if (!panel) continue;
      const run = Math.max(0, data.runs.findIndex(r => r.label === (m.step || '')));
      const s = panel.series.find(x => x.probe === m.probe && x.run === run);
      if (!s) continue;
      const e = make('div', 'marker', panel.area);
      e.dataset.measure = m.measure;
      e.dataset.frequency = String(m.frequency_Hz);
      const at = m.unit === 'Hz' ? '' : ' at ' + si(m.frequency_Hz, 'Hz', 6);
      const step = m.step ? ' (' + m.step + ')' : '';
      e.title = m.measure + step + ' ' + m.probe + ': ' + measure_text(m) + at;
      panel.markers.push({element: e, measure: m, series: s});
    }
  }

  // The value of a curve between its computed points, for placing a marker on it.
  function curve_at(values, f) {
    const k = lower_bound(f);
    if (k < count && freqs[k] === f) return values[k];
    if (k <= 0 || k >= count) return null;
    const a = values[k - 1], b = values[k];
    if (!has_value(a) || !has_value(b)) return null;
    const t = (xs(f) - xs(freqs[k - 1])) / (xs(freqs[k]) - xs(freqs[k - 1]));
    return a + (b - a) * t;
  }

  function place_markers(panel) {
    for (const {element, measure, series: s} of panel.markers) {
      const f = measure.frequency_Hz;
      const inView = f >= view.x0 && f <= view.x1 && shown(s) && (!logScale || f > 0);
      element.hidden = !inView;
      if (!inView) continue;
      const v = curve_at(s.values[panel.form.key], f);
      element.style.left = x_place(f, panel.width) + 'px';
      const y = drawable(panel, v, 0) ? y_place(panel.y, v, panel.height) : panel.height / 2;
      element.style.top = y + 'px';
      element.style.borderColor = colour(s.colour);
    }
  }

  // ---- Cursor and readout --------------------------------------------------------------------

  function probe_text(s) {
    const v = s.values;
    const parts = [];
    const at = key => (Array.isArray(v[key]) ? v[key][cursor] : undefined);
    if (s.impedance) {
      if (v.magnitude_ohm) parts.push(si(at('magnitude_ohm'), '\u03a9', 5));
    } else if (v.level_db) {
      parts.push(fixed(at('level_db'), 2, ' dB'));
    }
    if (v.phase_deg) parts.push(fixed(at('phase_deg'), 1, '\u00b0'));
    if (v.delay_s) parts.push(si(at('delay_s'), 's', 5));
    return s.probe + (multiRun ? ' (' + s.step + ')' : '') + ': ' + parts.join(', ');
  }

  function update_readout() {
    readout.textContent = '';
    if (cursor === null) {
      make('span', 'hint', readout).textContent =
          'Move the pointer over a plot, or focus one and use the arrow keys.';
      return;
    }
    make('span', 'frequency', readout).textContent = si(freqs[cursor], 'Hz', 5);
    for (const s of series) {
      if (!shown(s)) continue;
      make('span', 'probe', readout).textContent = probe_text(s);
    }
  }

  function place_cursor(panel) {
    const visible = cursor !== null && freqs[cursor] >= view.x0 && freqs[cursor] <= view.x1;
    panel.line.hidden = !visible;
    for (const d of panel.dots) d.element.hidden = true;
    if (cursor !== null) {
      panel.area.setAttribute('aria-valuenow', String(cursor));
      panel.area.setAttribute('aria-valuetext', readout.textContent);
    }
    if (!visible) return;
    const x = x_place(freqs[cursor], panel.width);
    panel.line.style.left = x + 'px';
    for (const d of panel.dots) {
      const v = d.series.values[panel.form.key][cursor];
      if (!shown(d.series) || !drawable(panel, v, cursor)) continue;
      d.element.hidden = false;
      d.element.style.left = x + 'px';
      d.element.style.top = y_place(panel.y, v, panel.height) + 'px';
      d.element.style.backgroundColor = colour(d.series.colour);
    }
  }

  function set_cursor(index) {
    cursor = Math.max(0, Math.min(count - 1, index));
    update_readout();
    for (const p of panels) place_cursor(p);
  }

  // ---- Zoom and events -----------------------------------------------------------------------

  function set_view(x0, x1) {
    x0 = Math.max(full[0], x0);
    x1 = Math.min(full[1], x1);
    if (!(x1 > x0)) return;
    view.x0 = x0;
    view.x1 = x1;
    redraw();
  }

  function zoom(factor) {
    const centre = cursor !== null ? xs(freqs[cursor]) : (xs(view.x0) + xs(view.x1)) / 2;
    const half = (xs(view.x1) - xs(view.x0)) / 2 * factor;
    const back = t => (logScale ? Math.pow(10, t) : t);
    set_view(back(centre - half), back(centre + half));
  }

  function pointer_x(panel, event) {
    const box = panel.area.getBoundingClientRect();
    return Math.max(0, Math.min(box.width, event.clientX - box.left));
  }

  function attach_events(panel) {
    const area = panel.area;
    area.addEventListener('pointermove', e => {
      const x = pointer_x(panel, e);
      set_cursor(nearest_index(x_value(x, panel.width)));
      if (drag && drag.panel === panel) {
        const a = Math.min(drag.x, x), b = Math.max(drag.x, x);
        Object.assign(panel.selection.style, {left: a + 'px', width: (b - a) + 'px'});
        panel.selection.hidden = b - a < 2;
      }
    });
    area.addEventListener('pointerdown', e => {
      if (e.button !== 0) return;
      drag = {panel, x: pointer_x(panel, e)};
      area.setPointerCapture(e.pointerId);
    });
    area.addEventListener('pointerup', e => {
      if (!drag || drag.panel !== panel) return;
      const x = pointer_x(panel, e);
      const a = Math.min(drag.x, x), b = Math.max(drag.x, x);
      drag = null;
      panel.selection.hidden = true;
      if (b - a > 4) set_view(x_value(a, panel.width), x_value(b, panel.width));
    });
    area.addEventListener('pointercancel', () => {
      drag = null;
      panel.selection.hidden = true;
    });
    area.addEventListener('dblclick', () => set_view(full[0], full[1]));
    area.addEventListener('focus', () => {
      if (cursor === null) {
        const [lo, hi] = index_range();
        set_cursor((lo + hi) >> 1);
      }
    });
    area.addEventListener('keydown', e => {
      const step = e.shiftKey ? 10 : 1;
      const at = cursor === null ? 0 : cursor;
      const actions = {
        ArrowLeft: () => set_cursor(at - step), ArrowRight: () => set_cursor(at + step),
        ArrowDown: () => set_cursor(at - step), ArrowUp: () => set_cursor(at + step),
        Home: () => set_cursor(lower_bound(view.x0)),
        End: () => set_cursor(upper_bound(view.x1) - 1),
        '+': () => zoom(0.5), '=': () => zoom(0.5), '-': () => zoom(2),
        Escape: () => set_view(full[0], full[1]), '0': () => set_view(full[0], full[1]),
      };
      const action = actions[e.key];
      if (!action) return;
      e.preventDefault();
      action();
      // Keep the cursor in view when it is moved past an edge of a zoomed range.
      if (cursor !== null && (freqs[cursor] < view.x0 || freqs[cursor] > view.x1)) {
        const span = xs(view.x1) - xs(view.x0);
        const c = xs(freqs[cursor]);
        const back = t => (logScale ? Math.pow(10, t) : t);
        const start = freqs[cursor] < view.x0 ? c : c - span;
        set_view(back(start), back(start + span));
      }
    });
  }

  // ---- Measures and histograms ---------------------------------------------------------------

  function measure_text(m) {
    const v = m.value;
    if (m.unit === 'Hz' || m.unit === 's') return si(v, m.unit, 6);
    if (m.unit === 'ohm') return si(v, '\u03a9', 6);
    if (m.unit === 'dB') return fixed(v, 3, ' dB');
    if (m.unit === 'deg') return fixed(v, 2, '\u00b0');
    return has_value(v) ? Number(v.toPrecision(6)).toString() + (m.unit ? ' ' + m.unit : '') : NONE;
  }

  function build_measures() {
    const statistics = data.statistics || [];
    if (data.measures.length === 0 && data.histograms.length === 0 && statistics.length === 0) {
      return;
    }
    document.getElementById('measures-group').hidden = false;
    const table = document.getElementById('measures');
    if (data.measures.length === 0) {
      table.hidden = true;
    } else {
      const steps = data.measures.some(m => m.step);
      const head = make('tr', '', make('thead', '', table));
      for (const name of ['Measure', 'Probe'].concat(steps ? ['Step'] : [], ['Value', 'At'])) {
        make('th', '', head).textContent = name;
      }
      const body = make('tbody', '', table);
      for (const m of data.measures) {
        const row = make('tr', '', body);
        const at = m.unit === 'Hz' || !has_value(m.frequency_Hz) ? '' : si(m.frequency_Hz, 'Hz', 6);
        const cells = [m.measure, m.probe].concat(steps ? [m.step] : [], [measure_text(m), at]);
        cells.forEach((text, k) => {
          const cell = make('td', k >= cells.length - 2 ? 'number' : '', row);
          cell.textContent = text;
        });
        const full = has_value(m.value) ? String(m.value) : 'no value in the sweep';
        row.cells[cells.length - 2].title = full;
      }
    }
    build_statistics(statistics);
    const holder = document.getElementById('histograms');
    for (const h of data.histograms) {
      const box = make('figure', 'histogram', holder);
      box.dataset.measure = h.measure;
      const caption = make('figcaption', '', box);
      const runs = h.counts.reduce((a, b) => a + b, 0);
      caption.textContent = h.measure + ' ' + h.probe + ' over ' + runs + ' runs';
      const canvas = make('canvas', '', box);
      canvas.setAttribute('role', 'img');
      const [from, to] = histogram_range(h);
      const range = ', from ' + value_text(h, from) + ' to ' + value_text(h, to);
      canvas.setAttribute('aria-label', caption.textContent + range + ', nominal ' +
                          value_text(h, h.nominal));
      h.canvas = canvas;
      const lines = [[[h.nominal], 'nominal dashed'], [[h.limit_low, h.limit_high], 'limits solid'],
                     [[h.corner_low, h.corner_high], 'worst-case corners dotted']];
      const told = lines.filter(([v]) => v.some(has_value)).map(([, text]) => text);
      if (told.length > 0) make('p', 'lines', box).textContent = 'Lines: ' + told.join(', ');
    }
  }

  // A tolerance study's figures per measure row, each read out as the measures table does.
  function build_statistics(rows) {
    if (rows.length === 0) return;
    const table = document.getElementById('statistics');
    table.hidden = false;
    make('caption', '', table).textContent = 'Statistics over the random runs';
    const columns = [['nominal', 'Nominal'], ['mean', 'Mean'], ['std', 'Std'], ['min', 'Min'],
                     ['max', 'Max'], ['p0.135', '0.135 %'], ['p50', '50 %'],
                     ['p99.865', '99.865 %']];
    const yields = rows.some(r => has_value(r.yield));
    const corners = rows.some(r => has_value(r.wc_low) || has_value(r.wc_high));
    if (corners) columns.push(['wc_low', 'Worst low'], ['wc_high', 'Worst high']);
    const head = make('tr', '', make('thead', '', table));
    const names = ['Measure', 'Probe'].concat(columns.map(c => c[1]), yields ? ['Yield'] : []);
    for (const name of names) make('th', '', head).textContent = name;
    const body = make('tbody', '', table);
    for (const r of rows) {
      const row = make('tr', '', body);
      row.dataset.measure = r.measure;
      row.dataset.probe = r.probe;
      make('td', '', row).textContent = r.measure;
      make('td', '', row).textContent = r.probe;
      for (const [key] of columns) {
        const cell = make('td', 'number', row);
        cell.textContent = measure_text({value: r[key], unit: r.unit});
        cell.title = has_value(r[key]) ? String(r[key]) : '';
        cell.dataset.column = key;
      }
      if (yields) {
        const cell = make('td', 'number', row);
        cell.textContent = has_value(r.yield) ? (100 * r.yield).toFixed(1) + ' %' : NONE;
        cell.dataset.column = 'yield';
      }
    }
  }

  function value_text(h, v) {
    if (h.unit === 'Hz' || h.unit === 's') return si(v, h.unit, 4);
    return tick_text(v, h.unit ? ' ' + h.unit : '', false);
  }

  function histogram_range(h) {
    const marks = [h.low, h.high, h.nominal, h.limit_low, h.limit_high, h.corner_low,
                   h.corner_high].filter(has_value);
    return [Math.min(...marks), Math.max(...marks)];
  }

  function draw_histogram(h) {
    const canvas = h.canvas;
    const ratio = window.devicePixelRatio || 1;
    const width = 340, height = 170, left = 10, right = 10, top = 8, bottom = 34;
    canvas.width = width * ratio;
    canvas.height = height * ratio;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    const ctx = canvas.getContext('2d');
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    ctx.clearRect(0, 0, width, height);
    const w = width - left - right, hh = height - top - bottom;
    const most = Math.max(1, ...h.counts);
    // The axis spans the bins and every value marked, so that a limit or a corner beyond the
    // runs still shows.
    const [from, to] = histogram_range(h);
    const span = to - from || 1;
    const X = v => left + (v - from) / span * w;
    ctx.fillStyle = colour(0);
    const bin = (h.high - h.low) / h.counts.length;
    h.counts.forEach((c, k) => {
      const bar = c / most * hh;
      const x0 = X(h.low + k * bin), x1 = X(h.low + (k + 1) * bin);
      ctx.fillRect(x0 + 0.5, top + hh - bar, Math.max(1, x1 - x0 - 1), bar);
    });
    ctx.strokeStyle = css('--axis');
    ctx.strokeRect(left + 0.5, top + 0.5, w, hh);
    ctx.font = '11px ' + getComputedStyle(canvas).fontFamily;
    ctx.textBaseline = 'top';
    const lines = [[h.nominal, css('--text'), [4, 3]], [h.limit_low, colour(1), []],
                   [h.limit_high, colour(1), []], [h.corner_low, colour(2), [2, 2]],
                   [h.corner_high, colour(2), [2, 2]]];
    for (const [v, c, dash] of lines) {
      if (!has_value(v)) continue;
      ctx.strokeStyle = c;
      ctx.setLineDash(dash);
      ctx.beginPath();
      ctx.moveTo(X(v), top);
      ctx.lineTo(X(v), top + hh);
      ctx.stroke();
    }
    ctx.setLineDash([]);
    ctx.fillStyle = css('--text');
    ctx.textAlign = 'left';
    ctx.fillText(value_text(h, from), left, top + hh + 5);
    ctx.textAlign = 'right';
    ctx.fillText(value_text(h, to), left + w, top + hh + 5);
    ctx.textAlign = 'center';
    if (has_value(h.nominal)) {
      ctx.fillText('nominal ' + value_text(h, h.nominal), left + w / 2, top + hh + 19);
    }
  }

  // ---- Everything together -------------------------------------------------------------------

  function redraw() {
    const level = document.getElementById('level');
    for (const p of panels) {
      draw_panel(p);
      place_markers(p);
      place_cursor(p);
      p.area.dataset.xmin = String(view.x0);
      p.area.dataset.xmax = String(view.x1);
      p.area.dataset.ymin = String(p.y.min);
      p.area.dataset.ymax = String(p.y.max);
      p.area.dataset.yscale = p.y.log ? 'log' : 'lin';
    }
    if (level) level.dataset.scale = logScale ? 'log' : 'lin';
    if (cursor !== null) update_readout();
    paint_swatches();
  }

  function redraw_all() {
    redraw();
    for (const h of data.histograms) draw_histogram(h);
  }

  build_panels();
  build_legend();
  build_markers();
  build_measures();
  update_readout();
  redraw_all();
  root.dataset.drawn = String(performance.now());
  requestAnimationFrame(() => setTimeout(() => {
    root.dataset.painted = String(performance.now());
  }, 0));

  let pending = false;
  window.addEventListener('resize', () => {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      redraw_all();
    });
  });
  matchMedia('(prefers-color-scheme: dark)').addEventListener('change', redraw_all);
  // Paper is light whatever the screen's scheme.
  window.addEventListener('beforeprint', () => {
    root.classList.add('printing');
    redraw_all();
  });
  window.addEventListener('afterprint', () => {
    root.classList.remove('printing');
    redraw_all();
  });
})();
