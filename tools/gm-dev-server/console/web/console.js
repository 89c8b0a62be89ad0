// The development backend's console: plain DOM over /console/api/. Every value from a game goes
// into the page as text (textContent), never as markup.
'use strict';

const Types = ['int', 'float', 'bool', 'string', 'array'];
const Platforms = { '1': 'iOS', '2': 'Android' };
let overview = null;
const charts = {};

async function api(path, body) {
  const options = body === undefined ? {} : {
    method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(body),
  };
  const response = await fetch('/console/api/' + path, options);
  const data = await response.json();
  if (!response.ok) throw new Error(data.error || ('HTTP ' + response.status));
  return data;
}

function el(tag, text, className) {
  const node = document.createElement(tag);
  if (text !== undefined && text !== null) node.textContent = String(text);
  if (className) node.className = className;
  return node;
}

function time(seconds) {
  if (seconds === null || seconds === undefined || seconds === '') return '-';
  return new Date(Number(seconds) * 1000).toLocaleString();
}

function timeMs(ms) { return new Date(Number(ms)).toLocaleTimeString(); }

function shown(value) {
  if (value === null || value === undefined || value === '') return '-';
  return typeof value === 'object' ? JSON.stringify(value) : value;
}

// columns: [title, row => value, 'num' for numbers]
function fillTable(table, columns, rows, emptyText) {
  table.replaceChildren();
  const head = table.createTHead().insertRow();
  for (const [title] of columns) head.appendChild(el('th', title));
  const body = table.createTBody();
  if (rows.length === 0) {
    const cell = body.insertRow().insertCell();
    cell.colSpan = columns.length;
    cell.className = 'empty';
    cell.textContent = emptyText || 'none';
    return body;
  }
  for (const row of rows) {
    const tr = body.insertRow();
    for (const [, value, kind] of columns) {
      const content = value(row);
      const td = tr.insertCell();
      if (content instanceof Node) td.appendChild(content); else td.textContent = String(shown(content));
      if (kind) td.className = kind;
    }
  }
  return body;
}

function showMessage(node, text, ok) {
  node.textContent = text;
  node.className = 'message ' + (ok ? 'ok' : 'error');
}

// ---- players -----------------------------------------------------------------------------------
async function showPlayers() {
  const players = await api('players');
  document.getElementById('players-empty').hidden = players.length !== 0;
  const link = p => { const a = el('a', p.playerId); a.href = '#player/' + p.playerId; return a; };
  fillTable(document.getElementById('players-table'), [
    ['Player', link], ['Device', p => p.deviceId], ['A/B group', p => abGroup(p)],
    ['First seen', p => time(p.firstSeen)], ['Last seen', p => time(p.lastSeen)],
    ['Client version', p => p.clientVersion], ['Platform', p => platform(p.platform)],
    ['Level reached', p => p.levelReached, 'num'], ['Sessions', p => p.sessions, 'num'],
  ], players, 'No players yet');
}

function abGroup(player) {
  if (player.abTestGroup !== null && player.abTestGroup !== undefined) return player.abTestGroup;
  return '-';
}

function platform(code) { return Platforms[code] ? code + ' (' + Platforms[code] + ')' : code + ' (other)'; }

async function showPlayer(id) {
  const data = await api('players/' + encodeURIComponent(id));
  const p = data.player;
  document.getElementById('player-title').textContent = 'Player ' + p.playerId;
  const facts = document.getElementById('player-facts');
  facts.replaceChildren();
  for (const [name, value] of [['Device id', p.deviceId], ['A/B group', abGroup(p)], ['Platform', platform(p.platform)],
    ['Client version', p.clientVersion], ['Device', p.deviceModel + ' / ' + p.deviceOs], ['Language', p.lang],
    ['First seen', time(p.firstSeen)], ['Last seen', time(p.lastSeen)], ['Level reached', p.levelReached]]) {
    facts.append(el('dt', name), el('dd', shown(value)));
  }
  fillTable(document.getElementById('player-sessions'), [
    ['Key', s => s.key], ['Duration (s)', s => s.duration, 'num'], ['Confirmed', s => (s.confirmed ? 'yes' : 'no')],
    ['Received', s => time(s.receivedAt)],
  ], data.sessions, 'No sessions reported');
  fillTable(document.getElementById('player-summaries'), [
    ['Duration (s)', s => s.duration, 'num'], ['Rewarded', s => s.rewardedWatched, 'num'],
    ['Interstitial', s => s.interstitialWatched, 'num'], ['Banner', s => s.bannerWatched, 'num'],
    ['Received', s => time(s.receivedAt)],
  ], data.sessionSummaries, 'None (the game uses session records)');
  fillTable(document.getElementById('player-progress'), [
    ['Step', s => s.stepName], ['Count', s => s.stepCount, 'num'], ['Duration (s)', s => s.stepDuration, 'num'],
    ['Status', s => ['failed', 'succeeded', 'failed, advanced'][s.status] || s.status], ['Received', s => time(s.receivedAt)],
  ], data.progress, 'No progress reported');
  fillTable(document.getElementById('player-payments'), [
    ['Id', s => s.paymentId, 'num'], ['Receipt', s => s.receipt], ['Price', s => s.price, 'num'],
    ['Currency', s => s.currency], ['Subscription', s => s.isSubscription], ['Received', s => time(s.receivedAt)],
  ], data.payments, 'No payments');
  fillTable(document.getElementById('player-impressions'), [
    ['Session', s => s.sessionKey], ['Network', s => s.adNetwork], ['Format', s => s.adUnitFormat],
    ['Watched', s => s.watchCount, 'num'], ['Revenue', s => s.adRevenue, 'num'],
  ], data.impressions, 'No ad impressions');
  fillTable(document.getElementById('player-attributes'), [
    ['Name', s => s.name], ['Value', s => s.value], ['Updated', s => time(s.updatedAt)],
  ], data.attributes, 'No attributes');
  const body = fillTable(document.getElementById('player-requests'), [
    ['Time', s => timeMs(s.atMs)], ['Endpoint', s => s.endpoint], ['HTTP', s => s.httpStatus, 'num'],
    ['ServerReturnCode', s => s.returnCode, 'num'], ['Latency (ms)', s => Number(s.latencyMs).toFixed(1), 'num'],
  ], data.requests, 'No requests');
  data.requests.forEach((r, i) => { if (r.httpStatus !== 200 || r.returnCode !== '0') body.rows[i].className = 'bad'; });
}

// ---- settings ----------------------------------------------------------------------------------
function typeSelect(current, name, locked) {
  const select = el('select');
  select.name = name;
  for (const type of Types) {
    const option = el('option', type);
    option.value = type;
    select.appendChild(option);
  }
  select.value = Types.includes(current) ? current : 'string';
  select.disabled = locked;
  return select;
}

// A float keeps its decimal point, as the game tells it from an int by that.
function valueText(type, value) {
  if (type === 'float' && Number.isInteger(value)) return value.toFixed(1);
  return type === 'array' || type === 'object' ? JSON.stringify(value) : String(value);
}

async function saveSetting(section, key, type, value, message) {
  try {
    const answer = await api('settings', { section, key, type, value });
    showMessage(message, 'saved: ' + answer.note, true);
    return true;
  } catch (error) {
    showMessage(message, error.message, false);
    return false;
  }
}

function settingsTable(table, section, rows) {
  const body = fillTable(table, [['Key', s => s.key], ['Type', () => ''], ['Value', () => ''], ['', () => '']],
    rows, 'none');
  rows.forEach((setting, i) => {
    const row = body.rows[i];
    row.dataset.key = setting.key;
    row.dataset.section = section;
    const editable = setting.type !== 'object';
    const type = typeSelect(setting.type, 'type', section === 'game' || !editable);
    row.cells[1].replaceChildren(type);
    const input = el('input');
    input.name = 'value';
    input.value = valueText(setting.type, setting.value);
    input.disabled = !editable;
    row.cells[2].replaceChildren(input);
    const button = el('button', 'Save');
    button.type = 'button';
    button.disabled = !editable;
    const message = el('span', '', 'message');
    button.addEventListener('click', () => saveSetting(section, setting.key, type.value, input.value, message));
    row.cells[3].replaceChildren(button, message);
  });
}

async function showSettings() {
  const [settings, players] = await Promise.all([api('settings'), api('players')]);
  settingsTable(document.getElementById('remote-settings'), 'remote', settings.remote);
  settingsTable(document.getElementById('game-settings'), 'game', settings.game);
  document.getElementById('min-version').value = valueText('float', settings.minClientVersion);
  const versions = players.map(p => Number(p.clientVersion)).filter(v => !Number.isNaN(v));
  document.getElementById('newest-client').textContent = versions.length ? String(Math.max(...versions)) : '-';
}

function setUpSettingsForms() {
  const minForm = document.getElementById('min-version-form');
  minForm.addEventListener('submit', async event => {
    event.preventDefault();
    const ok = await saveSetting('game', 'minClientVersion', 'float', minForm.value.value.trim(),
      document.getElementById('min-version-message'));
    if (ok) showSettings();
  });
  const newForm = document.getElementById('new-remote');
  for (const option of typeSelect('int', 'type', false).options) newForm.type.appendChild(option);
  newForm.addEventListener('submit', async event => {
    event.preventDefault();
    const ok = await saveSetting('remote', newForm.key.value.trim(), newForm.type.value, newForm.value.value,
      newForm.querySelector('.message'));
    if (ok) { newForm.reset(); showSettings(); }
  });
}

// ---- faults ------------------------------------------------------------------------------------
function setUpFaults() {
  const form = document.getElementById('fault-form');
  for (const op of overview.faultOps.filter(op => op !== 'reset')) form.op.appendChild(new Option(op, op));
  for (const endpoint of overview.endpoints) form.endpoint.appendChild(new Option(endpoint, endpoint));
  const log = document.getElementById('fault-log');
  const apply = async fault => {
    const line = el('li', new Date().toLocaleTimeString() + ' ' + Object.values(fault).join(' ') + ': ');
    try {
      await api('faults', fault);
      line.append('applied');
    } catch (error) {
      line.append(error.message);
      line.className = 'error';
    }
    log.prepend(line);
  };
  form.addEventListener('submit', event => {
    event.preventDefault();
    const fault = { op: form.op.value, endpoint: form.endpoint.value, count: form.count.value, ms: form.ms.value };
    if (form.value.value) fault.value = form.value.value;
    apply(fault);
  });
  document.getElementById('fault-reset').addEventListener('click', () => apply({ op: 'reset' }));
}

// ---- charts ------------------------------------------------------------------------------------
// Debian's Chart.js 3 has no default palette, so every dataset gets a colour of its own.
const Palette = ['#3b7dd8', '#e0803a', '#3aa35b', '#c94a4a', '#8a5cc2', '#2aa3a3', '#b58b1d', '#d45aa0',
  '#6b7a8f', '#7fae2e', '#a0522d'];
const Counts = { y: { beginAtZero: true, ticks: { precision: 0 } } };

function drawChart(id, config) {
  if (charts[id]) charts[id].destroy();
  config.data.datasets.forEach((dataset, i) => {
    dataset.backgroundColor = Palette[i % Palette.length];
    dataset.borderColor = Palette[i % Palette.length];
  });
  config.options = Object.assign({ animation: false, responsive: true }, config.options || {});
  charts[id] = new Chart(document.getElementById(id), config);
}

async function showCharts() {
  const data = await api('charts');
  const requests = data.requests;
  const length = Math.max(0, ...Object.values(requests.series).map(s => s.length));
  const labels = Array.from({ length }, (_, i) => timeMs(requests.start + i * requests.bucketMs));
  drawChart('chart-requests', {
    type: 'bar',
    data: { labels, datasets: Object.entries(requests.series).map(([endpoint, counts]) => ({ label: endpoint, data: counts })) },
    options: { scales: { x: { stacked: true }, y: Object.assign({ stacked: true }, Counts.y) } },
  });
  drawChart('chart-sessions', {
    type: 'bar',
    data: { labels: data.sessionLengths.labels, datasets: [{ label: 'sessions', data: data.sessionLengths.counts }] },
    options: { scales: Counts },
  });
  drawChart('chart-levels', {
    type: 'bar',
    data: { labels: data.levels.labels, datasets: [{ label: 'players', data: data.levels.counts }] },
    options: { scales: Counts },
  });
  // Chart.js styles its canvas itself, so an empty chart is left out rather than hidden.
  const fpsCanvas = document.getElementById('chart-fps');
  document.getElementById('fps-empty').hidden = data.fps.length !== 0;
  fpsCanvas.style.display = data.fps.length === 0 ? 'none' : '';
  if (data.fps.length === 0) return;
  drawChart('chart-fps', {
    type: 'line',
    data: {
      labels: data.fps.map((_, i) => 'report ' + (i + 1)),
      datasets: [{ label: 'initial FPS', data: data.fps.map(f => f.initialFps) },
        { label: 'final FPS', data: data.fps.map(f => f.finalFps) }],
    },
    options: { scales: { y: { beginAtZero: true } } },
  });
}

// ---- navigation --------------------------------------------------------------------------------
async function route() {
  const [view, argument] = (location.hash.slice(1) || 'players').split('/');
  const name = ['players', 'player', 'settings', 'faults', 'charts'].includes(view) ? view : 'players';
  for (const section of document.querySelectorAll('.view')) section.hidden = section.id !== 'view-' + name;
  for (const link of document.querySelectorAll('nav a')) {
    link.classList.toggle('active', link.dataset.view === (name === 'player' ? 'players' : name));
  }
  const section = document.getElementById('view-' + name);
  section.querySelector('.route-error')?.remove();
  try {
    if (name === 'players') await showPlayers();
    if (name === 'player') await showPlayer(argument);
    if (name === 'settings') await showSettings();
    if (name === 'charts') await showCharts();
    document.body.dataset.loaded = name;
  } catch (error) {
    section.prepend(el('p', error.message, 'message error route-error'));
    document.body.dataset.loaded = name + ':error';
  }
}

// What a running game reports shows up without reloading; the settings page is left alone, as a
// redraw would undo what is being typed.
const LiveViews = ['players', 'player', 'charts'];
const RefreshMs = 5000;

async function start() {
  overview = await api('overview');
  document.getElementById('overview').textContent = 'game ' + overview.gameId + ', secret key ' + overview.secretKey +
    ', database ' + overview.database;
  setUpSettingsForms();
  setUpFaults();
  window.addEventListener('hashchange', route);
  await route();
  setInterval(() => {
    if (LiveViews.includes((location.hash.slice(1) || 'players').split('/')[0])) route();
  }, RefreshMs);
}

start();
