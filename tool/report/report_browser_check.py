"""Drives report pages in headless Chromium through chromedriver and checks what a reader sees.

Usage: report_browser_check.py ARTEFACTS PLOT.html PLOT.csv STUDY.html STEPS.html EDGES.html
                               LARGE.html AC.html AC.csv AC_MEASURES.csv LARGE_AC.html
                               AC_STEPS.html AC_STEPS.csv AC_STEPS_MEASURES.csv
                               AC_TOLERANCE.html AC_ENVELOPE.csv AC_STATISTICS.csv

PLOT is cirqtool plot's page of a saved solution and PLOT.csv cirqtool csv of the same file;
STUDY holds two voltage probes, an impedance, measures, a band and a histogram; STEPS one probe
in two steps; EDGES figures at the edges of their rounding; LARGE 5 probes of 10,000 points.
AC is cirqtool ac's page of a run with measures, AC.csv the sweep and AC_MEASURES.csv the
measures of the same run; LARGE_AC the page of a cirqtool ac run of 5 probes at 10,000 points.
AC_STEPS is the page of cirqtool ac --step with the same run's CSV and measures; AC_TOLERANCE
the page of a tolerance study of v(2) with its --envelope and standard output's statistics.
Prints one line per figure measured; exit status 0 when every check holds, 1 with the failures
listed, 77 (with the reason) when it cannot run.
"""
import base64
import csv
from decimal import ROUND_HALF_UP, Decimal
import json
import math
import os
import re
import sys
import tempfile

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError as e:
    print('selenium cannot be imported (Debian package python3-selenium):', e)
    sys.exit(77)

PREFIXES = [(1e12, 'T'), (1e9, 'G'), (1e6, 'M'), (1e3, 'k'), (1, ''), (1e-3, 'm'), (1e-6, '\u00b5'),
            (1e-9, 'n'), (1e-12, 'p'), (1e-15, 'f')]
NONE = '\u2014'
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
    return ok


# ---- The readout's figures, written independently of the page's script --------------------

def precision(x, digits):
    """x to digits significant digits in fixed notation, zeros kept, a half away from zero
    (JavaScript's toPrecision), from the exact value of the double."""
    if x == 0:
        return '0.' + '0' * (digits - 1)
    d = Decimal(x)
    e = d.adjusted()
    r = d.quantize(Decimal(1).scaleb(e - digits + 1), rounding=ROUND_HALF_UP)
    if r.adjusted() > e:
        r = d.quantize(Decimal(1).scaleb(e - digits + 2), rounding=ROUND_HALF_UP)
    return format(r, 'f')


def si(v, unit, digits=5):
    if v is None or not math.isfinite(v):
        return NONE
    if v == 0:
        return precision(0, digits) + ' ' + unit
    k = next((i for i, p in enumerate(PREFIXES) if abs(v) >= p[0]), len(PREFIXES) - 1)
    text = precision(v / PREFIXES[k][0], digits)
    if abs(float(text)) >= 1000 and k > 0:
        k -= 1
        text = precision(v / PREFIXES[k][0], digits)
    return text + ' ' + PREFIXES[k][1] + unit


def fixed(v, decimals, unit):
    if v is None or not math.isfinite(v):
        return NONE
    # A half away from zero, as JavaScript's toFixed rounds the exact value.
    text = format(Decimal(v).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP), 'f')
    if re.fullmatch(r'-0(\.0*)?', text):
        text = text[1:]
    return text + unit


def voltage_text(level, phase, delay):
    return ', '.join([fixed(level, 2, ' dB'), fixed(phase, 1, '\u00b0'), si(delay, 's')])


def number(field):
    return float(field) if field != '' else None


# ---- The browser ---------------------------------------------------------------------------

def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for argument in ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                     '--disable-background-networking', '--disable-component-update',
                     '--disable-sync', '--hide-scrollbars', '--force-device-scale-factor=1',
                     '--window-size=1200,1500',
                     '--user-data-dir=' + profile]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL', 'performance': 'ALL'})
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


def open_page(driver, path):
    url = 'file://' + path
    # What the browser asked for before (its own start page) is not the page's.
    driver.get_log('performance')
    driver.get_log('browser')
    driver.get(url)
    driver.execute_script('return document.readyState')
    for entry in driver.get_log('browser'):
        check(entry['level'] != 'SEVERE',
              '%s: console error: %s' % (os.path.basename(path), entry['message']))
    for entry in driver.get_log('performance'):
        message = json.loads(entry['message'])['message']
        if message['method'] != 'Network.requestWillBeSent':
            continue
        requested = message['params']['request']['url']
        # Nothing leaves the machine, and the page asks for nothing but itself.
        outside = re.match(r'(https?|wss?|ftp):', requested) is not None
        own = message['params'].get('documentURL') == url
        check(not outside and (not own or requested == url or requested.startswith('data:')),
              '%s: request for %s' % (os.path.basename(path), requested))


AXIS = '''const e = document.getElementById(arguments[0]); const r = e.getBoundingClientRect();
return {left: r.left, top: r.top, width: r.width, height: r.height, xmin: Number(e.dataset.xmin),
        xmax: Number(e.dataset.xmax), scale: e.dataset.scale, ymin: Number(e.dataset.ymin),
        ymax: Number(e.dataset.ymax), yscale: e.dataset.yscale};'''


def axis(driver, panel='level'):
    return driver.execute_script(AXIS, panel)


def x_offset(a, f):
    """Where frequency f lies across the panel, in pixels from its left edge."""
    if a['scale'] == 'log':
        low, high = math.log10(a['xmin']), math.log10(a['xmax'])
        return (math.log10(f) - low) / (high - low) * a['width']
    return (f - a['xmin']) / (a['xmax'] - a['xmin']) * a['width']


def y_offset(a, v):
    if a['yscale'] == 'log':
        low, high = math.log10(a['ymin']), math.log10(a['ymax'])
        t = (math.log10(v) - low) / (high - low)
    else:
        t = (v - a['ymin']) / (a['ymax'] - a['ymin'])
    return a['height'] - t * a['height']


def move_to(driver, panel, dx, dy=None):
    """The real pointer to dx (and dy) pixels from the panel's left (and top) edge."""
    a = axis(driver, panel)
    element = driver.find_element(By.ID, panel)
    dy = a['height'] / 2 if dy is None else dy
    ActionChains(driver, duration=0).move_to_element_with_offset(
        element, int(round(dx - a['width'] / 2)), int(round(dy - a['height'] / 2))).perform()


def readout(driver):
    return [s.text for s in driver.find_elements(By.CSS_SELECTOR, '#readout > span')]


def page_data(driver):
    return driver.execute_script("return JSON.parse(document.getElementById('data').textContent);")


PIXEL = '''const [panel, x, y] = arguments; const area = document.getElementById(panel);
const canvas = area.parentElement.querySelector('canvas');
const k = canvas.width / canvas.clientWidth;
const p = canvas.getContext('2d').getImageData(Math.round((area.offsetLeft + x) * k),
                                               Math.round((area.offsetTop + y) * k), 1, 1).data;
return Array.from(p);'''

COLOUR_COUNT = '''const [panel, name] = arguments; const area = document.getElementById(panel);
const canvas = area.parentElement.querySelector('canvas');
const hex = getComputedStyle(document.documentElement).getPropertyValue(name).trim();
const want = [1, 3, 5].map(i => parseInt(hex.slice(i, i + 2), 16));
const d = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
let n = 0;
for (let i = 0; i < d.length; i += 4) {
  const off = [0, 1, 2].reduce((sum, c) => sum + Math.abs(d[i + c] - want[c]), 0);
  if (d[i + 3] > 200 && off < 40) n++;
}
return n;'''


# ---- The checks ----------------------------------------------------------------------------

def check_plot_page(driver, page, table, artefacts):
    open_page(driver, page)
    rows = list(csv.DictReader(open(table, newline='')))
    data = page_data(driver)
    freqs = data['frequencies_Hz']
    check(len(rows) == len(freqs),
          'plot: %d CSV rows, %d frequencies on the page' % (len(rows), len(freqs)))
    a = axis(driver)
    check(a['scale'] == 'log' and a['xmin'] == freqs[0] and a['xmax'] == freqs[-1],
          'plot: level axis %s %s..%s, not log over the sweep' % (a['scale'], a['xmin'], a['xmax']))
    name = data['probes'][0]['name']
    # The pointer on computed points, the corner among them: the readout is the CSV's row.
    for k in [0, 1, 7, 20, 21, 33, len(freqs) - 1]:
        move_to(driver, 'level', min(a['width'] - 0.5, x_offset(a, freqs[k])))
        row = rows[k]
        want = [si(number(row['frequency_Hz']), 'Hz'),
                name + ': ' + voltage_text(number(row['magnitude_dB']), number(row['phase_deg']),
                                           number(row['group_delay_s']))]
        got = readout(driver)
        check(got == want, 'plot: readout at point %d is %r, the CSV gives %r' % (k, got, want))
    # The arrow key moves to the next point.
    driver.find_element(By.ID, 'level').send_keys(Keys.ARROW_LEFT)
    check(readout(driver)[0] == si(number(rows[-2]['frequency_Hz']), 'Hz'),
          'plot: the left arrow key does not step to the point before: %r' % readout(driver))
    element = driver.find_element(By.ID, 'level')
    for key, k in [(Keys.HOME, 0), (Keys.END, len(freqs) - 1)]:
        element.send_keys(key)
        check(readout(driver)[0] == si(number(rows[k]['frequency_Hz']), 'Hz'),
              'plot: %s does not go to point %d: %r'
              % ('Home' if k == 0 else 'End', k, readout(driver)))
    driver.save_screenshot(os.path.join(artefacts, 'report_plot.png'))
    # A drag from a quarter to three quarters of the width zooms to the frequencies there.
    start, end = a['width'] * 0.25, a['width'] * 0.75
    element = driver.find_element(By.ID, 'level')
    ActionChains(driver, duration=0) \
        .move_to_element_with_offset(element, int(round(start - a['width'] / 2)), 0) \
        .click_and_hold().move_by_offset(int(round(end - start)), 0).release().perform()
    z = axis(driver)
    decades = math.log10(a['xmax'] / a['xmin'])
    pixel = decades / a['width']
    want_low = math.log10(a['xmin']) + round(start) / a['width'] * decades
    want_high = math.log10(a['xmin']) + round(end) / a['width'] * decades
    check(abs(math.log10(z['xmin']) - want_low) <= 1.5 * pixel
          and abs(math.log10(z['xmax']) - want_high) <= 1.5 * pixel,
          'plot: drag-zoom gave %g..%g Hz, wanted about %g..%g Hz'
          % (z['xmin'], z['xmax'], 10 ** want_low, 10 ** want_high))
    labels = driver.execute_script("return document.getElementById('phase').dataset.xmin;")
    check(float(labels) == z['xmin'], 'plot: the phase panel did not zoom with the level panel')
    ActionChains(driver, duration=0).double_click(element).perform()
    back = axis(driver)
    check(back['xmin'] == freqs[0] and back['xmax'] == freqs[-1],
          'plot: double click gave %g..%g Hz, not the whole sweep' % (back['xmin'], back['xmax']))
    # The keys zoom too: + to half the span about the cursor, Escape back to the whole sweep.
    element.send_keys('+')
    half = axis(driver)
    check(abs(math.log10(half['xmax'] / half['xmin']) - decades / 2) < 1e-9,
          'plot: + zoomed to %g..%g Hz, not half of the %g decades'
          % (half['xmin'], half['xmax'], decades))
    element.send_keys(Keys.ESCAPE)
    whole = axis(driver)
    check(whole['xmin'] == freqs[0] and whole['xmax'] == freqs[-1],
          'plot: Escape did not show the whole sweep')


def check_study_page(driver, page, artefacts):
    open_page(driver, page)
    data = page_data(driver)
    a = axis(driver)
    # Every marker at its measure's frequency within a pixel, in its own panel.
    markers = driver.execute_script('''
        return Array.from(document.querySelectorAll('.marker')).map(m => {
        const r = m.getBoundingClientRect();
        return {measure: m.dataset.measure, frequency: Number(m.dataset.frequency),
                panel: m.parentElement.id,
                x: r.left + r.width / 2, y: r.top + r.height / 2, hidden: m.hidden}; });''')
    want = [m for m in data['measures'] if m['frequency_Hz'] is not None]
    check(len(markers) == len(want),
          'study: %d markers for %d measures with a frequency' % (len(markers), len(want)))
    for m, measure in zip(markers, want):
        p = axis(driver, m['panel'])
        x = p['left'] + x_offset(p, measure['frequency_Hz'])
        check(m['measure'] == measure['measure'] and m['frequency'] == measure['frequency_Hz'],
              'study: marker %r for measure %r' % (m, measure))
        check(not m['hidden'] and abs(m['x'] - x) <= 1.0,
              'study: marker %s at x %.2f, its frequency at %.2f' % (m['measure'], m['x'], x))
        check(p['top'] <= m['y'] <= p['top'] + p['height'],
              'study: marker %s off its panel' % m['measure'])
    units = {m['measure']: m['panel'] for m in markers}
    check(units == {'f3db_high': 'level', 'f3db_low': 'level', 'phase@1k': 'phase',
                    'z@2k': 'impedance'},
          'study: markers in panels %r' % units)
    # The band: tinted inside min..max around the first probe, clear outside it, at 151 Hz,
    # between the grid lines, where only the band is drawn.
    f = data['frequencies_Hz'][59]
    nominal = data['runs'][0]['values'][0]['level_db'][59]
    inside = driver.execute_script(PIXEL, 'level', x_offset(a, f), y_offset(a, nominal + 2.2))
    outside = driver.execute_script(PIXEL, 'level', x_offset(a, f), y_offset(a, nominal + 5.0))
    check(inside[3] > 0 and outside[3] == 0,
          'study: band pixel %r inside, %r outside' % (inside, outside))
    # Toggling a probe hides its curve, its readout and its markers.
    before = driver.execute_script(COLOUR_COUNT, 'level', '--c1')
    button = driver.find_element(By.CSS_SELECTOR, '#legend [data-probe="v(3)"]')
    check(button.get_attribute('aria-pressed') == 'true', 'study: v(3) not pressed at first')
    button.click()
    after = driver.execute_script(COLOUR_COUNT, 'level', '--c1')
    move_to(driver, 'level', a['width'] / 2)
    names = [t.split(':')[0] for t in readout(driver)[1:]]
    hidden = driver.execute_script(
        "return document.querySelector('.marker[data-measure=\"f3db_low\"]').hidden;")
    check(button.get_attribute('aria-pressed') == 'false' and before > 50 and after == 0 and
          names == ['v(2)', 'z(2)'] and hidden,
          'study: v(3) toggled: pressed %s, %d then %d pixels of its colour, readout %r, '
          'marker hidden %s' %
          (button.get_attribute('aria-pressed'), before, after, names, hidden))
    button.send_keys(Keys.SPACE)
    check(button.get_attribute('aria-pressed') == 'true',
          'study: the space bar does not toggle v(3) back')
    # The histogram is drawn and the measures listed.
    drawn = driver.execute_script('''
        const c = document.querySelector('.histogram[data-measure="f3db_high"] canvas');
        if (!c) return -1; const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let n = 0; for (let i = 3; i < d.length; i += 4) if (d[i] > 0) n++; return n;''')
    check(drawn > 1000, 'study: histogram of f3db_high drew %d pixels' % drawn)
    rows = [r.text for r in driver.find_elements(By.CSS_SELECTOR, '#measures tbody tr')]
    check(len(rows) == len(data['measures']) and rows[0] == 'f3db_high v(2) 1.00000 kHz',
          'study: measures table %r' % rows)
    move_to(driver, 'level', x_offset(a, 1000.0))
    driver.save_screenshot(os.path.join(artefacts, 'report_study.png'))
    driver.execute_script("document.getElementById('measures-group').scrollIntoView();")
    driver.save_screenshot(os.path.join(artefacts, 'report_study_measures.png'))
    driver.execute_script('window.scrollTo(0, 0);')
    # Printed: one page per panel group, the facts last.
    groups = driver.execute_script(
        "return document.querySelectorAll('.group:not([hidden])').length;")
    for paper, width, height in [('A4', 8.27, 11.69), ('Letter', 8.5, 11.0)]:
        pdf = driver.execute_cdp_cmd('Page.printToPDF', {'paperWidth': width, 'paperHeight': height})
        raw = base64.b64decode(pdf['data'])
        pages = len(re.findall(rb'/Type\s*/Page[^s]', raw))
        check(pages == groups,
              'study: printed on %d %s pages for %d panel groups' % (pages, paper, groups))
    # The dark scheme when the system asks for it.
    driver.execute_cdp_cmd('Emulation.setEmulatedMedia',
                           {'features': [{'name': 'prefers-color-scheme', 'value': 'dark'}]})
    background = driver.execute_script('return getComputedStyle(document.body).backgroundColor;')
    check(background == 'rgb(15, 19, 24)', 'study: dark scheme background %s' % background)
    driver.save_screenshot(os.path.join(artefacts, 'report_study_dark.png'))
    driver.execute_cdp_cmd('Emulation.setEmulatedMedia', {'features': []})


def check_steps_page(driver, page):
    open_page(driver, page)
    data = page_data(driver)
    freqs = data['frequencies_Hz']
    a = axis(driver)
    entries = driver.find_elements(By.CSS_SELECTOR, '#legend [data-step]')
    steps = [b.get_attribute('data-step') for b in entries]
    check(steps == [r['label'] for r in data['runs']], 'steps: legend steps %r' % steps)
    k = len(freqs) // 2
    move_to(driver, 'level', x_offset(a, freqs[k]))
    want = [si(freqs[k], 'Hz')]
    for run in data['runs']:
        v = run['values'][0]
        values = voltage_text(v['level_db'][k], v['phase_deg'][k], v['delay_s'][k])
        want.append('v(2) (%s): %s' % (run['label'], values))
    check(readout(driver) == want, 'steps: readout %r, wanted %r' % (readout(driver), want))
    selector = '#legend [data-step="%s"]' % data['runs'][1]['label']
    driver.find_element(By.CSS_SELECTOR, selector).click()
    move_to(driver, 'level', x_offset(a, freqs[k]))
    check(readout(driver) == want[:2],
          'steps: with the second step off the readout is %r' % readout(driver))


def check_edges_page(driver, page):
    """Rounding that carries to the next SI letter, signed zeros, missing values, 0 Hz on a
    linear axis and an impedance: the readout at each point, reached by the keys."""
    open_page(driver, page)
    data = page_data(driver)
    freqs = data['frequencies_Hz']
    check(axis(driver)['scale'] == 'lin', 'edges: the axis is not linear')
    element = driver.find_element(By.ID, 'level')
    element.send_keys(Keys.HOME)
    for k in range(len(freqs)):
        if k > 0:
            element.send_keys(Keys.ARROW_RIGHT)
        want = [si(freqs[k], 'Hz')]
        for probe, v in zip(data['probes'], data['runs'][0]['values']):
            if probe['kind'] == 'impedance':
                values = '%s, %s' % (si(v['magnitude_ohm'][k], '\u03a9'),
                                     fixed(v['phase_deg'][k], 1, '\u00b0'))
            else:
                values = voltage_text(v['level_db'][k], v['phase_deg'][k], v['delay_s'][k])
            want.append(probe['name'] + ': ' + values)
        check(readout(driver) == want, 'edges: readout %r, wanted %r' % (readout(driver), want))


MARKERS = '''return Array.from(document.querySelectorAll('.marker')).map(m => {
    const r = m.getBoundingClientRect();
    return {measure: m.dataset.measure, frequency: Number(m.dataset.frequency),
            panel: m.parentElement.id, x: r.left + r.width / 2, hidden: m.hidden}; });'''


def check_ac_page(driver, page, table, measures, artefacts):
    """cirqtool ac's page: the readout at computed points is the same run's CSV row, for a
    voltage, a ratio, a current and an impedance; each corner's marker at its frequency."""
    open_page(driver, page)
    rows = list(csv.DictReader(open(table, newline='')))
    measured = list(csv.DictReader(open(measures, newline='')))
    data = page_data(driver)
    freqs = data['frequencies_Hz']
    check(len(rows) == len(freqs), 'ac: %d CSV rows for %d points' % (len(rows), len(freqs)))
    a = axis(driver)
    check(a['scale'] == 'log', 'ac: a dec sweep on a %s axis' % a['scale'])
    corner = next(float(m['value']) for m in measured if m['measure'] == 'f3db_high')
    nearest = min(range(len(freqs)), key=lambda k: abs(math.log(freqs[k] / corner)))
    for k in sorted({0, 1, 13, 20, nearest, len(freqs) - 2, len(freqs) - 1}):
        move_to(driver, 'level', min(a['width'] - 0.5, x_offset(a, freqs[k])))
        row = rows[k]
        want = [si(number(row['frequency_Hz']), 'Hz')]
        for probe in data['probes']:
            p = probe['name']
            if probe['kind'] == 'impedance':
                values = '%s, %s' % (si(number(row['mag_ohm(%s)' % p]), '\u03a9'),
                                     fixed(number(row['phase_deg(%s)' % p]), 1, '\u00b0'))
            else:
                values = voltage_text(number(row['db(%s)' % p]), number(row['phase_deg(%s)' % p]),
                                      number(row['delay_s(%s)' % p]))
            want.append(p + ': ' + values)
        got = readout(driver)
        check(got == want, 'ac: readout at point %d is %r, the CSV gives %r' % (k, got, want))
    # Each corner's marker where the measure says, within a pixel, on the level panel.
    markers = driver.execute_script(MARKERS)
    corners = [m for m in measured if m['measure'].startswith('f3db_')]
    check(len(corners) == 3, 'ac: corners measured %r' % corners)
    for m in corners:
        f = float(m['value'])
        found = [k for k in markers if k['measure'] == m['measure'] and k['frequency'] == f]
        if not check(len(found) == 1,
                     'ac: no marker of %s %s at %r' % (m['measure'], m['probe'], f)):
            continue
        x = a['left'] + x_offset(a, f)
        check(found[0]['panel'] == 'level' and not found[0]['hidden']
              and abs(found[0]['x'] - x) <= 1.0,
              'ac: marker %s at x %.2f in %s, its frequency at %.2f'
              % (m['measure'], found[0]['x'], found[0]['panel'], x))
    move_to(driver, 'level', x_offset(a, freqs[nearest]))
    driver.save_screenshot(os.path.join(artefacts, 'report_ac.png'))


def check_ac_steps_page(driver, page, table, measures, artefacts):
    """cirqtool ac --step's page: a legend entry per step, the readout of every step at a
    computed point is that step's row of the same run's CSV, each step's corner marked at its
    frequency within a pixel, and a step toggled off leaves no pixel of its colour."""
    open_page(driver, page)
    rows = list(csv.DictReader(open(table, newline='')))
    measured = list(csv.DictReader(open(measures, newline='')))
    data = page_data(driver)
    freqs = data['frequencies_Hz']
    runs = sorted({int(r['run']) for r in rows})
    labels = ['R1=' + next(r['R1'] for r in rows if int(r['run']) == run) for run in runs]
    entries = driver.find_elements(By.CSS_SELECTOR, '#legend [data-step]')
    check([b.get_attribute('data-step') for b in entries] == labels,
          'ac steps: legend steps %r, the CSV runs %r'
          % ([b.get_attribute('data-step') for b in entries], labels))
    a = axis(driver)
    for k in [0, len(freqs) // 3, len(freqs) - 1]:
        move_to(driver, 'level', min(a['width'] - 0.5, x_offset(a, freqs[k])))
        want = [si(freqs[k], 'Hz')]
        for run, label in zip(runs, labels):
            row = [r for r in rows if int(r['run']) == run][k]
            want.append('v(2) (%s): %s' % (label, voltage_text(
                number(row['db(v(2))']), number(row['phase_deg(v(2))']),
                number(row['delay_s(v(2))']))))
        got = readout(driver)
        check(got == want, 'ac steps: readout at point %d is %r, the CSV gives %r' % (k, got, want))
    markers = driver.execute_script(MARKERS)
    for m in measured:
        f = float(m['value'])
        found = [x for x in markers if x['measure'] == m['measure'] and x['frequency'] == f]
        if not check(len(found) == 1, 'ac steps: no marker of run %s at %r' % (m['run'], f)):
            continue
        x = a['left'] + x_offset(a, f)
        check(not found[0]['hidden'] and abs(found[0]['x'] - x) <= 1.0,
              'ac steps: marker of run %s at x %.2f, its frequency at %.2f'
              % (m['run'], found[0]['x'], x))
    move_to(driver, 'level', x_offset(a, float(measured[0]['value'])))
    driver.save_screenshot(os.path.join(artefacts, 'report_ac_steps.png'))
    # The second step's curve goes with its legend entry, and comes back with it.
    before = driver.execute_script(COLOUR_COUNT, 'level', '--c1')
    entries[1].click()
    after = driver.execute_script(COLOUR_COUNT, 'level', '--c1')
    check(entries[1].get_attribute('aria-pressed') == 'false' and before > 50 and after == 0,
          'ac steps: %s toggled: pressed %s, %d then %d pixels of its colour'
          % (labels[1], entries[1].get_attribute('aria-pressed'), before, after))
    entries[1].send_keys(Keys.SPACE)
    again = driver.execute_script(COLOUR_COUNT, 'level', '--c1')
    check(again == before, 'ac steps: %s back on draws %d pixels, not %d' % (labels[1], again, before))


# The rows of one pixel column of a panel's canvas tinted by the first probe's colour, its band
# or curve: the first and last row at each strength of tint (the light min..max band, the
# darker percentile band within it), in CSS pixels from the panel's top.
TINT = '''const [panel, x] = arguments; const area = document.getElementById(panel);
const canvas = area.parentElement.querySelector('canvas');
const k = canvas.width / canvas.clientWidth;
const column = Math.round((area.offsetLeft + x) * k);
const d = canvas.getContext('2d').getImageData(column, 0, 1, canvas.height).data;
const top = area.offsetTop * k;
const found = {light: [], dark: []};
for (let row = 0; row < canvas.height; ++row) {
  const [r, g, b, alpha] = d.slice(row * 4, row * 4 + 4);
  if (!(b > r + 60 && b > g + 60)) continue;
  const y = (row + 0.5 - top) / k;
  if (alpha > 16) found.light.push(y);
  if (alpha > 64) found.dark.push(y);
}
const span = v => v.length ? [v[0], v[v.length - 1]] : null;
return {light: span(found.light), dark: span(found.dark)};'''


def check_ac_tolerance_page(driver, page, envelope, statistics, artefacts):
    """cirqtool ac --tolerance's page: the band shaded from min to max and from the 0.135 to
    the 99.865 percentile where the envelope CSV puts them, within a pixel; the measure's
    histogram drawn; its statistics listed as standard output's table gives them."""
    open_page(driver, page)
    spread = [r for r in csv.DictReader(open(envelope, newline='')) if r['probe'] == 'v(2)']
    data = page_data(driver)
    freqs = data['frequencies_Hz']
    check(len(spread) == len(freqs), 'ac tolerance: %d envelope rows for %d points'
          % (len(spread), len(freqs)))
    a = axis(driver)
    for k in [len(freqs) * 3 // 5, len(freqs) * 4 // 5, len(freqs) - 2]:
        row = spread[k]
        tint = driver.execute_script(TINT, 'level', x_offset(a, freqs[k]))
        for strength, low, high in [('light', 'min_db', 'max_db'),
                                    ('dark', 'p0.135_db', 'p99.865_db')]:
            want = [y_offset(a, float(row[high])), y_offset(a, float(row[low]))]
            got = tint[strength]
            check(got is not None and abs(got[0] - want[0]) <= 1.0 and abs(got[1] - want[1]) <= 1.0,
                  'ac tolerance: %s band at %g Hz spans rows %r, the envelope %r'
                  % (strength, freqs[k], got, want))
    drawn = driver.execute_script('''
        const c = document.querySelector('.histogram[data-measure="f3db_high"] canvas');
        if (!c) return -1; const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let n = 0; for (let i = 3; i < d.length; i += 4) if (d[i] > 0) n++; return n;''')
    check(drawn > 1000, 'ac tolerance: histogram of f3db_high drew %d pixels' % drawn)
    table = list(csv.DictReader(open(statistics, newline='')))
    shown = driver.execute_script('''
        return Array.from(document.querySelectorAll('#statistics tbody tr')).map(r => {
          const cells = {}; for (const c of r.querySelectorAll('td[data-column]'))
            cells[c.dataset.column] = c.textContent;
          return {measure: r.dataset.measure, probe: r.dataset.probe, cells: cells}; });''')
    check(len(shown) == len(table), 'ac tolerance: %d statistics rows for %d in the CSV'
          % (len(shown), len(table)))
    for row, got in zip(table, shown):
        want = {key: si(number(row[key]), 'Hz', 6) for key in
                ['nominal', 'mean', 'std', 'min', 'max', 'p0.135', 'p50', 'p99.865', 'wc_low',
                 'wc_high']}
        want['yield'] = fixed(100 * float(row['yield']), 1, ' %')
        check(got['measure'] == row['measure'] and got['probe'] == row['probe'] and
              got['cells'] == want, 'ac tolerance: statistics row %r, the CSV gives %r'
              % (got, want))
    move_to(driver, 'level', x_offset(a, freqs[len(freqs) * 3 // 5]))
    driver.save_screenshot(os.path.join(artefacts, 'report_ac_tolerance.png'))
    driver.execute_script("document.getElementById('measures-group').scrollIntoView();")
    driver.save_screenshot(os.path.join(artefacts, 'report_ac_tolerance_histogram.png'))
    driver.execute_script('window.scrollTo(0, 0);')


LATENCY = '''const [x, y, done] = [arguments[0], arguments[1], arguments[arguments.length - 1]];
const area = document.getElementById('level');
const before = document.getElementById('readout').textContent;
const t0 = performance.now();
area.dispatchEvent(new PointerEvent('pointermove', {clientX: x, clientY: y, bubbles: true}));
const handled = performance.now() - t0;
const changed = document.getElementById('readout').textContent !== before;
requestAnimationFrame(() => setTimeout(() => {
  done([handled, performance.now() - t0, changed]);
}, 0));'''


def check_large_page(driver, page, name='large page'):
    open_page(driver, page)
    driver.set_script_timeout(10)
    painted = driver.execute_async_script('''const done = arguments[0];
        const painted = () => document.documentElement.dataset.painted;
        const wait = () => painted() ? done(Number(painted())) : setTimeout(wait, 10);
        wait();''')
    drawn = float(driver.execute_script('return document.documentElement.dataset.drawn;'))
    a = axis(driver)
    handled, framed = [], []
    for i in range(20):
        x = a['left'] + (i + 0.5) / 20 * a['width']
        h, f, changed = driver.execute_async_script(LATENCY, x, a['top'] + a['height'] / 2)
        check(changed, '%s: the readout did not change at move %d' % (name, i))
        handled.append(h)
        framed.append(f)
    # Real pointer moves, through the browser's input: from the event's time stamp to the
    # frame after the page's handler (a listener on the window runs after it).
    driver.execute_script('''window.cirqTimes = [];
        window.addEventListener('pointermove', e => {
          const stamp = e.timeStamp;
          requestAnimationFrame(() => setTimeout(() => {
            window.cirqTimes.push(performance.now() - stamp);
          }, 0));
        });''')
    for i in range(5):
        before = readout(driver)
        move_to(driver, 'level', (i + 0.5) / 5 * a['width'])
        check(readout(driver) != before,
              '%s: a real pointer move did not change the readout' % name)
    real = sorted(driver.execute_script('return window.cirqTimes;'))
    check(len(real) >= 5, '%s: %d real pointer moves timed' % (name, len(real)))
    check(real[-1] <= 50.0,
          '%s: a real pointer move took up to %.1f ms to reach the screen' % (name, real[-1]))
    handled.sort()
    framed.sort()
    data = page_data(driver)
    print('%s (%d probes x %d points): drawn %.0f ms and painted %.0f ms after'
          ' navigation start'
          % (name, len(data['probes']), len(data['frequencies_Hz']), drawn, painted))
    print('%s readout: handled in %.2f ms median, %.2f ms most; on screen %.1f ms'
          ' median, %.1f ms most'
          % (name, handled[len(handled) // 2], handled[-1], framed[len(framed) // 2], framed[-1]))
    print('%s readout after real pointer moves: on screen %.1f ms median, %.1f ms most'
          % (name, real[len(real) // 2], real[-1]))
    check(painted <= 1000.0,
          '%s: painted %.0f ms after navigation start, more than 1 s' % (name, painted))
    check(framed[-1] <= 50.0,
          '%s: the readout took up to %.1f ms to reach the screen' % (name, framed[-1]))


def main():
    if len(sys.argv) != 18:
        print(__doc__)
        return 2
    artefacts, plot, table, study, steps, edges, large, ac, ac_table, ac_measures, large_ac, \
        ac_steps, ac_steps_table, ac_steps_measures, ac_tolerance, envelope, statistics = \
        sys.argv[1:]
    for program in ['/usr/bin/chromium', '/usr/bin/chromedriver']:
        if not os.access(program, os.X_OK):
            print(program, 'is not installed (Debian packages chromium, chromium-driver)')
            return 77
    os.makedirs(artefacts, exist_ok=True)
    with tempfile.TemporaryDirectory() as profile:
        driver = start_browser(profile)
        try:
            check_plot_page(driver, plot, table, artefacts)
            check_study_page(driver, study, artefacts)
            check_steps_page(driver, steps)
            check_edges_page(driver, edges)
            check_large_page(driver, large)
            check_ac_page(driver, ac, ac_table, ac_measures, artefacts)
            check_large_page(driver, large_ac, 'large ac page')
            check_ac_steps_page(driver, ac_steps, ac_steps_table, ac_steps_measures, artefacts)
            check_ac_tolerance_page(driver, ac_tolerance, envelope, statistics, artefacts)
        finally:
            driver.quit()
    for f in failures:
        print('FAIL:', f)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
