// The menus as HTML: every shown control a <button> (sliders and toggles <input>s) whose text is
// exactly its label and whose data-control is its object name, every free text an element. The
// menu screens and panels are laid out by the page (menu_layout.js says where each control and
// text goes); what it does not know (the mission's HUD controls) is put at the rectangle the
// game's layout gives it. Only what the model shows is in the document; elements are kept across
// frames by control key so that focus and pointer state survive.

import { DANGER, FLOATING, ICONS, PANEL_TITLES, PRIMARY, SCREEN_TITLES, homeOfControl, homeOfText, slotOf, weaponIcon } from './menu_layout.js';
import { sectionPicture, sectionTheme } from './menu_art.js';
import { safeArea } from './safe_area.js';
import { viewport } from './viewport.js';

const SVG = 'http://www.w3.org/2000/svg';

// The icons' sprite (built from web/icons.list) is put into the document once, so every icon
// refers to it in the page itself and draws as soon as it is made, never a moment later.
fetch(new URL('../icons.svg', import.meta.url)).then((response) => (response.ok ? response.text() : '')).then((text) => {
  if (!text) return;
  const holder = document.createElement('div');
  holder.id = 'icon-sprite';
  holder.setAttribute('aria-hidden', 'true');
  holder.style.cssText = 'position:absolute;width:0;height:0;overflow:hidden';
  holder.innerHTML = text;
  document.body.prepend(holder);
}).catch(() => {
  // No sprite (a build without the icon set): the buttons keep their labels.
});

/// An icon from the page's sprite.
export function icon(name, extra = '') {
  const svg = document.createElementNS(SVG, 'svg');
  svg.setAttribute('class', 'icon' + (extra ? ' ' + extra : ''));
  svg.setAttribute('aria-hidden', 'true');
  const use = document.createElementNS(SVG, 'use');
  use.setAttribute('href', '#icon-' + name);
  svg.appendChild(use);
  return svg;
}

function element(tag, className, text) {
  const el = document.createElement(tag);
  if (className) el.className = className;
  if (text !== undefined) el.textContent = text;
  return el;
}

const BAR = () => `<div class="menu-bar"><div class="bar-left" data-slot="bar-left"></div>` +
  `<div class="bar-right" data-slot="bar-right"></div></div>`;

// The base screens: slots that the layout table fills.
const SCREEN_TEMPLATES = {
  main: () => `<div class="menu-bar"><div class="logo" aria-hidden="true"><span class="logo-word">FIELD<b>OPS</b></span>` +
    `<span class="logo-rule"></span></div><div class="bar-right" data-slot="bar-right"></div></div>` +
    `<div class="badge-slot" data-slot="badge"></div>` +
    `<div class="main-foot"><div class="side" data-slot="side"></div>` +
    `<div class="main-actions"><div class="actions" data-slot="actions"></div><div class="play" data-slot="play"></div></div></div>`,
  weapons: () => BAR() + `<div class="weapon-body"><div class="weapon-card notched"><div class="weapon-head">` +
    `<div data-slot="name" class="weapon-name"></div><div class="weapon-badge" data-slot="badge"></div></div>` +
    `<div data-slot="details" class="weapon-details"></div><div data-slot="stats" class="stats"></div></div>` +
    `<div class="stage"><div data-slot="prev" class="arrow"></div><div class="stage-space"></div>` +
    `<div data-slot="next" class="arrow"></div></div></div>` +
    `<div class="menu-foot"><div data-slot="price" class="price"></div><div class="foot-actions">` +
    `<div data-slot="buy" class="buy"></div><div data-slot="go" class="go"></div></div></div>`,
  map: () => BAR() + `<div class="cards-wrap"><div class="cards" data-slot="cards"></div></div>` +
    `<div class="menu-foot"><div data-slot="aside" class="aside"></div><div data-slot="go" class="go"></div></div>`,
  levels: () => BAR() + `<div class="grid-wrap"><div class="level-grid" data-slot="grid"></div></div>` +
    `<div class="menu-foot"><div data-slot="aside" class="aside"></div><div data-slot="go" class="go"></div></div>`,
  loading: () => `<div class="loading-box"><div class="logo" aria-hidden="true"><span class="logo-word">FIELD<b>OPS</b></span>` +
    `<span class="logo-rule"></span></div><div data-slot="tip" class="tip"></div><div data-slot="progress" class="progress"></div></div>`,
};

const PANEL_TEMPLATE = `<h2 class="panel-title" data-slot="title"></h2><div class="panel-body">` +
  `<div data-slot="body" class="body-texts"></div><div data-slot="days" class="days"></div>` +
  `<div data-slot="stats" class="end-stats"></div><div data-slot="rows" class="rows"></div>` +
  `<div data-slot="links" class="links"></div><div data-slot="offer" class="offer"></div></div>` +
  `<div data-slot="page" class="page-controls"></div>` +
  `<div data-slot="buttons" class="panel-buttons"></div><div data-slot="corner" class="corner"></div>` +
  `<div data-slot="credits" class="credits"></div>`;

const END_EMBLEMS = { won: 'trophy-cup', lost: 'death-skull', timeup: 'hourglass' };
const STAT_BARS = { Damage: 'Damage', Force: 'Force', Range: 'Range', FireRate: 'FireRate' };

class Container {
  constructor(root, kind, name) {
    this.kind = kind;
    this.name = name;
    if (kind === 'screen') {
      this.el = element('div', 'menu-screen');
      this.el.dataset.screen = name;
      this.el.innerHTML = SCREEN_TEMPLATES[name]();
      const title = SCREEN_TITLES[name];
      if (title) {
        const left = this.el.querySelector('.bar-left');
        if (left) left.after(element('h1', 'screen-title', title));
      }
    } else {
      this.el = element('div', 'panel notched');
      this.el.dataset.panel = name;
      this.el.innerHTML = PANEL_TEMPLATE;
      const emblem = END_EMBLEMS[name];
      if (emblem) this.el.prepend(icon(emblem, 'panel-emblem'));
      const title = PANEL_TITLES[name];
      if (title) this.el.querySelector('.panel-title').append(element('span', 'panel-title-default', title));
    }
    root.appendChild(this.el);
    this.slots = new Map();
    for (const slot of this.el.querySelectorAll('[data-slot]')) this.slots.set(slot.dataset.slot, slot);
  }

  slot(name) {
    return this.slots.get(name) || this.slots.get('body') || this.slots.get('go') || this.el;
  }
}

export class MenuView {
  constructor(root, actions) {
    this.root = root;
    this.actions = actions;
    this.elements = new Map();
    this.containers = new Map();
    this.scrim = null;
    this.last = null;
    this.chosenLevel = null;
    this.scrolledFor = null;
    this.safe = { left: 0, top: 0 };
    // The page's own controls (full screen, the bot's watch mode) live in the settings and pause
    // panels rather than over the game; the in-page game's save tools and the credits the icons'
    // and fonts' licences ask for are at the foot of the settings, side by side.
    this.pageControls = ['fullscreen', 'watch', 'save-tools', 'credits'].map((id) => document.getElementById(id)).filter(Boolean);
  }

  hostPageControls() {
    const open = (name) => [...this.containers.values()].find((c) => c.name === name && !c.el.classList.contains('buried'));
    const settings = open('settings');
    const pause = open('pause');
    for (const el of this.pageControls) {
      const host = el.id === 'fullscreen' ? settings || pause : settings;
      const foot = el.id === 'credits' || el.id === 'save-tools';
      const parent = host ? host.slot(foot ? 'credits' : 'page') : document.body;
      if (host && el.id === 'fullscreen' && !el.classList.contains('ui-button')) {
        el.classList.add('ui-button');
        const label = el.textContent;
        el.replaceChildren(icon('target-arrows'), element('span', 'label', label));
      }
      if (el.parentNode !== parent) parent.appendChild(el);
    }
  }

  render(model) {
    // The screen part of the model changes only with the screen; a mission frame that brings
    // only the world and the HUD leaves the menus as they are.
    const inMission = Boolean(model.hud);
    if (this.last && this.last.controls === model.controls && this.last.texts === model.texts &&
        this.last.inMission === inMission && this.last.width === viewport.width &&
        this.last.height === viewport.height) return;
    const texts = (model.texts || []).filter((t) => !(this.actions.hiddenText && this.actions.hiddenText(t)));
    // A mission's screen part comes again with each tick of the HUD's clock, which the menus do
    // not show: what they do show is compared before anything is touched.
    const shows = JSON.stringify([model.controls, texts, model.bars, model.screen, inMission, viewport.width,
      viewport.height]);
    const same = this.last && this.last.shows === shows;
    this.last = { controls: model.controls, texts: model.texts, inMission, width: viewport.width, height: viewport.height,
      shows };
    if (same) return;
    const seen = new Set();
    const seenContainers = new Set();
    const controls = (model.controls || []).filter((c) => c.kind !== 'touch' || this.actions.touchDevice());
    const bars = new Map((model.bars || []).map((b) => [b.name, b.fill]));

    // Where each control goes, which panels are up and which of them are on top.
    const homes = controls.map((c) => homeOfControl(c));
    const panels = new Set(homes.filter((h) => h && h.startsWith('panel:')).map((h) => h.slice(6)));
    const textHomes = texts.map((t) => homeOfText(t, panels));
    const covered = new Map();
    controls.forEach((c, i) => {
      const home = homes[i] || 'placed';
      const entry = covered.get(home) || { all: true };
      entry.all = entry.all && Boolean(c.covered_by);
      covered.set(home, entry);
    });
    const isCovered = (home) => Boolean(covered.get(home) && covered.get(home).all);
    const base = this.baseScreen(homes, textHomes);
    const containerOf = (home) => {
      if (!home) return null;
      const [kind, name] = home.split(':');
      const id = kind === 'screen' ? 'screen' : home;
      const want = kind === 'screen' ? base : name;
      if (!want) return null;
      let container = this.containers.get(id);
      if (!container || container.name !== want) {
        if (container) container.el.remove();
        container = new Container(this.root, kind, want);
        this.containers.set(id, container);
        if (kind === 'screen') this.scrolledFor = null;
      }
      seenContainers.add(id);
      return container;
    };

    // Placed (at the game's rectangles) when every such control has one.
    const placedControls = controls.filter((c, i) => !homes[i]);
    const placed = Boolean(model.screen && model.screen.width > 0 && model.screen.height > 0) &&
      placedControls.every((c) => c.rect && c.rect[2] > 0 && c.rect[3] > 0);
    this.root.classList.toggle('flow', !placed && placedControls.length > 0);
    // The game's rectangles are measured in the safe area, from its corner.
    this.safe = safeArea();
    this.scaleX = placed ? this.safe.width / model.screen.width : 1;
    this.scaleY = placed ? this.safe.height / model.screen.height : 1;

    let order = 0;
    controls.forEach((control, i) => {
      const id = 'c:' + control.key;
      seen.add(id);
      const container = containerOf(homes[i]);
      let el = this.elements.get(id);
      const styled = Boolean(container);
      if (!el || el.dataset.kind !== control.kind || el.classList.contains('placed') === styled) {
        if (el) el.remove();
        el = this.create(control, styled);
        this.elements.set(id, el);
      }
      this.update(el, control, styled ? null : placed, homes[i]);
      el.style.order = String(order++);
      const parent = container ? container.slot(slotOf(homes[i], control, false)) : this.root;
      if (el.parentNode !== parent) parent.appendChild(el);
    });

    let loose = this.root.querySelector(':scope > .texts');
    const counts = new Map();
    texts.forEach((text, index) => {
      const n = (counts.get(text.name) || 0) + 1;
      counts.set(text.name, n);
      const id = 't:' + text.name + ':' + n;
      seen.add(id);
      const container = containerOf(textHomes[index]);
      let el = this.elements.get(id);
      if (!el) {
        el = element('div', 'text');
        this.elements.set(id, el);
      }
      el.dataset.name = text.name || '';
      el.style.order = String(-1000 + index);
      if (container) {
        this.fillText(el, text, textHomes[index], bars);
        const parent = container.slot(slotOf(textHomes[index], text, true));
        if (el.parentNode !== parent) parent.appendChild(el);
      } else {
        const shown = text.caption ? text.caption + ': ' + text.text : text.text;
        if (el.textContent !== shown) el.textContent = shown;
        if (!loose) {
          loose = element('div', 'texts');
          this.root.appendChild(loose);
        }
        if (el.parentNode !== loose) loose.appendChild(el);
      }
    });
    if (loose && !loose.firstChild) loose.remove();

    for (const [id, el] of this.elements) {
      if (!seen.has(id)) {
        el.remove();
        this.elements.delete(id);
      }
    }
    for (const el of this.pageControls) if (!el.isConnected || el.closest('.panel')) document.body.appendChild(el);
    for (const [id, container] of this.containers) {
      if (!seenContainers.has(id)) {
        container.el.remove();
        this.containers.delete(id);
      }
    }

    // What a panel covers is dimmed behind the backdrop and takes no input; a panel under another
    // is not drawn at all.
    let panelOnTop = false;
    for (const [id, container] of this.containers) {
      const home = container.kind === 'screen' ? null : id;
      let under;
      if (container.kind === 'screen') {
        under = [...covered.keys()].filter((h) => h.startsWith('screen:')).some((h) => isCovered(h));
      } else {
        under = isCovered(home);
        if (!under && !FLOATING.has(container.name)) panelOnTop = true;
      }
      container.el.classList.toggle('covered', under);
      container.el.classList.toggle('buried', under && container.kind !== 'screen');
      container.el.toggleAttribute('inert', under);
      this.decorate(container, model);
    }
    // End screens are panels over the stopped mission even where nothing of the game covers.
    if (panelOnTop || [...panels].some((p) => END_EMBLEMS[p])) {
      if (!this.scrim) {
        this.scrim = element('div', 'scrim');
        this.root.appendChild(this.scrim);
      }
    } else if (this.scrim) {
      this.scrim.remove();
      this.scrim = null;
    }
    this.hostPageControls();
    this.root.classList.toggle('has-cover', controls.some((c) => c.covered_by));
    this.root.classList.toggle('has-panel', Boolean(this.scrim));
    document.body.dataset.menu = base || '';
    document.body.classList.toggle('floating-panel', [...this.containers.values()].some((c) => FLOATING.has(c.name)));
  }

  /// The base screen showing: the one whose controls or texts are here.
  baseScreen(homes, textHomes) {
    const all = new Set([...homes, ...textHomes].filter(Boolean));
    for (const name of ['weapons', 'levels', 'map', 'main', 'loading']) if (all.has('screen:' + name)) return name;
    if (all.has('screen:selection')) return 'map';
    if (all.has('screen:bar')) return 'main';
    return null;
  }

  clear() {
    for (const el of this.elements.values()) el.remove();
    this.elements.clear();
    for (const container of this.containers.values()) container.el.remove();
    this.containers.clear();
    if (this.scrim) this.scrim.remove();
    this.scrim = null;
    this.last = null;
  }

  create(control, styled) {
    let el;
    if (control.kind === 'slider' || control.kind === 'toggle') {
      el = document.createElement('label');
      const caption = element('span', 'caption');
      const input = document.createElement('input');
      input.type = control.kind === 'slider' ? 'range' : 'checkbox';
      if (control.kind === 'slider') input.step = 'any';
      input.addEventListener('input', () => {
        const value = input.type === 'checkbox' ? (input.checked ? 1 : 0) : Number(input.value);
        if (input.type === 'range') this.showFill(input);
        this.actions.setValue(el.dataset.key, value);
      });
      if (styled) {
        const name = ICONS[control.name];
        if (name) el.append(icon(name));
        el.classList.add(control.kind === 'slider' ? 'ui-slider' : 'ui-toggle', 'setting-row');
      }
      el.append(caption, input);
    } else if (control.kind === 'touch') {
      // A held control (a fire button, a stick): each finger by its pointer id, down, moves and
      // up where it is, so several can be held at once.
      el = document.createElement('button');
      el.type = 'button';
      el.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        try {
          el.setPointerCapture(event.pointerId);
        } catch {
          // A pointer the browser no longer tracks: its up comes to this element anyway.
        }
        this.actions.pointer('down', event);
      });
      el.addEventListener('pointermove', (event) => {
        if (el.hasPointerCapture(event.pointerId)) this.actions.pointer('move', event);
      });
      el.addEventListener('pointerup', (event) => this.actions.pointer('up', event));
      el.addEventListener('pointercancel', (event) => this.actions.pointer('cancel', event));
    } else {
      el = document.createElement('button');
      el.type = 'button';
      el.addEventListener('click', (event) => {
        event.stopPropagation();
        if (/^LevelButton/.test(el.dataset.control)) this.chosenLevel = el.dataset.key;
        this.actions.press(el.dataset.key);
      });
      // The pressed look also for a finger, which :active does not always show.
      el.addEventListener('pointerdown', () => el.classList.add('pressed'));
      for (const type of ['pointerup', 'pointerleave', 'pointercancel']) el.addEventListener(type, () => el.classList.remove('pressed'));
    }
    el.classList.add('control', control.kind);
    if (!styled) el.classList.add('placed');
    el.dataset.kind = control.kind;
    return el;
  }

  update(el, control, placed, home) {
    el.dataset.control = control.name;
    el.dataset.key = control.key;
    // Something of the game's lies over it (a popup's backdrop, the pause panel): the press would
    // go to that, so the page does not let it through either.
    const covered = Boolean(control.covered_by);
    el.classList.toggle('covered', covered);
    if (covered) el.dataset.coveredBy = control.covered_by;
    else delete el.dataset.coveredBy;
    if (el.tagName === 'BUTTON') {
      if (el.dataset.label !== control.label) {
        el.dataset.label = control.label;
        if (el.classList.contains('placed')) el.textContent = control.label;
        else this.fillButton(el, control, home);
      }
      el.disabled = !control.enabled;
    } else {
      const caption = el.querySelector('.caption');
      const input = el.querySelector('input');
      if (caption.textContent !== control.label) caption.textContent = control.label;
      input.disabled = !control.enabled;
      input.dataset.control = control.name;
      if (input.type === 'range') {
        input.min = String(control.min ?? 0);
        input.max = String(control.max ?? 1);
        if (document.activeElement !== input && control.value !== undefined) input.value = String(control.value);
        this.showFill(input);
      } else if (control.value !== undefined) {
        input.checked = control.value === true;
      }
    }
    if (placed === null) return;
    if (placed && control.rect) {
      this.place(el, control.rect);
    } else {
      el.style.left = el.style.top = el.style.width = el.style.height = '';
    }
  }

  showFill(input) {
    const min = Number(input.min);
    const max = Number(input.max);
    const fill = max > min ? ((Number(input.value) - min) / (max - min)) * 100 : 0;
    input.style.setProperty('--fill', fill.toFixed(1) + '%');
  }

  /// A styled button's face: its icon and its label, split where a tile shows two lines. The
  /// text of the button stays exactly its label.
  fillButton(el, control, home) {
    el.replaceChildren();
    el.className = el.className.split(' ').filter((c) => !/^(ui-|primary|danger|round|tile|day|card|level|link)/.test(c)).join(' ');
    const name = control.name;
    const label = control.label;
    if (control.kind === 'link') {
      el.classList.add('ui-link');
      el.append(element('span', 'label', label));
      return;
    }
    if (/^Day\d+$/.test(name)) {
      const match = /^(Day \d+) (.*)$/.exec(label);
      el.classList.add('day-card');
      const coins = match && /coin/i.test(match[2]);
      el.append(element('span', 'day-name', match ? match[1] : label), document.createTextNode(' '));
      el.append(icon(coins ? 'two-coins' : weaponIcon(match ? match[2] : ''), coins ? 'coin day-icon' : 'day-icon'));
      if (match) el.append(element('span', 'day-reward', match[2]));
      el.append(icon('check-mark', 'day-tick'));
      return;
    }
    if (name === 'SectionCard(Clone)') {
      const cut = label.indexOf(' COMPLETE ');
      const title = cut > 0 ? label.slice(0, cut) : label;
      const note = cut > 0 ? label.slice(cut + 1) : '';
      el.classList.add('map-card');
      el.append(element('span', 'card-picture'));
      el.append(element('span', 'card-name', title));
      if (note) el.append(document.createTextNode(' '), element('span', 'card-note', note));
      el.append(icon('padlock', 'card-lock'));
      return;
    }
    if (/^LevelButton/.test(name)) {
      el.classList.add('level-tile');
      el.append(element('span', 'level-number', label), icon('padlock', 'level-lock'));
      return;
    }
    el.classList.add('ui-button');
    if (PRIMARY.has(name)) el.classList.add('primary');
    if (DANGER.has(name)) el.classList.add('danger');
    // An entry of the weapon list shows its weapon's class.
    const glyph = name === 'InventoryItem(Clone)' ? weaponIcon(label) : ICONS[name];
    const round = name === 'EnableSettings' || name === 'CloseWindow';
    const tile = home === 'screen:main' && ['RateUs', 'MoreApps', 'OpenConsent'].includes(name);
    if (round) el.classList.add('round');
    if (tile) el.classList.add('tile');
    if (name === 'LEFT' || name === 'RIGHT') {
      el.classList.add('arrow-button');
      el.append(icon('plain-arrow', name === 'LEFT' ? 'flip' : ''), element('span', 'label', label));
      return;
    }
    if (glyph) el.append(icon(glyph));
    // A round button says what it does to a screen reader and on hover; its text stays the label.
    el.append(element('span', round ? 'label sr-label' : 'label', label));
    if (round) el.title = label;
  }

  /// A text in a laid-out screen or panel: its value, with its caption where it has one.
  fillText(el, text, home, bars) {
    const key = text.caption + '\u0000' + text.text;
    if (el.dataset.shown === key) return;
    el.dataset.shown = key;
    el.replaceChildren();
    el.className = 'text';
    const name = text.name;
    if (home === 'screen:bar' && name === 'CoinsText') {
      el.classList.add('coin-pill');
      el.append(icon('two-coins', 'coin'), element('span', 'value', text.text));
      return;
    }
    if (home === 'screen:weapons' && STAT_BARS[name]) {
      el.classList.add('stat');
      const bar = element('span', 'stat-bar');
      bar.append(element('span', 'stat-preview'), element('span', 'stat-fill'));
      el.append(element('span', 'stat-name', text.caption || name), bar, element('span', 'stat-value', text.text));
      el.dataset.bar = STAT_BARS[name];
      this.fillBar(el, bars);
      return;
    }
    if (home === 'screen:weapons' && (name === 'Price' || name === 'UpgradePrice')) {
      el.classList.add('price-tag');
      el.append(element('span', 'price-caption', text.caption || ''), icon('two-coins', 'coin'), element('span', 'value', text.text));
      return;
    }
    if (home === 'screen:weapons' && name === 'Grenades') {
      el.classList.add('price-tag');
      el.append(element('span', 'price-caption', text.caption || ''), icon('grenade'), element('span', 'value', text.text));
      return;
    }
    if (['Kills', 'HeadShots', 'TimeTaken', 'Coins'].includes(name) && home.startsWith('panel:')) {
      el.classList.add('end-stat');
      const value = element('span', 'value', text.text);
      if (name === 'Coins') {
        el.classList.add('coins');
        el.append(element('span', 'stat-caption', text.caption || ''), icon('two-coins', 'coin'), value);
        countUp(value, text.text);
      } else {
        el.append(element('span', 'stat-caption', text.caption || ''), value);
      }
      return;
    }
    if (text.caption && !['TimeDue', 'RewardText'].includes(name)) {
      el.append(element('span', 'text-caption', text.caption), document.createTextNode(' '), element('span', 'value', text.text));
      return;
    }
    el.textContent = text.text;
  }

  fillBar(el, bars) {
    const name = el.dataset.bar;
    const fill = bars.get(name + 'Bar');
    const preview = bars.get(name + 'Preview');
    const bar = el.querySelector('.stat-bar');
    if (!bar) return;
    bar.classList.toggle('unknown', fill === undefined);
    bar.style.setProperty('--fill', ((fill ?? 0) * 100).toFixed(1) + '%');
    bar.style.setProperty('--preview', ((preview ?? fill ?? 0) * 100).toFixed(1) + '%');
  }

  /// What a screen shows beyond its controls: pictures, locks, the current level.
  decorate(container, model) {
    const el = container.el;
    if (container.name === 'weapons') {
      const bars = new Map((model.bars || []).map((b) => [b.name, b.fill]));
      for (const stat of el.querySelectorAll('.stat')) this.fillBar(stat, bars);
      const locked = (model.controls || []).some((c) => c.name === 'UNLOCKBYCOINS');
      const grenades = (model.texts || []).some((t) => t.name === 'Grenades');
      el.classList.toggle('locked', locked);
      el.classList.toggle('grenades', grenades);
      // One accent for what to press next: the deal while the coins pay for it, else PLAY.
      const price = (model.texts || []).find((t) => t.name === 'Price' || t.name === 'UpgradePrice');
      const cost = price ? Number(String(price.text).replace(/[^0-9]/g, '')) : NaN;
      el.classList.toggle('short', Number.isFinite(cost) && Number.isFinite(model.coins) && model.coins < cost);
      const badge = container.slot('badge');
      const want = grenades ? 'grenade' : locked ? 'padlock' : 'check-mark';
      if (badge.dataset.icon !== want) {
        badge.dataset.icon = want;
        badge.replaceChildren(icon(want));
      }
    }
    if (container.name === 'map') {
      // The cards come in section order; the one picked last stands out.
      const chosen = model.chosen ? model.chosen.section : -1;
      let index = 0;
      for (const card of el.querySelectorAll('.map-card')) {
        const selected = index === chosen;
        card.classList.toggle('selected', selected);
        if (selected) card.setAttribute('aria-current', 'true');
        else card.removeAttribute('aria-current');
        const name = card.querySelector('.card-name').textContent;
        const note = card.querySelector('.card-note');
        // A closed section's card says what opens it; an open one says what it opens next.
        const closed = Boolean(note) && / MAP TO UNLOCK$/.test(note.textContent);
        card.classList.toggle('closed', closed);
        const picture = card.querySelector('.card-picture');
        const url = sectionPicture(name, index);
        if (picture.dataset.url !== url) {
          picture.dataset.url = url;
          picture.style.backgroundImage = `url("${url}")`;
          card.style.setProperty('--tint', sectionTheme(name, index).tint);
        }
        index += 1;
      }
      // The picked card in view, once for each time the map opens; the row fades out at an edge
      // where it scrolls on.
      const wrap = el.querySelector('.cards-wrap');
      if (wrap && !wrap.dataset.edges) {
        wrap.dataset.edges = 'watched';
        wrap.addEventListener('scroll', () => showScrollEdges(wrap), { passive: true });
      }
      const picked = el.querySelector('.map-card.selected');
      if (wrap && picked && this.scrolledFor !== 'map:' + picked.dataset.key) {
        this.scrolledFor = 'map:' + picked.dataset.key;
        const left = picked.offsetLeft - wrap.clientWidth / 2 + picked.offsetWidth / 2;
        wrap.scrollLeft = Math.max(0, left);
      }
      if (wrap) showScrollEdges(wrap);
    }
    if (container.name === 'inventory') {
      // The weapon in hand is marked in the list.
      const hand = model.hud && model.hud.weapon ? model.hud.weapon.name : null;
      for (const item of el.querySelectorAll('[data-control="InventoryItem(Clone)"]')) {
        item.classList.toggle('in-hand', Boolean(hand) && item.dataset.label === hand);
      }
    }
    if (container.name === 'levels') {
      // The grid's header in the chosen section's tint, as its card on the map.
      const section = model.chosen ? model.chosen.section : -1;
      const tint = section >= 0 ? sectionTheme('', section).tint : '';
      if (el.style.getPropertyValue('--tint') !== tint) el.style.setProperty('--tint', tint);
      const tiles = [...el.querySelectorAll('.level-tile')];
      let newest = null;
      for (const tile of tiles) if (!tile.disabled) newest = tile;
      for (const tile of tiles) {
        tile.classList.toggle('newest', tile === newest);
        tile.classList.toggle('chosen', tile.dataset.key === this.chosenLevel);
        tile.classList.toggle('done', !tile.disabled && tile !== newest);
      }
      // The newest open level in view, once for each time the list opens.
      const wrap = el.querySelector('.grid-wrap');
      const target = tiles.find((t) => t.dataset.key === this.chosenLevel) || newest;
      if (wrap && target && this.scrolledFor !== target.dataset.key) {
        this.scrolledFor = target.dataset.key;
        const top = target.offsetTop - wrap.clientHeight / 2 + target.offsetHeight / 2;
        wrap.scrollTop = Math.max(0, top);
      }
    }
  }

  /// Puts an element at a model rectangle ([x, y, width, height], screen pixels, y down).
  place(el, rect) {
    const [x, y, width, height] = rect;
    el.style.left = this.safe.left + x * this.scaleX + 'px';
    el.style.top = this.safe.top + y * this.scaleY + 'px';
    el.style.width = width * this.scaleX + 'px';
    el.style.height = height * this.scaleY + 'px';
  }
}

/// Marks a row that scrolls across with where more of it lies: 'more-left', 'more-right'.
function showScrollEdges(wrap) {
  const rest = wrap.scrollWidth - wrap.clientWidth;
  wrap.classList.toggle('more-left', rest > 2 && wrap.scrollLeft > 2);
  wrap.classList.toggle('more-right', rest > 2 && wrap.scrollLeft < rest - 2);
}

/// Counts a number up from 0 to its value in under a second, as end screens do with coins.
function countUp(el, text) {
  const target = Number(text);
  if (!Number.isFinite(target) || target <= 0) return;
  const started = performance.now();
  const duration = Math.min(900, 300 + target);
  el.textContent = '0';
  const step = (now) => {
    if (!el.isConnected) return;
    const t = Math.min(1, (now - started) / duration);
    el.textContent = String(Math.round(target * (1 - (1 - t) * (1 - t))));
    if (t < 1) requestAnimationFrame(step);
  };
  requestAnimationFrame(step);
}
